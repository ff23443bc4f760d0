/*
 * Turns raw pointer, mouse and key input into the per-frame state that game code polls. The feed
 * methods only queue events and note what has been fed as down; nothing the game reads changes
 * until BeginFrame works through the queue. BeginFrame lets a finger, button or key change once a
 * frame and keeps its later events for the next one, so a press and release fed together are still
 * seen in two frames. It then updates the key-driven axes and publishes the result to the static
 * Input members. Events must therefore be fed before the BeginFrame that should show them.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace mf {
namespace {

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Never overshoots: from 0.9 to 1 with step 0.25 gives exactly 1, while from 0.5 to 0 with step
// 0.2 gives 0.3. The step must not be negative, or the value would move away from its target.
float MoveTowards(float from, float to, float step) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

}  // namespace

InputState::~InputState() {
    // Another InputState may have published since; its state must stay in place when this one
    // goes.
    if (Input::state_ != this) return;
    Input::state_ = nullptr;
    Input::touchCount = 0;
    Input::mousePosition = glm::vec2(0.0f);
}

// --- raw events -----------------------------------------------------------------------------

InputState::FeedGuard::FeedGuard(InputState& s, const RawInput& input) : state(s) {
    // Only the outermost call is reported. MouseButton may call PointerDown itself, and reporting
    // both would press the finger twice when the reported input is fed back through Feed.
    if (state.feeding_++ == 0 && state.onFed) state.onFed(input);
}

void InputState::Feed(const RawInput& e) {
    switch (e.kind) {
        case RawInput::Kind::POINTER_DOWN: PointerDown(e.id, e.position); break;
        case RawInput::Kind::POINTER_MOVE: PointerMove(e.id, e.position); break;
        case RawInput::Kind::POINTER_UP: PointerUp(e.id, e.position); break;
        case RawInput::Kind::POINTER_CANCEL: PointerCancel(e.id); break;
        case RawInput::Kind::MOUSE_MOVE: MouseMove(e.position); break;
        case RawInput::Kind::MOUSE_BUTTON: MouseButton(e.id, e.down, e.position); break;
        case RawInput::Kind::KEY: Key(KeyCode(e.id), e.down); break;
        case RawInput::Kind::RELEASE_ALL: ReleaseAll(); break;
    }
}

void InputState::PointerDown(int fingerId, glm::vec2 position) {
    FeedGuard told(*this, {RawInput::Kind::POINTER_DOWN, fingerId, true, position});
    events_.push_back({EventKind::POINTER_DOWN, fingerId, true, position});
    // A finger pressed twice is listed once, so ReleaseAll cancels it once.
    if (!Contains(fedFingers_, fingerId)) fedFingers_.push_back(fingerId);
}

void InputState::PointerMove(int fingerId, glm::vec2 position) {
    FeedGuard told(*this, {RawInput::Kind::POINTER_MOVE, fingerId, true, position});
    events_.push_back({EventKind::POINTER_MOVE, fingerId, true, position});
}

void InputState::PointerUp(int fingerId, glm::vec2 position) {
    FeedGuard told(*this, {RawInput::Kind::POINTER_UP, fingerId, false, position});
    events_.push_back({EventKind::POINTER_UP, fingerId, false, position});
    std::erase(fedFingers_, fingerId);
}

void InputState::PointerCancel(int fingerId) {
    FeedGuard told(*this, {RawInput::Kind::POINTER_CANCEL, fingerId, false, glm::vec2(0.0f)});
    events_.push_back({EventKind::POINTER_CANCEL, fingerId, false, glm::vec2(0.0f)});
    std::erase(fedFingers_, fingerId);
}

void InputState::MouseMove(glm::vec2 position) {
    FeedGuard told(*this, {RawInput::Kind::MOUSE_MOVE, 0, false, position});
    events_.push_back({EventKind::MOUSE_MOVE, 0, false, position});
    fedMousePosition_ = position;
    // While the left button acts as a finger, each mouse move also drags that finger.
    if (mouseTouchHeld_) PointerMove(MOUSE_FINGER_ID, position);
}

void InputState::MouseButton(int button, bool down, glm::vec2 position) {
    // BeginFrame uses the id as an array index without checking it, so a button out of range must
    // not reach the queue. It is not reported to onFed either.
    if (button < 0 || button >= MouseButtons::COUNT) return;
    FeedGuard told(*this, {RawInput::Kind::MOUSE_BUTTON, button, down, position});
    events_.push_back({EventKind::MOUSE_BUTTON, button, down, position});
    fedMouse_[std::size_t(button)] = down;
    fedMousePosition_ = position;
    if (button != MouseButtons::LEFT) return;
    // mouseActsAsTouch counts only at the press. The release goes by mouseTouchHeld_, so switching
    // the setting off during a press still lifts the finger.
    if (down && mouseActsAsTouch && !mouseTouchHeld_) {
        mouseTouchHeld_ = true;
        PointerDown(MOUSE_FINGER_ID, position);
    } else if (!down && mouseTouchHeld_) {
        mouseTouchHeld_ = false;
        PointerUp(MOUSE_FINGER_ID, position);
    }
}

void InputState::Key(KeyCode key, bool down) {
    const int k = int(key);
    // Keeps the queued code a valid index for BeginFrame; code 0 is dropped as well.
    if (k <= 0 || k >= KEY_COUNT) return;
    FeedGuard told(*this, {RawInput::Kind::KEY, k, down, glm::vec2(0.0f)});
    events_.push_back({EventKind::KEY, k, down, glm::vec2(0.0f)});
    fedKeys_[std::size_t(k)] = down;
}

// Queues releases for whatever was fed as down, not for what the game currently sees as held, so
// presses still waiting in the queue are released too.
void InputState::ReleaseAll() {
    FeedGuard told(*this, {RawInput::Kind::RELEASE_ALL, 0, false, glm::vec2(0.0f)});
    // Cleared first so that the left button's release below doesn't send PointerUp: the mouse
    // finger is still listed in fedFingers_ and ends as Canceled, not Ended.
    mouseTouchHeld_ = false;
    for (int b = 0; b < MouseButtons::COUNT; ++b)
        if (fedMouse_[std::size_t(b)]) MouseButton(b, false, fedMousePosition_);
    // A copy, because PointerCancel erases from fedFingers_ during the loop.
    const std::vector<int> fingers = fedFingers_;
    for (int f : fingers) PointerCancel(f);
    for (int k = 1; k < KEY_COUNT; ++k)
        if (fedKeys_[std::size_t(k)]) Key(KeyCode(k), false);
}

// --- the frame ------------------------------------------------------------------------------

void InputState::BeginFrame(float dt) {
    // Fingers that went up in the previous frame are gone now.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // New touches are appended and none are removed below, so the first `carried` entries keep
    // matching `previous` by index.
    const std::size_t carried = touches_.size();
    std::vector<glm::vec2> previous(carried);
    for (std::size_t i = 0; i < carried; ++i) previous[i] = touches_[i].position;
    for (Latch& l : mouse_) l.down = l.up = false;
    for (Latch& l : keys_) l.down = l.up = false;

    // Whatever went down or up in this frame takes no further event until the next frame.
    std::vector<int> changedFingers;
    std::array<bool, MouseButtons::COUNT> changedMouse{};
    std::array<bool, KEY_COUNT> changedKeys{};
    std::vector<Event> waiting;

    auto findTouch = [this](int id) -> Touch* {
        for (Touch& t : touches_)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    auto applyLatch = [](Latch& l, bool down, bool& changed) {
        // Leaves `changed` unset, so a repeated press doesn't hold back a release that follows it
        // in the same frame.
        if (l.held == down) return;  // a repeated press or a stray release
        l.held = down;
        (down ? l.down : l.up) = true;
        changed = true;
    };

    for (const Event& e : events_) {
        switch (e.kind) {
            case EventKind::MOUSE_MOVE: mousePosition_ = e.position; break;
            case EventKind::MOUSE_BUTTON: {
                bool& changed = changedMouse[std::size_t(e.id)];
                // Once one event of a button waits, its later ones wait too, which keeps their
                // order. Down, up, down fed together take three frames.
                if (changed) {
                    waiting.push_back(e);
                    break;
                }
                mousePosition_ = e.position;
                applyLatch(mouse_[std::size_t(e.id)], e.down, changed);
                break;
            }
            case EventKind::KEY: {
                bool& changed = changedKeys[std::size_t(e.id)];
                if (changed) {
                    waiting.push_back(e);
                    break;
                }
                applyLatch(keys_[std::size_t(e.id)], e.down, changed);
                break;
            }
            default: {
                // Moves wait as well: a finger that goes down and moves in one batch begins at its
                // press position and moves in the next frame.
                if (Contains(changedFingers, e.id)) {
                    waiting.push_back(e);
                    break;
                }
                Touch* t = findTouch(e.id);
                if (e.kind == EventKind::POINTER_DOWN) {
                    // A second press without a release: the finger is down, so it only moved.
                    if (t) {
                        t->position = e.position;
                        break;
                    }
                    touches_.push_back({e.id, TouchPhase::Began, e.position, glm::vec2(0.0f)});
                    changedFingers.push_back(e.id);
                } else if (!t) {
                    // Moves and releases of a finger that is not down are stray; drop them.
                } else if (e.kind == EventKind::POINTER_MOVE) {
                    t->position = e.position;
                } else if (e.kind == EventKind::POINTER_UP) {
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                    changedFingers.push_back(e.id);
                } else {
                    t->phase = TouchPhase::Canceled;
                    changedFingers.push_back(e.id);
                }
                break;
            }
        }
    }
    // The held-back events become the head of the queue, ahead of anything fed before the next
    // frame.
    events_.swap(waiting);

    // Touches that began in this frame are left out and keep Began with a zero delta. An ended
    // touch still gets its last delta but keeps its phase.
    for (std::size_t i = 0; i < carried; ++i) {
        Touch& t = touches_[i];
        t.deltaPosition = t.position - previous[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    // Runs after the events because the axes read the held keys.
    UpdateAxes(dt);
    Publish();
}

void InputState::Publish() {
    Input::state_ = this;
    // Includes touches that ended or were canceled in this frame; they are removed at the start of
    // the next.
    Input::touchCount = int(touches_.size());
    Input::mousePosition = mousePosition_;
}

// The pointer is good only until the next BeginFrame, which erases and adds touches. Null when the
// finger has no touch.
const Touch* InputState::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < MouseButtons::COUNT && mouse_[std::size_t(button)].held;
}
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < MouseButtons::COUNT && mouse_[std::size_t(button)].down;
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < MouseButtons::COUNT && mouse_[std::size_t(button)].up;
}

bool InputState::KeyHeld(KeyCode key) const {
    const int k = int(key);
    return k > 0 && k < KEY_COUNT && keys_[std::size_t(k)].held;
}
bool InputState::GetKey(KeyCode key) const { return KeyHeld(key); }
bool InputState::GetKeyDown(KeyCode key) const {
    const int k = int(key);
    return k > 0 && k < KEY_COUNT && keys_[std::size_t(k)].down;
}
bool InputState::GetKeyUp(KeyCode key) const {
    const int k = int(key);
    return k > 0 && k < KEY_COUNT && keys_[std::size_t(k)].up;
}

// --- axes -----------------------------------------------------------------------------------

const InputState::Axis* InputState::FindAxis(std::string_view name) const {
    if (name == "Horizontal") return &axes_[0];
    if (name == "Vertical") return &axes_[1];
    // An unknown name reads as 0 in both axis getters.
    return nullptr;
}

float InputState::GetAxis(std::string_view name) const {
    const Axis* a = FindAxis(name);
    return a ? a->value : 0.0f;
}

float InputState::GetAxisRaw(std::string_view name) const {
    const Axis* a = FindAxis(name);
    return a ? a->raw : 0.0f;
}

void InputState::UpdateAxes(float dt) {
    dt = std::max(dt, 0.0f);
    for (Axis& a : axes_) {
        const bool neg = KeyHeld(a.negative[0]) || KeyHeld(a.negative[1]);
        const bool pos = KeyHeld(a.positive[0]) || KeyHeld(a.positive[1]);
        // Opposite keys held together give 0, so the value falls back to rest.
        a.raw = float(pos) - float(neg);
        if (a.raw != 0.0f) {
            // Reversing starts from the centre: at -0.6 with a positive key held, the value jumps
            // to 0 and then climbs towards 1.
            if (a.value * a.raw < 0.0f) a.value = 0.0f;
            a.value = MoveTowards(a.value, a.raw, AXIS_SENSITIVITY * dt);
        } else {
            a.value = MoveTowards(a.value, 0.0f, AXIS_GRAVITY * dt);
        }
    }
}

}  // namespace mf
