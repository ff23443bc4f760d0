#pragma once

#include <functional>

namespace mf {

// A client of a social network's app service: started once, then told of each activation of
// the app so that the network can count its users.
class SocialService {
public:
    virtual ~SocialService() = default;
    // Starts the client; `onInitComplete` is called on the frame loop once it has started.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void Advance(double /*dt*/) {}
};

}  // namespace mf
