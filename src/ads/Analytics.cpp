#include "ads/Analytics.h"

#include "platform/services/ServiceHub.h"

namespace mf {

void Analytics::Awake() {
    if (!once) return;
    once = false;
    SocialService& social = ServiceHub::Current().Social();
    // The callback comes from the service itself, so the service outlives it.
    social.Init([&social] {
        if (social.IsInitialized()) social.ActivateApp();
    });
}

void Analytics::OnAppPause(bool isPaused) {
    if (isPaused) return;
    SocialService& social = ServiceHub::Current().Social();
    if (social.IsInitialized()) social.ActivateApp();
}

}  // namespace mf
