/*
 * Loads the game's real scenes and runs the scene checks, both on them and on small scenes made up
 * for the purpose. Some tests build each level and compare its flags with its track; others give
 * the checks folders and JSON documents with pieces left out and look at the problems reported.
 * The last ones open the start-up scene through the engine and follow the one manager from scene
 * to scene.
 */
#include "GameTestSupport.h"

#include "game/AudioEffects.h"
#include "game/Powers.h"
#include "platform/looks/Camera.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mf::test {
namespace {

// The real scenes of the game, loaded from the project's assets.
class GameScenesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        InstallSceneLoader(engine);
    }
};

TEST_F(GameScenesTest, EveryLevelSceneLoadsWithOnePowersACameraAndTheLevelsFlags) {
    for (int n = 1; n <= Singleton::LEVELS_COUNT; ++n) {
        const std::string name = "Level" + std::to_string(n);
        BuiltScene scene = BuildScene(engine, name);
        ASSERT_TRUE(scene.Ok()) << JoinProblems(scene.problems);
        std::vector<Powers*> powers;
        std::vector<Camera*> cameras;
        for (auto& root : scene.roots) {
            for (Powers* p : root->GetComponentsInChildren<Powers>(true)) powers.push_back(p);
            for (Camera* c : root->GetComponentsInChildren<Camera>(true)) cameras.push_back(c);
        }
        // Fatal, unlike the camera count, because powers[0] is read below and has to exist.
        ASSERT_EQ(powers.size(), 1u) << name;
        EXPECT_EQ(cameras.size(), 1u) << name;
        // Science counts exactly where the track holds a hacking spot.
        bool hacking = false;
        // Only direct children of a root named exactly "Track" count, and rfind from position 0
        // matches just the front of a name: "HackingSpot2" would count, "OldHackingSpot" would
        // not.
        for (auto& root : scene.roots)
            if (root->Name() == "Track")
                for (const auto& piece : root->Children()) hacking = hacking || piece->Name().rfind("HackingSpot", 0) == 0;
        EXPECT_EQ(powers[0]->usedScience, hacking) << name;
    }
}

TEST_F(GameScenesTest, TheStartUpAndLevelScenesPassTheGamesChecks) {
    SceneCheckSummary summary;
    std::vector<SceneProblem> problems;
    // The whole assets folder is checked, but only problems in Startup.json and in files whose
    // names begin with "Level" are kept, so a fault in another scene does not fail this test.
    for (SceneProblem& p : CheckScenes(MF_ASSETS_DIR, &summary)) {
        const std::string file = fs::path(p.file).filename().string();
        if (file == "Startup.json" || file.rfind("Level", 0) == 0) problems.push_back(std::move(p));
    }
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
    // The start-up scene and thirty levels make 31. Without this floor an empty problem list could
    // also mean that few scenes were read.
    EXPECT_GE(summary.scenes, 31);
}

// The game opens the start-up scene and Level1 … Level30 by name: the check names each one
// missing from the scenes folder, in that order, and only those.
struct RequiredCase {
    const char* name;
    std::vector<std::string> present;
    std::vector<std::string> missing;
};

std::vector<std::string> AllOpenedScenes() {
    std::vector<std::string> names{"Startup"};
    // The 30 is written out, not taken from Singleton::LEVELS_COUNT, so a change in the number of
    // levels has to be made here too.
    for (int n = 1; n <= 30; ++n) names.push_back("Level" + std::to_string(n));
    return names;
}

std::vector<std::string> AllBut(std::vector<std::string> names,
                                const std::vector<std::string>& gone) {
    std::erase_if(names, [&](const std::string& n) {
        return std::find(gone.begin(), gone.end(), n) != gone.end();
    });
    return names;
}

class GameRequiredScenes : public GameScenesTest,
                           public ::testing::WithParamInterface<RequiredCase> {};

