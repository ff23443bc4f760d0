/*
 * Runs an engine without a window by stepping a FrameLoop over a backend that only keeps a size
 * and a clock. The loop steps until it ends by itself or the stop condition is met, and the
 * outcome is then gathered from both loop and engine. The overload returning int wraps this for
 * callers that need just an exit code.
 */
#include "platform/headless/HeadlessBackend.h"

#include <cstdio>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/window/FrameLoop.h"

namespace mf {

std::string HeadlessBackend::Open(const WindowOptions& options) {
    size_ = {options.width, options.height};
    return "";
}

double HeadlessBackend::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void HeadlessBackend::SleepSeconds(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

HeadlessRun RunHeadless(const WindowOptions& options, Engine& engine, const HeadlessStop& stop) {
    WindowOptions o = options;
    if (o.fixedFrameTime <= 0.0f) o.fixedFrameTime = 1.0f / 60.0f;
    // The limit in `stop` replaces options.frames, which has no effect in this overload.
    o.frames = stop.frames;
    HeadlessBackend backend;
    backend.Open(o);
    const auto started = std::chrono::steady_clock::now();
    // The engine's clock may not start at zero, so gameSeconds is a difference.
    const double gameStart = engine.GameTime();
    FrameLoop loop(backend, engine, o, nullptr);
    int after = 0;
    // `after` grows only on frames where the sources have finished: 3 stops on the third such
    // frame, while 0 and 1 both stop on the first.
    while (loop.Frame())
        if (stop.framesAfterScript >= 0 && loop.Input().SourcesFinished() &&
            ++after >= stop.framesAfterScript)
            break;
    HeadlessRun run;
    run.exitCode = loop.ExitCode();
    run.error = loop.Error();
    run.scene = engine.SceneName();
    run.frames = loop.FramesRun();
    run.gameSeconds = engine.GameTime() - gameStart;
    run.wallMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return run;
}

int RunHeadless(const WindowOptions& options, Engine& engine) {
    const HeadlessRun run = RunHeadless(options, engine, HeadlessStop{options.frames});
    if (!run.error.empty()) std::fprintf(stderr, "marrowfen: %s\n", run.error.c_str());
    return run.exitCode;
}

std::string DescribeHeadlessRun(const HeadlessRun& run) {
    char text[256];
    // A long scene name cuts the line off at 255 characters.
    std::snprintf(text, sizeof text, "scene %s, %d frames, %.2f game s, %.1f wall ms",
                  run.scene.empty() ? "(none)" : run.scene.c_str(), run.frames, run.gameSeconds,
                  run.wallMilliseconds);
    return text;
}

}  // namespace mf
