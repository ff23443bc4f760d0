#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace mf {

// The game's screen in pixels. The window (or headless runner) keeps width and height
// current; the game may ask for a lower rendering resolution.
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline bool fullScreen = false;
    // Rendering resolution asked for by the game; the backend applies it inside the window.
    static inline int requestedWidth = 0;
    static inline int requestedHeight = 0;
    static void SetResolution(int w, int h, bool full) {
        requestedWidth = w;
        requestedHeight = h;
        fullScreen = full;
        width = w;
        height = h;
    }
};

struct Application {
    static inline int targetFrameRate = -1;
    // The folder that survives updates of the game (set by the launcher).
    static inline std::string persistentDataPath = ".";
    static inline bool quitRequested = false;
    static void Quit() { quitRequested = true; }
};

// What the game may ask about the machine; tests set these.
struct SystemInfo {
    static inline std::string operatingSystem = "Linux";
    static inline bool is64Bit = sizeof(void*) == 8;
    static bool OnWindows() { return operatingSystem.find("Windows") != std::string::npos; }
};

// The random source of the game: whole numbers and fractions in stated ranges. Seeded by the
// launcher (--seed) or by tests.
class Random {
public:
    // The source's seed when nobody seeds it (a run without --seed).
    static constexpr std::uint64_t DEFAULT_SEED = 0x6d61727266656eull;
    static void Seed(std::uint64_t seed) { Engine64().seed(seed); }
    // A whole number in [minInclusive, maxExclusive); min when the range is empty. This is the
    // form of index draws ("one of n items": Range(0, n)).
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return RangeInclusive(minInclusive, maxExclusive - 1);
    }
    // A whole number from `first` to `last`, both included ("0 to 8", "1 to 10", "0 or 1").
    // The game's design states its ranges this way; writing them through Range above would need
    // a "+ 1" at every call, and a forgotten one silently never draws the top value. `first`
    // when last < first.
    static int RangeInclusive(int first, int last) {
        if (last <= first) return first;
        std::uniform_int_distribution<long long> d(first, last);
        return int(d(Engine64()));
    }
    // A fraction in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        const double u = double(Engine64()() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
        return float(minInclusive + (maxInclusive - minInclusive) * u);
    }
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937_64& Engine64() {
        static std::mt19937_64 engine(DEFAULT_SEED);
        return engine;
    }
};

// The UTC clock; tests replace `now`.
struct Clock {
    using TimePoint = std::chrono::system_clock::time_point;
    static inline std::function<TimePoint()> now = [] { return std::chrono::system_clock::now(); };
    static TimePoint UtcNow() { return now(); }
};

}  // namespace mf
