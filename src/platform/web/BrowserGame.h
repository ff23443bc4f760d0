#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/web/BrowserBackend.h"
#include "platform/window/FrameLoop.h"
#include "platform/window/WindowOptions.h"

namespace mf {

class Engine;
class RenderSystem;

// The game in a browser page: the data folder comes back from IndexedDB, the game is set up,
// then the canvas's backend, the GL renderer and the frame loop run one frame per animation
// frame of the browser. The page hears how it goes through `Module`: mfFirstFrame() when the
// first frame is shown, mfFailed(text) when the game cannot start or stops.
//
// A hidden page (another tab, the phone's home screen) is the app pause: the engine hears it
// at once, as the page gets no more frames, and the changed files go to IndexedDB then; after
// each frame that changed them, too.
class BrowserGame {
public:
    // Sets the game up and hands its engine to Play; returns the launcher's exit status (not 0:
    // the game could not start, and said why on stderr). Runs once the data folder is back.
    using SetUp = std::function<int()>;

    // Mounts `dataDir` on IndexedDB and starts the frames; returns at once (the browser calls
    // back). One game per page.
    static void Start(const std::string& dataDir, SetUp setUp);
    // From inside the set-up: the engine to run from the next frame on, in a window of these
    // options (the engine outlives the page's frames).
    static void Play(const WindowOptions& options, Engine& engine);
    static BrowserGame* Instance() { return instance_.get(); }

    // One animation frame: waits for the data folder, then sets up, then plays.
    void Frame();
    // The page was hidden (true) or shown again.
    void OnHidden(bool hidden);

    // What the page and its tests read: frames, scene, frame rate, sizes, the fingers the game
    // sees (screen pixels, bottom-left origin), storage, stored events (one JSON object).
    std::string Status();
    // Where the nearest node of that name is in the world and on the main camera's screen,
    // and whether it is active; every node of that name in "all" (one JSON object; "found"
    // false when there is none).
    std::string Node(const std::string& name);

    ~BrowserGame();

private:
    explicit BrowserGame(SetUp setUp);
    std::string Open();
    void Stop(const std::string& error);

    static std::unique_ptr<BrowserGame> instance_;

    WindowOptions options_;
    SetUp setUp_;
    Engine* engine_ = nullptr;
    BrowserBackend backend_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<FrameLoop> loop_;
    RenderSystem* renderSystem_ = nullptr;
    bool started_ = false;
    bool stopped_ = false;
    bool hidden_ = false;
};

}  // namespace mf
