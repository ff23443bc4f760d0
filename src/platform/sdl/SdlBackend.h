#pragma once

#include <map>
#include <utility>

#include "platform/window/Backend.h"

struct SDL_Window;
union SDL_Event;

namespace mf {

// The desktop backend: an SDL2 window with an OpenGL ES 3.0 context (a desktop GL 3.3 core
// context when ES is not available), high-DPI aware and resizable. The left mouse button
// plays finger 0 (InputState does that); real touch screens deliver fingers 1, 2, ...
class SdlBackend final : public WindowBackend {
public:
    SdlBackend();
    ~SdlBackend() override;

    std::string Open(const WindowOptions& options) override;
    void Close() override;
    bool HasGraphics() const override { return context_ != nullptr; }
    WindowEvents PollEvents(InputState& input) override;
    void SwapBuffers() override;
    glm::ivec2 WindowSize() const override;
    glm::ivec2 DrawableSize() const override;
    void SetScreenMapping(const ScreenMapping& mapping) override { mapping_ = mapping; }
    bool QuitRequested() const override { return quit_; }
    double Seconds() const override;
    void SleepSeconds(double seconds) override;

    // What kind of context Open made ("OpenGL ES 3.0").
    const std::string& ContextDescription() const { return contextDescription_; }
    SDL_Window* Window() const { return window_; }
    // One event as PollEvents would handle it (tests push events through SDL's queue; this is
    // the part after the queue).
    void HandleEvent(const SDL_Event& event, InputState& input, WindowEvents& out);

private:
    int FingerSlot(long long touchId, long long fingerId, bool create);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    bool quit_ = false;
    std::string contextDescription_;
    ScreenMapping mapping_;
    // SDL's finger ids are large and device-specific; the game sees small ones from 1 up.
    std::map<std::pair<long long, long long>, int> fingers_;
};

}  // namespace mf
