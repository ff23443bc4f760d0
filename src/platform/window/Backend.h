#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/window/ScreenSizer.h"
#include "platform/window/WindowOptions.h"

namespace mf {

class InputState;

// What a backend noticed while delivering events, besides the player's input.
struct WindowEvents {
    bool toggleStats = false;  // F3: the frame-time overlay
    bool resized = false;
    // The app went to the background (minimised, phone app switch): +1; came back: -1.
    int pause = 0;
};

// The window, its GL ES 3 context and its input: everything that differs between the desktop
// (SDL2), a browser (HTML5 canvas and WebGL2) and a headless run. The renderer and the frame
// loop talk to the platform only through this.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // Opens the window and makes its GL context current (headless: nothing to open). Returns
    // "" or a message that tells the player what went wrong.
    virtual std::string Open(const WindowOptions& options) = 0;
    virtual void Close() = 0;
    // True when frames are drawn (a GL context is current after Open).
    virtual bool HasGraphics() const = 0;

    // Feeds the events that arrived since the last call into `input`: pointer and touch
    // positions in the game's screen pixels (see SetScreenMapping), keys, focus loss.
    virtual WindowEvents PollEvents(InputState& input) = 0;
    // Shows the frame just drawn.
    virtual void SwapBuffers() = 0;

    // Window size in points, and in pixels (the GL drawable; larger on high-DPI screens).
    virtual glm::ivec2 WindowSize() const = 0;
    virtual glm::ivec2 DrawableSize() const = 0;
    // The rendering resolution in effect and where its image sits in the window; pointer
    // positions are mapped through it from then on.
    virtual void SetScreenMapping(const ScreenMapping& mapping) = 0;

    // The player closed the window or pressed Escape.
    virtual bool QuitRequested() const = 0;

    // A monotonic clock in seconds, and a wait used by the frame limiter.
    virtual double Seconds() const = 0;
    virtual void SleepSeconds(double seconds) = 0;
};

}  // namespace mf
