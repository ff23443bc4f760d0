/*
 * Builds and runs the full-screen page on which the local ad client's ads are shown. Install
 * creates the node tree under a root kept across scene loads and registers the page as the
 * client's presenter; the tree stays inactive until Present. The client keeps the time, and Update
 * only asks it for the seconds remaining and rewrites the captions. The close button asks the
 * client to close the ad, while hiding the page is left to Dismiss.
 */
#include "platform/services/AdPage.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mf {
namespace {

constexpr glm::vec4 BACKDROP{0.07f, 0.08f, 0.13f, 1.0f};
constexpr glm::vec4 PANEL{0.96f, 0.62f, 0.16f, 1.0f};
constexpr glm::vec4 CLOSE{0.92f, 0.92f, 0.94f, 1.0f};
constexpr glm::vec4 INK{0.10f, 0.10f, 0.12f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// A node whose box is `min`..`min + size` in its parent's units from the lower-left corner.
SceneNode* Box(const char* name, SceneNode* parent, glm::vec2 min, glm::vec2 size) {
    SceneNode* node = SceneNode::Create(name, parent);
    auto* rt = node->AddComponent<RectTransform>();
    // With anchors and pivot all at the lower-left corner, anchoredPosition is the offset of the
    // box's own corner and sizeDelta its full size.
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
    return node;
}

// A node that fills its parent.
SceneNode* Fill(const char* name, SceneNode* parent) {
    SceneNode* node = SceneNode::Create(name, parent);
    auto* rt = node->AddComponent<RectTransform>();
    // The anchors span the whole parent and sizeDelta adds to that span, so zero gives exactly the
    // parent's size.
    rt->anchorMin = glm::vec2(0.0f);
    rt->anchorMax = glm::vec2(1.0f);
    rt->sizeDelta = glm::vec2(0.0f);
    return node;
}

Text* Label(SceneNode* node, int size, glm::vec4 colour, std::string text = {}) {
    Text* t = node->AddComponent<Text>();
    t->fontSize = size;
    t->color = colour;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;  // presses go to what lies below: the page, the close button
    t->text = std::move(text);
    return t;
}

}  // namespace

AdPage* AdPage::Install(Engine& engine) {
    LocalAdMediation* ads = ServiceHub::Of(engine).LocalAds();
    if (!ads) return nullptr;
    // One page an engine: a second install gives the first.
    for (const auto& kept : engine.KeptRoots())
        if (AdPage* existing = kept->GetComponent<AdPage>()) {
            // The presenter is set again because it may have been cleared or replaced since the
            // first install.
            ads->SetPresenter(existing);
            return existing;
        }
    SceneNode* root = SceneNode::Create("AdPage");
    // The search above goes through the kept roots, so a later Install finds this page only
    // because its root is kept here.
    engine.KeepAcrossLoads(root);
    AdPage* self = root->AddComponent<AdPage>();

    // The visible page is a child of the root that carries AdPage. Switching it off leaves AdPage
    // itself on an active node, able to show it again.
    SceneNode* page = SceneNode::Create("Page", root);
    auto* canvas = page->AddComponent<Canvas>();
    canvas->sortOrder = SORT_ORDER;
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // The boxes below are laid out for this 540 × 960 area.
    canvas->referenceResolution = {540.0f, 960.0f};
    canvas->matchWidthOrHeight = 0.5f;
    page->AddComponent<RectTransform>();
    self->page = Ref<SceneNode>(page);

    // The backdrop catches every press, so nothing of the game below can be touched.
    SceneNode* backdrop = Fill("Backdrop", page);
    backdrop->AddComponent<Image>()->color = BACKDROP;

    // Our own advert: a card for the game itself.
    SceneNode* card = Box("Card", backdrop, {60.0f, 330.0f}, {420.0f, 400.0f});
    card->AddComponent<Image>()->color = PANEL;
    Label(Box("Title", card, {20.0f, 230.0f}, {380.0f, 120.0f}), 48, INK, "MARROWFEN");
    Label(Box("Line", card, {20.0f, 60.0f}, {380.0f, 140.0f}), 30, INK,
          "RACE. BUILD.\nWIN THE TOWN!");

    // These three labels start empty and are kept as references, because Refresh writes their
    // captions.
    self->kindText = Ref<Text>(Label(Box("Kind", backdrop, {24.0f, 808.0f}, {380.0f, 96.0f}), 32, WHITE));
    self->countdownText =
        Ref<Text>(Label(Box("Countdown", backdrop, {120.0f, 190.0f}, {300.0f, 110.0f}), 80, WHITE));
    self->hintText =
        Ref<Text>(Label(Box("Hint", backdrop, {20.0f, 110.0f}, {500.0f, 70.0f}), 24, WHITE));

    // Leaves a margin of 16 units between the button and the right edge of the 540-unit width.
    SceneNode* close = Box("Close", backdrop, {540.0f - 16.0f - CLOSE_SIZE, 808.0f},
                           {CLOSE_SIZE, CLOSE_SIZE});
    Image* closeImage = close->AddComponent<Image>();
    closeImage->color = CLOSE;
    Button* button = close->AddComponent<Button>();
    button->targetGraphic = Ref<Image>(closeImage);
    button->onClick.AddListener([self] { self->Close(); }, self);
    Label(Fill("X", close), 56, INK, "X");
    self->closeButton = Ref<Button>(button);

    page->SetActive(false);
    ads->SetPresenter(self);
    return self;
}

std::string AdPage::KindCaption(AdKind kind) {
    return kind == AdKind::RewardedVideo ? "REWARDED VIDEO" : "AD";
}

// The small tolerance keeps rounding residue from adding a second: 3.0000001 shows "3", not "4",
// while 4.2 shows "5". Negative times count as 0.
std::string AdPage::CountdownCaption(double remaining) {
    // Whole seconds still to play, rounded up: "5" … "1", then "0" once it has played.
    return std::to_string(int(std::ceil(std::max(0.0, remaining) - 1e-6)));
}

std::string AdPage::HintCaption(AdKind kind, double remaining) {
    // Uses the same tolerance as CountdownCaption, so the hint changes just as the countdown
    // reaches "0".
    const bool over = remaining <= 1e-6;
    if (kind == AdKind::RewardedVideo)
        return over ? "REWARD EARNED! CLOSE TO GO ON" : "CLOSE NOW AND GET NO REWARD";
    return over ? "CLOSE TO GO ON" : "THE AD ENDS SOON";
}

void AdPage::Present(AdKind kind, double /*length*/) {
    kind_ = kind;
    showing_ = true;
    if (page) page->SetActive(true);
    // Fills the captions at once, so the page does not open with those of the previous ad.
    // showing_ has to be set before this, or Refresh returns without doing anything.
    Refresh();
}

void AdPage::Dismiss() {
    showing_ = false;
    if (page) page->SetActive(false);
}

// Looks the client up on every call instead of keeping a pointer that could outlive it. Null when
// there is no current engine, no hub or no local client, so each caller tests the result.
LocalAdMediation* AdPage::Ads() {
    Engine* engine = Engine::CurrentOrNull();
    ServiceHub* hub = engine ? engine->GetSystem<ServiceHub>() : nullptr;
    return hub ? hub->LocalAds() : nullptr;
}

void AdPage::Close() {
    // Leaves the page and showing_ as they are; those change in Dismiss. A press while no ad is
    // showing does nothing.
    if (LocalAdMediation* ads = Ads(); showing_ && ads) ads->CloseAd();
}

void AdPage::Refresh() {
    LocalAdMediation* ads = Ads();
    if (!showing_ || !ads) return;
    // When the client reports no remaining time the ad counts as over, giving "0" and the closing
    // hint.
    const double remaining = ads->ShowingRemaining().value_or(0.0);
    if (kindText) kindText->text = KindCaption(kind_);
    if (countdownText) countdownText->text = CountdownCaption(remaining);
    if (hintText) hintText->text = HintCaption(kind_, remaining);
}

void AdPage::Update() { Refresh(); }

void AdPage::OnDestroy() {
    // Without its page an ad closes by itself again.
    if (LocalAdMediation* ads = Ads(); ads && ads->Presenter() == this) ads->SetPresenter(nullptr);
}

}  // namespace mf
