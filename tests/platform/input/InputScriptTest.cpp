/*
 * Checks input scripts from both ends. JSON text goes through InputScript::Parse or Load and must
 * give either gestures or an error that names the place, and parsed gestures are played through an
 * Engine and read back through Input as a game would. The playback tests share one fixture: Play
 * hands a player for the script to the current InputSystem, then Run or single Step calls move
 * time on. Each test adds its script before the first step, and the frames it expects count from
 * there. Run files what one finger did under the engine's frame count, and the tests compare that
 * record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

namespace mf {
namespace {

// One bad script. The name becomes part of the test's name, so it must be unique in the table and
// hold only letters, digits and underscores, as GoogleTest demands.
struct ErrorCase {
    const char* name;
    const char* json;
    const char* expected;  // a part of the message
};

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrors, AreClearAndNameThePlace) {
    InputScript script;
    // The JSON text is the first argument; taps.json is a label for the message and need not exist
    // on disk.
    const std::string error = InputScript::Parse(GetParam().json, script, "taps.json");
    EXPECT_NE(error.find("taps.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// The number cases test one limit at a time. 1e999 is too big for a double, so the text itself is
// refused with a line and column; 1e300 and 1e39 fit a double but not a float (about 3.4e38), so
// the field is named instead. 2147483648 is one more than a 32-bit int holds, and
// 18446744073709551616 is 2 to the 64th. Lines and columns count from 1 and point at the number's
// first character: in TapBeyondADouble the 1 of 1e999 is character 34.
INSTANTIATE_TEST_SUITE_P(
    InputScript, ScriptErrors,
    ::testing::Values(
        ErrorCase{"NotJson", "{\"events\": [", "not valid JSON"},
        ErrorCase{"NoEvents", "{}", "missing the list \"events\""},
        ErrorCase{"EventsNotAList", "{\"events\": 3}", "events: expected a list"},
        ErrorCase{"UnknownTopField", "{\"events\": [], \"speed\": 2}", "unknown field \"speed\""},
        ErrorCase{"Typo", "{\"events\": [{\"frame\": 1, \"tapp\": [1, 2]}]}",
                  "events[0]: unknown field \"tapp\""},
        ErrorCase{"NoWhen", "{\"events\": [{\"tap\": [1, 2]}]}",
                  "exactly one of \"frame\" and \"time\""},
        ErrorCase{"BothWhens", "{\"events\": [{\"frame\": 1, \"time\": 1, \"tap\": [1, 2]}]}",
                  "exactly one of \"frame\" and \"time\""},
        ErrorCase{"FrameZero", "{\"events\": [{\"frame\": 0, \"tap\": [1, 2]}]}",
                  "events[0].frame: expected a whole frame number, 1 or more"},
        ErrorCase{"FractionalFrame", "{\"events\": [{\"frame\": 1.5, \"tap\": [1, 2]}]}", ".frame"},
        ErrorCase{"NegativeTime", "{\"events\": [{\"time\": -1, \"tap\": [1, 2]}]}", ".time"},
        ErrorCase{"TapOneNumber", "{\"events\": [{\"frame\": 1, \"tap\": [1]}]}",
                  "events[0].tap: expected a point [x, y]"},
        ErrorCase{"TwoGestures", "{\"events\": [{\"frame\": 1, \"tap\": [1, 2], \"key\": \"A\"}]}",
                  "exactly one of \"tap\", \"drag\" and \"key\""},
        ErrorCase{"DragWithoutSeconds",
                  "{\"events\": [{\"frame\": 1, \"drag\": {\"from\": [0, 0], \"to\": [1, 1]}}]}",
                  "events[0].drag: missing \"seconds\""},
        ErrorCase{"DragZeroSeconds",
                  "{\"events\": [{\"frame\": 1, \"drag\": {\"from\": [0, 0], \"to\": [1, 1], "
                  "\"seconds\": 0}}]}",
                  "drag.seconds: expected a number of seconds above 0"},
        ErrorCase{"BadPathPoint",
                  "{\"events\": [{\"frame\": 1, \"drag\": {\"from\": [0, 0], \"to\": [1, 1], "
                  "\"seconds\": 1, \"path\": [[1, 1], \"x\"]}}]}",
                  "drag.path[1]"},
        ErrorCase{"FractionOffScreen",
                  "{\"units\": \"fraction\", \"events\": [{\"frame\": 1, \"tap\": [1.5, 0.5]}]}",
                  "outside 0..1"},
        ErrorCase{"BadUnits", "{\"events\": [{\"frame\": 1, \"tap\": [1, 2], \"units\": \"cm\"}]}",
                  "events[0].units"},
        ErrorCase{"UnknownKey", "{\"events\": [{\"frame\": 1, \"key\": \"Rightarrow\"}]}",
                  "events[0].key: expected a key name"},
        ErrorCase{"NegativeFinger",
                  "{\"events\": [{\"frame\": 1, \"tap\": [1, 2], \"finger\": -1}]}",
                  "events[0].finger"},
        ErrorCase{"MouseWithFinger",
                  "{\"events\": [{\"frame\": 1, \"tap\": [1, 2], \"pointer\": \"mouse\", "
                  "\"finger\": 2}]}",
                  "a mouse gesture has no finger"},
        ErrorCase{"NegativeHold", "{\"events\": [{\"frame\": 1, \"tap\": [1, 2], \"hold\": -2}]}",
                  "events[0].hold"},
        ErrorCase{"TapBeyondADouble", "{\"events\": [{\"frame\": 1, \"tap\": [1e999, 2]}]}",
                  "not valid JSON: number out of range at line 1, column 34: '1e999'"},
        ErrorCase{
            "BeyondADoubleOnTheSecondLineAfterTheSameTextInAComment",
            "{\"comment\": \"at 1e999\", \"events\": [\n  {\"frame\": 1, \"tap\": [2, 1e999]}]}",
            "not valid JSON: number out of range at line 2, column 27: '1e999'"},
        ErrorCase{"TimeBeyondADouble", "{\"events\": [{\"time\": -1e400, \"key\": \"A\"}]}",
                  "not valid JSON: number out of range at line 1, column 22: '-1e400'"},
        ErrorCase{"TapBeyondAFloat", "{\"events\": [{\"frame\": 1, \"tap\": [1e300, 2]}]}",
                  "events[0].tap: number out of range for a point"},
        ErrorCase{"HoldBeyondAFloat",
                  "{\"events\": [{\"frame\": 1, \"key\": \"A\", \"hold\": 1e39}]}",
                  "events[0].hold: number out of range for seconds"},
        ErrorCase{"FrameBeyondAnInt64",
                  "{\"events\": [{\"frame\": 18446744073709551616, \"tap\": [1, 2]}]}",
                  "events[0].frame: expected a whole frame number"},
        ErrorCase{"FingerBeyondAnInt",
                  "{\"events\": [{\"frame\": 1, \"tap\": [1, 2], \"finger\": 2147483648}]}",
                  "events[0].finger: expected a finger number"},
        ErrorCase{
            "FingerBeyondAnInt64",
            "{\"events\": [{\"frame\": 1, \"tap\": [1, 2], \"finger\": 18446744073709551615}]}",
            "events[0].finger: expected a finger number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScript, LoadNamesAMissingFile) {
    InputScript script;
    const std::string error = InputScript::Load("/nonexistent/taps.json", script);
    EXPECT_NE(error.find("/nonexistent/taps.json"), std::string::npos) << error;
}

// Opening a FIFO for reading normally blocks until something opens it for writing. Nothing does
// here, so a loader that opened the path before checking its kind would hang the test, not fail
// it.
TEST(InputScript, LoadRefusesAFifoInsteadOfWaitingForAWriter) {
    const auto path = std::filesystem::temp_directory_path() / "mf_input_script_test.fifo";
    // A FIFO left by an aborted run would make mkfifo fail; remove does nothing if there is none.
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    InputScript script;
    EXPECT_EQ(InputScript::Load(path.string(), script), path.string() + ": not a regular file");
    std::filesystem::remove(path);
}

TEST(InputScript, LoadReadsAFile) {
    const auto path = std::filesystem::temp_directory_path() / "mf_input_script_test.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // reads it. The event's "comment" must be accepted although other unknown fields are errors.
    std::ofstream(path) << R"({"events": [{"frame": 3, "tap": [1, 2], "comment": "play"}]})";
    InputScript script;
    EXPECT_EQ(InputScript::Load(path.string(), script), "");
    ASSERT_EQ(script.gestures.size(), 1u);
    EXPECT_EQ(script.gestures[0].frame, 3u);
    std::filesystem::remove(path);
}

struct PathCase {
    std::vector<glm::vec2> points;
    // Share of the path's whole length, from 0 at the first point to 1 at the last; values outside
    // that range give the nearest end.
    float u;
    glm::vec2 expected;
};

TEST(InputScript, PointAlongPathGoesByDistance) {
    // Distance counts, not the number of points: the path 30 across and 10 up is 40 long, so half
    // of it is 20 along the first leg, at (20, 0), not the corner. Two equal points make a path of
    // length zero, which must give that point and not a division by zero.
    const std::vector<PathCase> cases = {
        {{{0, 0}, {100, 0}}, 0.25f, {25, 0}},
        {{{0, 0}, {100, 0}, {100, 100}}, 0.5f, {100, 0}},
        {{{0, 0}, {100, 0}, {100, 100}}, 0.75f, {100, 50}},
        {{{0, 0}, {30, 0}, {30, 10}}, 0.5f, {20, 0}},
        {{{5, 5}, {5, 5}}, 0.5f, {5, 5}},
        {{{1, 2}, {3, 4}}, 1.5f, {3, 4}},
        {{{1, 2}, {3, 4}}, -1.0f, {1, 2}},
    };
    for (const PathCase& c : cases) {
        const glm::vec2 p = PointAlongPath(c.points, c.u);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    }
}

// What the game saw of one finger, frame by frame, while a script played.
struct Sighting {
    TouchPhase phase;
    glm::vec2 position;
    // Compares phase and position exactly, without a tolerance, so expected positions must be the
    // very floats that playback computes.
    friend bool operator==(const Sighting&, const Sighting&) = default;
};
using Sightings = std::map<std::uint64_t, Sighting>;

class ScriptPlayback : public ::testing::Test {
protected:
    // The screen size is static and outlives a test, and one test below changes it, so it is set
    // afresh each time.
    void SetUp() override { Screen::width = 540, Screen::height = 960; }

    void Play(const char* json, glm::ivec2 window = glm::ivec2(0)) {
        InputScript script;
        // ASSERT needs a function that returns void, and on failure it leaves only Play: the test
        // body goes on without a script.
        ASSERT_EQ(InputScript::Parse(json, script), "");
        InputSystem::Current()->AddSource(
            std::make_unique<InputScriptPlayer>(std::move(script), window));
    }
    // Steps `frames` frames of `dt` and records finger `finger` as the game reads it.
    Sightings Run(int frames, float dt, int finger = 0) {
        Sightings seen;
        for (int i = 0; i < frames; ++i) {
            // Step comes before the reading, so what is recorded belongs to the frame just stepped
            // and the first possible key is 1.
            engine.Step(dt);
            for (int t = 0; t < Input::touchCount; ++t) {
                const Touch touch = Input::GetTouch(t);
                // The finger may sit in any touch slot, so it is found by its id. Frames in which
                // it is not down or lifting get no entry, which lets a comparison of whole maps
                // also prove its absence.
                if (touch.fingerId == finger)
                    seen[engine.FrameCount()] = {touch.phase, touch.position};
            }
        }
        return seen;
    }

    Engine engine;
};

TEST_F(ScriptPlayback, TapArrivesAtItsFrameAndPoint) {
    Play(R"({"events": [{"frame": 30, "tap": [270, 480]}]})");
    const Sightings seen = Run(40, 1.0f / 60.0f);
    // A tap without a hold begins in its frame and ends in the next. Comparing the whole map shows
    // that the other 38 frames saw no touch of this finger.
    EXPECT_EQ(seen, (Sightings{{30, {TouchPhase::Began, {270, 480}}},
                               {31, {TouchPhase::Ended, {270, 480}}}}));
    EXPECT_TRUE(InputSystem::Current()->SourcesFinished());
}

// The game draws at 0.8 of its 540x960 window (as it does on every system but 64-bit Windows):
// a point in the window's pixels lands where a finger on the window would, on the same button
// as in a full-size screen; fractions are of the screen whatever its size.
TEST_F(ScriptPlayback, PixelsAreTheWindowsWhenTheGameDrawsSmaller) {
    Screen::width = 432, Screen::height = 768;
    Play(R"({"events": [{"frame": 1, "tap": [270, 437]},
                        {"frame": 3, "tap": [0.5, 0.25], "units": "fraction"},
                        {"frame": 5,
                         "drag": {"from": [0, 0], "to": [540, 960], "seconds": 0.1}}]})",
         {540, 960});
    const Sightings seen = Run(12, 0.1f);
    // Window pixels are scaled by 432/540 = 768/960 = 0.8: 270 becomes 216 and 437 becomes 349.6.
    EXPECT_EQ(seen.at(1), (Sighting{TouchPhase::Began, {216, 349.6f}}));
    // Fractions skip the window and use the screen: 0.5 × 432 = 216 and 0.25 × 768 = 192.
    EXPECT_EQ(seen.at(3), (Sighting{TouchPhase::Began, {216, 192}}));
    EXPECT_EQ(seen.at(5), (Sighting{TouchPhase::Began, {0, 0}}));
    // The 0.1 s drag takes one frame of 0.1 s: it reaches its end in frame 6 and lifts there in
    // frame 7.
    EXPECT_EQ(seen.at(7), (Sighting{TouchPhase::Ended, {432, 768}}));
}

TEST_F(ScriptPlayback, DragInFractionsAtATimeFollowsItsPath) {
    // 0.125 s frames: the drag starts in frame 16 (2.0 s) and lasts four frames.
    Play(R"({"events": [{"time": 2.0, "units": "fraction",
                         "drag": {"from": [0.5, 0.3], "to": [0.8, 0.3], "seconds": 0.5}}]})");
    const Sightings seen = Run(24, 0.125f);
    // From 0.5 × 540 = 270 to 0.8 × 540 = 432 is 162, or 40.5 in each of the four frames. The end
    // is reached in frame 20 still touching, and the finger lifts one frame later at the same
    // point.
    EXPECT_EQ(seen, (Sightings{{16, {TouchPhase::Began, {270, 288}}},
                               {17, {TouchPhase::Moved, {310.5f, 288}}},
                               {18, {TouchPhase::Moved, {351, 288}}},
                               {19, {TouchPhase::Moved, {391.5f, 288}}},
                               {20, {TouchPhase::Moved, {432, 288}}},
                               {21, {TouchPhase::Ended, {432, 288}}}}));
}

TEST_F(ScriptPlayback, DragThroughPathPointsOnAnotherFinger) {
    Play(R"({"events": [{"frame": 2, "finger": 3,
                         "drag": {"from": [0, 0], "path": [[100, 0]], "to": [100, 100],
                                  "seconds": 0.5}}]})");
    // The path is 200 long and takes four frames, so 50 a frame: the corner (100, 0) is reached in
    // frame 4, two frames after the start, and the end in frame 6.
    const Sightings seen = Run(8, 0.125f, 3);
    EXPECT_EQ(seen.at(2), (Sighting{TouchPhase::Began, {0, 0}}));
    EXPECT_EQ(seen.at(4), (Sighting{TouchPhase::Moved, {100, 0}}));
    EXPECT_EQ(seen.at(5), (Sighting{TouchPhase::Moved, {100, 50}}));
    EXPECT_EQ(seen.at(7), (Sighting{TouchPhase::Ended, {100, 100}}));
}

TEST_F(ScriptPlayback, HeldTapEndsAfterItsHold) {
    Play(R"({"events": [{"frame": 1, "tap": [10, 10], "hold": 0.25}]})");
    // A hold of 0.25 s is two frames of 0.125 s, so the touch that begins in frame 1 ends in frame
    // 3 and is gone in frame 4.
    const Sightings seen = Run(5, 0.125f);
    EXPECT_EQ(seen.at(1).phase, TouchPhase::Began);
    EXPECT_EQ(seen.at(2).phase, TouchPhase::Stationary);
    EXPECT_EQ(seen.at(3).phase, TouchPhase::Ended);
    EXPECT_EQ(seen.count(4), 0u);
}

TEST_F(ScriptPlayback, MouseGesturePressesTheMouseButtonToo) {
    Play(
        R"({"events": [{"frame": 2, "tap": [0.5, 0.5], "units": "fraction", "pointer": "mouse"}]})");
    // The gesture is due in frame 2, so the first step must leave the button up.
    engine.Step(0.1f);
    EXPECT_FALSE(Input::GetMouseButton(0));
    engine.Step(0.1f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition, glm::vec2(270, 480));
    ASSERT_EQ(Input::touchCount, 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, InputState::MOUSE_FINGER_ID);
    engine.Step(0.1f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(ScriptPlayback, KeyHeldDrivesTheAxis) {
    Play(R"({"events": [{"frame": 2, "key": "RightArrow", "hold": 0.5}]})");
    std::vector<float> raw;
    for (int i = 0; i < 8; ++i) {
        engine.Step(0.125f);
        raw.push_back(Input::GetAxisRaw("Horizontal"));
    }
    // The hold of 0.5 s covers four frames of 0.125 s, so the axis reads 1 in frames 2 to 5. The
    // vector starts at frame 1, hence the single leading 0.
    EXPECT_EQ(raw, (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace mf
