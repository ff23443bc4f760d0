#include "platform/window/FrameLoop.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSystem.h"

namespace mf {

std::string SceneOpenError(const std::string& name, const std::string& problems) {
    std::string first = problems;
    while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
    const std::size_t end = first.find('\n');
    std::size_t more = 0;
    if (end != std::string::npos) {
        for (std::size_t i = end; i < first.size(); ++i)
            if (first[i] == '\n' && i + 1 < first.size() && first[i + 1] != '\n') ++more;
        first.erase(end);
    }
    std::string line = "cannot open scene \"" + name + "\": " + first;
    if (more > 0)
        line += " (and " + std::to_string(more) + (more == 1 ? " more problem" : " more problems") +
                "; the scene check lists them all)";
    return line;
}
namespace {
// A frame that took longer than this (a breakpoint, a dragged window) advances the game by
// this much only, so that nothing jumps through walls.
constexpr double MAX_FRAME_TIME = 0.1;
constexpr double SMOOTHING = 0.1;
}  // namespace

FrameLoop::FrameLoop(WindowBackend& backend, Engine& engine, const WindowOptions& options,
                     FramePresenter* presenter)
    : backend_(backend),
      engine_(engine),
      options_(options),
      presenter_(presenter),
      input_(InputSystem::Install(engine)),
      showStats_(options.showStats) {}

double FrameLoop::TargetFrameRate() {
    return Application::targetFrameRate > 0 ? double(Application::targetFrameRate) : 60.0;
}

bool FrameLoop::Frame() {
    if (done_) return false;
    const double start = backend_.Seconds();
    double dt = options_.fixedFrameTime > 0.0f
                    ? double(options_.fixedFrameTime)
                    : (lastFrameStart_ < 0.0 ? 1.0 / TargetFrameRate() : start - lastFrameStart_);
    dt = std::clamp(dt, 0.0, MAX_FRAME_TIME);
    lastFrameStart_ = start;

    // A replay gives the frame the time, window size and clock it had when it was recorded.
    const std::uint64_t frame = engine_.FrameCount() + 1;
    FrameFacts facts;
    facts.dt = float(dt);
    facts.window = backend_.WindowSize();
    facts.drawable = backend_.DrawableSize();
    const bool steered = input_.Steer(frame, facts);
    backend_.SetScreenMapping(sizer_.Update(facts.window, facts.drawable));
    const WindowEvents events = backend_.PollEvents(input_.State());
    if (events.toggleStats) showStats_ = !showStats_;
    if (!steered) {
        facts.window = backend_.WindowSize();
        facts.drawable = backend_.DrawableSize();
    }
    if (events.pause != 0) facts.pause = events.pause;
    if (facts.pause != 0) engine_.SetAppPaused(facts.pause > 0);
    if (backend_.QuitRequested() || Application::quitRequested) {
        done_ = true;
        return false;
    }
    const ScreenMapping& mapping = sizer_.Update(facts.window, facts.drawable);
    backend_.SetScreenMapping(mapping);

    if (InputRecorder* recorder = input_.Recorder()) recorder->FrameBegins(frame, facts, steered);
    if (presenter_) presenter_->BeginFrame(mapping);
    engine_.Step(facts.dt);
    // The game may have asked for another resolution during the frame; it applies next frame.
    if (presenter_) {
        stats_.drawMs +=
            (presenter_->DrawMs() - stats_.drawMs) * (framesRun_ == 0 ? 1.0 : SMOOTHING);
        stats_.drawCalls = presenter_->DrawCalls();
        stats_.triangles = presenter_->Triangles();
        presenter_->EndFrame(stats_, showStats_);
    }
    const double worked = backend_.Seconds() - start;
    stats_.frameMs += (worked * 1000.0 - stats_.frameMs) * (framesRun_ == 0 ? 1.0 : SMOOTHING);
    ++framesRun_;

    ++fpsFrames_;
    if (fpsWindowStart_ < 0.0) fpsWindowStart_ = start;
    if (start - fpsWindowStart_ >= 1.0) {
        stats_.framesPerSecond = fpsFrames_ / (start - fpsWindowStart_);
        fpsWindowStart_ = start;
        fpsFrames_ = 0;
    }

    // A scene the game asked for could not be opened. Staying on the old one may leave the
    // player where nothing happens (the start-up scene has nothing to play), and there is no
    // screen to tell them on: the run ends with the error.
    if (engine_.SceneSwitchFailed()) {
        done_ = true;
        error_ = SceneOpenError(engine_.FailedSceneName(), engine_.LastSceneError());
        exitCode_ = 1;
        return false;
    }
    if (beforeSwap) beforeSwap();
    const bool shotFrame =
        !options_.screenshotPath.empty() && framesRun_ >= std::max(1, options_.frames);
    if (shotFrame) {
        done_ = true;
        if (!presenter_) {
            error_ = "cannot write a screenshot without a window";
            exitCode_ = 1;
        } else if (std::string err = presenter_->Screenshot(options_.screenshotPath);
                   !err.empty()) {
            error_ = err;
            exitCode_ = 1;
        }
        return false;
    }
    backend_.SwapBuffers();
    // Escape ends the run whoever pressed it: the window's keyboard (the backend quits at once)
    // or an input script, whose key reaches the game in this frame's input step.
    if (input_.State().GetKeyDown(KeyCode::Escape)) {
        done_ = true;
        return false;
    }
    if (options_.frames > 0 && framesRun_ >= options_.frames) {
        done_ = true;
        return false;
    }
    return true;
}

void FrameLoop::Pace() {
    // Vsync may be missing (virtual displays) or ignored; frames start one period apart. A
    // frame that ran late starts the next one at once, and the schedule restarts from there
    // instead of rushing to catch up.
    const double period = 1.0 / TargetFrameRate();
    const double now = backend_.Seconds();
    nextDeadline_ = (nextDeadline_ < 0.0 ? lastFrameStart_ : nextDeadline_) + period;
    if (nextDeadline_ <= now) {
        nextDeadline_ = now;
        return;
    }
    backend_.SleepSeconds(nextDeadline_ - now);
}

int FrameLoop::Run() {
    // Fixed-step runs (screenshots, tests) are about repeatable frames, not real time.
    const bool paced = options_.fixedFrameTime <= 0.0f;
    while (Frame())
        if (paced) Pace();
    return exitCode_;
}

}  // namespace mf
