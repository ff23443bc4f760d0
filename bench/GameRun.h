#pragma once
// The whole game as the launcher opens it, for the benchmarks of the real levels: a save in a
// data folder of its own, the start-up scene, the game manager opening the level, and frames
// through a frame loop (headless, or a window's). Getting to a race or into the base is set-up,
// done outside any timing:
//   StartRace  the play button's handler (the start warning off), frames until the racer runs
//              with every rival of the level
//   EnterBase  the racer set down just before the finish line, frames until it stands in the
//              base; with EVERY_BUILDING in the save each house, attraction and sidewalk is
//              complete and every pet, pool pet and car owned
// Also: which of the thirty levels is the heaviest (most nodes once its prefabs are built in).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/Singleton.h"
#include "game/save/Save.h"
#include "game/save/SaveStore.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Collider.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/ServiceHub.h"
#include "race/Bot.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

namespace mfbench {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int LEVELS = 30;

// What a player has built: nothing beyond the start, or the whole town.
enum class Town { AS_NEW, EVERY_BUILDING };

inline std::string LevelScene(int level) {
    return "Level" + std::to_string(level);
}

// Resident memory now and at its peak, in MiB (Linux: /proc/self/statm and getrusage).
inline double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
inline double PeakResidentMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Resident memory by what it maps, in MiB: the GL driver's libraries (Mesa, LLVM, the
// GL/EGL/X libraries it loads), the other libraries and the program, and anonymous memory
// (the heap: scene, meshes, the driver's textures and buffers, which a software renderer
// keeps in the process).
struct MemoryKinds {
    double driver = 0.0, code = 0.0, anonymous = 0.0;
};
inline MemoryKinds ResidentByKind() {
    MemoryKinds kinds;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    double* current = &kinds.anonymous;
    static const std::regex HEADER("^[0-9a-f]+-[0-9a-f]+ \\S+ \\S+ \\S+ \\S+\\s*(.*)$");
    static const std::regex DRIVER(
        "dri|gallium|LLVM|libGL|libEGL|libgbm|libglapi|libdrm|"
        "libX|libxcb|libSDL|libvulkan|libelf|libsensors|libz3");
    std::smatch m;
    while (std::getline(smaps, line)) {
        if (std::regex_match(line, m, HEADER)) {
            const std::string path = m[1];
            if (path.empty() || path[0] == '[')
                current = &kinds.anonymous;
            else if (std::regex_search(path, DRIVER))
                current = &kinds.driver;
            else
                current = &kinds.code;
        } else if (line.rfind("Rss:", 0) == 0) {
            *current += std::atof(line.c_str() + 4) / 1024.0;  // kB
        }
    }
    return kinds;
}

// The save of a player at `level` who has earned every packet so far and opened them; with
// EVERY_BUILDING the town is complete (progress beyond every building's parts counts as done).
inline mf::Save PlayerAt(int level, Town town) {
    mf::Save s;
    s.currentLevel = level;
    s.disableAds = true;  // no interstitial between the set-up's steps
    s.showPacket = false;
    s.coins = 5000;
    s.packetsUnlocked =
        mf::SaveList<bool>(std::vector<bool>(std::size_t(mf::Singleton::PACKETS_COUNT), true));
    if (town == Town::EVERY_BUILDING) {
        constexpr int DONE = 1000;
        s.baseUpgradeProgress = mf::SaveList<std::int32_t>(std::vector<std::int32_t>(8, DONE));
        s.attractionProgress = mf::SaveList<std::int32_t>(std::vector<std::int32_t>(27, DONE));
        s.sidewalkProgress = mf::SaveList<std::int32_t>(std::vector<std::int32_t>(38, DONE));
        s.petsOwned = mf::SaveList<bool>(std::vector<bool>(6, true));
        s.petsPoolOwned = mf::SaveList<bool>(std::vector<bool>(6, true));
        s.carsOwned = mf::SaveList<bool>(std::vector<bool>(4, true));
    }
    return s;
}

// How heavy a level is, counted on its built scene before it comes to life.
struct LevelWeight {
    int level = 0;
    int nodes = 0;
    int components = 0;
    int colliders = 0;
    int rivals = 0;
    std::size_t fileBytes = 0;
};

inline void CountTree(const mf::SceneNode& node, LevelWeight& w) {
    ++w.nodes;
    w.components += int(node.Components().size());
    for (const auto& c : node.Components())
        if (c && dynamic_cast<const mf::Collider*>(c.get())) ++w.colliders;
    for (const auto& child : node.Children())
        if (child) CountTree(*child, w);
}

// The level of the thirty with the most nodes (ties: the later one).
inline LevelWeight HeaviestLevel() {
    mf::RegisterGameComponents();
    mf::Resources::SetRoot(MF_ASSETS_DIR);
    mf::Engine engine;
    mf::InstallSceneLoader(engine);
    LevelWeight best;
    for (int level = 1; level <= LEVELS; ++level) {
        mf::BuiltScene built = mf::BuildScene(engine, LevelScene(level));
        if (!built.Ok()) continue;
        LevelWeight w;
        w.level = level;
        std::error_code ec;
        w.fileBytes = std::size_t(
            std::filesystem::file_size(mf::SceneFilePath(MF_ASSETS_DIR, LevelScene(level)), ec));
        for (const auto& root : built.roots) {
            if (!root) continue;
            CountTree(*root, w);
            if (root->GetComponent<mf::Bot>()) ++w.rivals;
        }
        if (w.nodes >= best.nodes) best = w;
    }
    return best;
}

// The game of one player, opened as the launcher opens it, in a data folder of its own.
class GameRun {
public:
    GameRun(int level, Town town) : level_(level) {
        static int runs = 0;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("mf-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        mf::Application::persistentDataPath = dataDir_.string();
        std::string error;
        if (!mf::SaveStore::Write(dataDir_.string(), PlayerAt(level, town), &error))
            error_ = "cannot write the save: " + error;
        mf::Random::Seed(1);
        mf::Resources::SetRoot(MF_ASSETS_DIR);
        mf::RegisterGameComponents();
        mf::HUD::abShowWarning = false;
        mf::Screen::width = 540;
        mf::Screen::height = 960;
        mf::InstallSceneLoader(engine);
        mf::AdNetworkSettings::Load("", 1, dataDir_.string()).ApplyTo(mf::ServiceHub::Of(engine));
    }
    ~GameRun() {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The frame of the loop the caller made (headless or windowed); false once it is over.
    std::function<bool()> frame;

    const std::string& Error() const { return error_; }
    mf::MainCharacter* Racer() const { return mf::MainCharacter::Instance.get(); }

    // The start-up scene, then frames until the level's interface is ready.
    bool Open() {
        if (!error_.empty()) return false;
        if (std::string err = engine.LoadSceneNow(mf::Singleton::START_SCENE); !err.empty())
            return Fail("cannot open the start-up scene: " + err);
        return FramesUntil(
            [&] {
                return engine.SceneName() == LevelScene(level_) && mf::HUD::Instance &&
                       mf::HUD::Instance->buttonDict;
            },
            5.0, "the level's interface never came up");
    }

    // The play button's handler; frames until the racer and every rival run.
    bool StartRace() {
        if (!mf::HUD::Instance) return Fail("no interface to start the race from");
        FramesFor(0.5);
        mf::HUD::Instance->OnTapToPlayPressed();
        if (!FramesUntil([&] { return Racer() && Racer()->state == "race"; }, 10.0,
                         "the race never started"))
            return false;
        FramesFor(0.5);
        return true;
    }

    // The racer put just before the finish line; frames until it stands in the base.
    bool EnterBase() {
        mf::MainCharacter* racer = Racer();
        if (!racer || !racer->finishLine) return Fail("no racer or finish line");
        const glm::vec3 finish = racer->finishLine->Position();
        racer->Node().SetPosition({0.0f, finish.y + 0.1f, finish.z - 3.0f});
        if (!FramesUntil([&] { return Racer() && Racer()->state == "base"; }, 30.0,
                         "the racer never reached the base"))
            return false;
        FramesFor(2.0);  // the town has risen and the camera settled
        return true;
    }

    // The racers still running (the player's among them).
    int Running() const {
        int n = Racer() && Racer()->state != "base" && Racer()->state != "disableControls";
        for (const mf::Ref<mf::Bot>& b : mf::Bot::Instances)
            if (b && !b->HasFinished()) ++n;
        return n;
    }

    void FramesFor(double seconds) {
        const double end = engine.GameTime() + seconds;
        while (engine.GameTime() < end && frame && frame()) {
        }
    }

    mf::Engine engine;

private:
    bool Fail(std::string what) {
        if (error_.empty()) error_ = std::move(what);
        return false;
    }
    bool FramesUntil(const std::function<bool()>& done, double seconds, const char* what) {
        const double end = engine.GameTime() + seconds;
        while (!done()) {
            if (engine.GameTime() > end || !frame || !frame())
                return Fail(std::string(what) + " (scene " + engine.SceneName() + ")");
        }
        return true;
    }

    int level_;
    std::filesystem::path dataDir_;
    std::string error_;
};

}  // namespace mfbench
