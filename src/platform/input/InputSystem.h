#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputState.h"

namespace mf {

// The clock of the input step: the engine's frame number (1 in the first frame) and the real
// seconds that frames have lasted so far, this one included.
struct InputFrame {
    std::uint64_t frame = 0;
    double time = 0.0;
    float dt = 0.0f;
};

// Something that feeds raw events into the input state at the start of each frame, before
// the state is latched: input scripts, and backends that poll at that point.
class InputRecorder;

// What a frame of the frame loop ran with besides its input: what a recording keeps and a
// replay sets again.
struct FrameFacts {
    float dt = 0.0f;  // the real seconds the engine stepped
    int pause = 0;    // the app went to the background (+1) or came back (-1) before the step
    glm::ivec2 window{0};    // the window's size in points and in pixels
    glm::ivec2 drawable{0};
    std::int64_t utcMicros = 0;  // the UTC clock of the frame (a replay's)
};

class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Feed(InputState& state, const InputFrame& frame) = 0;
    virtual bool Finished() const { return false; }
    // A replay gives frame `frame` the facts it had (setting the UTC clock of the frame too)
    // and returns true; other sources leave `facts` alone.
    virtual bool Steer(std::uint64_t /*frame*/, FrameFacts& /*facts*/) { return false; }
};

// The engine's input: one InputState, fed by backends between frames and by sources in the
// input step, latched once per frame and published to `Input`. Listeners (the interface)
// react to the latched state in the same step, before any component's Update.
//
// Install() makes the engine's frame-input hook run this step. Whoever needs their own work
// in that hook should set it before Install (it is kept and runs first) or add an
// InputSource; assigning Engine::onFrameInput afterwards would cut the input off.
class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine) : engine_(engine) {}

    static InputSystem& Install(Engine& engine);
    // The input system of the current engine, or null.
    static InputSystem* Current();

    InputState& State() { return state_; }
    const InputState& State() const { return state_; }

    InputSource& AddSource(std::unique_ptr<InputSource> source);
    void AddFrameListener(std::function<void(InputState&)> listener);
    // True when every source that can finish has finished (a script has played out).
    bool SourcesFinished() const;

    // Before frame `frame` steps: the first source that steers it sets `facts` (true).
    bool Steer(std::uint64_t frame, FrameFacts& facts);
    // The recorder told of each frame (FrameBegins, from the frame loop) and of its input
    // (after the sources fed it, before it is latched); null: none.
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    InputRecorder* Recorder() const { return recorder_; }

    // The input step of one frame of `dt` real seconds.
    void FrameInput(float dt);
    const InputFrame& LastFrame() const { return frame_; }

private:
    Engine& engine_;
    InputState state_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<std::function<void(InputState&)>> listeners_;
    InputFrame frame_;
    InputRecorder* recorder_ = nullptr;
};

}  // namespace mf
