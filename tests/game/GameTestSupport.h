#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "assembly/PartsPick.h"
#include "assembly/SideCheck.h"
#include "game/GameComponents.h"
#include "game/Singleton.h"
#include "game/save/NrbfWriter.h"
#include "game/save/SaveStore.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneProblem.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/ServiceHub.h"
#include "ads/Analytics.h"
#include "ads/IronsourceAdvertisementSystem.h"
#include "screens/HUD.h"

namespace mf::test {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline fs::path Fixture(const std::string& name) {
    return fs::path(MF_TEST_FIXTURES) / "save" / name;
}

// A fresh world with its own data folder, in which scene loads are only recorded (the game
// manager's tests look at which scene it asks for, not at the scene). The ad stand-in answers
// every load after half a second and never fails unless a test says so.
// Reads and builds the fixture scene `relative` (below tests/fixtures, "scenes/race/X.json")
// and attaches it to the world. A problem fails the test, named, and attaches nothing.
inline bool AttachFixtureScene(Engine& engine, const std::string& relative) {
    const std::string file = std::string(MF_TEST_FIXTURES) + "/" + relative;
    nlohmann::json doc;
    std::vector<SceneProblem> problems;
    if (!ReadJsonFile(file, file, doc, problems)) {
        ADD_FAILURE() << JoinProblems(problems);
        return false;
    }
    BuiltScene scene = BuildScene(engine, doc, file);
    if (!scene.Ok()) {
        ADD_FAILURE() << JoinProblems(scene.problems);
        return false;
    }
    AttachScene(engine, scene);
    return true;
}

// Builds `doc` as the scene named `scene` and runs every registered scene check over it: the
// problems found. A scene that does not build fails the test and gives its build problems.
inline std::vector<SceneProblem> CheckScene(Engine& engine, const nlohmann::json& doc,
                                            const std::string& scene) {
    const std::string file = "test.json";
    BuiltScene built = BuildScene(engine, doc, file);
    if (!built.Ok()) {
        ADD_FAILURE() << "the scene does not build: " << JoinProblems(built.problems);
        return built.problems;
    }
    std::vector<SceneProblem> problems;
    SceneCheckReport report(file, problems);
    SceneChecks::Run(CheckedScene{scene, file, built.roots}, report);
    return problems;
}

// None when `line` is empty, else exactly one problem whose line contains `line`.
inline ::testing::AssertionResult OneProblemLike(const std::vector<SceneProblem>& problems,
                                                 std::string_view line) {
    if (line.empty() && problems.empty()) return ::testing::AssertionSuccess();
    if (!line.empty() && problems.size() == 1 &&
        problems[0].Text().find(line) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (line.empty() ? "expected no problem" : "expected one problem with \"" + std::string(line) + "\"")
           << ", found: " << JoinProblems(problems);
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        // Every scene check, though an earlier test took some out for its own scenes.
        RegisterGameSceneCheckSet();
        dataDir = fs::temp_directory_path() /
                  ("mf-game-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                   "-" + std::to_string(++counter));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        Application::persistentDataPath = dataDir.string();
        Application::targetFrameRate = -1;
        Screen::width = 540;
        Screen::height = 960;
        Screen::fullScreen = false;
        SystemInfo::operatingSystem = "Linux 6.1 Debian GNU/Linux 12 64bit";
        SystemInfo::is64Bit = true;
        Singleton::storeOptions = {};
        // What outlives a level starts as a new run of the game has it, the random source too.
        Random::Seed(Random::DEFAULT_SEED);
        Analytics::once = true;
        PartsPick::pickedParts = {0, 0, 0, 0};
        PartsPick::abShowLocked = true;
        PartsPick::mode = "common";
        SideCheck::ResetStatics();
        HUD::abShowWarning = true;
        engine.SetSceneLoader([this](Engine&, const std::string& name) {
            requestedScenes.push_back(name);
            return std::string();
        });
        LocalAdOptions& o = Ads().Options();
        o.minLoadDelay = o.maxLoadDelay = 0.5;
        o.loadFailureProbability = 0.0;
        o.missingRevenueProbability = 0.0;
        o.rewardedLifetime = 0.0;
    }
    void TearDown() override {
        Singleton::storeOptions = {};
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // The manager's node as the start-up scene holds it: the game manager and the ad manager
    // on one node, brought to life together.
    Singleton* CreateManager(const std::string& name = "GameManager") {
        auto node = std::make_unique<SceneNode>(name);
        Singleton* gm = node->AddComponent<Singleton>();
        node->AddComponent<IronsourceAdvertisementSystem>();
        engine.AttachRoot(std::move(node));
        return gm;
    }

    void Frame(float dt = 0.05f) { engine.Step(dt); }
    // Steps whole frames of `dt` until `seconds` of game time have passed.
    void Run(double seconds, float dt = 0.05f) {
        const double end = engine.GameTime() + seconds - 1e-6;
        while (engine.GameTime() < end) engine.Step(dt);
    }

    ServiceHub& Hub() { return ServiceHub::Of(engine); }
    LocalAdMediation& Ads() { return *Hub().LocalAds(); }

    fs::path SavePath() const { return SaveStore::SavePath(dataDir.string()); }
    void WriteSave(const Save& save) { WriteBytes(SavePath(), WriteNrbf(save)); }
    Save ReadSave() const {
        auto read = SaveStore::ReadFile(SavePath().string());
        EXPECT_TRUE(read.HasValue()) << read.Error().Describe();
        return read ? *read : Save{};
    }

    Engine engine;
    fs::path dataDir;
    std::vector<std::string> requestedScenes;
    static inline int counter = 0;
};

}  // namespace mf::test
