#pragma once

#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace mf {

// A list of listeners called in the order they were added (a button's onClick).
//
// Hazard: a listener that captures a component or node must not outlive it. Pass that
// object as `owner`: the listener is skipped (and dropped) once the owner is destroyed.
class UiEvent {
public:
    void AddListener(std::function<void()> listener, Object* owner = nullptr);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    // Calls every listener once. Listeners may add or remove listeners; those added during
    // the call run from the next Invoke on.
    void Invoke();

private:
    struct Listener {
        std::function<void()> call;
        Ref<Object> owner;
        bool owned = false;
    };
    std::vector<Listener> listeners_;
};

}  // namespace mf
