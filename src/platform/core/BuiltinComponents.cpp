#include "platform/core/ComponentRegistry.h"
#include "platform/looks/Camera.h"
#include "platform/services/ServiceHub.h"

namespace mf {

// The engine's own component types, registered so that scene files can name them.
// A new engine component adds one line here.
void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Ensure<Camera>();
}

// The engine's own systems, added to every new engine in this order (the order they run in).
// A new system adds one line here.
void InstallEngineSystems(Engine& engine) {
    ServiceHub::Install(engine);
    (void)engine;
}

}  // namespace mf
