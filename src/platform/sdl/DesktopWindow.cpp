/*
 * Assembles a playable window from the SDL backend, the GL renderer, the engine's render system
 * and the frame loop, in that order, because each later part uses the earlier ones. Closing takes
 * them apart from the user end down to the context. RunWindowed wraps one whole run and turns
 * failures into stderr text and an exit code.
 */
#include "platform/sdl/DesktopWindow.h"

#include <cstdio>

#include "platform/render/RenderSystem.h"

namespace mf {

DesktopWindow::DesktopWindow() = default;
DesktopWindow::~DesktopWindow() {
    Close();
}

std::string DesktopWindow::Open(const WindowOptions& options, Engine& engine) {
    Close();
    if (std::string err = backend_.Open(options); !err.empty()) {
        return "marrowfen: " + err +
               ".\n  Without a display, run it under a virtual display:\n"
               "    xvfb-run -a -s \"-screen 0 1280x1024x24\" marrowfen ...\n"
               "  or without a window:  marrowfen --headless --frames 600";
    }
    renderer_ = std::make_unique<GlRenderer>();
    RendererOptions ro;
    ro.samples = options.samples;
    if (std::string err = renderer_->Init(ro); !err.empty()) {
        // The renderer goes while its context still exists. The description is still readable
        // afterwards, since the backend's Close leaves that string alone.
        renderer_.reset();
        backend_.Close();
        return "marrowfen: cannot start the renderer on " + backend_.ContextDescription() + ": " +
               err;
    }
    renderSystem_ = &RenderSystem::Attach(engine, *renderer_);
    loop_ = std::make_unique<FrameLoop>(backend_, engine, options, renderer_.get());
    return "";
}

void DesktopWindow::Close() {
    // The render system was attached with a reference to the renderer, so it is detached before
    // the renderer is destroyed.
    if (renderSystem_) renderSystem_->Detach();
    renderSystem_ = nullptr;
    loop_.reset();
    renderer_.reset();  // needs the context: before the backend closes
    backend_.Close();
}

bool DesktopWindow::Frame() {
    return loop_ && loop_->Frame();
}

int DesktopWindow::Run() {
    // Without a successful Open there is no loop, and the run counts as failed.
    return loop_ ? loop_->Run() : 1;
}

int RunWindowed(const WindowOptions& options, Engine& engine) {
    WindowOptions o = options;
    if (!o.screenshotPath.empty()) {
        if (o.fixedFrameTime <= 0.0f) o.fixedFrameTime = 1.0f / 60.0f;
        // A screenshot is looked at, not played: smooth edges whatever the renderer.
        if (o.samples < 0) o.samples = 4;
    }
    DesktopWindow window;
    if (std::string err = window.Open(o, engine); !err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    const int code = window.Run();
    if (!window.Loop().Error().empty())
        std::fprintf(stderr, "marrowfen: %s\n", window.Loop().Error().c_str());
    return code;
}

}  // namespace mf
