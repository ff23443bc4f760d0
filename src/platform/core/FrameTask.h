#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace mf {

class Component;
struct TaskEntry;

// A timed sequence written as a C++20 coroutine:
//
//     FrameTask Blink() {
//         co_await Wait(0.5f);     // half a second of game time
//         co_await NextFrame();
//         co_await OtherTask();    // runs the other task inside this one
//     }
//
// Start it on a component with `StartTask(Blink())`: it runs at once up to its first wait, then
// resumes after `Update`, in the order tasks were started. It stops for good when its
// component's node is destroyed or made inactive, so its body may use `this` freely.
//
// What a task may hold across a wait: the component it was started on (`this`, for a member
// task started on its own component), values, and handles (`Ref<SceneNode>`, `Ref<Image>`,
// `TaskHandle`) read again with `get()` after each wait.
// Never a reference or a raw pointer to anything else: between two frames any other node may
// be destroyed and any list may grow and move its elements, and the task would then write
// into freed memory. For the same reason:
// - take parameters by value: a `const glm::vec3&` parameter refers to the caller's object,
//   often a temporary that is gone once the task first waits;
// - a lambda that is itself a coroutine keeps its captures in the lambda object, not in the
//   task; once the lambda is gone they dangle. Pass what it needs as parameters instead.
class FrameTask {
public:
    struct promise_type {
        TaskEntry* entry = nullptr;
        std::coroutine_handle<> continuation;

        FrameTask get_return_object() {
            return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    FrameTask() = default;
    explicit FrameTask(Handle h) : handle_(h) {}
    FrameTask(FrameTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it inside the awaiting one; the awaiter resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        handle_.promise().entry = awaiting.promise().entry;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits `seconds` of game time; zero or less waits until the next frame.
struct Wait {
    constexpr explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the task phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Game time is summed in doubles; waits and timed motions allow this much rounding when they
// compare the time now with their end, so that both end in the same frame.
inline constexpr double TASK_TIME_EPSILON = 1e-6;

// Identifies a started task, to stop it early.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// One started task as the scheduler keeps it. The engine lists entries in start order and
// each owner's entries in a chain of their own, so that stopping costs what it stops.
struct TaskEntry {
    std::uint64_t id = 0;
    Component* owner = nullptr;  // null once the task is stopped or has ended
    TaskEntry* previousOfOwner = nullptr;
    TaskEntry* nextOfOwner = nullptr;
    FrameTask::Handle root;
    std::coroutine_handle<> current;  // the innermost awaiting coroutine, resumed next
    double resumeTime = 0.0;
    std::uint64_t resumeFrame = 0;
    bool running = false;
    bool killed = false;
    bool done = false;
};

}  // namespace mf
