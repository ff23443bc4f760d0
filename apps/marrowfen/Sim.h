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
    // Levels played one after another in this run, each a line of its own; from the second on
    // each level's seed (the random source's, reseeded, and the bot's) is drawn from `seed`.
    int levels = 1;
    bool randomOffers = false;  // each level draws whether the bot takes offers
    std::string keepSaves;      // a folder for a copy of the save file after each level
};

// The save a player who played levels 1 to level-1 would have: at `level`, with the packets
// earned by then (after levels 1, 3, 6, 9, 12 and 15), the last one still to be opened when
// it was earned on the level just before. Level 1 is a new player (no save written).
bool WriteSimStartSave(const std::string& dataDir, int level, std::string& error);

// A test of what a kill in the middle of a save leaves: with `spec` "N:STEP" the process kills
// itself (SIGKILL) at that step of the game's Nth save write (STEP: lock, create-temp,
// write-temp, sync-temp, backup, replace or sync-folder). Set from MARROWFEN_SIM_KILL_IN_SAVE
// before the game starts; false with the reason in `error` for a spec it does not take.
bool KillInSave(const std::string& spec, std::string& error);

// Plays the open game until the level is done or lost, only by touches fed into the engine's
// input state at the start of each frame, as the window backend feeds them; with `levels` above
// one it then taps on to the next level (or the same one again) and plays that, and so on. Prints
// a JSON line for each level on stdout once its end screen offers the way on: how it went, the
// process's memory, the game's progress as it would save it and whether the save file holds
// exactly that. Returns 0 when every level ended, 1 (with where it was stuck on stderr) when one
// did not within the time limit.
int RunSim(const SimOptions& options, const WindowOptions& window, Engine& engine);

}  // namespace mf
