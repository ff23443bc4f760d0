#pragma once

#include <memory>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/window/FrameLoop.h"
#include "platform/window/WindowOptions.h"

namespace mf {

class Engine;
class RenderSystem;

// The game in a desktop window: the SDL backend, the GL renderer in the engine's draw phase
// and the frame loop, set up together and torn down in the right order.
class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();

    // Opens the window for `engine`. Returns "" or a message for the player (no display:
    // how to run under a virtual display or headless).
    std::string Open(const WindowOptions& options, Engine& engine);
    void Close();

    // One frame (see FrameLoop::Frame); false once the run is over.
    bool Frame();
    // Frames until the run is over, paced; returns the exit code.
    int Run();

    SdlBackend& Backend() { return backend_; }
    GlRenderer& Renderer() { return *renderer_; }
    FrameLoop& Loop() { return *loop_; }

private:
    SdlBackend backend_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<FrameLoop> loop_;
    RenderSystem* renderSystem_ = nullptr;
};

// The launcher's windowed run: opens the window, runs frames until the player quits (or
// options.frames have run, or the screenshot is written) and returns the exit code; problems
// go to stderr. A screenshot run uses a fixed frame time of 1/60 s unless one is given, so that
// frame N always shows the same moment, and 4x multisampling unless told otherwise.
int RunWindowed(const WindowOptions& options, Engine& engine);

}  // namespace mf
