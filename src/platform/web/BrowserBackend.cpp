/*
 * Turns browser events on a page's canvas into the game's input, and keeps a WebGL2 context and
 * drawing buffer matched to that canvas. Open creates the context and registers the callbacks with
 * `this`; they reach the On... methods, which queue raw events in pending_ and tell the browser
 * whether the event is used up. PollEvents later maps the queued points to the screen and replays
 * them in arrival order into InputState. OnTouch fills and empties fingers_, and a replayed blur
 * clears it.
 */
#include "platform/web/BrowserBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"

namespace mf {
namespace {

// The key's place on the keyboard (KeyboardEvent.code), whatever the layout prints on it.
KeyCode KeyFromCode(std::string_view code) {
    // Letters and digits are worked out by offset, so KeyCode must hold A to Z, and Alpha0 to
    // Alpha9, as consecutive values: "KeyC" has 'C' - 'A' = 2 and gives A + 2. "Numpad7" matches
    // neither pattern and ends as None.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return KeyCode(int(KeyCode::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return KeyCode(int(KeyCode::Alpha0) + (code[5] - '0'));
    static constexpr std::pair<std::string_view, KeyCode> NAMED[] = {
        {"ArrowLeft", KeyCode::LeftArrow},      {"ArrowRight", KeyCode::RightArrow},
        {"ArrowUp", KeyCode::UpArrow},          {"ArrowDown", KeyCode::DownArrow},
        {"Space", KeyCode::Space},              {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},       {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},                  {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},    {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl}, {"AltLeft", KeyCode::LeftAlt},
        {"AltRight", KeyCode::RightAlt},
    };
    // Escape is left out: it ends a desktop run, and a page does not end.
    for (const auto& [name, key] : NAMED)
        if (name == code) return key;
    return KeyCode::None;
}

// The DOM numbers buttons 0 left, 1 middle, 2 right. Others, such as back and forward, give -1,
// which OnMouse leaves to the browser.
int MouseButtonFromDom(unsigned short b) {
    switch (b) {
        case 0:
            return MouseButtons::LEFT;
        case 1:
            return MouseButtons::MIDDLE;
        case 2:
            return MouseButtons::RIGHT;
        default:
            return -1;
    }
}

// Measured from the viewport's edge, as a mouse event's clientX is, so the two can be subtracted.
// It is read afresh at each call, so a canvas that moves in the page is followed.
EM_JS(double, CanvasLeft, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.getBoundingClientRect().left : 0;
});
EM_JS(double, CanvasTop, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.getBoundingClientRect().top : 0;
});

// `user` is the backend that Open registered. Returning true makes Emscripten call preventDefault
// on the event; false leaves the browser's own handling in place.
EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* user) {
    return static_cast<BrowserBackend*>(user)->OnTouch(type, *e);
}
EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* user) {
    return static_cast<BrowserBackend*>(user)->OnMouse(type, *e);
}
EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return static_cast<BrowserBackend*>(user)->OnKey(type, *e);
}
EM_BOOL BlurCallback(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<BrowserBackend*>(user)->OnBlur();
    return false;
}

}  // namespace

BrowserBackend::BrowserBackend(std::string canvas) : canvas_(std::move(canvas)) {}

BrowserBackend::~BrowserBackend() {
    Close();
}

// Returns an empty string on success, otherwise the reason. Both failures return before context_
// is set or a callback registered, so HasGraphics stays false and Close has nothing to undo.
std::string BrowserBackend::Open(const WindowOptions&) {
    Close();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = true;
    attrs.stencil = true;
    // The renderer multisamples its own offscreen image when it wants to, as on the desktop.
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    attrs.preserveDrawingBuffer = false;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attrs.failIfMajorPerformanceCaveat = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    if (context <= 0) return "this browser cannot draw with WebGL2 (" + std::to_string(context) + ")";
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        return "cannot make the WebGL2 context current";
    }
    context_ = int(context);
    contextDescription_ = "WebGL 2.0";

    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, this, true, TouchCallback);
    emscripten_set_touchmove_callback(c, this, true, TouchCallback);
    emscripten_set_touchend_callback(c, this, true, TouchCallback);
    emscripten_set_touchcancel_callback(c, this, true, TouchCallback);
    emscripten_set_mousedown_callback(c, this, true, MouseCallback);
    // Moves and releases anywhere: a drag may leave the canvas (the page's edge, a notch).
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, MouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, MouseCallback);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, KeyCallback);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, BlurCallback);
    fingers_.clear();
    pending_.clear();
    // Sizes the drawing buffer before the first frame. A change found here also sets resized_, so
    // the first PollEvents reports it even though its own check finds nothing new.
    FollowCanvasSize();
    return "";
}

// Does nothing without a context, so repeated calls are harmless. The list must mirror the one in
// Open, target for target: a handler left behind would still hold a pointer to this object.
void BrowserBackend::Close() {
    if (!context_) return;
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, true, nullptr);
    emscripten_set_touchend_callback(c, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
    context_ = 0;
}

