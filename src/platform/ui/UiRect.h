#pragma once

#include <glm/glm.hpp>

namespace mf {

// An axis-aligned rectangle of the interface: its lower-left corner and its size (y up).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    // Edges count as inside.
    bool Contains(glm::vec2 p) const {
        const glm::vec2 max = Max();
        return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Where an interface element lies: `rect` in the element's own units with its pivot at the
// origin, and the 2D transform from those units to screen pixels (origin bottom-left).
struct UiFrame {
    glm::mat3 toScreen{1.0f};
    UiRect rect;
};

}  // namespace mf
