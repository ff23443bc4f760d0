#pragma once

#include <cstdint>
#include <string>

namespace mf {

class Engine;
struct WindowOptions;

// What `marrowfen sim` is asked to play.
struct SimOptions {
    int level = 1;
    std::uint64_t seed = 1;
    bool bestBot = true;   // best: parts that suit the level; weak: one part that helps none
    bool offers = false;   // take the rewarded offers the game puts up
    double timeLimit = 300.0;  // game seconds before the bot gives the level up as stuck
};

// The save a player who played levels 1 to level-1 would have: at `level`, with the packets
// earned by then (after levels 1, 3, 6, 9, 12 and 15), the last one still to be opened when
// it was earned on the level just before. Level 1 is a new player (no save written).
bool WriteSimStartSave(const std::string& dataDir, int level, std::string& error);

// Plays the open game until the level is done or lost, only by touches fed into the engine's
// input state at the start of each frame, as the window backend feeds them. Prints the JSON
// line of the run on stdout; returns 0 when the level ended, 1 (with where it was stuck on
// stderr) when it did not within the time limit.
int RunSim(const SimOptions& options, const WindowOptions& window, Engine& engine);

}  // namespace mf
