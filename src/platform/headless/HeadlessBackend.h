#pragma once

#include <chrono>
#include <string>

#include "platform/window/Backend.h"

namespace mf {

class Engine;

// The backend of a run without a window: the game's screen has the size the options ask for,
// nothing is drawn and no events arrive (input comes from input scripts, as InputSources).
class HeadlessBackend final : public WindowBackend {
public:
    std::string Open(const WindowOptions& options) override;
    void Close() override {}
    bool HasGraphics() const override { return false; }
    WindowEvents PollEvents(InputState&) override { return {}; }
    void SwapBuffers() override {}
    glm::ivec2 WindowSize() const override { return size_; }
    glm::ivec2 DrawableSize() const override { return size_; }
    void SetScreenMapping(const ScreenMapping&) override {}
    bool QuitRequested() const override { return false; }
    double Seconds() const override;
    void SleepSeconds(double seconds) override;

private:
    glm::ivec2 size_{540, 960};
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// How a headless run went, for its closing line.
struct HeadlessRun {
    int exitCode = 0;
    std::string error;   // "" or why the run failed
    std::string scene;   // the scene running at the end
    int frames = 0;
    double gameSeconds = 0.0;
    double wallMilliseconds = 0.0;
};

// When a headless run stops by itself.
struct HeadlessStop {
    int frames = 0;  // after this many frames (0: no limit)
    // With an input script and no frame limit: this many frames after the script played out
    // (-1: never; the run ends when the game quits or the script presses Escape).
    int framesAfterScript = -1;
};

// Runs `engine` without a window: frames of options.fixedFrameTime each (1/60 s when unset), as
// fast as they compute, until `stop` says so, the game quits or the input presses Escape.
HeadlessRun RunHeadless(const WindowOptions& options, Engine& engine, const HeadlessStop& stop);
// The same with options.frames frames (0: until the game quits). Returns the exit code: 0, or
// 1 when a screenshot was asked for (a headless run cannot take one).
int RunHeadless(const WindowOptions& options, Engine& engine);

// "scene Level1, 600 frames, 10.00 game s, 84.6 wall ms": one line that ends a headless run.
std::string DescribeHeadlessRun(const HeadlessRun& run);

}  // namespace mf
