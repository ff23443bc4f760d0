#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "Options.h"
#include "Sim.h"
#include "game/GameComponents.h"
#include "game/Singleton.h"
#include "game/save/SaveCommand.h"
#include "game/save/SaveStore.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/AdPage.h"
#include "platform/services/EventStore.h"
#include "platform/services/EventUpload.h"
#include "platform/services/ServiceHub.h"
#include "platform/window/FrameLoop.h"
#if HAVE_MF_SDL
#include "platform/sdl/DesktopWindow.h"
#endif
#if HAVE_MF_WEB
#include "platform/web/BrowserGame.h"
#endif

namespace mf {
namespace {

// Frames a headless run makes when nothing says how many: ten seconds of game time.
constexpr int DEFAULT_HEADLESS_FRAMES = 600;
// After an input script has played out, a headless run goes on this long so that what the
// last gesture started can finish.
constexpr int FRAMES_AFTER_SCRIPT = 60;

int Fail(const std::string& message) {
    std::fprintf(stderr, "marrowfen: %s\n", message.c_str());
    return 1;
}

// The scene the game starts with: the start-up scene (the game manager opens the level). A
// missing one is an error like any scene that cannot be opened.
std::string StartScene(const LaunchOptions& o) {
    return o.scene.empty() ? std::string(Singleton::START_SCENE) : o.scene;
}

// Prints the game manager's save problems from number `from` on; returns how many there are.
std::size_t TellSaveProblems(std::size_t from) {
    if (!Singleton::Instance) return from;
    const std::vector<std::string>& problems = Singleton::Instance->saveProblems;
    for (std::size_t i = from; i < problems.size(); ++i)
        std::fprintf(stderr, "marrowfen: %s\n", problems[i].c_str());
    return problems.size();
}

int RunHeadlessGame(const LaunchOptions& o, const WindowOptions& window, Engine& engine) {
    if (!o.screenshotFile.empty()) return Fail("--screenshot needs a window, not --headless");
    WindowOptions w = window;
    w.fixedFrameTime = 1.0f / 60.0f;
    HeadlessStop stop;
    if (o.frames || o.inputFile.empty())
        stop.frames = o.frames.value_or(DEFAULT_HEADLESS_FRAMES);
    else
        stop.framesAfterScript = FRAMES_AFTER_SCRIPT;  // until the script has played out
    HeadlessRun run;
    if (stop.frames != 0 || stop.framesAfterScript >= 0)
        run = RunHeadless(w, engine, stop);
    else
        run.scene = engine.SceneName();  // --frames 0: the scene opened, nothing more
    std::printf("%s\n", DescribeHeadlessRun(run).c_str());
    if (!run.error.empty()) return Fail(run.error);
    return run.exitCode;
}

// Whether two paths name one file (or would: the same text).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// A replay starts the run the recording started: its seed, window, scene and ad mode, unless
// the command line says otherwise (then it is told that the replay may not match).
void TakeRecordingStart(const RecordingStart& r, const LaunchOptions& given, LaunchOptions& o) {
    auto differs = [](const std::string& what) {
        std::fprintf(stderr, "marrowfen: %s; the replay may not match the recording\n",
                     what.c_str());
    };
    if (!given.seed)
        o.seed = r.seed;
    else if (given.seed != r.seed)
        differs("--seed " + std::to_string(*given.seed) + " where the recording has " +
                (r.seed ? "seed " + std::to_string(*r.seed) : std::string("none")));
    if (!given.windowGiven) {
        o.windowWidth = r.window.x;
        o.windowHeight = r.window.y;
    } else if (glm::ivec2(given.windowWidth, given.windowHeight) != r.window) {
        differs("--window " + std::to_string(given.windowWidth) + "x" +
                std::to_string(given.windowHeight) + " where the recording was made in " +
                std::to_string(r.window.x) + "x" + std::to_string(r.window.y));
    }
    if (given.scene.empty()) o.scene = r.scene;
    if (given.adsMode.empty()) o.adsMode = r.ads;
}

int RunGame(const LaunchOptions& given) {
    LaunchOptions o = given;
    // The input first: a recording that cannot be read leaves everything as it was, and one
    // that can says how the run starts.
    InputScript script;
    if (!o.inputFile.empty()) {
        if (std::string err = InputScript::Load(o.inputFile, script); !err.empty())
            return Fail(err);
        if (!o.recordFile.empty() && SameFile(o.inputFile, o.recordFile))
            return Fail("--record " + o.recordFile + " would overwrite the --input file");
        if (script.recording) {
            TakeRecordingStart(*script.recording, given, o);
            if (!o.frames) o.frames = int(std::min<std::size_t>(script.frames.size(), 1u << 30));
            if (!script.end)
                std::fprintf(stderr,
                             "marrowfen: %s has no end line (the recorded run stopped without "
                             "ending); replaying the %zu frames it holds\n",
                             o.inputFile.c_str(), script.frames.size());
        }
    }
    // Ads show on a page the player closes in the window, and in the replay of a window's run;
    // a replay in the window of a run without one lets its ads close by themselves, as they did.
    const bool adPage = script.recording ? script.recording->adPage
                                         : o.mode == LaunchOptions::Mode::WINDOW;

    const std::string assetsDir = o.assetsDir.empty() ? std::string(MF_ASSETS_DIR) : o.assetsDir;
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return Fail("cannot use the data folder " + dataDir + ": " + ec.message());
    Application::persistentDataPath = dataDir;
    // The data folder as the run finds it, before the game reads or writes a file there.
    std::vector<RecordingStart::DataFile> startData;
    if (script.recording || !o.recordFile.empty())
        startData = DescribeDataFolder(dataDir, {o.recordFile, o.inputFile});
    if (script.recording) {
        std::string differences;
        for (const std::string& d : DataFolderDifferences(script.recording->data, startData))
            differences += (differences.empty() ? "" : ", ") + d;
        if (!differences.empty())
            std::fprintf(stderr,
                         "marrowfen: the data folder is not as the recording found it (%s); "
                         "the replay may not match the recording\n",
                         differences.c_str());
    }
    if (o.mode == LaunchOptions::Mode::SIM) {
        // Without a save the bot starts where a player who played the levels before would be.
        std::string err;
        if (!std::filesystem::exists(SaveStore::SavePath(dataDir), ec) &&
            !WriteSimStartSave(dataDir, o.simLevel, err))
            return Fail("cannot write the starting save: " + err);
        if (const char* spec = std::getenv("MARROWFEN_SIM_KILL_IN_SAVE"); spec && !KillInSave(spec, err))
            return Fail(err);
    }
    if (o.seed) Random::Seed(*o.seed);
    Resources::SetRoot(assetsDir);

#if HAVE_MF_WEB
    // In a browser the game runs on after this returns, frame by frame: the engine lives as
    // long as the page.
    Engine& engine = *new Engine;
#else
    Engine engine;
#endif
    RegisterGameComponents();
    InstallSceneLoader(engine, assetsDir);
    // The local ad network in the mode the player chose, before the game starts its ads. A
    // settings file that cannot be used is told and left out; the run goes on.
    const AdNetworkSettings ads =
        AdNetworkSettings::Load(o.adsMode, o.seed.value_or(LocalAdOptions{}.seed), dataDir);
    for (const std::string& problem : ads.problems)
        std::fprintf(stderr, "marrowfen: ad settings: %s\n", problem.c_str());
    ads.ApplyTo(ServiceHub::Of(engine));
    // In the window a full-screen ad is a page the player sees and closes.
    if (adPage) AdPage::Install(engine);
    const bool replay = script.recording.has_value();
    const std::optional<RecordingEnd> recordedEnd = script.end;
    if (!o.inputFile.empty()) {
        // The script's pixels are the window's: the game draws smaller than its window.
        InputSystem::Install(engine).AddSource(std::make_unique<InputScriptPlayer>(
            std::move(script), glm::ivec2(o.windowWidth, o.windowHeight)));
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!o.recordFile.empty()) {
        RecordingStart start;
        start.seed = o.seed;
        start.window = {o.windowWidth, o.windowHeight};
        start.scene = o.scene;
        start.ads = o.adsMode;
        start.adPage = adPage;
        start.data = startData;
        std::string err;
        recorder = InputRecorder::Open(o.recordFile, std::move(start), err);
        if (!recorder) return Fail(err);
        recorder->Attach(InputSystem::Install(engine));
    }

    WindowOptions window;
    window.width = o.windowWidth;
    window.height = o.windowHeight;
    window.frames = o.frames.value_or(0);
    window.screenshotPath = o.screenshotFile;
    Screen::width = window.width;
    Screen::height = window.height;

    // Analytics events and service reports are stored in the data folder before they are
    // delivered; what went wrong with the store is told at the end, and the game plays on.
    const EventStore& events =
        ServiceHub::Of(engine).OpenEventStore(dataDir + "/" + EventStore::FILE_NAME);

    const std::string start = StartScene(o);
    if (std::string err = engine.LoadSceneNow(start); !err.empty())
        return Fail(SceneOpenError(start, err));
    // A save file that could not be read was kept aside or left alone, or the first save
    // failed; the player should hear where and why.
    const std::size_t told = TellSaveProblems(0);

#if HAVE_MF_WEB
    // The page runs the frames from here on; what goes wrong later it shows itself.
    if (!events.Problem().empty()) std::fprintf(stderr, "marrowfen: %s\n", events.Problem().c_str());
    BrowserGame::Play(window, engine);
    return 0;
#endif
    int status = 0;
    if (o.mode == LaunchOptions::Mode::SIM) {
        SimOptions sim;
        sim.level = o.simLevel;
        sim.seed = o.seed.value_or(1);
        sim.bestBot = o.simBestBot;
        sim.offers = o.simOffers;
        sim.timeLimit = o.simTimeLimit;
        sim.levels = o.simLevels;
        sim.randomOffers = o.simRandomOffers;
        sim.keepSaves = o.simKeepSaves;
        status = RunSim(sim, window, engine);
    } else {
#if HAVE_MF_SDL
    status = o.mode == LaunchOptions::Mode::HEADLESS ? RunHeadlessGame(o, window, engine)
                                                         : RunWindowed(window, engine);
#else
    if (o.mode != LaunchOptions::Mode::HEADLESS)
        return Fail("this build has no window; run it with --headless");
    status = RunHeadlessGame(o, window, engine);
#endif
    }
    // The save as the run leaves it: a replay must leave the same.
    std::vector<RecordingStart::DataFile> endData;
    if (auto save = DescribeDataFile(SaveStore::SavePath(dataDir))) endData.push_back(*save);
    if (recorder) {
        recorder->End(recorder->FramesWritten(), engine.SceneName(), endData);
        if (!recorder->Problem().empty()) {
            std::fprintf(stderr, "marrowfen: %s\n", recorder->Problem().c_str());
            if (status == 0) status = 1;
        }
    }
    // A replay that ends elsewhere than its recording did has not reproduced it.
    if (replay && recordedEnd && !given.frames &&
        (engine.FrameCount() != recordedEnd->frames || engine.SceneName() != recordedEnd->scene)) {
        std::fprintf(stderr,
                     "marrowfen: the replay ended on scene %s after %llu frames; the recording "
                     "ended on scene %s after %llu frames\n",
                     engine.SceneName().c_str(), static_cast<unsigned long long>(engine.FrameCount()),
                     recordedEnd->scene.c_str(),
                     static_cast<unsigned long long>(recordedEnd->frames));
        if (status == 0) status = 1;
    }
    if (replay && recordedEnd && !given.frames) {
        std::string differences;
        for (const std::string& d : DataFolderDifferences(recordedEnd->data, endData))
            differences += (differences.empty() ? "" : ", ") + d;
        if (!differences.empty()) {
            std::fprintf(stderr,
                         "marrowfen: the replay left the data folder unlike the recorded run "
                         "(%s)\n",
                         differences.c_str());
            if (status == 0) status = 1;
        }
    }
    // A save that failed later in the run is told too, once; a run that ends with its progress
    // not kept has failed.
    TellSaveProblems(told);
    if (!events.Problem().empty()) std::fprintf(stderr, "marrowfen: %s\n", events.Problem().c_str());
    if (status == 0 && Singleton::Instance && Singleton::Instance->progressNotKept) status = 1;
    return status;
}

#if HAVE_MF_WEB
// In a browser page: the launcher's options come from the page (its address's `arg` values);
// the data folder is /data, kept in the browser's IndexedDB, and the assets are the packed
// /assets. The game is set up once the data folder's files are back; main() returns at once.
int RunInBrowser(const LaunchOptions& given) {
    if (given.mode != LaunchOptions::Mode::WINDOW)
        return Fail("in a browser the game runs only in its page, not headless nor as a command");
    LaunchOptions o = given;
    if (o.dataDir.empty()) o.dataDir = "/data";
    if (o.assetsDir.empty()) o.assetsDir = "/assets";
    BrowserGame::Start(o.dataDir, [o] { return RunGame(o); });
    return 0;
}
#endif

// `events`: what the event store holds, oldest first, one JSON object a line.
int ListEvents(const LaunchOptions& o) {
    const std::string path =
        (o.dataDir.empty() ? DefaultDataDir() : o.dataDir) + "/" + EventStore::FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return 0;  // nothing stored yet
    std::string error;
    auto store = EventStore::OpenExisting(path, error);
    if (!store) return Fail(error);
    for (const StoredEvent& e : store->All()) {
        nlohmann::ordered_json line;
        line["kind"] = e.kind;
        if (e.kind == "progression") {
            line["status"] = e.status;
            line["name"] = e.name;
        } else if (e.kind == "design") {
            line["id"] = e.name;
        } else if (!e.detail.empty()) {
            const auto detail = nlohmann::ordered_json::parse(e.detail, nullptr, false);
            if (detail.is_object())
                for (auto it = detail.begin(); it != detail.end(); ++it) line[it.key()] = *it;
        }
        // Game time is kept in single precision: milliseconds are what it holds.
        line["game_time"] = std::round(e.gameTime * 1000.0) / 1000.0;
        line["utc"] = e.utc;
        line["sent"] = e.sent;
        std::printf("%s\n",
                    line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    }
    if (!store->Problem().empty()) return Fail(store->Problem());
    return 0;
}

}  // namespace
}  // namespace mf

int main(int argc, char** argv) {
    using mf::LaunchOptions;
    std::string error;
    const auto options =
        mf::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "marrowfen: %s\n%s", error.c_str(), mf::UsageText());
        return 2;
    }
    switch (options->mode) {
        case LaunchOptions::Mode::HELP:
            std::fputs(mf::UsageText(), stdout);
            return 0;
        case LaunchOptions::Mode::SAVE:
            return mf::RunSaveCommand(options->subArgs, std::cin, std::cout, std::cerr);
        case LaunchOptions::Mode::EVENTS:
            return mf::ListEvents(*options);
        case LaunchOptions::Mode::CHECK:
            mf::RegisterGameComponents();
            return mf::RunSceneCheck(
                options->assetsDir.empty() ? MF_ASSETS_DIR : options->assetsDir, std::cout);
        default:
#if HAVE_MF_WEB
            return mf::RunInBrowser(*options);
#else
            return mf::RunGame(*options);
#endif
    }
}
