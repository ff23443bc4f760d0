#pragma once

#include <functional>
#include <string>

#include "platform/window/Backend.h"
#include "platform/window/ScreenSizer.h"
#include "platform/window/WindowOptions.h"

namespace mf {

class Engine;
class InputSystem;

// What the frame-time overlay shows.
struct FrameStats {
    double framesPerSecond = 0.0;  // frames shown in the last second
    double frameMs = 0.0;          // work of one frame (input, step, draw), smoothed
    double drawMs = 0.0;           // of which drawing, smoothed
    int drawCalls = 0;             // of the last frame
    int triangles = 0;
};

// The drawing side of a frame, as the frame loop sees it: the GL renderer implements it;
// a headless run has none. The scene itself is drawn inside Engine::Step (draw phase).
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    // Before the engine steps: the resolution and window mapping of this frame.
    virtual void BeginFrame(const ScreenMapping& mapping) = 0;
    // After the engine drew: the image goes to the window, the overlay on top.
    virtual void EndFrame(const FrameStats& stats, bool showStats) = 0;
    virtual int DrawCalls() const = 0;
    virtual int Triangles() const = 0;
    virtual double DrawMs() const = 0;
    // Writes what the window shows now as a PNG. Returns "" or the error.
    virtual std::string Screenshot(const std::string& path) = 0;
};

// The line a run ends with when scene `name` cannot be opened: the first of the loader's
// problems (one a line), and how many more there are. One damaged file that many nodes name
// would otherwise fill the screen with the same reason; the scene check lists them all.
std::string SceneOpenError(const std::string& name, const std::string& problems);

// One frame after another: events into the engine's input, the game's screen size, a step of
// the engine, the image to the window, the frame limiter. The desktop loops over Frame(); a
// browser calls Frame() from its animation callback instead. A replay among the input's
// sources steers each frame (its recorded time, window size, pause and clock), and a recorder
// is told what each frame runs with before the engine steps it (InputSystem::Steer, Recorder).
class FrameLoop {
public:
    FrameLoop(WindowBackend& backend, Engine& engine, const WindowOptions& options,
              FramePresenter* presenter);

    // Runs one frame. False once the run is over (quit, Escape pressed by the player or an
    // input script, frame count reached, screenshot written or failed, a scene switch the game
    // asked for failed); then ExitCode() and Error() tell how it ended.
    bool Frame();
    // Frame() until the run is over, paced to the target frame rate. Returns ExitCode().
    int Run();

    int ExitCode() const { return exitCode_; }
    const std::string& Error() const { return error_; }
    int FramesRun() const { return framesRun_; }
    const FrameStats& Stats() const { return stats_; }
    bool StatsShown() const { return showStats_; }
    InputSystem& Input() { return input_; }

    // Runs after a frame is drawn and before it is shown: what the window will show can be
    // read back then (tests, tools). The back buffer is undefined after the swap.
    std::function<void()> beforeSwap;

    // Frames per second the limiter aims at: Application::targetFrameRate when set, else 60.
    static double TargetFrameRate();

private:
    void Pace();

    WindowBackend& backend_;
    Engine& engine_;
    WindowOptions options_;
    FramePresenter* presenter_;
    InputSystem& input_;
    ScreenSizer sizer_;
    FrameStats stats_;
    bool showStats_ = false;
    bool done_ = false;
    int exitCode_ = 0;
    std::string error_;
    int framesRun_ = 0;
    double lastFrameStart_ = -1.0;
    double nextDeadline_ = -1.0;
    double fpsWindowStart_ = -1.0;
    int fpsFrames_ = 0;
};

}  // namespace mf
