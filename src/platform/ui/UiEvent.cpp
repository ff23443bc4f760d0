#include "platform/ui/UiEvent.h"

namespace mf {

void UiEvent::AddListener(std::function<void()> listener, Object* owner) {
    if (!listener) return;
    listeners_.push_back({std::move(listener), Ref<Object>(owner), owner != nullptr});
}

void UiEvent::Invoke() {
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    // A copy: a listener may clear the list or add to it while we walk it.
    const std::vector<Listener> calling = listeners_;
    for (const Listener& l : calling) {
        if (l.owned && !l.owner) continue;
        l.call();
    }
}

}  // namespace mf
