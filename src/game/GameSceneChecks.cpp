/*
 * Compares scene data with what the game relies on at run time and reports each mismatch.
 * RegisterGameSceneChecks hands named lambdas to SceneChecks; each lambda receives one scene,
 * walks the trees under its roots and writes what it finds to the report. The checks on a level's
 * contents first ask IsLevelScene and pass over other scenes, while those on the HUD and the game
 * manager look at whichever scene holds one. The checks share no state, so their order does not
 * matter.
 */
#include "game/GameSceneChecks.h"

#include "game/Powers.h"
#include "game/Singleton.h"
#include "platform/core/SceneNode.h"
#include "platform/scene/SceneCheck.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "screens/GetWindow.h"
#include "screens/HUD.h"
#include "ads/AdLoading.h"
#include "ads/IronsourceAdvertisementSystem.h"
#include "assembly/PartsPick.h"
#include "assembly/PowerAnimation.h"
#include "assembly/PreviewFrame.h"
#include "race/Bot.h"
#include "race/BrickPile.h"
#include "assembly/SideCheck.h"
#include "base/PeopleController.h"
#include "base/PlayerBase.h"
#include "race/Arrows.h"
#include "race/Joystick.h"
#include "race/MainCharacter.h"
#include "screens/DiamondAnimation.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace mf {
namespace {

// The start warning shows the weak powers by the exact names of its row's icons; a name
// missing or twice would leave a weak power unshown or the row off centre. A HUD without the
// window starts every race without a warning.
void CheckWarningRow(const HUD& hud, SceneCheckReport& report) {
    const GetWindow* window = hud.warning.get();
    if (!window) return;
    const HorizontalLayout* row = window->Node().GetComponentInChildren<HorizontalLayout>(true);
    // Without a row there is nothing to search for icons, so this one problem stands in for a line
    // per missing name.
    if (!row) {
        report.Problem(&window->Node(), "GetWindow", "",
                       "the start warning needs a horizontal row of its power icons");
        return;
    }
    // The search starts at the row, not at the window, so an icon placed elsewhere in the window
    // counts as missing.
    const auto images = row->Node().GetComponentsInChildren<Image>(true);
    for (const char* name : HUD::WARNING_ICONS) {
        // The name must match exactly. Each name is judged by itself: one that appears twice is
        // reported with a count of 2, one that is absent with 0. Images with other names are
        // ignored.
        const auto count = std::count_if(images.begin(), images.end(),
                                         [&](const Image* i) { return i->Node().Name() == name; });
        if (count != 1)
            report.Problem(&row->Node(), "HorizontalLayout", "",
                           std::string("the warning row holds one image named \"") + name +
                               "\", this one " + std::to_string(count));
    }
}

// Sums over the scene's roots and counts components, not nodes: two of type T on the same node
// count as two.
template <class T>
std::size_t CountOf(const CheckedScene& scene) {
    std::size_t count = 0;
    for (const auto& root : scene.roots) count += root->GetComponentsInChildren<T>(true).size();
    return count;
}

// Each of these keeps one Instance or is found as the one of its scene: none leaves the level
// without it, a second one takes the first one's place.
void CheckOneOfEach(const CheckedScene& scene, SceneCheckReport& report) {
    struct Wanted {
        const char* component;
        std::size_t count;
        bool atMostOne;
    };
    // BrickPile is the one entry a level may lack: a count of 0 or 1 passes and 2 is reported. For
    // the others 0 is a problem as well.
    const Wanted wanted[] = {{"PartsPick", CountOf<PartsPick>(scene), false},
                             {"PreviewFrame", CountOf<PreviewFrame>(scene), false},
                             {"MainCharacter", CountOf<MainCharacter>(scene), false},
                             {"Joystick", CountOf<Joystick>(scene), false},
                             {"PlayerBase", CountOf<PlayerBase>(scene), false},
                             {"PowerAnimation", CountOf<PowerAnimation>(scene), false},
                             {"DiamondAnimation", CountOf<DiamondAnimation>(scene), false},
                             {"Arrows", CountOf<Arrows>(scene), false},
                             {"AdLoading", CountOf<AdLoading>(scene), false},
                             {"BrickPile", CountOf<BrickPile>(scene), true}};
    // These problems name no node, since a missing component has none to point at. The loop goes
    // on after a mismatch, so one run shows each wrong count.
    for (const Wanted& w : wanted)
        if (w.atMostOne ? w.count > 1 : w.count != 1)
            report.Problem(std::string("a level scene holds ") +
                           (w.atMostOne ? "at most one " : "one ") + w.component +
                           ", this one holds " + std::to_string(w.count));
}

// A node counts as active only if its own flag and those of its ancestors up to the root are set:
// an active node under a hidden parent gives false.
bool ActiveInData(const SceneNode& node) {
    for (const SceneNode* n = &node; n; n = n->Parent())
        if (!n->ActiveSelf()) return false;
    return true;
}

// These register or hide themselves when they are created: one hidden in the data is never
// created until something shows it, and nothing does.
template <class T>
void CheckActiveAtLoad(const CheckedScene& scene, const char* component,
                       SceneCheckReport& report) {
    // The search passes true to reach hidden components too, the very ones this check is after.
    // The text in `component` only labels the report and has to be kept in step with T by hand.
    for (const auto& root : scene.roots)
        for (const T* c : root->GetComponentsInChildren<T>(true))
            if (!ActiveInData(c->Node()))
                report.Problem(&c->Node(), component, "",
                               "must be active at load: it registers or hides itself when "
                               "created");
}

// The explicit type arguments select the template above, so this overload does not call itself.
// Its list differs from the one in CheckOneOfEach: PeopleController, SideCheck, Bot and HUD are
// tested here but not counted there, so a level without one of them passes both.
void CheckActiveAtLoad(const CheckedScene& scene, SceneCheckReport& report) {
    CheckActiveAtLoad<Joystick>(scene, "Joystick", report);
    CheckActiveAtLoad<PlayerBase>(scene, "PlayerBase", report);
    CheckActiveAtLoad<PeopleController>(scene, "PeopleController", report);
    CheckActiveAtLoad<Arrows>(scene, "Arrows", report);
    CheckActiveAtLoad<PowerAnimation>(scene, "PowerAnimation", report);
    CheckActiveAtLoad<DiamondAnimation>(scene, "DiamondAnimation", report);
    CheckActiveAtLoad<PreviewFrame>(scene, "PreviewFrame", report);
    CheckActiveAtLoad<SideCheck>(scene, "SideCheck", report);
    CheckActiveAtLoad<Bot>(scene, "Bot", report);
    CheckActiveAtLoad<HUD>(scene, "HUD", report);
}

}  // namespace

