#pragma once

#include <chrono>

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

// Runs `engine` without a window: options.frames frames (0: until the game quits) of
// options.fixedFrameTime each (1/60 s when unset), as fast as they compute. Returns the exit
// code: 0, or 1 when a screenshot was asked for (a headless run cannot take one).
int RunHeadless(const WindowOptions& options, Engine& engine);

}  // namespace mf
