/*
 * Tests the checker that loads scene and prefab files and reports what is wrong with them, through
 * CheckScenes, which returns a list of problems, and RunSceneCheck, which writes them as lines and
 * returns 0 or 1. Several tests write small files to a TempAssets folder and compare the text of
 * the reports. Checks and lists of required scenes registered with SceneChecks outlive a single
 * test, so the fixture removes them by name. The last two tests make an Engine of their own: one
 * loads the demo scene, the other sees that checking leaves the current engine alone.
 */
#include "platform/scene/SceneCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Light.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

namespace mf {
namespace {

using test::TempAssets;

class SceneCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterSceneTestComponents();
        test::Log().clear();
    }
    // Clean-up sits here because a failed ASSERT leaves the test body early, and a check left
    // behind would run in later tests. It also runs after tests that registered nothing, so Remove
    // has to accept an unknown name. A test that registers under a new name must add it here.
    void TearDown() override {
        SceneChecks::Remove("test: one Track");
        SceneChecks::Remove("test: levels");
        SceneChecks::Remove("test: menus");
    }
};

TEST_F(SceneCheckTest, CheckedInFixturesPass) {
    SceneCheckSummary summary;
    const std::vector<SceneProblem> problems = CheckScenes(test::FixtureAssets(), &summary);
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
    // These counts are exact, so adding a scene or prefab to the fixtures means raising them. They
    // also keep the empty problem list from passing when no files were found.
    EXPECT_EQ(summary.scenes, 3);
    EXPECT_EQ(summary.prefabs, 2);
}

