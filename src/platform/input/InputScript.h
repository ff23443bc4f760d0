#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"

namespace mf {

// One scripted gesture: a tap, a drag or a key press, starting at a frame or at a time.
// The file format is described in docs/input-script.md.
struct ScriptedGesture {
    enum class Kind { TAP, DRAG, KEY };
    Kind kind = Kind::TAP;
    bool atFrame = true;      // starts at `frame`, else at `time`
    std::uint64_t frame = 0;  // engine frame number, 1 for the first frame
    double time = 0.0;        // seconds of real frame time since the engine started
    bool fractions = false;   // points are fractions of the screen width and height
    bool mouse = false;       // played with the left mouse button instead of a finger
    int finger = 0;
    // Tap: one point. Drag: from, the path points, to.
    std::vector<glm::vec2> points;
    // Drag: how long it takes from `from` to `to`. Tap and key: how long it is held
    // (0: released again before the next frame).
    float seconds = 0.0f;
    KeyCode key = KeyCode::None;
};

class InputScript {
public:
    std::vector<ScriptedGesture> gestures;

    // Reads a script file. Returns "" or an error naming the file and the place in it.
    static std::string Load(const std::string& path, InputScript& out);
    // Reads a script from text; `source` names it in errors.
    static std::string Parse(std::string_view text, InputScript& out,
                             std::string_view source = "input script");
};

// Plays a script into the input state, frame by frame, through the same raw events a
// backend would send: scripted input takes the real input path.
//
//  - A tap goes down in its start frame and up again before the next one (or after `hold`
//    seconds): the game sees Began in the start frame and Ended in a later one.
//  - A drag goes down at `from` in its start frame, moves along the path in the frames that
//    follow (by distance travelled, over `seconds`), reaches `to` in the first frame at or
//    after its end and goes up in the frame after that.
//  - Gestures on the same finger that overlap queue up as real input would.
//  - Points in pixels are pixels of a window of size `window` (bottom-left origin) and reach
//    the game where a finger on that window would: scaled into the game's screen, which may
//    draw at a lower resolution than the window (Screen::SetResolution). Without a window
//    size they are taken as screen pixels as they stand.
class InputScriptPlayer : public InputSource {
public:
    explicit InputScriptPlayer(InputScript script, glm::ivec2 window = glm::ivec2(0));
    void Feed(InputState& state, const InputFrame& frame) override;
    bool Finished() const override { return done_ == script_.gestures.size(); }

private:
    enum class Step { WAITING, RUNNING, RELEASE_NEXT, DONE };
    struct Progress {
        Step step = Step::WAITING;
        double startTime = 0.0;
    };
    void Start(const ScriptedGesture& g, Progress& p, InputState& state, const InputFrame& f);
    void Advance(const ScriptedGesture& g, Progress& p, InputState& state, const InputFrame& f);
    void Finish(Progress& p);
    glm::vec2 ToScreen(const ScriptedGesture& g, glm::vec2 p) const;

    InputScript script_;
    glm::ivec2 window_;
    std::vector<Progress> progress_;
    std::size_t done_ = 0;
};

// The point at fraction `u` (0..1) of the way along a polyline, by distance.
glm::vec2 PointAlongPath(const std::vector<glm::vec2>& points, float u);

}  // namespace mf
