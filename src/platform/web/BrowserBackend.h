#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/window/Backend.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;

namespace mf {

// The browser backend: the page's canvas with a WebGL2 context (GL ES 3.0 to the renderer),
// its touches (several fingers), mouse and keys through Emscripten's HTML5 API. The canvas
// fills the page; its size in CSS pixels is the window, times the device pixel ratio its
// drawable. Events arrive between animation frames and wait in a queue for PollEvents, as the
// desktop's do. The page's visibility (the app pause) is the browser runner's (BrowserGame):
// a hidden page gets no frames, so the pause is delivered when it happens, not in a frame.
class BrowserBackend final : public WindowBackend {
public:
    // `canvas`: the CSS selector of the page's canvas.
    explicit BrowserBackend(std::string canvas = "#canvas");
    ~BrowserBackend() override;

    std::string Open(const WindowOptions& options) override;
    void Close() override;
    bool HasGraphics() const override { return context_ != 0; }
    WindowEvents PollEvents(InputState& input) override;
    void SwapBuffers() override {}  // the browser shows the canvas when the frame returns
    glm::ivec2 WindowSize() const override { return window_; }
    glm::ivec2 DrawableSize() const override { return drawable_; }
    void SetScreenMapping(const ScreenMapping& mapping) override { mapping_ = mapping; }
    bool QuitRequested() const override { return false; }  // a page is closed, never quits
    double Seconds() const override;
    void SleepSeconds(double) override {}  // the browser paces frames

    // Reads the canvas's CSS size and the device pixel ratio and sizes the drawing buffer to
    // match (the frame loop reads WindowSize/DrawableSize after PollEvents). True when either
    // changed.
    bool FollowCanvasSize();
    double DevicePixelRatio() const { return pixelRatio_; }
    const std::string& ContextDescription() const { return contextDescription_; }

    // One browser event as the HTML5 callbacks deliver it; public so that the callbacks (plain
    // functions) reach them.
    bool OnTouch(int type, const EmscriptenTouchEvent& e);
    bool OnMouse(int type, const EmscriptenMouseEvent& e);
    bool OnKey(int type, const EmscriptenKeyboardEvent& e);
    void OnBlur();

private:
    // A raw event waiting for PollEvents, in canvas CSS pixels.
    struct Pending {
        enum Kind { DOWN, MOVE, UP, CANCEL, MOUSE_MOVE, MOUSE_BUTTON, KEY, RELEASE_ALL, STATS };
        Kind kind;
        int id;
        bool down;
        glm::vec2 point;
    };
    int FingerSlot(long identifier, bool create);

    std::string canvas_;
    int context_ = 0;
    std::string contextDescription_;
    glm::ivec2 window_{0};
    glm::ivec2 drawable_{0};
    double pixelRatio_ = 1.0;
    bool resized_ = false;
    ScreenMapping mapping_;
    std::vector<Pending> pending_;
    // The browser's touch identifiers to the game's finger ids, from 1 (the mouse is 0).
    std::map<long, int> fingers_;
};

}  // namespace mf
