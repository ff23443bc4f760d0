/*
 * Runs the scene checks on small level documents built as JSON and compares the problems they
 * report. Level builds a HUD that passes, and a case hands it a change that breaks or extends that
 * HUD before the whole document is checked; the case then gives a part of the one problem
 * expected, or "" for none. Offer and PetWindow return such changes, so they can stand in the case
 * table or be applied to one HUD in turn. How many HUDs a scene may hold is tested apart, on bare
 * documents.
 */
#include "screens/HUDSceneChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "game/GameSceneChecks.h"
#include "game/GameTestSupport.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"
#include "race/RaceSceneChecks.h"

namespace mf::test {
namespace {

using nlohmann::json;

// The RectTransform is component 0 and the given type component 1. The changes below count on this
// order: they set a window's fields through index 1, and an animation pushed on later gets index
// 2.
json Ui(const std::string& name, const std::string& type, json children = json::array(),
        bool active = true) {
    json n = json::object();
    n["name"] = name;
    if (!active) n["active"] = false;
    n["components"] = json::array({json{{"type", "RectTransform"}}, json{{"type", type}}});
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

// Both the full level and the bare documents of the count test hold this node as a root beside the
// HUD.
const char* const POWERS_NODE = R"({"name": "Powers", "components": [{"type": "Powers"}]})";

// A level with the smallest HUD that holds every name it looks up: the progress bar and the
// reward panel hidden, as the HUD shows them only while it registers.
json Level(const std::function<void(json& hud)>& change = {}) {
    json kids = json::array();
    kids.push_back(
        Ui("Bar", "Image", {Ui("Fill", "Image"), Ui("CurrentLevelText", "Text")}, false));
    for (const char* label : {"NextLevelText", "Countdown", "OpenPacketText", "ChoosePacketText"})
        kids.push_back(Ui(label, "Text"));
    kids.push_back(Ui("Coins", "Image", {Ui("MoneyText", "Text")}));
    kids.push_back(Ui("Diamonds", "Image", {Ui("DiamondsText", "Text")}));
    kids.push_back(Ui("TapToPlayButton", "Button", {Ui("TapToPlayText", "Text")}));
    for (const char* button : {"CloseButton", "DoneButton", "GetPacket", "ClosePacket"})
        kids.push_back(Ui(button, "Button"));
    kids.push_back(Ui("Reward", "Image", {Ui("CloseRewardButton", "Button")}, false));
    kids.push_back(Ui("Unlocked", "Image", {Ui("ClaimButton", "Button")}, false));
    kids.push_back(
        Ui("Rarity", "Image", {Ui("CommonButton", "Button"), Ui("EpicButton", "Button")}, false));
    // A window hidden in the data: its names are not registered, so they may repeat.
    kids.push_back(
        Ui("Window", "Image", {Ui("MoneyText", "Text"), Ui("CloseButton", "Button")}, false));
    kids.push_back(json::parse(R"({"name": "Transition", "components": [{"type": "Animation",
        "clips": [{"name": "Cover", "length": 1, "tracks": []},
                  {"name": "EndTransition", "length": 1, "tracks": []}]}]})"));
    // The HUD is component 1 of its node, so cases reach its fields as h["components"][1]. The
    // fields name other nodes by their path from the root canvas.
    json hud = json::parse(R"({"name": "HUD", "components": [{"type": "RectTransform"},
        {"type": "HUD", "progress": "Canvas/HUD/Bar/Fill", "reward": "Canvas/HUD/Reward",
         "transition": "Canvas/HUD/Transition",
         "partUnlocked": "Canvas/HUD/Unlocked", "raritySlider": "Canvas/HUD/Rarity"}]})");
    // The six images of each power row; the picked glows play a default clip.
    for (const char* row : {"Icon", "Picked", "Low", "Bar", "Green", "Red"}) {
        json paths = json::array();
        for (int i = 0; i < 6; ++i) {
            json image = Ui(row + std::to_string(i), "Image");
            // The clip's component lands at index 2, behind the RectTransform and the Image; the
            // case APickedIconWithoutItsClip erases exactly that index.
            if (std::string(row) == "Picked")
                image["components"].push_back(json::parse(
                    R"({"type": "Animation", "clips": [{"name": "Land", "length": 1, "tracks": []}]})"));
            kids.push_back(image);
            paths.push_back("Canvas/HUD/" + std::string(row) + std::to_string(i));
        }
        // The row "Green", for example, puts the paths Canvas/HUD/Green0 to Green5 into
        // "propertiesGreen". The last branch takes whatever was not named before it, so a new row
        // without a branch of its own would overwrite "propertiesRed".
        const std::string field = std::string(row) == "Icon"     ? "obstacleIcons"
                                  : std::string(row) == "Picked" ? "obstaclePickedIcons"
                                  : std::string(row) == "Low"    ? "obstacleLowIcons"
                                  : std::string(row) == "Bar"    ? "properties"
                                  : std::string(row) == "Green"  ? "propertiesGreen"
                                                                 : "propertiesRed";
        hud["components"][1][field] = paths;
    }
    hud["children"] = std::move(kids);
    // The change needs the children in place, since it looks them up by name, and it must come
    // before the HUD is copied into the canvas: a later edit of this object would not reach the
    // document. An empty function leaves the level as it is.
    if (change) change(hud);
    json canvas = json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}]})");
    canvas["children"] = json::array({hud});
    return json{{"nodes", json::array({canvas, json::parse(POWERS_NODE)})}};
}