// Both sizes come from the unrounded CSS size: a width of 390.4 at ratio 3 gives a window of 390
// and a drawable of 1171, where 390 × 3 would be 1170. The lower bound of 1 keeps a collapsed
// canvas from giving a zero-sized buffer.
bool BrowserBackend::FollowCanvasSize() {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    const double ratio = std::max(1e-3, emscripten_get_device_pixel_ratio());
    const glm::ivec2 window{std::max(1, int(std::lround(cssW))), std::max(1, int(std::lround(cssH)))};
    const glm::ivec2 drawable{std::max(1, int(std::lround(cssW * ratio))),
                              std::max(1, int(std::lround(cssH * ratio)))};
    const bool changed = window != window_ || drawable != drawable_;
    if (changed) {
        window_ = window;
        drawable_ = drawable;
        pixelRatio_ = ratio;
        // Setting a canvas's width or height clears its image, so this happens only on a change.
        emscripten_set_canvas_element_size(canvas_.c_str(), drawable.x, drawable.y);
        resized_ = true;
    }
    return changed;
}

// A new finger gets the lowest free id from 1: with 1, 2 and 3 down, lifting 2 leaves that id for
// the next finger. An unknown identifier gives -1 unless `create` is set.
int BrowserBackend::FingerSlot(long identifier, bool create) {
    if (auto it = fingers_.find(identifier); it != fingers_.end()) return it->second;
    if (!create) return -1;
    std::set<int> used;
    for (const auto& entry : fingers_) used.insert(entry.second);
    int id = 1;
    while (used.count(id)) ++id;
    fingers_[identifier] = id;
    return id;
}

bool BrowserBackend::OnTouch(int type, const EmscriptenTouchEvent& e) {
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The list also holds fingers that did not take part in this event; queuing them would
        // report their old state as news.
        if (!t.isChanged) continue;
        const glm::vec2 point{float(t.targetX), float(t.targetY)};
        const int id = FingerSlot(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
        if (id < 0) continue;  // a finger that went down before the game listened
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                pending_.push_back({Pending::DOWN, id, true, point});
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                pending_.push_back({Pending::MOVE, id, true, point});
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                pending_.push_back({Pending::UP, id, false, point});
                // The id is freed when the event is queued, not when it is replayed. A new finger
                // may take it at once; the queue's order still delivers the old UP before the new
                // DOWN.
                fingers_.erase(t.identifier);
                break;
            default:
                pending_.push_back({Pending::CANCEL, id, false, point});
                fingers_.erase(t.identifier);
                break;
        }
    }
    // Handled: the browser must neither scroll, zoom nor make mouse clicks of it (which would
    // make one finger two).
    return true;
}

// With the pointer at clientX 150 and the canvas's left edge at 40, the point's x is 110.
bool BrowserBackend::OnMouse(int type, const EmscriptenMouseEvent& e) {
    // Window-wide events carry no canvas position: the page's, less the canvas's place (the
    // page keeps it clear of notches and rounded corners).
    const glm::vec2 point{float(e.clientX - CanvasLeft(canvas_.c_str())),
                          float(e.clientY - CanvasTop(canvas_.c_str()))};
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        pending_.push_back({Pending::MOUSE_MOVE, 0, false, point});
        return false;
    }
    const int button = MouseButtonFromDom(e.button);
    if (button < 0) return false;
    pending_.push_back({Pending::MOUSE_BUTTON, button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, point});
    // Only the press is kept from the browser, and presses are heard on the canvas alone, so the
    // rest of the page keeps its clicks.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

bool BrowserBackend::OnKey(int type, const EmscriptenKeyboardEvent& e) {
    if (e.repeat) return false;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // F3 acts on the press alone; its release finds no KeyCode below and goes to the browser.
    if (down && std::strcmp(e.code, "F3") == 0) {
        pending_.push_back({Pending::STATS, 0, true, {}});
        return true;
    }
    const KeyCode key = KeyFromCode(e.code);
    if (key == KeyCode::None) return false;  // the browser's own keys keep working
    pending_.push_back({Pending::KEY, int(key), down, {}});
    return true;
}

void BrowserBackend::OnBlur() {
    // Queued rather than applied at once, so that events from before the blur are replayed first.
    // Without the release, a key let go in another window would stay held, since its keyup does
    // not arrive here.
    pending_.push_back({Pending::RELEASE_ALL, 0, false, {}});
}

WindowEvents BrowserBackend::PollEvents(InputState& input) {
    WindowEvents out;
    // FollowCanvasSize stands first because || would skip it whenever resized_ was already set,
    // leaving the sizes out of date for this frame.
    out.resized = FollowCanvasSize() || resized_;
    resized_ = false;
    for (const Pending& p : pending_) {
        // Mapped at replay, with the mapping in force now rather than when the event came. Key,
        // blur and stats events carry a zero point that their cases do not use.
        const glm::vec2 screen = mapping_.WindowToScreen(p.point);
        switch (p.kind) {
            case Pending::DOWN:
                input.PointerDown(p.id, screen);
                break;
            case Pending::MOVE:
                input.PointerMove(p.id, screen);
                break;
            case Pending::UP:
                input.PointerUp(p.id, screen);
                break;
            case Pending::CANCEL:
                input.PointerCancel(p.id);
                break;
            case Pending::MOUSE_MOVE:
                input.MouseMove(screen);
                break;
            case Pending::MOUSE_BUTTON:
                input.MouseButton(p.id, p.down, screen);
                break;
            case Pending::KEY:
                input.Key(KeyCode(p.id), p.down);
                break;
            case Pending::RELEASE_ALL:
                input.ReleaseAll();
                // Fingers still down lose their ids too: their later moves and ends get -1 from
                // FingerSlot and are ignored until a new touchstart.
                fingers_.clear();
                break;
            case Pending::STATS:
                out.toggleStats = true;
                break;
        }
    }
    pending_.clear();
    return out;
}

double BrowserBackend::Seconds() const {
    return emscripten_get_now() / 1000.0;
}

}  // namespace mf
