#include "platform/core/ComponentRegistry.h"

namespace mf {

// The engine's own component types, registered so that scene files can name them.
void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace mf
