#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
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

// The start of a recorded run: what it takes to start the same run again. The data folder is
// the player's: a replay starts from the same files, and the recording keeps their sizes and
// hashes to tell when it does not.
struct RecordingStart {
    struct DataFile {
        std::string name;  // in the data folder, no path
        std::uint64_t size = 0;
        std::uint64_t hash = 0;  // FNV-1a, 64 bits
        bool operator==(const DataFile&) const = default;
    };
    std::optional<std::uint64_t> seed;  // of the random source, when the run was given one
    glm::ivec2 window{0};     // the window's size at the start, in points
    std::string scene;        // "" : the start-up scene
    std::string ads;          // the ad network's mode as asked ("" : as the data folder says)
    bool adPage = false;      // ads were shown on a page the player closes (a window run)
    std::int64_t utcMicros = 0;  // the UTC clock at the start
    std::vector<DataFile> data;  // the data folder's files at the start, by name
};

// One frame of a recorded run: what the frame loop gave it and the raw input it consumed, in
// the order it was fed. Points are the game's screen pixels as the input state received them.
struct RecordedFrame {
    FrameFacts facts;  // utcMicros absolute
    std::vector<RawInput> inputs;
};

// How a recorded run ended: the frames it ran, the scene it ended on and the data files that
// tell whether a replay ended the same (the save).
struct RecordingEnd {
    std::uint64_t frames = 0;
    std::string scene;
    std::vector<RecordingStart::DataFile> data;
};

class InputScript {
public:
    std::vector<ScriptedGesture> gestures;
    // Set when the file is a recording (docs/input-script.md, "Recordings"); its frames come
    // one a frame from frame 1, and `end` is missing when the run stopped without ending (a
    // crash: the lines written up to then are still a replay).
    std::optional<RecordingStart> recording;
    std::vector<RecordedFrame> frames;
    std::optional<RecordingEnd> end;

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
//
// A recording's frames are played as they were: each frame's raw input fed as it stands (in
// screen pixels), and its frame time, window size, pause and UTC clock given to the frame loop
// (Steer). The UTC clock (Clock::now) is the recording's from construction on.
class InputScriptPlayer : public InputSource {
public:
    explicit InputScriptPlayer(InputScript script, glm::ivec2 window = glm::ivec2(0));
    ~InputScriptPlayer() override;
    void Feed(InputState& state, const InputFrame& frame) override;
    bool Finished() const override {
        return done_ == script_.gestures.size() && playedFrames_ >= script_.frames.size();
    }
    bool Steer(std::uint64_t frame, FrameFacts& facts) override;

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
    std::size_t playedFrames_ = 0;
    std::function<std::chrono::system_clock::time_point()> previousClock_;
};

// The point at fraction `u` (0..1) of the way along a polyline, by distance.
glm::vec2 PointAlongPath(const std::vector<glm::vec2>& points, float u);

}  // namespace mf