// Everything after the prefix must be one number in range. "Level30" passes; "Level31" is out of
// range, "Level" has no digits, and "Level3b" stops the parse before the end. A number too large
// for int fails through `ec`.
bool IsLevelScene(std::string_view name) {
    constexpr std::string_view PREFIX = "Level";
    if (name.substr(0, PREFIX.size()) != PREFIX) return false;
    // Cannot throw: the prefix has matched, so the name is at least that long.
    const std::string_view digits = name.substr(PREFIX.size());
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() && n >= 1 &&
           n <= Singleton::LEVELS_COUNT;
}

void RegisterGameSceneChecks() {
    SceneChecks::Add(ONE_OF_EACH_CHECK, [](const CheckedScene& scene, SceneCheckReport& report) {
        if (!IsLevelScene(scene.name)) return;
        CheckOneOfEach(scene, report);
        CheckActiveAtLoad(scene, report);
    });
    // The game opens these by name; one missing shows only when the player gets there.
    std::vector<std::string> opened{Singleton::START_SCENE};
    // Builds the names the same way Singleton::OpenLevel does. With 30 levels the list ends up
    // with 31 names, the start-up scene first.
    for (int n = 1; n <= Singleton::LEVELS_COUNT; ++n)
        opened.push_back("Level" + std::to_string(n));
    SceneChecks::Require("the start-up scene and every level scene", std::move(opened));
    // Powers is counted under a check name of its own, apart from the other singles, so either
    // check can be run without the other.
    SceneChecks::Add(
        "level scenes hold one Powers", [](const CheckedScene& scene, SceneCheckReport& report) {
            if (!IsLevelScene(scene.name)) return;
            std::size_t count = 0;
            for (const auto& root : scene.roots)
                count += root->GetComponentsInChildren<Powers>(true).size();
            if (count != 1)
                report.Problem("a level scene holds exactly one Powers, this one holds " +
                               std::to_string(count));
        });
    // Not limited to level scenes: a HUD in any checked scene is examined, and a scene without one
    // passes.
    SceneChecks::Add("a HUD's start warning has a row of the six power icons, each once",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         for (const auto& root : scene.roots)
                             for (HUD* hud : root->GetComponentsInChildren<HUD>(true))
                                 CheckWarningRow(*hud, report);
                     });
    // Singleton::Awake looks for the ad manager on its own node only and carries on without it
    // when none is found. A component placed elsewhere would leave `adManager` null, and OpenLevel
    // would then skip its interstitials without a word.
    SceneChecks::Add(
        "the ad manager sits on the game manager's node",
        [](const CheckedScene& scene, SceneCheckReport& report) {
            for (const auto& root : scene.roots)
                for (Singleton* gm : root->GetComponentsInChildren<Singleton>(true))
                    if (!gm->Node().GetComponent<IronsourceAdvertisementSystem>())
                        report.Problem(
                            &gm->Node(), "Singleton", "",
                            "the IronsourceAdvertisementSystem must be on the same node");
        });
}

}  // namespace mf
