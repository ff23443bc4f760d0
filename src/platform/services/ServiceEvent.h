#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mf {

// Identifies one subscription to a ServiceEvent, to end it.
struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// An event a service raises, with any number of handlers, called in the order they subscribed.
// Handlers may subscribe and unsubscribe while the event is being raised: a handler removed
// then is not called any more, one added then is called from the next raise on.
template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler handler) {
        const std::uint64_t id = nextId_++;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return Subscription{id};
    }
    // Ending a subscription twice, or one of another event, is harmless.
    void Unsubscribe(Subscription subscription) {
        std::erase_if(handlers_, [&](const Entry& e) { return e.id == subscription.id; });
    }
    void Raise(Args... args) {
        // A copy, because handlers may change the list; each entry is checked again before
        // its call so that a handler removed meanwhile stays silent.
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot) {
            if (!Contains(entry.id)) continue;
            (*entry.handler)(args...);
        }
    }
    std::size_t HandlerCount() const { return handlers_.size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    bool Contains(std::uint64_t id) const {
        for (const Entry& e : handlers_)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> handlers_;
    std::uint64_t nextId_ = 1;
};

}  // namespace mf
