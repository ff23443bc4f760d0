#pragma once

#include <cstdint>

namespace mf {

// Game time, sampled once at the start of each frame by the engine.
struct Time {
    static inline float deltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float time = 0.0f;       // seconds of game time since start
    static inline float fixedTime = 0.0f;  // time of the current fixed step
    static inline float timeScale = 1.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline std::uint64_t frameCount = 0;
    static inline bool inFixedStep = false;
};

}  // namespace mf
