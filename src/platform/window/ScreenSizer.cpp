#include "platform/window/ScreenSizer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"

namespace mf {
namespace {
// A request far outside the window's size is a mistake; keep the image within sane bounds.
constexpr float MIN_SCALE = 0.1f;
constexpr float MAX_SCALE = 2.0f;
}  // namespace

namespace {
// Drawable pixels (bottom-left origin) to the game's screen pixels through the viewport.
// Multiplying before dividing keeps whole pixels exact when nothing is scaled.
glm::vec2 DrawableToScreen(const ScreenMapping& m, glm::vec2 px) {
    if (m.viewport.z <= 0 || m.viewport.w <= 0) return px;
    return (px - glm::vec2(m.viewport.x, m.viewport.y)) * glm::vec2(m.render) /
           glm::vec2(m.viewport.z, m.viewport.w);
}
}  // namespace

glm::vec2 ScreenMapping::WindowToScreen(glm::vec2 p) const {
    if (window.x <= 0 || window.y <= 0) return p;
    const glm::vec2 px =
        glm::vec2(drawable) == glm::vec2(window)
            ? glm::vec2(p.x, float(drawable.y) - p.y)
            : glm::vec2(p.x * float(drawable.x) / float(window.x),
                        float(drawable.y) - p.y * float(drawable.y) / float(window.y));
    return DrawableToScreen(*this, px);
}

glm::vec2 ScreenMapping::FractionToScreen(glm::vec2 f) const {
    // Fraction of the window, top-left origin -> drawable pixels, bottom-left origin.
    return DrawableToScreen(*this,
                            {f.x * float(drawable.x), float(drawable.y) - f.y * float(drawable.y)});
}

const ScreenMapping& ScreenSizer::Update(glm::ivec2 window, glm::ivec2 drawable) {
    // A minimised window reports nothing useful; keep the last good size.
    if (drawable.x <= 0 || drawable.y <= 0 || window.x <= 0 || window.y <= 0) return mapping_;

    const glm::ivec2 request(Screen::requestedWidth, Screen::requestedHeight);
    if (request.x > 0 && request.y > 0 && request != seenRequest_) {
        scale_ = glm::clamp(glm::vec2(request) / glm::vec2(drawable), MIN_SCALE, MAX_SCALE);
        scaled_ = true;
    }
    glm::ivec2 render = drawable;
    if (request.x > 0 && request.y > 0 && request != seenRequest_) {
        render = glm::clamp(request, glm::ivec2(1), glm::ivec2(glm::vec2(drawable) * MAX_SCALE));
    } else if (scaled_) {
        render = drawable == mapping_.drawable
                     ? mapping_.render
                     : glm::max(glm::ivec2(1),
                                glm::ivec2(glm::floor(glm::vec2(drawable) * scale_ + 0.5f)));
    }

    mapping_.window = window;
    mapping_.drawable = drawable;
    mapping_.render = render;
    // Fit the image into the drawable keeping its aspect ratio (bars only when they differ).
    const float sx = float(drawable.x) / float(render.x);
    const float sy = float(drawable.y) / float(render.y);
    const float s = std::min(sx, sy);
    const int vw = std::abs(sx - sy) < 1e-3f ? drawable.x : int(std::lround(render.x * s));
    const int vh = std::abs(sx - sy) < 1e-3f ? drawable.y : int(std::lround(render.y * s));
    mapping_.viewport = {(drawable.x - vw) / 2, (drawable.y - vh) / 2, vw, vh};

    Screen::width = render.x;
    Screen::height = render.y;
    if (scaled_) {
        // Record what we applied, so that only a new request from the game rescales.
        Screen::requestedWidth = render.x;
        Screen::requestedHeight = render.y;
        seenRequest_ = render;
    }
    return mapping_;
}

}  // namespace mf
