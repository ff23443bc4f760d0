#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mf {

// What the command line asks of the launcher.
struct LaunchOptions {
    enum class Mode { WINDOW, HEADLESS, CHECK, SAVE, EVENTS, SIM, HELP };
    Mode mode = Mode::WINDOW;
    std::string dataDir;    // empty: the player's data folder
    std::string assetsDir;  // empty: the assets of the build
    std::string scene;      // empty: the start-up scene
    std::string adsMode;    // empty: as the ad settings say
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;  // --window was given (a replay takes the recording's otherwise)
    std::optional<std::uint64_t> seed;
    std::optional<int> frames;
    std::string inputFile;
    std::string recordFile;  // --record: the run's input written as it is played
    std::string screenshotFile;
    std::vector<std::string> subArgs;  // words after "save"
    // `sim`: the level the bot plays, which bot, whether it takes offers, and the game
    // seconds it has before the level counts as stuck.
    int simLevel = 1;
    bool simBestBot = true;
    bool simOffers = false;
    double simTimeLimit = 300.0;
    // `sim --levels N`: levels played in one run; `--offers random`: drawn for each level;
    // `--keep-saves DIR`: a copy of the save file after each level.
    int simLevels = 1;
    bool simRandomOffers = false;
    std::string simKeepSaves;
};

// Parses the arguments after the program name; on failure returns nothing and sets `error`.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);

const char* UsageText();

// $XDG_DATA_HOME/marrowfen, else ~/.local/share/marrowfen, else ./marrowfen-data.
std::string DefaultDataDir();

}  // namespace mf
