#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace mf {

// The input of the current frame, as the game logic reads it. Backed by the InputState that
// was published last (the engine's, see InputSystem); reads as "nothing pressed" without one.
struct Input {
    // Fingers on the screen in this frame, those that ended in this frame included.
    static inline int touchCount = 0;
    // The pointer in screen pixels, origin at the bottom-left.
    static inline glm::vec2 mousePosition{0.0f};

    // Touch `index` (0 ≤ index < touchCount), in the order the fingers went down. Outside that
    // range: a Touch with fingerId -1 and phase Canceled.
    static Touch GetTouch(int index);

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // "Horizontal" (arrows / A, D) and "Vertical" (arrows / W, S); see InputState.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // The state behind the facade, or null.
    static const InputState* State() { return state_; }

private:
    friend class InputState;
    static inline const InputState* state_ = nullptr;
};

}  // namespace mf