// A Reward with `packets` of each of its three sprite lists.
json RewardBar(int packets) {
    // One sprite name is repeated, as the cases built on this differ only in the number of
    // entries.
    json names = json::array();
    for (int i = 0; i < packets; ++i) names.push_back("UI/part0");
    return json{{"type", "Reward"},
                {"rewardImages", names},
                {"fillOutlineImages", names},
                {"bgOutlineImages", names}};
}

// Gives a reference into the document, so a case edits it in place. Only direct children are
// searched and the first match wins. Without a match the test is marked as failed and the parent
// itself comes back, as there must be something to refer to; the change then lands on the parent.
json& Child(json& node, const std::string& name) {
    for (json& c : node["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return node;
}

// A hidden offer window in the HUD's `field` with the mode given ("" leaves the default),
// its diamond button when asked.
std::function<void(json& hud)> Offer(const char* field, const char* mode, bool diamondButton) {
    // The function runs after Offer has returned, so it captures by copy. For the field and mode
    // that copies only the pointers: pass string literals or something else that outlives the case
    // table.
    return [=](json& h) {
        json w = Ui(std::string("Offer_") + field, "GetWindow", json::array(), false);
        if (*mode) w["components"][1]["mode"] = mode;
        // The button is borrowed from the level, so the window brings in no further button name.
        if (diamondButton) w["components"][1]["getDiamondButton"] = "Canvas/HUD/DoneButton";
        h["children"].push_back(w);
        h["components"][1][field] = std::string("Canvas/HUD/Offer_") + field;
    };
}

// A hidden pet window with its six buttons and locks in the HUD's `field`.
std::function<void(json& hud)> PetWindow(const char* field, const char* mode) {
    return [=](json& h) {
        json w = Ui(std::string("Pets_") + field, "PickWindow", json::array(), false);
        json& c = w["components"][1];
        if (*mode) c["mode"] = mode;
        // Pushing onto a field that does not exist yet makes it an array. One button and one lock
        // are named six times, which satisfies the count of six pets without adding nodes.
        for (int i = 0; i < 6; ++i) {
            c["getButtons"].push_back("Canvas/HUD/TapToPlayButton");
            c["locked"].push_back("Canvas/HUD/Coins");
        }
        h["children"].push_back(w);
        h["components"][1][field] = std::string("Canvas/HUD/Pets_") + field;
    };
}

// The name also becomes the test's name, so it must be unique in the table and use only letters,
// digits and underscores.
struct CheckCase {
    const char* name;
    std::function<void(json& hud)> change;
    const char* problem;  // a part of the one problem found; "" for none
};

class HUDSceneCheck : public GameTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    // The two checks have to go before a case runs: a problem from either would stand beside the
    // case's own, and a case allows for one at most.
    void SetUp() override {
        GameTest::SetUp();
        InstallSceneLoader(engine);
        // This level is a HUD alone: what the rest of a level must hold is not asked here.
        SceneChecks::Remove(ONE_OF_EACH_CHECK);
        SceneChecks::Remove(RACER_ANIMATION_CHECK);
    }
};

// A case should break one thing only, because a second problem fails it even when the expected
// text is among those found.
TEST_P(HUDSceneCheck, NamesWhatTheHUDWouldNotFindOrWouldFindTwice) {
    const CheckCase& c = GetParam();
    const std::vector<SceneProblem> problems = CheckScene(engine, Level(c.change), "Level4");
    EXPECT_TRUE(OneProblemLike(problems, c.problem));
}

// In the first case MoneyText and CloseButton each stand twice, once in the open HUD and once in
// the hidden Window, and that is accepted. The Reward panel is hidden too, but it is shown while
// the HUD registers, so a second Countdown in it is a problem.
INSTANTIATE_TEST_SUITE_P(
    Huds, HUDSceneCheck,
    ::testing::Values(
        CheckCase{"EveryNameOnceAndTwiceOnlyInAHiddenWindow", {}, ""},
        CheckCase{"ALabelMissing", [](json& h) { Child(h, "Countdown")["name"] = "Count"; },
                  "no label \"Countdown\""},
        CheckCase{"AButtonUnderAHiddenNode",
                  [](json& h) { Child(h, "DoneButton")["active"] = false; },
                  "no button \"DoneButton\""},
        CheckCase{
            "ALabelTwiceInThePanelShownWhileRegistering",
            [](json& h) { Child(h, "Reward")["children"].push_back(Ui("Countdown", "Text")); },
            "a second label named \"Countdown\""},
        CheckCase{"AButtonTwice",
                  [](json& h) { h["children"].push_back(Ui("GetPacket", "Button")); },
                  "a second button named \"GetPacket\""},
        CheckCase{"TheCaptionBesideThePlayButton",
                  [](json& h) {
                      // The caption moves one level down, under Face. Its name still occurs once,
                      // so its place is all that can be reported.
                      json& play = Child(h, "TapToPlayButton");
                      play["children"] = {Ui("Face", "Image", {Ui("TapToPlayText", "Text")})};
                  },
                  "direct child"},
        CheckCase{"APickedIconWithoutItsClip",
                  [](json& h) { Child(h, "Picked3")["components"].erase(2); },
                  "a picked icon needs a default clip"},
        CheckCase{"ABarMissing", [](json& h) { h["components"][1]["propertiesRed"][5] = nullptr; },
                  "names no image: each of the six powers has one"},
        CheckCase{"ATransitionWithoutItsEndClip",
                  [](json& h) { Child(h, "Transition")["components"][0]["clips"].erase(1); },
                  "a clip \"EndTransition\""},
        CheckCase{"ARewardBarWithAPictureForEachPacket",
                  [](json& h) { Child(h, "Reward")["components"].push_back(RewardBar(8)); }, ""},
        CheckCase{"ARewardBarShortOfPackets",
                  [](json& h) {
                      // The three lists are separate copies, so erasing index 7 leaves seven
                      // reward images while the outlines keep eight. One short list is enough for
                      // a problem.
                      json bar = RewardBar(8);
                      bar["rewardImages"].erase(7);
                      Child(h, "Reward")["components"].push_back(bar);
                  },
                  "for each of the 8 packets, has 7"},
        CheckCase{"APetWindowShortOfPets",
                  [](json& h) {
                      // One button and no "locked" field give the "1 and 0" of the message: an
                      // absent list counts as empty. The mode is left out as well and adds no
                      // problem, since the default "Pets" is what "animals" asks for.
                      json pets = Ui("Pets", "PickWindow", json::array(), false);
                      pets["components"][1]["getButtons"] = {"Canvas/HUD/TapToPlayButton"};
                      h["children"].push_back(pets);
                      h["components"][1]["animals"] = "Canvas/HUD/Pets";
                  },
                  "for each of the 6 pets, has 1 and 0"},
        CheckCase{"EachOfferInItsMode", Offer("brickReward", "BricksReward", false), ""},
        CheckCase{"ACarOfferWithItsOwnMode", Offer("getCar", "Car", true), ""},
        CheckCase{"ACityUpgradeInTheBricksMode", Offer("cityUpgrade", "Bricks", false),
                  "node \"Canvas/HUD/Offer_cityUpgrade\", component GetWindow, field \"mode\": "
                  "the window in the HUD's \"cityUpgrade\" has the mode \"City\", this one "
                  "\"Bricks\""},
        CheckCase{"ACarOfferLeftOnBricks", Offer("getCar", "", true),
                  "the window in the HUD's \"getCar\" has a mode of its own (\"Car\"), not "
                  "\"Bricks\""},
        CheckCase{"ABrickOfferWithADiamondButton", Offer("getBricks", "Bricks", true),
                  "field \"getDiamondButton\": the window in the HUD's \"getBricks\" has no "
                  "diamond button: it would buy the car"},
        CheckCase{"ACarOfferWithoutItsButton", Offer("getCar", "Car", false),
                  "the window in the HUD's \"getCar\" names its diamond button"},
        CheckCase{"BothPetWindowsInTheirModes",
                  [](json& h) {
                      // Both changes work on the same HUD. The node names carry the field,
                      // Pets_animals and Pets_animalsPool, so the two paths stay distinct.
                      PetWindow("animals", "Pets")(h);
                      PetWindow("animalsPool", "PetsPool")(h);
                  },
                  ""},
        CheckCase{"ThePoolWindowOnPets", PetWindow("animalsPool", ""),
                  "component PickWindow, field \"mode\": the window in the HUD's "
                  "\"animalsPool\" has a mode other than \"Pets\""},
        CheckCase{"ThePetWindowOnThePool", PetWindow("animals", "PetsPool"),
                  "the window in the HUD's \"animals\" has the mode \"Pets\", this one "
                  "\"PetsPool\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes over the set-up of the table's fixture but not its parameter: a TEST_F sets none, so
// GetParam must not be called here.
class HUDSceneCount : public HUDSceneCheck {};

// None and two lie on either side of the one HUD a level needs; the table above covers a level
// with exactly one.
TEST_F(HUDSceneCount, ALevelHoldsExactlyOneHUDAndOtherScenesNeedNone) {
    struct Case {
        const char* scene;
        int huds;
        bool problem;
    } cases[] = {{"Level2", 0, true}, {"Level2", 2, true}, {"Menu", 0, false}};
    for (const Case& c : cases) {
        json doc = json{{"nodes", json::array({json::parse(POWERS_NODE)})}};
        for (int i = 0; i < c.huds; ++i)
            doc["nodes"].push_back(json{{"name", "HUD" + std::to_string(i)},
                                        {"components", json::array({json{{"type", "HUD"}}})}});
        // Building and checking are separate steps here, so a document that fails to build ends
        // the test with its own message instead of adding to the problems counted below.
        BuiltScene built = BuildScene(engine, doc, "test.json");
        ASSERT_TRUE(built.Ok()) << JoinProblems(built.problems);
        std::vector<SceneProblem> problems;
        SceneCheckReport report("test.json", problems);
        const std::string name = c.scene, file = "test.json";
        SceneChecks::Run(CheckedScene{name, file, built.roots}, report);
        // The HUDs have no fields set, yet two of them must give one problem in total: the wrong
        // count is reported and not what each HUD lacks.
        EXPECT_EQ(problems.size(), c.problem ? 1u : 0u)
            << c.scene << " with " << c.huds << ": " << JoinProblems(problems);
        // A failed EXPECT_EQ does not end the test, so the list may still be empty here and its
        // first entry must not be read unasked.
        if (c.problem && !problems.empty()) {
            EXPECT_NE(problems[0].message.find("exactly one HUD"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace mf::test