TEST_F(SceneCheckTest, ReportsEveryBrokenSceneAndPrefabWithoutBringingAnythingToLife) {
    TempAssets assets;
    assets.Scene("Good", R"({"nodes": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    assets.Scene("Bad1", R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    assets.Scene("Bad2", "{\"nodes\": [");
    // No scene here uses this prefab, and it lies in a subfolder; its report shows that prefabs
    // are checked on their own, not just through the scenes.
    assets.Prefab("Parts/Unused", R"({"name": "U", "components": [{"type": "FieldBag", "target": "./X"}]})");

    std::ostringstream out;
    EXPECT_EQ(RunSceneCheck(assets.Dir(), out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("scenes/Bad1.json: node \"A\", component Nope: no such component type"), std::string::npos) << text;
    EXPECT_NE(text.find("scenes/Bad2.json: line 1"), std::string::npos) << text;
    EXPECT_NE(text.find("prefabs/Parts/Unused.json: node \"U\", component FieldBag, field \"target\": "
                        "reference \"./X\" names no node"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("checked 3 scenes and 1 prefab: 3 problems"), std::string::npos) << text;
    EXPECT_TRUE(test::Log().empty()) << "checking wakes nothing";
}

TEST_F(SceneCheckTest, RegisteredChecksSeeEachSceneThatLoads) {
    TempAssets assets;
    assets.Scene("Level1", R"({"nodes": [{"name": "Track"}]})");
    assets.Scene("Level2", R"({"nodes": [{"name": "Road", "children": [{"name": "Wall"}]}]})");
    // Level1 meets both conditions. Level2 has no Track but has a Wall below Road, so it alone
    // gives two problems, in the order the check reports them. With a null node and empty names,
    // the text goes straight from the file to the message.
    SceneChecks::Add("test: one Track", [](const CheckedScene& scene, SceneCheckReport& report) {
        if (!scene.Find("Track")) report.Problem(nullptr, "", "", "has no \"Track\" node");
        if (SceneNode* wall = scene.Find("Road/Wall"))
            report.Problem(wall, "Wall", "sides", "expected 2 sides");
    });
    const std::vector<SceneProblem> problems = CheckScenes(assets.Dir());
    ASSERT_EQ(problems.size(), 2u) << JoinProblems(problems);
    EXPECT_NE(problems[0].Text().find("scenes/Level2.json: has no \"Track\" node"), std::string::npos);
    EXPECT_NE(problems[1].Text().find("scenes/Level2.json: node \"Road/Wall\", component Wall, "
                                      "field \"sides\": expected 2 sides"),
              std::string::npos)
        << problems[1].Text();

    std::ostringstream out;
    // The same scene name replaces the earlier file, while the check stays registered, so the
    // second run passes because the scene changed.
    assets.Scene("Level2", R"({"nodes": [{"name": "Track"}]})");
    EXPECT_EQ(RunSceneCheck(assets.Dir(), out), 0) << out.str();
    EXPECT_NE(out.str().find("no problems"), std::string::npos);
}

// A scene the game opens by name must be there: each one missing is one line, named once
// however many lists require it; a required scene that is there but broken is reported as
// broken, not as missing.
TEST_F(SceneCheckTest, EveryRequiredSceneMissingIsNamedOnce) {
    TempAssets assets;
    assets.Scene("Level1", R"({"nodes": [{"name": "Track"}]})");
    assets.Scene("Level3", "{\"nodes\": [");
    // Level4 is in both lists but gets one line, under "test: levels". Level3 exists, so it gets a
    // parse error instead. Three missing scenes, one broken one and the summary make five lines,
    // and the summary counts only the 2 files on disk.
    SceneChecks::Require("test: levels", {"Level1", "Level2", "Level3", "Level4"});
    SceneChecks::Require("test: menus", {"Level4", "Menu"});

    std::ostringstream out;
    EXPECT_EQ(RunSceneCheck(assets.Dir(), out), 1);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string scenes = DisplayPath(std::filesystem::path(assets.Dir()) / "scenes") + "/";
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0], scenes + "Level2.json: a required scene is missing (test: levels)");
    EXPECT_EQ(lines[1], scenes + "Level4.json: a required scene is missing (test: levels)");
    EXPECT_EQ(lines[2], scenes + "Menu.json: a required scene is missing (test: menus)");
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test; the column is left open.
    EXPECT_EQ(lines[3].rfind(scenes + "Level3.json: line 1, column ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "checked 2 scenes and 0 prefabs: 4 problems");

    // Requiring again under a name replaces its list; removing it drops the list.
    SceneChecks::Require("test: levels", {"Level1"});
    SceneChecks::Remove("test: menus");
    // A scene with no nodes is valid, so this clears the last problem.
    assets.Scene("Level3", R"({"nodes": []})");
    std::ostringstream again;
    EXPECT_EQ(RunSceneCheck(assets.Dir(), again), 0) << again.str();
}

// The engine's demo scene and its prefab, as the headless runner and the window load them.
TEST_F(SceneCheckTest, DemoSceneLoadsWithItsCameraLightAndGates) {
    Engine engine;
    InstallSceneLoader(engine, MF_ASSETS_DIR);
    ASSERT_EQ(engine.LoadSceneNow("Demo"), "");
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->Node().Name(), "Main Camera");
    EXPECT_NE(Light::Main(), nullptr);
    for (const char* gate : {"Track/Gate1", "Track/Gate2"}) {
        SCOPED_TRACE(gate);
        SceneNode* volume = engine.FindPath(std::string(gate) + "/Volume");
        ASSERT_NE(volume, nullptr);
        ASSERT_NE(volume->GetComponent<BoxCollider>(), nullptr);
        EXPECT_TRUE(volume->GetComponent<BoxCollider>()->IsTrigger());
        EXPECT_EQ(volume->Layer(), Layers::IGNORE_RAYCAST);
    }
    const auto* bar1 = engine.FindPath("Track/Gate1/Bar")->GetComponent<MeshRenderer>();
    const auto* bar2 = engine.FindPath("Track/Gate2/Bar")->GetComponent<MeshRenderer>();
    ASSERT_EQ(bar2->materials.size(), 1u);
    EXPECT_NE(bar1->materials[0]->color, bar2->materials[0]->color) << "the override";
}

TEST_F(SceneCheckTest, CheckingLeavesTheRunningEngineCurrent) {
    Engine engine;
    TempAssets assets;
    CheckScenes(assets.Dir());
    // Addresses are compared, so another engine left as the current one would fail here.
    EXPECT_EQ(&Engine::Current(), &engine);
}

}  // namespace
}  // namespace mf
