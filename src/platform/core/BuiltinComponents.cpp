#include "platform/core/ComponentRegistry.h"
#include "platform/looks/Camera.h"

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

}  // namespace mf
