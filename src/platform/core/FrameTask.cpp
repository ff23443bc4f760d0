/*
 * Suspends frame coroutines: a wait records, in the entry shared by nested tasks, which coroutine
 * to resume and the earliest frame and game time for it.
 */
#include "platform/core/FrameTask.h"

#include "platform/core/Engine.h"

namespace mf {

std::coroutine_handle<> FrameTask::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // A nested task hands control straight back to the task that awaited it.
    if (auto next = h.promise().continuation) return next;
    // A root task has no awaiter, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

void Wait::await_suspend(FrameTask::Handle h) const noexcept {
    TaskEntry* entry = h.promise().entry;
    if (!entry) return;
    Engine& engine = Engine::Current();
    entry->current = h;
    entry->resumeFrame = engine.FrameCount() + 1;
    // A negative or NaN duration counts as zero, so the resume time is never before now.
    entry->resumeTime = engine.GameTime() + (seconds > 0.0f ? double(seconds) : 0.0);
}

void NextFrame::await_suspend(FrameTask::Handle h) const noexcept {
    TaskEntry* entry = h.promise().entry;
    if (!entry) return;
    Engine& engine = Engine::Current();
    entry->current = h;
    entry->resumeFrame = engine.FrameCount() + 1;
    entry->resumeTime = engine.GameTime();
}

}  // namespace mf
