/*
 * Parses input recordings from text and checks that each fault is reported with its line number,
 * then records two short runs to files and replays them. Each recorded run boils its frames down
 * to strings, one per frame, and the replay, driven by an InputScriptPlayer in a fresh engine,
 * must give the same strings. The first run feeds raw input at the real clock, the second changes
 * the window around a finger that is down. Both leave the scope of the recording engine and
 * recorder before loading the file, and put back the global clock afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/window/FrameLoop.h"

namespace mf {
namespace {

constexpr const char* HEAD =
    R"({"recording":1,"seed":null,"window":[540,960],"scene":"","ads":"","ad_page":false,"utc_us":1000000,"data":[]})"
    "\n";

// One faulty recording and the error it must give. Lines are counted from 1 with the start line
// included, so the first line of `lines` is 2.
struct LineCase {
    const char* name;
    const char* lines;     // after the start line
    int line;              // the line the error names
    const char* expected;  // a part of the message
};

class RecordingErrors : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecordingErrors, NameTheLine) {
    InputScript script;
    const std::string text = std::string(HEAD) + GetParam().lines;
    const std::string error = InputScript::Parse(text, script, "bug.rec");
    EXPECT_NE(error.find("bug.rec: line " + std::to_string(GetParam().line) + ": "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    InputRecording, RecordingErrors,
    ::testing::Values(
        LineCase{"InputBeforeItsFrame", "{\"frame\":1,\"input\":\"release_all\"}\n", 2,
                 "an input of frame 1 after frame 0's line"},
        LineCase{"FirstFrameNotOne", "{\"frame\":2,\"dt\":0.1,\"clock_us\":0}\n", 2,
                 "frame 2 where frame 1 was due"},
        LineCase{"EmptyLine", "{\"frame\":1,\"dt\":0.1,\"clock_us\":0}\n\n", 3, "not valid JSON"},
        LineCase{"UnknownInput",
                 "{\"frame\":1,\"dt\":0.1,\"clock_us\":0}\n{\"frame\":1,\"input\":\"tap\"}\n", 3,
                 "\"input\": expected touch_down"},
        LineCase{"TouchWithoutFinger",
                 "{\"frame\":1,\"dt\":0.1,\"clock_us\":0}\n"
                 "{\"frame\":1,\"input\":\"touch_down\",\"at\":[1,2]}\n",
                 3, "missing \"finger\""},
        LineCase{"ButtonOutOfRange",
                 "{\"frame\":1,\"dt\":0.1,\"clock_us\":0}\n"
                 "{\"frame\":1,\"input\":\"mouse_down\",\"button\":7,\"at\":[1,2]}\n",
                 3, "\"button\": expected a whole number from 0 to 2"},
        LineCase{"UnknownKey",
                 "{\"frame\":1,\"dt\":0.1,\"clock_us\":0}\n"
                 "{\"frame\":1,\"input\":\"key_down\",\"key\":\"F13\"}\n",
                 3, "\"key\": expected a key name"},
        LineCase{"FieldOfAnotherKind",
                 "{\"frame\":1,\"dt\":0.1,\"clock_us\":0}\n"
                 "{\"frame\":1,\"input\":\"key_up\",\"key\":\"A\",\"at\":[1,2]}\n",
                 3, "unknown field \"at\""},
        LineCase{"NegativeFrameTime", "{\"frame\":1,\"dt\":-0.1,\"clock_us\":0}\n", 2,
                 "\"dt\": expected seconds from 0 to 1"},
        LineCase{"ClockBeforeTheStart", "{\"frame\":1,\"dt\":0.1,\"clock_us\":-5}\n", 2,
                 "\"clock_us\""},
        LineCase{"WindowOfThree", "{\"frame\":1,\"dt\":0.1,\"clock_us\":0,\"window\":[1,2,3]}\n", 2,
                 "\"window\": expected 4 whole numbers"},
        LineCase{"NeitherFrameNorInput", "{\"tap\":[1,2]}\n", 2,
                 "expected a frame, an input or the end line"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputRecording, StartLineFaultsAreLineOne) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {R"({"recording":2,"window":[540,960],"utc_us":0})",
         "version 2; this build reads version 1"},
        {R"({"recording":1,"utc_us":0})", "missing \"window\""},
        {R"({"recording":1,"window":[540,960],"utc_us":0,"speed":3})", "unknown field \"speed\""},
        {R"({"recording":1,"window":[540,0],"utc_us":0})", "\"window\": expected a whole number"},
        {R"({"recording":1,"window":[540,960],"utc_us":0,"seed":-1})", "\"seed\""},
        {R"({"recording":1,"window":[540,960],"utc_us":0,"data":[{"file":"a","size":1,"fnv1a64":"xyz"}]})",
         "\"fnv1a64\": expected 16 hexadecimal digits"},
    };
    for (const auto& c : cases) {
        InputScript script;
        const std::string error = InputScript::Parse(std::string(c.line) + "\n", script, "r");
        // A search backwards from position 0 can match only at the very start, so this demands
        // that the message begins with the name and line.
        EXPECT_EQ(error.rfind("r: line 1: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// A script is one JSON object that may span several lines, unlike a recording with an object on
// each line. It must still parse, give its tap as a gesture, and not be marked as a recording.
TEST(InputRecording, OldScriptsStillReadAsScripts) {
    InputScript script;
    ASSERT_EQ(InputScript::Parse("{\"events\": [\n  {\"frame\": 3, \"tap\": [1, 2]}\n]}", script),
              "");
    EXPECT_FALSE(script.recording);
    EXPECT_EQ(script.gestures.size(), 1u);
}

// Feeds raw events as a backend would, at fixed frames: a click (the state makes a touch of
// finger 0 of it), a move of the held mouse, a finger of a touch screen, focus lost with things
// held, a key.
class HandSource : public InputSource {
public:
    // Frames without a case get no input, which leaves quiet frames before, after and between the
    // events.
    void Feed(InputState& s, const InputFrame& f) override {
        switch (f.frame) {
            case 3:
                s.MouseButton(MouseButtons::LEFT, true, {10.25f, 20.5f});
                break;
            case 4:
                // Neither fraction has a short decimal form, so this position shows whether floats
                // survive being written as text and read back.
                s.MouseMove({1.0f / 3.0f, 2.0f / 7.0f});
                break;
            case 5:
                s.MouseButton(MouseButtons::LEFT, false, {11, 21});
                break;
            case 6:
                // The finger and the key go down together and stay held, so that ReleaseAll in the
                // next frame has both to let go of.
                s.PointerDown(2, {100.125f, 200});
                s.Key(KeyCode::A, true);
                break;
            case 7:
                s.ReleaseAll();
                break;
            case 8:
                s.Key(KeyCode::None, true);
                s.MouseButton(9, true, {});
                break;  // dropped
            default:
                break;
        }
    }
};

// What the game saw in each frame: the time, the clock, and every touch.
std::string Seen(const Engine& engine) {
    // The stream prints floating-point values to six significant digits, so 1/3 shows as 0.333333.
    // Comparing these strings is therefore coarser than comparing the values; the test checks
    // recorded positions exactly on its own.
    std::ostringstream out;
    out << engine.FrameCount() << " dt " << Time::unscaledDeltaTime << " utc "
        << Clock::UtcNow().time_since_epoch().count() << " touches";
    for (int t = 0; t < Input::touchCount; ++t) {
        const Touch touch = Input::GetTouch(t);
        out << " " << touch.fingerId << ":" << int(touch.phase) << "@" << touch.position.x << ","
            << touch.position.y;
    }
    out << " mouse " << Input::GetMouseButton(0) << " key A " << Input::GetKey(KeyCode::A);
    return out.str();
}

// Frames of the frame loop over the headless backend at the real clock (no fixed frame time),
// so the frame times are whatever they come out as.
std::vector<std::string> RunFrames(Engine& engine, int frames, std::uint64_t& framesRun) {
    WindowOptions o;
    HeadlessBackend backend;
    backend.Open(o);
    FrameLoop loop(backend, engine, o, nullptr);
    std::vector<std::string> seen;
    // The count is tested before Frame() is called, so no extra frame runs once enough have been
    // seen. A loop that stops early gives a shorter list.
    for (int i = 0; i < frames && loop.Frame(); ++i) seen.push_back(Seen(engine));
    framesRun = engine.FrameCount();
    return seen;
}

TEST(InputRecording, AReplaySeesWhatTheRecordedRunSaw) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "mf_input_recording_test.rec").string();
    // Clock::now is global and outlives both engines, so its value is kept here and put back after
    // the replay.
    const auto clock = Clock::now;
    std::vector<std::string> recorded;
    std::uint64_t frames = 0;
    {
        // The scope ends the recorder and this engine before the file is read and before the
        // replay makes its own engine.
        Engine engine;
        InputSystem& input = InputSystem::Install(engine);
        input.AddSource(std::make_unique<HandSource>());
        std::string error;
        RecordingStart start;
        start.window = {540, 960};
        auto recorder = InputRecorder::Open(path, start, error);
        ASSERT_TRUE(recorder) << error;
        // Attached before the first frame runs, so that the file holds all ten frames.
        recorder->Attach(input);
        recorded = RunFrames(engine, 10, frames);
        recorder->End(recorder->FramesWritten(), "");
        EXPECT_EQ(recorder->Problem(), "");
    }
    EXPECT_EQ(Clock::now().time_since_epoch().count() > 0, true);

    InputScript script;
    ASSERT_EQ(InputScript::Load(path, script), "");
    ASSERT_TRUE(script.recording);
    ASSERT_TRUE(script.end);
    // The end line carries the recorder's count of frames written, which must agree with the
    // engine's own count.
    EXPECT_EQ(script.end->frames, frames);
    ASSERT_EQ(script.frames.size(), 10u);
    // The click is one input, not also the touch the state made of it; the invalid key and
    // button are not there.
    using K = RawInput::Kind;
    // frames[0] is frame 1, so index 2 is frame 3, where the click went down.
    ASSERT_EQ(script.frames[2].inputs.size(), 1u);
    EXPECT_EQ(script.frames[2].inputs[0].kind, K::MOUSE_BUTTON);
    EXPECT_EQ(script.frames[2].inputs[0].position, glm::vec2(10.25f, 20.5f));
    ASSERT_EQ(script.frames[3].inputs.size(), 1u);
    EXPECT_EQ(script.frames[3].inputs[0].position, glm::vec2(1.0f / 3.0f, 2.0f / 7.0f));
    // Frame 7 let go of a finger and a key, yet it must be stored as the one call that was made,
    // not as a separate release for each.
    ASSERT_EQ(script.frames[6].inputs.size(), 1u);
    EXPECT_EQ(script.frames[6].inputs[0].kind, K::RELEASE_ALL);
    EXPECT_TRUE(script.frames[7].inputs.empty());

    std::vector<std::string> replayed;
    {
        Engine engine;
        InputSystem::Install(engine).AddSource(std::make_unique<InputScriptPlayer>(script));
        replayed = RunFrames(engine, 10, frames);
    }
    // The strings include the frame time and the UTC clock, which would differ between two runs at
    // the real clock. They match only if the replay takes its times from the recording too.
    EXPECT_EQ(replayed, recorded);
    Clock::now = clock;
    std::filesystem::remove(path);
}

// A window whose player resizes it, switches to another app and back, and touches it with a
// finger while it loses focus: events arrive from the backend between frames, as SDL's do.
class ChangingWindow final : public WindowBackend {
public:
    std::string Open(const WindowOptions&) override { return ""; }
    void Close() override {}
    bool HasGraphics() const override { return false; }
    WindowEvents PollEvents(InputState& input) override {
        WindowEvents out;
        // Counts from 1 before choosing, so the case numbers are the frame numbers as long as each
        // frame polls once.
        switch (++polls_) {
            case 3:
                input.PointerDown(1, {50.5f, 60.25f});
                break;
            case 4:
                // The drawable is made twice the window's size, so that a mix-up of the two would
                // show in the screen size.
                size_ = {600, 800}, drawable_ = {1200, 1600}, out.resized = true;
                break;
            case 5:
                out.pause = 1;
                // Moves the finger in the very frame of the pause, so the recording has to keep an
                // input and a window event together.
                input.PointerMove(1, {70, 80});
                break;
            case 6:
                input.ReleaseAll();
                break;
            case 7:
                out.pause = -1;
                break;
            default:
                break;
        }
        return out;
    }
    void SwapBuffers() override {}
    glm::ivec2 WindowSize() const override { return size_; }
    glm::ivec2 DrawableSize() const override { return drawable_; }
    void SetScreenMapping(const ScreenMapping&) override {}
    bool QuitRequested() const override { return false; }
    // Time depends on the poll count alone: 0.013 after one poll, 0.052 after two, 0.117 after
    // three. The gaps, 0.039 and then 0.065, keep growing by 0.026.
    double Seconds() const override { return 0.013 * polls_ * polls_; }  // frames that slow down
    // Does not wait, and does not move Seconds() on either, so the frame times stay fixed by the
    // polls.
    void SleepSeconds(double) override {}

private:
    int polls_ = 0;
    // Starts at the size given to the recorder as the start window, so the only size change is the
    // one in poll 4.
    glm::ivec2 size_{540, 960}, drawable_{540, 960};
};

// Counts the app's pauses and resumes as the game hears them.
class PauseLog : public Component {
    MF_COMPONENT(PauseLog)
public:
    void OnAppPause(bool paused) override { log += paused ? "P" : "R"; }
    std::string log;
};

TEST(InputRecording, AReplayHasTheWindowsSizesAndPausesOfTheRecordedRun) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "mf_input_recording_window.rec").string();
    const auto clock = Clock::now;
    // Both runs go through this same code, so they differ only in the backend and in where the
    // input comes from.
    auto run = [](Engine& engine, WindowBackend& backend) {
        WindowOptions o;
        // Create is given no engine and uses the current one, so the caller must make its Engine
        // before calling this.
        PauseLog* pauses = SceneNode::Create("Pauses")->AddComponent<PauseLog>();
        FrameLoop loop(backend, engine, o, nullptr);
        std::vector<std::string> seen;
        for (int i = 0; i < 9 && loop.Frame(); ++i)
            seen.push_back(Seen(engine) + " screen " + std::to_string(Screen::width) + "x" +
                           std::to_string(Screen::height) + " pauses " + pauses->log);
        return seen;
    };
    std::vector<std::string> recorded;
    {
        Engine engine;
        std::string error;
        RecordingStart start;
        start.window = {540, 960};
        auto recorder = InputRecorder::Open(path, start, error);
        ASSERT_TRUE(recorder) << error;
        recorder->Attach(InputSystem::Install(engine));
        ChangingWindow window;
        recorded = run(engine, window);
        recorder->End(recorder->FramesWritten(), "");
    }
    // The frames slowed down, the screen grew with the window in frame 4, the game heard the
    // pause in frame 5 and the resume in 7; a finger went down in 3 and was canceled in 6.
    ASSERT_EQ(recorded.size(), 9u);
    // Frame 3 is timed from the clock after one poll to the clock after two: 0.052 - 0.013 =
    // 0.039.
    EXPECT_NE(recorded[2].find("dt 0.039 "), std::string::npos) << recorded[2];
    // The screen takes the drawable's 1200x1600, not the window's 600x800.
    EXPECT_NE(recorded[3].find("screen 1200x1600 pauses "), std::string::npos) << recorded[3];
    EXPECT_NE(recorded[4].find("1:1@70,80 "), std::string::npos) << recorded[4];
    // Touches print as finger:phase@x,y. The canceled finger keeps the position it was moved to in
    // frame 5, not where it went down.
    EXPECT_NE(recorded[5].find("1:4@70,80 "), std::string::npos) << recorded[5];
    EXPECT_NE(recorded[8].find("pauses PR"), std::string::npos) << recorded[8];

    InputScript script;
    ASSERT_EQ(InputScript::Load(path, script), "");
    std::vector<std::string> replayed;
    {
        Engine engine;
        InputSystem::Install(engine).AddSource(std::make_unique<InputScriptPlayer>(script));
        HeadlessBackend headless;  // 540x960 and no events: the recording has them
        replayed = run(engine, headless);
    }
    // The headless window neither resizes nor pauses, so equal strings mean that the sizes, pauses
    // and frame times all came out of the file.
    EXPECT_EQ(replayed, recorded);
    Clock::now = clock;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace mf
