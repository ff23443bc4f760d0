#pragma once

#include <glm/glm.hpp>

namespace mf {

// Where the game's image sits in the window and how pointer positions map into it.
struct ScreenMapping {
    glm::ivec2 window{0};    // window size in points (pointer events arrive in these)
    glm::ivec2 drawable{0};  // window size in pixels (larger on high-DPI screens)
    glm::ivec2 render{0};    // the game's screen: the size it draws at, Screen::width/height
    // The rectangle of the drawable the game's image is scaled into (x, y, w, h; pixels,
    // bottom-left origin). Equal to the drawable unless the aspect ratios differ.
    glm::ivec4 viewport{0};

    // A window point (points, top-left origin) to game screen pixels (bottom-left origin).
    glm::vec2 WindowToScreen(glm::vec2 windowPoint) const;
    // A fraction of the window (0..1, top-left origin, as touch events carry) to screen pixels.
    glm::vec2 FractionToScreen(glm::vec2 fraction) const;
    bool Scaled() const { return render != drawable; }
};

// Keeps the game's screen size in step with the window and with the rendering resolution the
// game asks for (Screen::SetResolution). A request is taken as a fraction of the window's
// pixels at the time it is made, so that resizing the window afterwards keeps the fraction
// (the phone build asks for 0.8 of the native size). The window itself is never resized.
class ScreenSizer {
public:
    // Reads Screen::requested*, writes Screen::width/height. Call once per frame, before input.
    const ScreenMapping& Update(glm::ivec2 window, glm::ivec2 drawable);
    const ScreenMapping& Mapping() const { return mapping_; }
    glm::vec2 RenderScale() const { return scale_; }

private:
    ScreenMapping mapping_;
    glm::ivec2 seenRequest_{0};
    glm::vec2 scale_{1.0f};
    bool scaled_ = false;
};

}  // namespace mf
