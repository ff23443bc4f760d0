/*
 * Runs the scene checks on a small level built as JSON and looks at what they report about the
 * wheel and the ad-loading window. Level builds a level that passes, a case's change damages it in
 * one place, the loader turns it into nodes, and the one problem found must contain the case's
 * text. Changes reach nodes and components by position, so the order in which Ui and Level
 * assemble them matters.
 */
#include "screens/WheelSceneChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "game/GameTestSupport.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

namespace mf::test {
namespace {

using nlohmann::json;

json Ui(const std::string& name, json components, json children = json::array(),
        bool active = true) {
    json n = json::object();
    n["name"] = name;
    if (!active) n["active"] = false;
    // Goes in at the front, so a node's own components start at index 1; the cases below rely on
    // that.
    components.insert(components.begin(), json{{"type", "RectTransform"}});
    n["components"] = std::move(components);
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

json Animated() {
    return json{{"type", "Animation"}, {"clips", json::array({{{"name", "Win"}, {"length", 1}}})}};
}

// A level's HUD with the wheel window (hidden in the data) and the ad-loading window (shown).
json Level(const std::function<void(json& wheel, json& loading, json& hud)>& change = {}) {
    json wins = json::array(), paths = json::array();
    for (int i = 0; i < 6; ++i) {
        wins.push_back(Ui("Win" + std::to_string(i), {Animated()}));
        // The path must match the names and nesting built below, from Canvas down to the Win node.
        paths.push_back("Canvas/HUD/Wheel/Spinner/Win" + std::to_string(i));
    }
    json items = json::array();
    for (int i = 0; i < 6; ++i) items.push_back(json{{"weight", 1}});
    json wheel = Ui(
        "Wheel", {{{"type", "LuckyWheel"}, {"winAnimations", paths}}},
        {Ui("Spinner", {{{"type", "SampleProjectSpinManager"}, {"items", items}}}, wins)}, false);
    const std::string l = "Canvas/HUD/AdLoading";
    json loading = Ui("AdLoading",
                      {{{"type", "AdLoading"},
                        {"LoadingAd", l + "/Loading"},
                        {"NotReady", l + "/NotReady"},
                        {"showAdButton", l + "/Again"},
                        {"closeButton", l + "/Close"},
                        {"showAdText", l + "/Again/Caption"}}},
                      {Ui("Loading", json::array()), Ui("NotReady", json::array()),
                       Ui("Again", {{{"type", "Button"}}}, {Ui("Caption", {{{"type", "Text"}}})}),
                       Ui("Close", {{{"type", "Button"}}})});
    json hud = Ui("HUD", {{{"type", "HUD"}, {"luckyWheel", "Canvas/HUD/Wheel"}}});
    hud["children"] = json::array({wheel, loading});
    // The change edits hud through references, so it must run before hud is copied into the
    // canvas. Adding to hud's children can move them, so a change must finish with wheel and
    // loading before it does that.
    if (change) change(hud["children"][0], hud["children"][1], hud);
    json canvas = Ui("Canvas", {{{"type", "Canvas"}}}, {hud});
    // Takes out the RectTransform that Ui put in front, leaving the root with just its Canvas.
    canvas["components"].erase(canvas["components"].begin());
    return json{{"nodes", json::array({canvas})}};
}

struct CheckCase {
    const char* name;
    std::function<void(json& wheel, json& loading, json& hud)> change;
    const char* problem;  // a part of the one problem of these windows; "" for none
};

class WheelSceneCheck : public GameTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        InstallSceneLoader(engine);
    }
};

TEST_P(WheelSceneCheck, NamesWhatTheWheelAndTheAdLoadingWindowWouldMiss) {
    const CheckCase& c = GetParam();
    BuiltScene built = BuildScene(engine, Level(c.change), "test.json");
    // The altered level must still load, so the problems collected below come from the checks and
    // not from the loader.
    ASSERT_TRUE(built.Ok()) << JoinProblems(built.problems);
    std::vector<SceneProblem> all, ours;
    SceneCheckReport report("test.json", all);
    const std::string name = "Level4", file = "test.json";
    SceneChecks::Run(CheckedScene{name, file, built.roots}, report);
    // The HUD's own checks find the labels and buttons this small HUD lacks.
    for (const SceneProblem& p : all)
        if (p.message.find("AdLoading") != std::string::npos || p.component == "AdLoading" ||
            p.component == "LuckyWheel" || p.component == "SampleProjectSpinManager" ||
            p.field == "luckyWheel")
            ours.push_back(p);
    // An empty text means the windows must come through without a problem.
    if (!*c.problem) {
        EXPECT_TRUE(ours.empty()) << JoinProblems(ours);
        return;
    }
    // A change that set off a second problem fails here too. The assert also keeps ours[0] from
    // being read on an empty list.
    ASSERT_EQ(ours.size(), 1u) << JoinProblems(ours);
    EXPECT_NE(ours[0].message.find(c.problem), std::string::npos) << ours[0].Text();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WheelSceneCheck,
    ::testing::Values(
        CheckCase{"BothWindowsWhole", {}, ""},
        CheckCase{"TheAdLoadingWindowHiddenInTheData",
                  [](json&, json& loading, json&) { loading["active"] = false; }, "active at load"},
        CheckCase{"TwoAdLoadingWindows",
                  [](json&, json& loading, json& hud) {
                      // A full copy, whose paths still point at the first window's nodes; the one
                      // problem expected is the number of windows.
                      json second = loading;
                      second["name"] = "AdLoading2";
                      hud["children"].push_back(second);
                  },
                  "holds one AdLoading"},
        CheckCase{"AWheelOfFiveItems",
                  [](json& wheel, json&, json&) {
                      // components[1] is the SampleProjectSpinManager, after the RectTransform;
                      // erasing its first item leaves five.
                      wheel["children"][0]["components"][1]["items"].erase(0);
                  },
                  "six store parts"},
        CheckCase{"AWinAnimationHidden",
                  [](json& wheel, json&, json&) {
                      // children[2] is Win2, whose path is still listed in winAnimations.
                      wheel["children"][0]["children"][2]["active"] = false;
                  },
                  "must be active"},
        CheckCase{"NoController",
                  [](json& wheel, json&, json&) { wheel["children"][0]["components"].erase(1); },
                  "no SampleProjectSpinManager"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
