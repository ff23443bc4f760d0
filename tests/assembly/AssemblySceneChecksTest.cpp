#include "assembly/AssemblySceneChecks.h"

#include <gtest/gtest.h>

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
    BuiltScene built = BuildScene(engine, Screen(c.frameLayer, c.endLayer), "test.json");
    ASSERT_TRUE(built.Ok()) << JoinProblems(built.problems);
    std::vector<SceneProblem> problems;
    SceneCheckReport report("test.json", problems);
    const std::string name = "Menu", file = "test.json";
    SceneChecks::Run(CheckedScene{name, file, built.roots}, report);
    if (!*c.problem) {
        EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
        return;
    }
    ASSERT_EQ(problems.size(), 1u) << JoinProblems(problems);
    EXPECT_NE(problems[0].Text().find(c.problem), std::string::npos) << problems[0].Text();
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
