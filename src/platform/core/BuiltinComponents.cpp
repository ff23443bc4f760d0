#include "platform/core/ComponentRegistry.h"
#include "platform/looks/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/ServiceHub.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace mf {

// The engine's own component types, registered so that scene files can name them.
// A new engine component adds one line here.
void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Ensure<Camera>();
    r.Ensure<BoxCollider>();
    r.Ensure<CharacterMover>();
    r.Ensure<RectTransform>();
    r.Ensure<Canvas>();
    r.Ensure<Image>();
    r.Ensure<Text>();
    r.Ensure<Button>();
    r.Ensure<HorizontalLayout>();
}

// The engine's own systems, added to every new engine in this order (the order they run in).
// A new system adds one line here.
void InstallEngineSystems(Engine& engine) {
    PhysicsWorld::Install(engine);
    InputSystem::Install(engine);
    UiSystem::Install(engine);
    ServiceHub::Install(engine);
    (void)engine;
}

}  // namespace mf
