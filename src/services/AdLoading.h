#pragma once

#include <string>

#include "platform/core/Component.h"

namespace mf {

class Button;
class Image;
class Text;

// The window an offer opens when no rewarded video is ready. Only what the offers call is
// here: it records the offer and shows its loading part; the countdown, the retry and the
// close button are not written yet.
class AdLoading : public Component {
    MF_COMPONENT(AdLoading)
public:
    Ref<SceneNode> LoadingAd;
    Ref<SceneNode> NotReady;
    Ref<Button> showAdButton;
    Ref<Button> closeButton;
    Ref<Text> showAdText;
    Ref<Image> loadingIcon;
    std::string state;  // the offer that opened the window

    static inline Ref<AdLoading> Instance;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    // The offer `adState` found no video: the window shows that one is loading.
    void ShowAdLoading(std::string adState);
};

}  // namespace mf
