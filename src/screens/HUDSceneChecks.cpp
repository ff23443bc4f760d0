/*
 * Adds two checks to the scene checker. The first runs for the start scene and tries to load each
 * part-unlocked sprite. The second runs for level scenes, insists on exactly one HUD and hands it
 * to helpers that test its labels and buttons, windows, window modes, transition and power images.
 * The helpers share no state: they read the HUD's fields and add findings to the same report, so a
 * problem found by one does not stop the next. A window the HUD leaves empty is skipped, while a
 * missing transition or power image is itself a problem.
 */
#include "screens/HUDSceneChecks.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "game/GameSceneChecks.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneCheck.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/GetWindow.h"
#include "screens/HUD.h"
#include "screens/PickWindow.h"
#include "screens/Reward.h"

namespace mf {
namespace {

// Matched exactly against node names, so renaming one of these nodes in a scene needs the same
// change here.
constexpr std::string_view LABELS[] = {"CurrentLevelText", "NextLevelText", "Countdown",
                                       "MoneyText",        "DiamondsText",  "OpenPacketText",
                                       "ChoosePacketText", "TapToPlayText"};
// A button outside this list is no problem by itself, but two that share a name are still reported
// by CheckNames.
constexpr std::string_view BUTTONS[] = {"TapToPlayButton", "CloseButton", "DoneButton",
                                        "ClaimButton",     "GetPacket",   "ClosePacket",
                                        "CommonButton",    "EpicButton",  "CloseRewardButton"};

// The nodes of type T the HUD registers: those on active nodes, with `shown` counted as active
// (the HUD shows them while it registers), keyed by node name.
template <class T>
void Registered(const SceneNode& node, const std::set<const SceneNode*>& shown,
                std::map<std::string, std::vector<const SceneNode*>>& out) {
    // An inactive node cuts off its whole subtree, so a label below a hidden panel is not counted
    // even if it is active itself. Being in `shown` lifts this for that one node only: its
    // inactive children are still left out, and an inactive ancestor still hides it.
    if (!node.ActiveSelf() && !shown.count(&node)) return;
    // A node enters once however many components of T it has, so the length of a list counts
    // nodes. Parents go in before their children, which makes element 0 the first in tree order.
    if (!node.GetComponents<T>().empty()) out[node.Name()].push_back(&node);
    for (const auto& child : node.Children()) Registered<T>(*child, shown, out);
}

template <class T>
const SceneNode* NodeOf(const Ref<T>& ref) {
    const T* c = ref.get();
    return c ? &c->Node() : nullptr;
}

// Takes the table by reference so that N comes from the table itself: a name added to it is
// checked with no count to update.
template <std::size_t N>
void CheckNames(const HUD& hud, const char* kind, const std::string_view (&wanted)[N],
                const std::map<std::string, std::vector<const SceneNode*>>& found,
                SceneCheckReport& report) {
    for (std::string_view name : wanted)
        if (!found.count(std::string(name)))
            report.Problem(&hud.Node(), "HUD", "",
                           std::string("no ") + kind + " \"" + std::string(name) +
                               "\" among the ones the HUD registers (active, under its node)");
    // Goes over the found names, wanted or not. Three nodes of one name still give one problem,
    // placed on the second of them.
    for (const auto& [name, nodes] : found)
        if (nodes.size() > 1)
            report.Problem(nodes[1], "HUD", "",
                           std::string("a second ") + kind + " named \"" + name +
                               "\": the HUD keeps only the first of a name");
}

// Labels and buttons are collected in separate walks because each counts different hidden nodes as
// shown. It also means that a label and a button may share a name without clashing.
void CheckHUD(const HUD& hud, SceneCheckReport& report) {
    const SceneNode* bar = hud.progress ? hud.progress->Node().Parent() : nullptr;
    std::map<std::string, std::vector<const SceneNode*>> labels, buttons;
    // An empty reference puts a null in the set, which is harmless: Registered looks up only the
    // addresses of nodes it visits.
    Registered<Text>(hud.Node(), {bar, hud.reward.get()}, labels);
    Registered<Button>(hud.Node(),
                       {hud.reward.get(), hud.partUnlocked.get(), hud.raritySlider.get()}, buttons);
    CheckNames(hud, "label", LABELS, labels, report);
    CheckNames(hud, "button", BUTTONS, buttons, report);
    auto caption = labels.find("TapToPlayText");
    auto play = buttons.find("TapToPlayButton");
    // A missing caption or button was already reported by CheckNames, so the parent test is
    // skipped then. Parents are compared by address: a caption with another node between it and
    // the button fails.
    if (caption != labels.end() && play != buttons.end() &&
        caption->second[0]->Parent() != play->second[0])
        report.Problem(caption->second[0], "HUD", "",
                       "\"TapToPlayText\" must be a direct child of \"TapToPlayButton\"");
}

// The reward bar picks its sprites by packet index, the pet windows their buttons and locks by
// pet index: a short list leaves a packet without its picture or a pet that cannot be had.
void CheckWindows(const HUD& hud, SceneCheckReport& report) {
    // The HUD refers to the node, and the Reward is looked for on that node; if either is absent
    // the lists are not tested.
    if (const Reward* bar = hud.reward ? hud.reward->GetComponent<Reward>() : nullptr) {
        const std::pair<const char*, const std::vector<std::shared_ptr<Sprite>>*> lists[] = {
            {"rewardImages", &bar->rewardImages},
            {"fillOutlineImages", &bar->fillOutlineImages},
            {"bgOutlineImages", &bar->bgOutlineImages}};
        for (const auto& [field, list] : lists) {
            // Counts the filled entries, not the length: a list of five with one empty entry
            // counts as four.
            int set = 0;
            for (const auto& sprite : *list) set += sprite ? 1 : 0;
            if (set < Singleton::PACKETS_COUNT)
                report.Problem(&bar->Node(), "Reward", field,
                               "needs a sprite for each of the " +
                                   std::to_string(Singleton::PACKETS_COUNT) + " packets, has " +
                                   std::to_string(set));
        }
    }
    for (const PickWindow* w : {hud.animals.get(), hud.animalsPool.get()}) {
        if (!w) continue;
        int buttons = 0, locks = 0;
        for (const auto& b : w->getButtons) buttons += b ? 1 : 0;
        for (const auto& l : w->locked) locks += l ? 1 : 0;
        // One problem covers both lists. It is filed under "getButtons" even when only the locks
        // are short, so the message gives both counts.
        if (buttons < Singleton::PETS_COUNT || locks < Singleton::PETS_COUNT)
            report.Problem(&w->Node(), "PickWindow", "getButtons",
                           "needs a button and a lock for each of the " +
                               std::to_string(Singleton::PETS_COUNT) + " pets, has " +
                               std::to_string(buttons) + " and " + std::to_string(locks));
    }
}

// Each offer window does what its mode says: the HUD opens a window by its field and the
// window reads its mode to know what it grants; a car offer's diamond button buys the car and
// the warning's starts with the parts put on, so the others carry none.
void CheckWindowModes(const HUD& hud, SceneCheckReport& report) {
    // One row of the expected setup; `field` serves only the messages, which name the HUD field
    // the window hangs on.
    struct Offer {
        const char* field;
        const GetWindow* window;
        const char* mode;  // null: any text but the others' modes
        bool diamondButton;
    };
    // A new offer window of the HUD needs a row here to be checked. Its mode then also becomes
    // forbidden for the row whose mode is null.
    const Offer offers[] = {{"getBricks", hud.getBricks.get(), "Bricks", false},
                            {"getBricks25", hud.getBricks25.get(), "Bricks25", false},
                            {"getCar", hud.getCar.get(), nullptr, true},
                            {"cityUpgrade", hud.cityUpgrade.get(), "City", false},
                            {"diamondReward", hud.diamondReward.get(), "DiamondsReward", false},
                            {"brickReward", hud.brickReward.get(), "BricksReward", false},
                            {"warning", hud.warning.get(), "Warning", true}};
    for (const Offer& o : offers) {
        if (!o.window) continue;
        const std::string& mode = o.window->mode;
        if (o.mode && mode != o.mode)
            report.Problem(&o.window->Node(), "GetWindow", "mode",
                           std::string("the window in the HUD's \"") + o.field +
                               "\" has the mode \"" + o.mode + "\", this one \"" + mode + "\"");
        // Only the "getCar" row comes here: "Car" passes, "City" is reported because another row
        // owns it. The test of `other.mode` must come first, since the row also meets itself and a
        // string must not be compared with a null pointer.
        if (!o.mode)
            for (const Offer& other : offers)
                if (other.mode && mode == other.mode)
                    report.Problem(&o.window->Node(), "GetWindow", "mode",
                                   std::string("the window in the HUD's \"") + o.field +
                                       "\" has a mode of its own (\"Car\"), not \"" + mode + "\"");
        // Works in both directions: a button missing from "getCar" or "warning" is reported, and
        // so is one present on the other five.
        if (o.diamondButton != bool(o.window->getDiamondButton))
            report.Problem(&o.window->Node(), "GetWindow", "getDiamondButton",
                           std::string("the window in the HUD's \"") + o.field + "\" " +
                               (o.diamondButton ? "names its diamond button"
                                                : "has no diamond button: it would buy the car"));
    }
    if (hud.animals && hud.animals->mode != "Pets")
        report.Problem(&hud.animals->Node(), "PickWindow", "mode",
                       "the window in the HUD's \"animals\" has the mode \"Pets\", this one \"" +
                           hud.animals->mode + "\"");
    // The pool window is held only to not being "Pets", so other texts pass; the name in the
    // message is a hint, not a requirement.
    if (hud.animalsPool && hud.animalsPool->mode == "Pets")
        report.Problem(&hud.animalsPool->Node(), "PickWindow", "mode",
                       "the window in the HUD's \"animalsPool\" has a mode other than \"Pets\" "
                       "(\"PetsPool\"): it offers the pool pets");
}

// The power row, the picked glows, the low badges and the bars are read by power index; the
// picked glows are played by their default clip when a flying icon lands.
void CheckPowerImages(const HUD& hud, SceneCheckReport& report) {
    // Holds pointers to the HUD's own arrays, not copies; the address test for the picked row
    // below depends on that.
    const std::pair<const char*, const std::array<Ref<Image>, HUD::POWERS>*> rows[] = {
        {"obstacleIcons", &hud.obstacleIcons},
        {"obstaclePickedIcons", &hud.obstaclePickedIcons},
        {"obstacleLowIcons", &hud.obstacleLowIcons},
        {"properties", &hud.properties},
        {"propertiesGreen", &hud.propertiesGreen},
        {"propertiesRed", &hud.propertiesRed}};
    for (const auto& [field, row] : rows)
        for (std::size_t i = 0; i < row->size(); ++i) {
            const Image* image = (*row)[i].get();
            // The slot is named with its index, such as "properties[2]", and placed on the HUD, as
            // there is no image node to point to.
            if (!image) {
                report.Problem(&hud.Node(), "HUD",
                               std::string(field) + "[" + std::to_string(i) + "]",
                               "names no image: each of the six powers has one");
                continue;
            }
            // The Animation must sit on the image's own node, because HUD::UpdatePowersUI looks
            // for it there and silently plays nothing without it.
            if (row == &hud.obstaclePickedIcons) {
                const Animation* a = image->Node().GetComponent<Animation>();
                if (!a || !a->DefaultClip())
                    report.Problem(&image->Node(), "HUD",
                                   std::string(field) + "[" + std::to_string(i) + "]",
                                   "a picked icon needs a default clip");
            }
        }
}

// The screen's closing transition plays its default clip, then "EndTransition" by name.
void CheckTransition(const HUD& hud, SceneCheckReport& report) {
    const SceneNode* node = hud.transition.get();
    const Animation* a = node ? node->GetComponent<Animation>() : nullptr;
    // The tests run left to right, so the clips are asked for only once there is an Animation.
    // Without a transition node the problem is placed on the HUD instead.
    if (!a || !a->DefaultClip() || !a->GetClip("EndTransition"))
        report.Problem(node ? node : &hud.Node(), "HUD", "transition",
                       "the transition needs an Animation with a default clip and a clip "
                       "\"EndTransition\"");
}

}  // namespace

void RegisterHUDSceneChecks() {
    SceneChecks::Add(
        "the part-unlocked pictures are in the resources",
        [](const CheckedScene& scene, SceneCheckReport& report) {
            // The sprites belong to no single scene; tying the test to the start scene keeps a
            // missing one from being reported again for each level.
            if (scene.name != Singleton::START_SCENE) return;
            const Resources::QuietScope quiet;  // the report names what fails
            // Numbering starts at 0, so with N store parts the last path ends in N - 1.
            for (int n = 0; n < Singleton::STORE_PARTS_COUNT; ++n) {
                const std::string path = "UI/part" + std::to_string(n);
                if (!Resources::Sprite(path))
                    report.Problem("the part-unlocked panel loads the sprite \"" + path +
                                   "\": " + Resources::WhyMissing(ResourceKind::SPRITE, path));
            }
        });
    SceneChecks::Add("level scenes hold one HUD with its labels and buttons, each once",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         if (!IsLevelScene(scene.name)) return;
                         // Inactive nodes are searched too, so a switched-off second HUD also
                         // counts against the limit of one.
                         std::vector<HUD*> huds;
                         for (const auto& root : scene.roots)
                             for (HUD* h : root->GetComponentsInChildren<HUD>(true))
                                 huds.push_back(h);
                         if (huds.size() != 1) {
                             report.Problem("a level scene holds exactly one HUD, this one holds " +
                                            std::to_string(huds.size()));
                             // The calls below use huds[0], which exists only because this return
                             // catches the empty list; with several HUDs it would be arbitrary
                             // which one is tested.
                             return;
                         }
                         CheckHUD(*huds[0], report);
                         CheckWindows(*huds[0], report);
                         CheckWindowModes(*huds[0], report);
                         CheckTransition(*huds[0], report);
                         CheckPowerImages(*huds[0], report);
                     });
}

}  // namespace mf
