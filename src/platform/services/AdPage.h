#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/services/LocalAdMediation.h"

namespace mf {

class Button;
class Engine;
class SceneNode;
class Text;

// The full-screen page on which the local ad network shows an interstitial or a rewarded
// video in the window: which kind of ad it is, a countdown of the seconds it still plays and
// a close button. Closing a rewarded video before the countdown ends earns nothing; after it
// the page waits for the player to close it, as a real ad does. It is an interface canvas above
// every other, on a node kept across scene loads, drawn like the rest of the interface.
// A run without a window has no page: there an ad closes by itself after its length.
class AdPage final : public Component, public AdPresenter {
    MF_COMPONENT(AdPage)
public:
    // Above every canvas of the game.
    static constexpr int SORT_ORDER = 30000;
    // The page's layout, in canvas units of a 540 × 960 screen.
    static constexpr float CLOSE_SIZE = 96.0f;

    // Builds the page (hidden) for the local ad network of `engine` and makes it the network's
    // presenter. Null when the engine's ad client is not the local one.
    static AdPage* Install(Engine& engine);

    void Present(AdKind kind, double length) override;
    void Dismiss() override;

    // The close button: ends the showing ad.
    void Close();

    bool IsShowing() const { return showing_; }
    // What the page says, as drawn.
    static std::string KindCaption(AdKind kind);
    static std::string CountdownCaption(double remaining);
    static std::string HintCaption(AdKind kind, double remaining);

    Ref<SceneNode> page;
    Ref<Text> kindText;
    Ref<Text> countdownText;
    Ref<Text> hintText;
    Ref<Button> closeButton;

    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    // The local ad network of the engine the page lives in (the client may be swapped).
    static LocalAdMediation* Ads();

    AdKind kind_ = AdKind::Interstitial;
    bool showing_ = false;
};

}  // namespace mf
