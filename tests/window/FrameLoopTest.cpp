// The frame loop with a stand-in backend whose clock only moves when the loop sleeps or a
// frame "takes" time: pacing, frame counts and quitting, without a window or real time.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "platform/window/FrameLoop.h"

namespace mf {
namespace {

class FakeClockBackend final : public WindowBackend {
public:
    double now = 0.0;
    double frameCost = 0.004;  // each swap "takes" this long
    double slept = 0.0;
    int swaps = 0;
    int quitAfterSwaps = -1;
    bool pressF3 = false;

    std::string Open(const WindowOptions&) override { return ""; }
    void Close() override {}
    bool HasGraphics() const override { return false; }
    WindowEvents PollEvents(InputState&) override {
        WindowEvents e;
        e.toggleStats = pressF3;
        pressF3 = false;
        return e;
    }
    void SwapBuffers() override {
        now += frameCost;
        ++swaps;
    }
    glm::ivec2 WindowSize() const override { return {540, 960}; }
    glm::ivec2 DrawableSize() const override { return {540, 960}; }
    void SetScreenMapping(const ScreenMapping&) override {}
    bool QuitRequested() const override { return quitAfterSwaps >= 0 && swaps >= quitAfterSwaps; }
    double Seconds() const override { return now; }
    void SleepSeconds(double s) override {
        slept += s;
        now += s;
    }
};

class Loop : public ::testing::Test {
protected:
    void TearDown() override {
        Application::targetFrameRate = -1;
        Application::quitRequested = false;
    }
};

// Frames that take less than a 60th of a second are paced to 60 per second.
TEST_F(Loop, PacesFramesToTheTargetRate) {
    struct Case {
        int target;
        double period;
    } cases[] = {{-1, 1.0 / 60}, {30, 1.0 / 30}, {120, 1.0 / 120}};
    for (const Case& c : cases) {
        Application::targetFrameRate = c.target;
        Engine engine;
        FakeClockBackend backend;
        WindowOptions o;
        o.frames = 120;
        FrameLoop loop(backend, engine, o, nullptr);
        EXPECT_EQ(loop.Run(), 0);
        EXPECT_EQ(loop.FramesRun(), 120);
        // 120 frames start one period apart; the last one takes its own time.
        EXPECT_NEAR(backend.now, 119 * c.period + backend.frameCost, 1e-6) << c.target;
        // Game time follows the real (here: fake) clock.
        EXPECT_NEAR(engine.GameTime(), 120 * c.period, 1e-3) << c.target;
    }
}

// A frame slower than the period is not followed by a rush of short ones.
TEST_F(Loop, SlowFramesAreNotMadeUpFor) {
    Engine engine;
    FakeClockBackend backend;
    backend.frameCost = 0.05;
    WindowOptions o;
    o.frames = 20;
    FrameLoop loop(backend, engine, o, nullptr);
    loop.Run();
    EXPECT_NEAR(backend.now, 20 * 0.05, 1e-9);
    EXPECT_EQ(backend.slept, 0.0);
}

// A fixed frame time makes runs repeatable: game time advances by it, whatever the clock.
TEST_F(Loop, FixedFrameTimeRunsUnpacedWithExactGameTime) {
    Engine engine;
    FakeClockBackend backend;
    WindowOptions o;
    o.frames = 60;
    o.fixedFrameTime = 1.0f / 60.0f;
    FrameLoop loop(backend, engine, o, nullptr);
    loop.Run();
    EXPECT_NEAR(engine.GameTime(), 1.0, 1e-4);
    EXPECT_EQ(backend.slept, 0.0);
}

// Quitting (the window, or the game through Application::Quit) ends the run with code 0;
// F3 toggles the overlay flag.
TEST_F(Loop, QuitsAndTogglesTheOverlay) {
    Engine engine;
    FakeClockBackend backend;
    backend.quitAfterSwaps = 5;
    WindowOptions o;
    FrameLoop loop(backend, engine, o, nullptr);
    backend.pressF3 = true;
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(loop.StatsShown());
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(loop.FramesRun(), 5);

    Engine engine2;
    FakeClockBackend backend2;
    FrameLoop loop2(backend2, engine2, o, nullptr);
    ASSERT_TRUE(loop2.Frame());
    Application::Quit();
    EXPECT_FALSE(loop2.Frame());
    EXPECT_EQ(loop2.ExitCode(), 0);
}

// A scene the game asks for that cannot be opened ends the run in the frame the switch failed,
// with exit code 1 and an error naming the scene; a scene that opens lets the run go on.
struct SwitchCase {
    const char* name;
    const char* scene;
    int exitCode;
    int frames;
    const char* error;
};

class SceneSwitch : public Loop, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SceneSwitch, AFailedSwitchEndsTheRunWithItsError) {
    Engine engine;
    engine.SetScenePreparer([](Engine&, const std::string& name) {
        if (name == "Missing") return PreparedScene{"scenes/Missing.json: no such file", {}};
        if (name == "Damaged")
            return PreparedScene{
                "prefabs/Hud.json: node \"A\", field \"sprite\": no sprite \"UI/Bar\"\n"
                "prefabs/Hud.json: node \"B\", field \"sprite\": no sprite \"UI/Bar\"\n"
                "prefabs/Hud.json: node \"C\", field \"sprite\": no sprite \"UI/Bar\"\n",
                {}};
        return PreparedScene{"", [] { return std::string(); }};
    });
    ASSERT_EQ(engine.LoadSceneNow("First"), "");
    FakeClockBackend backend;
    WindowOptions o;
    o.frames = 10;
    o.fixedFrameTime = 1.0f / 60.0f;
    FrameLoop loop(backend, engine, o, nullptr);
    ASSERT_TRUE(loop.Frame());
    ASSERT_TRUE(loop.Frame());
    engine.LoadScene(GetParam().scene);  // switched at the end of the third frame
    EXPECT_EQ(loop.Run(), GetParam().exitCode);
    EXPECT_EQ(loop.FramesRun(), GetParam().frames);
    EXPECT_EQ(loop.Error(), GetParam().error);
    EXPECT_FALSE(loop.Frame()) << "the run stays over";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneSwitch,
    ::testing::Values(SwitchCase{"Opens", "Second", 0, 10, ""},
                      SwitchCase{
                          "CannotBeOpened", "Missing", 1, 3,
                          "cannot open scene \"Missing\": scenes/Missing.json: no such file"},
                      SwitchCase{"RefusedForManyProblems", "Damaged", 1, 3,
                                 "cannot open scene \"Damaged\": prefabs/Hud.json: node \"A\", "
                                 "field \"sprite\": no sprite \"UI/Bar\" (and 2 more problems; "
                                 "the scene check lists them all)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf
