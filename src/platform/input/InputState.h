#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace mf {

// Mouse buttons as the game numbers them.
namespace MouseButtons {
inline constexpr int LEFT = 0;
inline constexpr int RIGHT = 1;
inline constexpr int MIDDLE = 2;
inline constexpr int COUNT = 3;
}  // namespace MouseButtons

// One raw event as a feeder gave it (a backend, an input script), for recordings: the call
// itself, not what the state makes of it (a left click's finger-0 touch belongs to the click).
struct RawInput {
    enum class Kind : std::uint8_t {
        POINTER_DOWN, POINTER_MOVE, POINTER_UP, POINTER_CANCEL, MOUSE_MOVE, MOUSE_BUTTON, KEY,
        RELEASE_ALL
    };
    Kind kind = Kind::POINTER_DOWN;
    int id = 0;         // finger, mouse button or key
    bool down = false;  // mouse buttons and keys
    glm::vec2 position{0.0f};
};

// The input of one player: raw events arrive between frames (from a backend or an input
// script), and BeginFrame turns them into the state that the whole frame then reads.
//
// Each finger, mouse button and key changes at most once per frame between "up" and "down":
// a touch that goes down and up between two frames shows Began in one frame and Ended in the
// next, a click shows its press in one frame and its release in the next. Events behind such a
// change wait for the next frame, in the order they came, so nothing is lost and nothing is
// reordered for the same finger, button or key.
class InputState {
public:
    // The finger id under which the left mouse button acts as a touch.
    static constexpr int MOUSE_FINGER_ID = 0;

    // On desktop the left mouse button also acts as finger 0, so the game is played by "touch"
    // with the mouse. Backends of real touch screens should number their fingers from 1 when
    // this is on (the mouse owns finger 0).
    bool mouseActsAsTouch = true;

    InputState() = default;
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // --- raw events, fed between frames ------------------------------------------------------
    void PointerDown(int fingerId, glm::vec2 position);
    void PointerMove(int fingerId, glm::vec2 position);
    void PointerUp(int fingerId, glm::vec2 position);
    void PointerCancel(int fingerId);
    void MouseMove(glm::vec2 position);
    void MouseButton(int button, bool down, glm::vec2 position);
    void Key(KeyCode key, bool down);
    // Releases everything that is held (the window lost focus, the app was paused): touches
    // are canceled, buttons and keys go up, through the same queue as any other event.
    void ReleaseAll();
    // Any of the above, as a recording holds it.
    void Feed(const RawInput& input);
    std::size_t PendingEventCount() const { return events_.size(); }
    // Told of every raw event fed, in order, before it takes effect (an invalid key or button,
    // which is dropped, is not told). Calls the state makes of one call are not told again.
    std::function<void(const RawInput&)> onFed;

    // --- the frame ---------------------------------------------------------------------------
    // Applies the waiting events; `dt` (real seconds) drives the smoothed axes. The state is
    // published to the `Input` facade.
    void BeginFrame(float dt);

    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;

    glm::vec2 MousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    // "Horizontal": left arrow or A is -1, right arrow or D is +1; "Vertical": down arrow or S
    // is -1, up arrow or W is +1. GetAxis is smoothed like a keyboard axis (see Axis below),
    // GetAxisRaw is -1, 0 or 1. An unknown axis name reads 0.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;

    // Keyboard axis smoothing: the value moves towards the held direction at SENSITIVITY units
    // per second and back to 0 at GRAVITY units per second when nothing is held; pressing
    // the opposite direction snaps it to 0 first.
    static constexpr float AXIS_SENSITIVITY = 3.0f;
    static constexpr float AXIS_GRAVITY = 3.0f;

    // Makes this the state that `Input` reads even before its first frame.
    void Publish();

private:
    enum class EventKind : std::uint8_t {
        POINTER_DOWN, POINTER_MOVE, POINTER_UP, POINTER_CANCEL, MOUSE_MOVE, MOUSE_BUTTON, KEY
    };
    struct Event {
        EventKind kind;
        int id;  // finger, mouse button or key
        bool down;
        glm::vec2 position;
    };
    // A two-state control (a mouse button, a key) as this frame sees it.
    struct Latch {
        bool held = false;
        bool down = false;  // went down in this frame
        bool up = false;    // went up in this frame
    };
    struct Axis {
        KeyCode negative[2];
        KeyCode positive[2];
        float value = 0.0f;
        float raw = 0.0f;
    };

    // Tells onFed of a call unless it is made inside another one; the guard marks the call's
    // span so that calls it makes are not told.
    struct FeedGuard {
        explicit FeedGuard(InputState& s, const RawInput& input);
        ~FeedGuard() { --state.feeding_; }
        InputState& state;
    };

    const Axis* FindAxis(std::string_view name) const;
    void UpdateAxes(float dt);
    bool KeyHeld(KeyCode key) const;

    std::vector<Event> events_;
    std::vector<Touch> touches_;
    glm::vec2 mousePosition_{0.0f};
    std::array<Latch, MouseButtons::COUNT> mouse_{};
    std::array<Latch, KEY_COUNT> keys_{};
    std::array<Axis, 2> axes_{{
        {{KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}},
        {{KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}},
    }};
    // The left button as the feeder last reported it, so that mouse moves while it is held
    // become moves of finger 0 (the latched state may still lag behind by a frame).
    bool mouseTouchHeld_ = false;
    // What is held as far as the fed events go, for ReleaseAll.
    std::vector<int> fedFingers_;
    std::array<bool, MouseButtons::COUNT> fedMouse_{};
    std::array<bool, KEY_COUNT> fedKeys_{};
    glm::vec2 fedMousePosition_{0.0f};
    int feeding_ = 0;
};

}  // namespace mf
