/*
 * Checks the data of level scenes for the set-up that the ad-loading window and the lucky wheel
 * count on at run time. One registered check runs both parts and writes what it finds to the
 * report, without changing the scene. The wheel part follows the links the game itself uses, from
 * the HUD to its window, the controller and the win animations.
 */
#include "screens/WheelSceneChecks.h"

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdLoading.h"
#include "game/GameSceneChecks.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/scene/SceneCheck.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/HUD.h"
#include "screens/LuckyWheel.h"
#include "screens/SampleProjectSpinManager.h"

namespace mf {
namespace {

// A node is active only if all its ancestors are too, so one switched-off parent is enough for
// false.
bool ActiveInData(const SceneNode& node) {
    for (const SceneNode* n = &node; n; n = n->Parent())
        if (!n->ActiveSelf()) return false;
    return true;
}

void CheckAdLoading(const CheckedScene& scene, SceneCheckReport& report) {
    // A level without the window only loses the retry of an offer without a video; two
    // would fight over the one Instance.
    // How many a level holds is the one-of-each check's.
    const std::vector<AdLoading*> windows = scene.All<AdLoading>();
    if (windows.size() != 1) return;
    const AdLoading& w = *windows[0];
    if (!ActiveInData(w.Node()))
        report.Problem(&w.Node(), "AdLoading", "",
                       "the ad-loading window must be active at load: it registers itself and "
                       "hides itself at creation");
    if (!w.showAdButton || !w.closeButton || !w.showAdText || !w.LoadingAd || !w.NotReady)
        report.Problem(&w.Node(), "AdLoading", "",
                       "needs LoadingAd, NotReady, showAdButton, closeButton and showAdText");
}

void CheckWheel(const HUD& hud, SceneCheckReport& report) {
    SceneNode* window = hud.luckyWheel.get();
    // A HUD with no wheel window set passes without a report.
    if (!window) return;
    LuckyWheel* wheel = window->GetComponent<LuckyWheel>();
    if (!wheel) {
        report.Problem(&hud.Node(), "HUD", "luckyWheel",
                       "the lucky wheel's node needs a LuckyWheel");
        return;
    }
    const SampleProjectSpinManager* spinner = wheel->Controller();
    // Item i stands for store part i. With only five items, a rigged target of part 5 would match
    // none, all weights would become 0 and Rig would fall back to an even draw.
    if (!spinner)
        report.Problem(window, "LuckyWheel", "",
                       "no SampleProjectSpinManager among the wheel window's children");
    else if (spinner->items.size() != std::size_t(LuckyWheel::STORE_PARTS))
        report.Problem(&spinner->Node(), "SampleProjectSpinManager", "items",
                       "the wheel holds the six store parts in store order, this one " +
                           std::to_string(spinner->items.size()));
    // Runs even when the controller is missing, so one pass reports both kinds of problem.
    for (int i = 0; i < LuckyWheel::STORE_PARTS; ++i) {
        const SceneNode* win = wheel->winAnimations[std::size_t(i)].get();
        const Animation* a = win ? win->GetComponent<Animation>() : nullptr;
        // HUD::OnWheelTurned calls Play() without naming a clip, so the default clip is the one
        // needed. Only the node's own flag is tested below, because the window above it hides
        // itself at start.
        if (!a || !a->DefaultClip())
            report.Problem(window, "LuckyWheel", "winAnimations",
                           "win animation " + std::to_string(i) + " needs a default clip");
        else if (!win->ActiveSelf())
            report.Problem(win, "LuckyWheel", "winAnimations",
                           "a win animation must be active to play (hide it by its clip)");
    }
}

}  // namespace

// The check exists only once this has been called; nothing here registers it by itself.
void RegisterWheelSceneChecks() {
    SceneChecks::Add("level scenes hold one active ad-loading window and a lucky wheel of six",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         if (!IsLevelScene(scene.name)) return;
                         CheckAdLoading(scene, report);
                         for (HUD* hud : scene.All<HUD>()) CheckWheel(*hud, report);
                     });
}

}  // namespace mf
