#pragma once

#include <string>
#include <string_view>

namespace mf {

// How the launcher wants the game's window (or its headless stand-in) to run.
struct WindowOptions {
    int width = 540;  // window size in screen points; portrait by default
    int height = 960;
    std::string title = "Marrowfen";
    // Frames to run before exiting; 0 runs until the player quits.
    int frames = 0;
    // Writes frame `frames` (or the first frame when frames is 0) as a PNG, then exits.
    std::string screenshotPath;
    bool vsync = true;
    // Multisampling (anti-aliasing) of the game's image: 0 or 1 for none, -1 for the renderer
    // to choose (4 on a GPU, none on a software renderer, where it costs a fifth of the frame
    // rate). Falls back to none when the driver refuses it.
    int samples = -1;
    // A fixed frame time makes runs repeatable (screenshots, tests); 0 uses the real clock.
    float fixedFrameTime = 0.0f;
    // Show the frame-time overlay from the start (F3 toggles it).
    bool showStats = false;
};

// Reads "540x960" into width and height. Returns false (leaving them alone) unless both are
// whole numbers from 1 to 16384.
bool ParseWindowSize(std::string_view text, int& width, int& height);

}  // namespace mf
