#include "platform/core/ComponentRegistry.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/looks/AudioSource.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Light.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/ParticleSimulation.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/looks/TextLabel3D.h"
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
#include "platform/ui/SpinWheel.h"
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
    r.Ensure<MeshRenderer>();
    r.Ensure<SkinnedRenderer>();
    r.Ensure<SpriteRenderer>();
    r.Ensure<TextLabel3D>();
    r.Ensure<ParticleEffect>();
    r.Ensure<AudioSource>();
    r.Ensure<Light>();
    r.Ensure<Animation>();
    r.Ensure<Animator>();
    r.Ensure<BoxCollider>();
    r.Ensure<CharacterMover>();
    r.Ensure<RectTransform>();
    r.Ensure<Canvas>();
    r.Ensure<Image>();
    r.Ensure<Text>();
    r.Ensure<Button>();
    r.Ensure<HorizontalLayout>();
    r.Ensure<SpinWheel>();
}

// The engine's own systems, added to every new engine in this order (the order they run in).
// A new system adds one line here.
void InstallEngineSystems(Engine& engine) {
    PhysicsWorld::Install(engine);
    InputSystem::Install(engine);
    AnimationSystem::Install(engine);
    ParticleSimulation::Install(engine);
    UiSystem::Install(engine);
    ServiceHub::Install(engine);
    (void)engine;
}

}  // namespace mf
