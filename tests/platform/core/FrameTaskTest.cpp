/*
 * Checks when coroutine tasks start, wait, resume and stop. StartTask runs a task at once up to
 * its first wait, and after that Engine::Step resumes it, until it ends, is stopped, or its node
 * is deactivated or destroyed. The component under test logs each step with the frame number, so
 * comparing the log checks both the order and the frame. Tests also look at the engine's task
 * count, to see that stopped tasks are really gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace mf {
namespace {

// A component whose tasks write what they do, with the frame number, into a log.
class Sequencer : public Component {
    MF_COMPONENT(Sequencer)
public:
    std::vector<std::string> log;
    // The count is 0 until the first Step and already shows the new frame while tasks run inside
    // it, so the first resume logs @1.
    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(Engine::Current().FrameCount()));
    }

    // The text is taken by value because the coroutine outlives the call; a reference to the
    // caller's temporary would dangle after the wait.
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
    // Awaiting Inner costs no frame of its own: it starts in the same frame and hands back in the
    // frame it ends. The wait of zero does cost one, so a start in frame 0 ends in frame 2.
    FrameTask Outer() {
        Note("outer:start");
        co_await Inner();
        Note("outer:after");
        co_await Wait(0.0f);
        Note("outer:end");
    }
    // Notes its tag every frame, for ever.
    FrameTask EveryFrame(std::string tag) {
        for (;;) {
            co_await NextFrame();
            Note(tag);
        }
    }
    // Next frame: stops the task `victim`, then itself, and runs on to its next wait.
    TaskHandle self, victim;
    // The handles are read only after the first wait, which gives the test time to fill them in
    // once StartTask has returned.
    FrameTask StopOthersAndSelf() {
        co_await NextFrame();
        Note("stopper:stops");
        StopTask(victim);
        // Stopping the running task does not cut it off here; it takes effect at the next
        // co_await, so the note below is still written.
        StopTask(self);
        Note("stopper:runs-to-its-wait");
        co_await NextFrame();
        Note("stopper:never");
    }
    FrameTask StopAllFromInside() {
        co_await NextFrame();
        // Covers the calling task too, which likewise runs on to its next wait.
        StopAllTasks();
        Note("all:runs-to-its-wait");
        co_await NextFrame();
        Note("all:never");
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
    // Declared before the node, whose creation needs a current engine.
    Engine engine;
    SceneNode* node = SceneNode::Create("Seq");
    Sequencer* seq = node->AddComponent<Sequencer>();
};

TEST_F(FrameTaskTest, RunsAtOnceUpToFirstWait) {
    seq->StartTask(seq->WaitThenNote(1.0f, "a"));
    EXPECT_EQ(seq->log, (std::vector<std::string>{"a:start@0"}));
}

// Pairs a wait with the number of frames after its start in which it must end.
struct WaitCase {
    float seconds;
    int framesUntilEnd;  // at 60 frames per second
};

class WaitTiming : public FrameTaskTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, EndsAtFirstFrameWhoseGameTimeReachesTheWait) {
    const WaitCase c = GetParam();
    // Moves the start off frame 0, so that the expected number is the start frame plus the wait:
    // 0.1 s is 6 frames, started in frame 1 and ended in frame 7.
    Frames(1);
    seq->StartTask(seq->WaitThenNote(c.seconds, "w"));
    Frames(c.framesUntilEnd - 1);
    EXPECT_EQ(seq->log.size(), 1u) << "still waiting one frame before";
    Frames(1);
    ASSERT_EQ(seq->log.size(), 2u);
    EXPECT_EQ(seq->log[1], "w:end@" + std::to_string(1 + c.framesUntilEnd));
}

// Zero and negative waits still take one frame; a wait never goes on in the frame it began.
INSTANTIATE_TEST_SUITE_P(Seconds, WaitTiming,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{-1.0f, 1},
                                           WaitCase{1.0f / 60, 1}, WaitCase{0.1f, 6},
                                           WaitCase{0.5f, 30}, WaitCase{1.0f, 60}));

TEST_F(FrameTaskTest, WaitsFollowGameTimeScale) {
    Time::timeScale = 0.5f;
    seq->StartTask(seq->WaitThenNote(0.5f, "w"));
    // At half speed 0.5 s of game time takes 60 frames, so after 59 only the start is logged.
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
    // 20 frames are well past the 6 the wait needed, so a task that was merely paused would have
    // shown itself.
    Frames(20);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"w:start@0"}));
}

TEST_F(FrameTaskTest, ParentDeactivationStopsChildTasks) {
    SceneNode* parent = SceneNode::Create("Parent");
    node->SetParent(parent);
    seq->StartTask(seq->WaitThenNote(0.1f, "w"));
    // The node's own active flag is not touched; an inactive parent is enough to stop the tasks
    // below it.
    parent->SetActive(false);
    Frames(20);
    EXPECT_EQ(seq->log.size(), 1u);
}

// Unlike an inactive node, a disabled component keeps its tasks: the wait ends and logs its second
// line.
TEST_F(FrameTaskTest, DisablingTheComponentAloneKeepsTasks) {
    seq->StartTask(seq->WaitThenNote(0.0f, "w"));
    seq->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(seq->log.size(), 2u);
}

TEST_F(FrameTaskTest, TaskThatDeactivatesItsNodeRunsToItsWaitThenStops) {
    seq->StartTask(seq->DeactivateSelf());
    EXPECT_EQ(seq->log,
              (std::vector<std::string>{"deact:start@0", "deact:continues-to-first-wait@0"}));
    // Waking the node again must not revive the task that was left at its first wait.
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
    // Calling the coroutine only makes the task, and its body waits for StartTask. A refused task
    // therefore leaves no start line, and the returned handle is false.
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

TEST_F(FrameTaskTest, TasksLeftAfterStopsInTheMiddleKeepTheirStartOrder) {
    std::vector<TaskHandle> handles;
    for (const char* tag : {"a", "b", "c", "d", "e"})
        handles.push_back(seq->StartTask(seq->EveryFrame(tag)));
    // Brings all five to their second wait, so the stops below hit tasks that are already running.
    Frames(1);
    seq->StopTask(handles[1]);
    seq->StopTask(handles[3]);
    // Must come last although two places have come free: filling a gap, or moving the last task
    // into it, would change the order.
    seq->StartTask(seq->EveryFrame("f"));
    seq->log.clear();
    Frames(2);
    EXPECT_EQ(seq->log,
              (std::vector<std::string>{"a@2", "c@2", "e@2", "f@2", "a@3", "c@3", "e@3", "f@3"}));
    EXPECT_EQ(engine.RunningTaskCount(), 4u);
}

TEST_F(FrameTaskTest, ATaskStopsAnotherAndItselfFromInsideItsBody) {
    // Started first, so that it runs before its victim in frame 1 and the victim never gets to
    // log.
    seq->self = seq->StartTask(seq->StopOthersAndSelf());
    seq->victim = seq->StartTask(seq->EveryFrame("victim"));
    seq->StartTask(seq->EveryFrame("bystander"));
    Frames(3);
    // The victim comes after the stopper in start order and so never runs again; the stopper
    // ends at its next wait.
    EXPECT_EQ(seq->log, (std::vector<std::string>{"stopper:stops@1", "stopper:runs-to-its-wait@1",
                                                  "bystander@1", "bystander@2", "bystander@3"}));
    EXPECT_EQ(engine.RunningTaskCount(), 1u);
}

TEST_F(FrameTaskTest, StoppingAllOfItsComponentsTasksFromInsideEndsThemAll) {
    seq->StartTask(seq->EveryFrame("earlier"));
    seq->StartTask(seq->StopAllFromInside());
    seq->StartTask(seq->EveryFrame("later"));
    Frames(2);
    // The earlier task had its turn in frame 1 before the stop; the later one was stopped before
    // its own.
    EXPECT_EQ(seq->log, (std::vector<std::string>{"earlier@1", "all:runs-to-its-wait@1"}));
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
}

TEST_F(FrameTaskTest, AHandleOfAnEndedTaskStopsNothingElse) {
    TaskHandle ended = seq->StartTask(seq->WaitThenNote(0.0f, "short"));
    Frames(1);
    seq->StartTask(seq->EveryFrame("long"));
    // The new task may have taken the place of the ended one, so a handle must tell them apart.
    // Stopping twice, or with an empty handle, does nothing either.
    seq->StopTask(ended);
    seq->StopTask(ended);
    seq->StopTask(TaskHandle{});
    Frames(1);
    EXPECT_EQ(seq->log.back(), "long@2");
    EXPECT_EQ(engine.RunningTaskCount(), 1u);
}

// Ending a task destroys its frame; a destructor there may stop another task of the same
// component while the engine is stopping them all.
struct StopOnDestroy {
    TaskHandle other;
    // Runs while the engine is taking a task apart, so StopTask has to cope with being called from
    // inside another stop.
    ~StopOnDestroy() { Engine::Current().StopTask(other); }
};

class Nested : public Component {
    MF_COMPONENT(Nested)
public:
    FrameTask HoldsAGuard(TaskHandle other) {
        // Lives in the coroutine's frame, and as the loop never ends, its destructor runs only
        // when that frame is destroyed.
        StopOnDestroy guard{other};
        for (;;) co_await NextFrame();
    }
    FrameTask Forever() {
        for (;;) co_await NextFrame();
    }
};

TEST_F(FrameTaskTest, StoppingATaskWhoseFrameStopsAnotherLeavesNoTaskBehind) {
    SceneNode* root = SceneNode::Create("Many");
    for (int i = 0; i < 50; ++i) {
        auto* c = SceneNode::Create("n" + std::to_string(i), root)->AddComponent<Nested>();
        TaskHandle first = c->StartTask(c->Forever());
        // The guard names the task started just before it, so stopping the component's tasks
        // reaches one that is also stopped from inside.
        c->StartTask(c->HoldsAGuard(first));
        c->StartTask(c->Forever());
    }
    Frames(1);
    // 50 nodes with three tasks each.
    EXPECT_EQ(engine.RunningTaskCount(), 150u);
    engine.Destroy(root);
    Frames(1);
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
}

TEST_F(FrameTaskTest, ARefusedTaskSaysWhyInDebugBuilds) {
    SceneNode* parent = SceneNode::Create("Menu");
    node->SetParent(parent);
    // The node itself stays switched on and is inactive only through its parent; the message still
    // names it by its full path.
    parent->SetActive(false);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(seq->StartTask(seq->WaitThenNote(0.0f, "w")));
    const std::string said = ::testing::internal::GetCapturedStderr();
#ifdef NDEBUG
    // With NDEBUG the task is refused just the same, only without a message.
    EXPECT_EQ(said, "");
#else
    EXPECT_EQ(said, "task of Sequencer on \"Menu/Seq\" not started: the node is inactive\n");
#endif
}

}  // namespace
}  // namespace mf
