#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace mf {

class Button;
class Image;
class Text;

// The window a rewarded offer opens when no video is ready: a spinner and a countdown on the
// try-again button ("TRY AGAIN (5s)" … "TRY AGAIN"), then a retry that runs the offer again
// (and so shows the video), or "no ad ready" when there is still none; closing it drops the
// offer. One per level scene, active in the data: it hides itself at creation.
class AdLoading : public Component {
    MF_COMPONENT(AdLoading)
public:
    // The countdown: a short pause, then one caption a second from 5 down to 1.
    static constexpr float COUNTDOWN_DELAY = 0.2f;
    static constexpr int COUNTDOWN_FROM = 5;
    static constexpr float COUNTDOWN_STEP = 1.0f;
    static constexpr glm::vec4 WAITING_COLOR{0.0f, 0.6103897f, 1.0f, 1.0f};
    static constexpr glm::vec4 READY_COLOR{0.0f, 0.6103897f, 1.0f, 0.0f};

    Ref<SceneNode> LoadingAd;
    Ref<SceneNode> NotReady;
    Ref<Button> showAdButton;
    Ref<Button> closeButton;
    Ref<Text> showAdText;
    Ref<Image> loadingIcon;
    // The offer that opened the window ("GetSpin", "GetPet", ...).
    std::string state;

    static inline Ref<AdLoading> Instance;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    // The loading state for the offer `adState`; the offer has shown the window. A countdown
    // still running from an earlier offer stops.
    void ShowAdLoading(std::string adState);
    void OnShowAdPressed();
    void OnCloseAdLoadingPressed();

    // The try-again caption with `seconds` left; plain "TRY AGAIN" at 0.
    static std::string Caption(int seconds);

private:
    FrameTask AdLoadingWindow();

    TaskHandle countdown_;
};

}  // namespace mf
