#pragma once

#include <glm/glm.hpp>

namespace mf {

// Where a finger is in its life. A touch shows Began in the frame it went down and Ended or
// Canceled in the frame it went up; in between it is Moved or Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in the current frame. Positions are screen pixels, origin at the bottom-left.
struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    glm::vec2 position{0.0f};
    // Movement since the previous frame (zero in the Began frame).
    glm::vec2 deltaPosition{0.0f};
};

}  // namespace mf