TEST_P(GameRequiredScenes, TheCheckNamesEachMissingSceneTheGameOpens) {
    test::TempAssets assets;
    for (const std::string& name : GetParam().present)
        assets.Scene(name, R"({"nodes": [{"name": "P", "components": [{"type": "Powers"}]}]})");
    std::vector<std::string> found;
    // The message is compared word for word: if the checks worded it differently, `found` would
    // stay empty and each case that expects missing scenes would fail.
    for (const SceneProblem& p : CheckScenes(assets.Dir())) {
        // These scenes hold nothing but a Powers; what else a level lacks the other checks say.
        if (p.message != "a required scene is missing (the start-up scene and every level scene)")
            continue;
        found.push_back(fs::path(p.file).stem().string());
    }
    EXPECT_EQ(found, GetParam().missing);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, GameRequiredScenes,
    ::testing::Values(RequiredCase{"EmptyFolder", {}, AllOpenedScenes()},
                      RequiredCase{
                          "NoStartUpScene", AllBut(AllOpenedScenes(), {"Startup"}), {"Startup"}},
                      RequiredCase{"FirstAndLastLevelGone",
                                   AllBut(AllOpenedScenes(), {"Level1", "Level30"}),
                                   {"Level1", "Level30"}},
                      RequiredCase{"EverySceneThere", AllOpenedScenes(), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A HUD whose start warning holds a row (or no row) of icons of these names.
const std::vector<std::string> SIX_ICONS = {"ObstacleSpeed", "ObstacleSwim",   "ObstacleClimb",
                                            "ObstacleFly",   "ObstacleStrong", "ObstacleSmart"};

const char* WarningScene(const std::vector<std::string>& icons, bool row = true) {
    // Made an array from the start, because a default json value is null and an empty list of
    // icons would then be written as null.
    nlohmann::json images = nlohmann::json::array();
    // In these brace lists, a list made up of pairs that begin with a string becomes an object and
    // other lists become arrays. The extra braces around "type" therefore make "components" an
    // array holding one object.
    for (const std::string& name : icons)
        images.push_back({{"name", name}, {"components", {{{"type", "Image"}}}}});
    nlohmann::json window = {{"name", "Warning"},
                             {"components", {{{"type", "GetWindow"}, {"mode", "Warning"}}}}};
    if (row)
        window["children"] = {{{"name", "Row"},
                               {"components", {{{"type", "HorizontalLayout"}}}},
                               {"children", images}}};
    else
        window["children"] = images;
    // The HUD names its warning by path, so "HUD/Warning" has to match the names given to these
    // two nodes.
    nlohmann::json hud = {{"name", "HUD"},
                          {"components", {{{"type", "HUD"}, {"warning", "HUD/Warning"}}}},
                          {"children", {window}}};
    // The cases hold C strings: each text is kept for the whole run.
    static std::vector<std::unique_ptr<std::string>> kept;
    // Each string has its own allocation, so when the vector grows only the pointers move and the
    // texts handed out earlier stay where they are. A plain vector of strings could move short
    // texts and leave the cases with dangling pointers.
    kept.push_back(std::make_unique<std::string>(nlohmann::json{{"nodes", {hud}}}.dump()));
    return kept.back()->c_str();
}

// What the checks find in scenes that lack what the game needs.
struct CheckCase {
    const char* name;
    // The name the document is checked under, which changes the rules: the lone "Ground" node is
    // refused as "Level3" and accepted as "Menu".
    const char* scene;
    const char* doc;
    bool refused;
};

class GameSceneCheck : public GameScenesTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(GameSceneCheck, FindsWhatIsMissing) {
    const nlohmann::json doc = nlohmann::json::parse(GetParam().doc);
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, GetParam().scene);
    // Only whether there is a problem at all is compared, not which one, so a refused document
    // should lack just the thing its case is about.
    EXPECT_EQ(!problems.empty(), GetParam().refused) << JoinProblems(problems);
}

// The warning cases are checked as "Menu", so that the rule of one Powers per level does not add a
// problem of its own. Around the accepted row of six icons stand a row of five, a row of seven
// with swim doubled, and the same six with no row around them.
INSTANTIATE_TEST_SUITE_P(
    Scenes, GameSceneCheck,
    ::testing::Values(
        CheckCase{"LevelWithoutPowers", "Level3", R"({"nodes": [{"name": "Ground"}]})", true},
        CheckCase{"LevelWithTwoPowers", "Level3",
                  R"({"nodes": [{"name": "A", "components": [{"type": "Powers"}]},
                                {"name": "B", "components": [{"type": "Powers"}]}]})",
                  true},
        CheckCase{"OtherScenesNeedNoPowers", "Menu", R"({"nodes": [{"name": "Ground"}]})", false},
        CheckCase{"ManagerWithoutAdManager", "Startup",
                  R"({"nodes": [{"name": "GameManager", "components": [{"type": "Singleton"}]}]})",
                  true},
        CheckCase{"WarningRowOfTheSixPowers", "Menu", WarningScene(SIX_ICONS), false},
        CheckCase{"WarningRowWithoutScience", "Menu",
                  WarningScene({"ObstacleSpeed", "ObstacleSwim", "ObstacleClimb", "ObstacleFly",
                                "ObstacleStrong"}),
                  true},
        CheckCase{"WarningRowWithSwimTwice", "Menu",
                  WarningScene({"ObstacleSpeed", "ObstacleSwim", "ObstacleSwim", "ObstacleClimb",
                                "ObstacleFly", "ObstacleStrong", "ObstacleSmart"}),
                  true},
        CheckCase{"WarningWithoutARow", "Menu", WarningScene(SIX_ICONS, false), true},
        CheckCase{"HUDWithoutAWarningStartsWithout", "Menu",
                  R"({"nodes": [{"name": "HUD", "components": [{"type": "HUD"}]}]})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScenesTest, StartUpOpensTheSavedLevelAndKeepsTheManagerWithItsCompanions) {
    Save save;
    save.currentLevel = 37;  // the hacking spots' first level, the second time round
    // Written before Startup is loaded, since the saved level decides which scene the manager
    // opens.
    WriteSave(save);
    ASSERT_EQ(engine.LoadSceneNow("Startup"), "");
    Singleton* gm = Singleton::Instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->adManager);
    Frame();
    // The thirty level scenes come round again: 37 - 30 = 7 here, and 38 gives Level8 below.
    EXPECT_EQ(engine.SceneName(), "Level7");
    EXPECT_EQ(engine.LastSceneError(), "");
    ASSERT_TRUE(Powers::Instance);
    EXPECT_TRUE(Powers::Instance->usedScience);
    EXPECT_EQ(Singleton::Instance.get(), gm) << "the manager outlives the start-up scene";
    ASSERT_TRUE(AudioEffects::Instance);
    EXPECT_EQ(AudioEffects::Instance->audioSources.size(), 1u);
    EXPECT_TRUE(AudioEffects::Instance->audioSources[0]);

    gm->currentLevel = 38;
    gm->OpenLevel();
    Frame();
    EXPECT_EQ(engine.SceneName(), "Level8");
    // Powers::Instance now stands for Level8's own object, so the flag seen on Level7 has not been
    // carried over.
    EXPECT_FALSE(Powers::Instance->usedScience);
}

TEST_F(GameScenesTest, LoadingTheStartUpSceneAgainKeepsTheFirstManager) {
    ASSERT_EQ(engine.LoadSceneNow("Startup"), "");
    Singleton* gm = Singleton::Instance.get();
    Frame();
    // A mark on the first manager: a second one taking its place, or its fields being loaded
    // afresh, would lose the 11.
    gm->diamonds = 11;
    ASSERT_EQ(engine.LoadSceneNow("Startup"), "");
    Frame();
    Frame();
    EXPECT_EQ(Singleton::Instance.get(), gm);
    EXPECT_EQ(gm->diamonds, 11);
    // Counted over all roots, because Instance shows just one manager and would not reveal a
    // second left in the scene.
    std::size_t managers = 0;
    for (SceneNode* root : engine.AllRoots())
        managers += root->GetComponentsInChildren<Singleton>(true).size();
    EXPECT_EQ(managers, 1u);
}

}  // namespace
}  // namespace mf::test
