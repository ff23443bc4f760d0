/*
 * Runs the window, GL context, clock and input of a desktop build through SDL2. Open starts SDL's
 * video, insists on a driver that shows something, then tries an ES context and falls back to
 * desktop core. After that the owner polls once per frame: queued events are translated into
 * InputState calls and WindowEvents flags, with positions converted by the current screen mapping.
 * Close undoes whatever part of Open was reached, so Open's failure paths and the destructor use
 * it too.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"

namespace mf {
namespace {

// How often, and how far apart, a display that refuses the connection is asked again.
constexpr int DISPLAY_ATTEMPTS = 20;
// Attempts count from 0 and the last one gives up without waiting, so 21 tries with 20 waits of 50
// ms take about a second, plus the time SDL needs to start.
constexpr Uint32 DISPLAY_RETRY_MS = 50;

// Letters and the digits 1 to 9 are mapped by offset, which relies on both enums listing them in
// sequence: SDL_SCANCODE_C is A + 2 and becomes KeyCode::A + 2. Scancodes name physical positions,
// so the result does not follow the keyboard layout. Keys without a mapping give None, which the
// event handler drops.
KeyCode KeyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return KeyCode(int(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return KeyCode(int(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    switch (s) {
        // SDL places 0 after 9, so it falls outside the offset range above.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// Returns -1 for buttons the game has no number for, such as the side buttons; the caller ignores
// those.
int MouseButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButtons::LEFT;
        case SDL_BUTTON_RIGHT:
            return MouseButtons::RIGHT;
        case SDL_BUTTON_MIDDLE:
            return MouseButtons::MIDDLE;
        default:
            return -1;
    }
}

// Creates the window and a GL context of the given kind; false (with nothing left open) when
// the driver refuses. The window itself is single-sampled: the renderer multisamples its own
// offscreen image when it wants to, so it can choose after seeing what the GPU is.
bool TryCreate(const WindowOptions& o, bool es, SDL_Window*& window, SDL_GLContext& context) {
    // GL attributes are global to SDL and outlive a failed attempt, so each attempt starts from
    // the defaults. They are set before the window is created because SDL picks the window's pixel
    // format from them.
    SDL_GL_ResetAttributes();
    if (es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              o.width, o.height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

}  // namespace

SdlBackend::SdlBackend() = default;
SdlBackend::~SdlBackend() {
    Close();
}

std::string SdlBackend::Open(const WindowOptions& options) {
    Close();
    // Mesa's GL ES through EGL: the same API as phones and browsers.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Touches arrive as touches; SDL must not also turn them into mouse clicks (the mouse
    // already plays finger 0, which would make one finger two).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Without a display SDL falls back to drivers that show nothing; a window nobody can see
    // is an error, unless SDL_VIDEODRIVER asks for one (screenshots without a display). A
    // display that is there but busy (a window closed a moment ago, a loaded machine) can
    // refuse the first connection: it is asked again for a little while before giving up.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    for (int attempt = 0;; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return std::string("cannot open a window (") + SDL_GetError() + ")";
        sdlStarted_ = true;
        // SDL returns null when no video driver is running, and a std::string must not be built
        // from null.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        // A driver that shows nothing passes only if SDL_VIDEODRIVER names exactly that driver; a
        // driver of another kind is taken at once.
        if (!(driver == "offscreen" || driver == "dummy") || (asked && driver == asked)) break;
        // Shutting the subsystems down makes the next SDL_Init choose a driver afresh. With
        // DISPLAY unset or empty there is nothing to wait for, so the first try is the last.
        Close();
        if (!display || !*display || attempt >= DISPLAY_ATTEMPTS) return "no display to open a window on";
        SDL_Delay(DISPLAY_RETRY_MS);
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ok = false;
    for (bool es : {true, false})
        if ((ok = TryCreate(options, es, window, context))) break;
    if (!ok) {
        // The message is copied before Close, whose SDL calls could replace the error text.
        std::string err =
            std::string("cannot create an OpenGL ES 3 context (") + SDL_GetError() + ")";
        Close();
        return err;
    }
    window_ = window;
    context_ = context;
    // The swap interval belongs to the current context, so the context is made current first. -1
    // asks for adaptive vsync, where a late frame is shown at once instead of waiting for the next
    // refresh; a nonzero result means it is not supported, and plain vsync is tried.
    SDL_GL_MakeCurrent(window_, context);
    // Vsync where the display has it; the frame loop also paces frames itself.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    // Read back rather than assumed, since a driver may hand out a newer version than the one
    // requested.
    int profile = 0, major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    contextDescription_ =
        std::string(profile == SDL_GL_CONTEXT_PROFILE_ES ? "OpenGL ES " : "OpenGL core ") +
        std::to_string(major) + "." + std::to_string(minor);
    // State from an earlier window would otherwise carry over: stale finger ids, or a quit request
    // that ends the new run at once.
    fingers_.clear();
    quit_ = false;
    return "";
}

// Tears down in reverse order of creation: context, window, subsystems. Each handle is cleared as
// it goes, so calling this twice or after a partial Open does no harm.
void SdlBackend::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

// Gives the small id of an SDL finger. Just a finger going down may create one; for moves and
// lifts an unknown finger yields -1.
int SdlBackend::FingerSlot(long long touchId, long long fingerId, bool create) {
    const auto key = std::make_pair(touchId, fingerId);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id from 1: finger 0 is the mouse's.
    std::set<int> used;
    // With ids 1 and 3 in use the search stops at 2, so a lifted finger's id is taken again by a
    // later one.
    for (const auto& entry : fingers_) used.insert(entry.second);
    int id = 1;
    while (used.count(id)) ++id;
    fingers_[key] = id;
    return id;
}

void SdlBackend::HandleEvent(const SDL_Event& e, InputState& input, WindowEvents& out) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    out.resized = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Key releases go to whichever window has focus, so keys held at this moment
                    // would otherwise stay down.
                    input.ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.pause = 1;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // 1 asks for a pause, -1 for a resume and 0 for neither. Minimized and
                    // restored within one poll cancel out to 0; a restore alone gives -1.
                    out.pause = out.pause > 0 ? 0 : -1;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.pause = 1;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.pause = -1;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send repeated key-downs; skipping them leaves one press and one
            // release.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            // Escape ends the run and still reaches the game as a key, since the handler carries
            // on below.
            if (down && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) quit_ = true;
            if (down && e.key.keysym.scancode == SDL_SCANCODE_F3) out.toggleStats = true;
            const KeyCode key = KeyFromScancode(e.key.keysym.scancode);
            if (key != KeyCode::None) input.Key(key, down);
            break;
        }
        case SDL_MOUSEMOTION:
            // Mouse events that SDL made from touches are dropped here as well, because the finger
            // events already report the same contact.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.MouseMove(mapping_.WindowToScreen({float(e.motion.x), float(e.motion.y)}));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = MouseButtonFromSdl(e.button.button);
            if (button < 0) break;
            input.MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                              mapping_.WindowToScreen({float(e.button.x), float(e.button.y)}));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window from 0 to 1, unlike the
            // mouse's window coordinates, hence the other conversion.
            const glm::vec2 p = mapping_.FractionToScreen({e.tfinger.x, e.tfinger.y});
            const int id =
                FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // a finger that went down before the window saw it
            if (e.type == SDL_FINGERDOWN)
                input.PointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input.PointerMove(id, p);
            else {
                input.PointerUp(id, p);
                // The id is released after the lift is reported, which leaves it free for the next
                // finger down.
                fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
            }
            break;
        }
        default:
            break;
    }
}

WindowEvents SdlBackend::PollEvents(InputState& input) {
    // Starts blank on each poll, so its flags cover the events queued since the last one; the quit
    // request lives in the backend and persists.
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, input, out);
    return out;
}

void SdlBackend::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

glm::ivec2 SdlBackend::WindowSize() const {
    // Without a window the size stays 0 × 0, so callers must cope with zero.
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// Size in pixels, which on a high-DPI display can exceed WindowSize: at scale 2 an 800 × 600
// window may have 1600 × 1200 pixels to draw.
glm::ivec2 SdlBackend::DrawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

double SdlBackend::Seconds() const {
    // The counter starts at an arbitrary point, so differences between two readings are what carry
    // meaning.
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void SdlBackend::SleepSeconds(double seconds) {
    // A frame that is already late can ask for zero or less and returns at once.
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace mf
