#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace mf {
namespace {

// A component whose tasks write what they do, with the frame number, into a log.
class Sequencer : public Component {
    MF_COMPONENT(Sequencer)
public:
    std::vector<std::string> log;
    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(Engine::Current().FrameCount()));
    }

    FrameTask WaitThenNote(float seconds, std::string what) {
        Note(what + ":start");
        co_await Wait(seconds);
        Note(what + ":end");
    }
    FrameTask Inner() {
        Note("inner:start");
        co_await NextFrame();
        Note("inner:end");
    }
    FrameTask Outer() {
        Note("outer:start");
        co_await Inner();
        Note("outer:after");
        co_await Wait(0.0f);
        Note("outer:end");
    }
    FrameTask DeactivateSelf() {
        Note("deact:start");
        Node().SetActive(false);
        Note("deact:continues-to-first-wait");
        co_await NextFrame();
        Note("deact:never");
    }
};

class FrameTaskTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    Engine engine;
    SceneNode* node = SceneNode::Create("Seq");
    Sequencer* seq = node->AddComponent<Sequencer>();
};

TEST_F(FrameTaskTest, RunsAtOnceUpToFirstWait) {
    seq->StartTask(seq->WaitThenNote(1.0f, "a"));
    EXPECT_EQ(seq->log, (std::vector<std::string>{"a:start@0"}));
}

struct WaitCase {
    float seconds;
    int framesUntilEnd;  // at 60 frames per second
};

class WaitTiming : public FrameTaskTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, EndsAtFirstFrameWhoseGameTimeReachesTheWait) {
    const WaitCase c = GetParam();
    Frames(1);
    seq->StartTask(seq->WaitThenNote(c.seconds, "w"));
    Frames(c.framesUntilEnd - 1);
    EXPECT_EQ(seq->log.size(), 1u) << "still waiting one frame before";
    Frames(1);
    ASSERT_EQ(seq->log.size(), 2u);
    EXPECT_EQ(seq->log[1], "w:end@" + std::to_string(1 + c.framesUntilEnd));
}

INSTANTIATE_TEST_SUITE_P(Seconds, WaitTiming,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{-1.0f, 1},
                                           WaitCase{1.0f / 60, 1}, WaitCase{0.1f, 6},
                                           WaitCase{0.5f, 30}, WaitCase{1.0f, 60}));

TEST_F(FrameTaskTest, WaitsFollowGameTimeScale) {
    Time::timeScale = 0.5f;
    seq->StartTask(seq->WaitThenNote(0.5f, "w"));
    Frames(59);
    EXPECT_EQ(seq->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(seq->log.size(), 2u);
    Time::timeScale = 1.0f;
}

TEST_F(FrameTaskTest, SeveralTasksResumeInStartOrder) {
    seq->StartTask(seq->WaitThenNote(0.0f, "first"));
    seq->StartTask(seq->WaitThenNote(0.0f, "second"));
    Frames(1);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"first:start@0", "second:start@0", "first:end@1",
                                                  "second:end@1"}));
}

TEST_F(FrameTaskTest, AwaitedTaskRunsInsideAndHandsBack) {
    seq->StartTask(seq->Outer());
    Frames(2);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"outer:start@0", "inner:start@0", "inner:end@1",
                                                  "outer:after@1", "outer:end@2"}));
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
}

TEST_F(FrameTaskTest, DeactivationStopsTasksForGood) {
    seq->StartTask(seq->WaitThenNote(0.1f, "w"));
    node->SetActive(false);
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
    node->SetActive(true);
    Frames(20);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"w:start@0"}));
}

TEST_F(FrameTaskTest, ParentDeactivationStopsChildTasks) {
    SceneNode* parent = SceneNode::Create("Parent");
    node->SetParent(parent);
    seq->StartTask(seq->WaitThenNote(0.1f, "w"));
    parent->SetActive(false);
    Frames(20);
    EXPECT_EQ(seq->log.size(), 1u);
}

TEST_F(FrameTaskTest, DisablingTheComponentAloneKeepsTasks) {
    seq->StartTask(seq->WaitThenNote(0.0f, "w"));
    seq->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(seq->log.size(), 2u);
}

TEST_F(FrameTaskTest, TaskThatDeactivatesItsNodeRunsToItsWaitThenStops) {
    seq->StartTask(seq->DeactivateSelf());
    EXPECT_EQ(seq->log, (std::vector<std::string>{"deact:start@0", "deact:continues-to-first-wait@0"}));
    node->SetActive(true);
    Frames(3);
    EXPECT_EQ(seq->log.size(), 2u);
}

TEST_F(FrameTaskTest, DestroyStopsTasks) {
    seq->StartTask(seq->WaitThenNote(0.5f, "w"));
    engine.Destroy(node);
    Frames(1);
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
}

TEST_F(FrameTaskTest, InactiveNodeCannotStartTasks) {
    node->SetActive(false);
    EXPECT_FALSE(seq->StartTask(seq->WaitThenNote(0.0f, "w")));
    EXPECT_TRUE(seq->log.empty());
}

TEST_F(FrameTaskTest, StopTaskEndsOnlyThatTask) {
    TaskHandle a = seq->StartTask(seq->WaitThenNote(0.0f, "a"));
    seq->StartTask(seq->WaitThenNote(0.0f, "b"));
    seq->StopTask(a);
    Frames(1);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"a:start@0", "b:start@0", "b:end@1"}));
}

}  // namespace
}  // namespace mf
