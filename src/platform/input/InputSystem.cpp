/*
 * Runs the input step from the engine's frame-input hook, which Install wires up. Each frame
 * passes from the sources into one shared InputState, past the recorder, through the latch and on
 * to the listeners, with sources and listeners taken in the order they were added.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputRecorder.h"

namespace mf {

InputSystem& InputSystem::Install(Engine& engine) {
    // A second Install must not wrap the hook again, or the input step would run twice a frame.
    if (InputSystem* existing = engine.GetSystem<InputSystem>()) return *existing;
    InputSystem& system = engine.AddSystem(std::make_unique<InputSystem>(engine));
    system.state_.Publish();
    std::function<void()> previous = std::move(engine.onFrameInput);
    engine.onFrameInput = [&system, previous = std::move(previous)] {
        if (previous) previous();
        system.FrameInput(Time::unscaledDeltaTime);
    };
    return system;
}

InputSystem* InputSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<InputSystem>() : nullptr;
}

InputSource& InputSystem::AddSource(std::unique_ptr<InputSource> source) {
    sources_.push_back(std::move(source));
    // The reference outlives later additions, as a growing vector moves only the owning pointers.
    return *sources_.back();
}

void InputSystem::AddFrameListener(std::function<void(InputState&)> listener) {
    listeners_.push_back(std::move(listener));
}

bool InputSystem::SourcesFinished() const {
    for (const auto& s : sources_)
        if (!s->Finished()) return false;
    return true;
}

bool InputSystem::Steer(std::uint64_t frame, FrameFacts& facts) {
    for (auto& source : sources_)
        if (source->Steer(frame, facts)) return true;
    return false;
}

void InputSystem::FrameInput(float dt) {
    frame_.frame = engine_.FrameCount();
    frame_.dt = dt;
    frame_.time += double(dt);
    for (auto& source : sources_) source->Feed(state_, frame_);
    if (recorder_) recorder_->FrameInput(frame_.frame);
    // Events fed after this call wait for the next frame, so sources must come first.
    state_.BeginFrame(dt);
    // A listener must not add another one here: growing the vector would invalidate this loop.
    for (auto& listener : listeners_) listener(state_);
}

}  // namespace mf
