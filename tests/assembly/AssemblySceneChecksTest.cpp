#include "assembly/AssemblySceneChecks.h"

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

// The preview frame and a strip end of an assembly screen, each on the layer given.
json Screen(const char* frameLayer, const char* endLayer) {
    auto detector = [](const char* name, const char* component, const char* layer) {
        json n = {{"name", name},
                  {"components", json::array({json{{"type", "BoxCollider"}, {"isTrigger", true}},
                                              json{{"type", component}}})}};
        if (*layer) n["layer"] = layer;
        return n;
    };
    json screen = {{"name", "PartsPick"},
                   {"children", json::array({detector("PreviewFrame", "PreviewFrame", frameLayer),
                                             detector("commonR", "SideCheck", endLayer)})}};
    return json{{"nodes", json::array({screen})}};
}

struct LayerCase {
    const char* name;
    const char* frameLayer;
    const char* endLayer;
    const char* problem;  // a part of the one problem found; "" for none
};

class AssemblySceneCheck : public GameTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(AssemblySceneCheck, DetectingVolumesLieWhereTheTapRayPassesThem) {
    const LayerCase& c = GetParam();
    InstallSceneLoader(engine);
    const std::vector<SceneProblem> problems = CheckScene(engine, Screen(c.frameLayer, c.endLayer), "Menu");
    EXPECT_TRUE(OneProblemLike(problems, c.problem));
}

INSTANTIATE_TEST_SUITE_P(
    Layers, AssemblySceneCheck,
    ::testing::Values(LayerCase{"BothSkipped", "Ignore Raycast", "Ignore Raycast", ""},
                      LayerCase{"FrameOnTheDefaultLayer", "", "Ignore Raycast", "PreviewFrame"},
                      LayerCase{"StripEndOnDefault", "Ignore Raycast", "Default", "SideCheck"},
                      LayerCase{"StripEndOnUI", "Ignore Raycast", "UI", "this one is on \"UI\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

json Named(const std::string& name, json components = json::array(),
           json children = json::array()) {
    json n = {{"name", name}, {"components", std::move(components)}};
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

json ClipsOf(std::initializer_list<const char*> names) {
    json clips = json::array();
    for (const char* n : names)
        clips.push_back({{"name", n}, {"length", 1}, {"tracks", json::array()}});
    return json{{"type", "Animation"}, {"clips", clips}};
}

// An assembly screen with its holder, its preview frame and its four strip ends, no parts.
json NamedScreen() {
    json ends = json::array();
    for (const char* end : {"commonR", "commonL", "epicR", "epicL"})
        ends.push_back(Named(end, {json{{"type", "BoxCollider"}, {"isTrigger", true}},
                                   json{{"type", "SideCheck"}}}));
    json frame =
        Named("PreviewFrame", {json{{"type", "PreviewFrame"}}, ClipsOf({"Appear", "HideFrame"})});
    frame["layer"] = "Ignore Raycast";
    for (json& e : ends) e["layer"] = "Ignore Raycast";
    json kids = {Named("MoveObject", {ClipsOf({"Idle"})}), frame};
    for (json& e : ends) kids.push_back(e);
    json screen = Named("PartsPick",
                        {json{{"type", "PartsPick"},
                              {"moveObject", "PartsPick/MoveObject"},
                              {"previewFrame", "PartsPick/PreviewFrame"}}},
                        kids);
    return json{{"nodes", json::array({screen})}};
}

json& ChildNamed(json& doc, const std::string& name) {
    for (json& c : doc["nodes"][0]["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return doc;
}

struct NamedCase {
    const char* name;
    std::function<void(json& doc)> fault;
    const char* line;  // a part of the one line expected; "" for none
};

class AssemblyNamedNodes : public GameTest, public ::testing::WithParamInterface<NamedCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The catalogue's lists are another check's; this screen has no parts.
        SceneChecks::Remove(CATALOGUE_CHECK);
    }
};

TEST_P(AssemblyNamedNodes, NamesTheNodeTheScreenWouldNotFind) {
    const NamedCase& c = GetParam();
    InstallSceneLoader(engine);
    json doc = NamedScreen();
    if (c.fault) c.fault(doc);
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "Menu");
    EXPECT_TRUE(OneProblemLike(problems, c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AssemblyNamedNodes,
    ::testing::Values(
        NamedCase{"EveryNodeThere", {}, ""},
        NamedCase{"TheHolderRenamed",
                  [](json& d) {
                      ChildNamed(d, "MoveObject")["name"] = "MoveObject2";
                      d["nodes"][0]["components"][0]["moveObject"] = "PartsPick/MoveObject2";
                  },
                  "node \"PartsPick/MoveObject2\", component PartsPick, field \"moveObject\": the "
                  "worn parts' holder is named exactly \"MoveObject\""},
        NamedCase{
            "AFrameWithoutItsHideClip",
            [](json& d) { ChildNamed(d, "PreviewFrame")["components"][1] = ClipsOf({"Appear"}); },
            "field \"previewFrame\": the preview frame carries the PreviewFrame and an "
            "Animation with a default clip and a clip \"HideFrame\""},
        NamedCase{"AStripEndTwice",
                  [](json& d) {
                      json copy = ChildNamed(d, "epicR");
                      copy["name"] = "epicR (1)";
                      d["nodes"][0]["children"].push_back(copy);
                  },
                  "node \"PartsPick\", component PartsPick: the screen holds one strip end named "
                  "\"epicR\" (a SideCheck below it), this one 2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

class FlyingIconsCheck : public GameTest {};

// Six flying icons, hidden, each with a default clip; the strong one shown in the data.
TEST_F(FlyingIconsCheck, AnIconShownInTheDataIsALine) {
    InstallSceneLoader(engine);
    json comp = {{"type", "PowerAnimation"}};
    json icons = json::array();
    for (const char* field : {"run", "swim", "climb", "fly", "strong", "smart"}) {
        const std::string name = std::string("Fly_") + field;
        json icon = Named(name, {ClipsOf({"Pop"})});
        if (std::string(field) != "strong") icon["active"] = false;
        icons.push_back(icon);
        comp[field] = "Icons/" + name;
    }
    json doc = {{"nodes", json::array({Named("Icons", {comp}, icons)})}};
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "Menu");
    ASSERT_EQ(problems.size(), 1u) << JoinProblems(problems);
    EXPECT_EQ(problems[0].Text(),
              "test.json: node \"Icons/Fly_strong\", component PowerAnimation, field \"strong\": a "
              "flying icon is hidden while idle and has a default clip");
}

}  // namespace
}  // namespace mf::test
