/*
 * Fixes the timing rules of DelayedCalls and ServiceEvent. Due calls run inside Advance and
 * handlers run inside Raise; what a running callback adds waits for the next round, while a
 * handler it removes falls silent at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/DelayedCalls.h"
#include "platform/services/ServiceEvent.h"

namespace mf {
namespace {

TEST(DelayedCalls, RunInTheOrderTheyFallDueAndInScheduleOrderWhenTogether) {
    DelayedCalls calls;
    std::vector<std::string> log;
    calls.Schedule(2.0, [&] { log.push_back("b"); });
    calls.Schedule(1.0, [&] { log.push_back("a"); });
    calls.Schedule(2.0, [&] { log.push_back("c"); });
    calls.Advance(1.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // Brings the time to exactly 2.0, which is enough for calls due at 2.0. b runs before c
    // because it was scheduled first.
    calls.Advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(calls.PendingCount(), 0u);
}

TEST(DelayedCalls, CallsScheduledByACallWaitForTheNextAdvance) {
    DelayedCalls calls;
    int runs = 0;
    // A named std::function captured by reference, so the call can schedule itself again.
    std::function<void()> again = [&] {
        ++runs;
        calls.Schedule(0.0, again);  // a chain that would never end inside one advance
    };
    calls.Schedule(0.0, again);
    calls.Advance(0.0);
    EXPECT_EQ(runs, 1);
    calls.Advance(0.0);
    EXPECT_EQ(runs, 2);
}

TEST(DelayedCalls, CancelledCallsNeverRun) {
    DelayedCalls calls;
    bool ran = false;
    const auto id = calls.Schedule(1.0, [&] { ran = true; });
    calls.Cancel(id);
    calls.Advance(5.0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(calls.IsPending(id));
}

TEST(DelayedCalls, WithAClockDelaysCountFromTheClocksTimeAtTheCall) {
    double now = 10.0;
    DelayedCalls calls([&] { return now; });
    bool ran = false;
    // Falls due at 10.0 + 0.5 = 10.5 on the clock, so nothing runs at 10.4, however large the step
    // passed to Advance.
    calls.Schedule(0.5, [&] { ran = true; });
    now = 10.4;
    calls.Advance(123.0);  // the clock decides, not dt
    EXPECT_FALSE(ran);
    now = 10.5;
    calls.Advance(0.0);
    EXPECT_TRUE(ran);
}

TEST(ServiceEvent, HandlersRemovedDuringARaiseStaySilentAndAddedOnesWaitForTheNext) {
    ServiceEvent<int> event;
    std::vector<std::string> log;
    // Declared ahead of the first handler, which captures it by reference; it gets its value
    // below, before the first Raise.
    Subscription second;
    event.Subscribe([&](int v) {
        log.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);
        event.Subscribe([&](int w) { log.push_back("late " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { log.push_back("second " + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1"}));
    log.clear();
    // The first handler now unsubscribes a handler that is already gone, which must do no harm,
    // and adds another late one. That one waits in turn, so "late 2" appears once.
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 2", "late 2"}));
}

}  // namespace
}  // namespace mf
