/*
 * Turns the words of the command line into one LaunchOptions value, or into an error text and no
 * value, and works out the fallback data folder. The first word alone can choose the save, check,
 * events or sim mode; save and events are finished in branches of their own, while everything else
 * goes through one shared option loop. Checks that involve two options come after that loop, so
 * the order of the options doesn't matter to them. Nothing is opened or created here: paths are
 * stored as given.
 */
#include "Options.h"

#include "platform/services/AdNetworkSettings.h"

#include <charconv>
#include <cstdlib>

namespace mf {
namespace {

// Accepts the text only when the whole of it is a number that fits T. "12x" stops before `end` and
// fails, as do empty text, a leading space or plus sign, and a value out of range. `out` may
// already be written when the result is false ("12x" leaves 12 in it), so callers must not use it
// then.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// One static string, so the caller has nothing to free. Nothing ties it to the parser below: an
// option added there has to be written here by hand.
const char* UsageText() {
    return "usage:\n"
           "  marrowfen [--data-dir DIR] [--window WxH] [--seed N] [--frames N] [--input FILE]\n"
           "            [--record FILE] [--screenshot FILE.png] [--scene NAME] [--assets DIR]\n"
           "            [--ads MODE]\n"
           "  marrowfen --headless [--frames N] [--input FILE] [--record FILE] [--seed N]\n"
           "                       [--data-dir DIR] [--ads MODE]\n"
           "  --record FILE writes the run's input as it is played; --input FILE replays it\n"
           "  MODE of the local ad network: always, never or realistic\n"
           "  marrowfen check [--assets DIR]\n"
           "  marrowfen save dump FILE | save write FILE < JSON\n"
           "  marrowfen events [--data-dir DIR]   (stored analytics events, one JSON a line)\n"
           "  marrowfen sim --level N [--seed S] [--bot best|weak] [--data-dir DIR]\n"
           "                [--offers yes|no|random] [--time-limit SECONDS] [--ads MODE]\n"
           "                [--levels COUNT] [--keep-saves DIR]\n"
           "    (a bot plays level N headless by touches, and COUNT levels on from it; one JSON\n"
           "     line of how each went)\n";
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    LaunchOptions o;
    std::size_t i = 0;
    // Returns before the option loop, so words after "save" are passed on unchecked, even ones
    // that look like options.
    if (!args.empty() && args[0] == "save") {
        o.mode = LaunchOptions::Mode::SAVE;
        o.subArgs.assign(args.begin() + 1, args.end());
        return o;
    }
    if (!args.empty() && args[0] == "check") {
        o.mode = LaunchOptions::Mode::CHECK;
        i = 1;
    }
    if (!args.empty() && args[0] == "events") {
        o.mode = LaunchOptions::Mode::EVENTS;
        // A loop of its own keeps this mode strict: options the shared loop knows, --help among
        // them, are errors here.
        for (i = 1; i < args.size(); ++i) {
            if (args[i] == "--data-dir" && i + 1 < args.size()) {
                o.dataDir = args[++i];
            } else {
                error = args[i] == "--data-dir" ? "--data-dir needs a value"
                                                : "events takes only --data-dir DIR, not \"" +
                                                      args[i] + "\"";
                return std::nullopt;
            }
        }
        return o;
    }
    if (!args.empty() && args[0] == "sim") {
        o.mode = LaunchOptions::Mode::SIM;
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` onto the value, so the loop's own ++i then moves past it. The next word is
        // taken whatever it looks like, which lets "--seed -5" reach the number check and be named
        // in its error.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad word later on the line still ends in an error
            // instead of the help.
            o.mode = LaunchOptions::Mode::HELP;
        } else if (a == "--headless") {
            // Only the default mode gives way: "sim --headless" stays a sim run.
            if (o.mode == LaunchOptions::Mode::WINDOW) o.mode = LaunchOptions::Mode::HEADLESS;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            if (!AdNetworkSettings::IsMode(v)) {
                error = "--ads needs always, never or realistic, not \"" + v + "\"";
                return std::nullopt;
            }
            o.adsMode = v;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--frames") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            // The sign is tested apart because an int parses "-5" happily; 0 frames is accepted.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!value(v)) return std::nullopt;
            // No range test is needed: for an unsigned type from_chars takes no minus sign, so
            // "-1" fails to parse.
            if (!ParseNumber(v, n)) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            // The mode test sits in the condition so that outside sim these options fall through
            // to the unknown-option error. It works because "sim" can only be the first word,
            // handled before the loop.
            o.seed = n;
        } else if (o.mode == LaunchOptions::Mode::SIM && a == "--level") {
            if (!value(v)) return std::nullopt;
            // Parsed straight into `o`; a rejected number does no harm there, since `o` is dropped
            // with the return.
            if (!ParseNumber(v, o.simLevel) || o.simLevel < 1 || o.simLevel > 100000) {
                error = "--level needs a level number from 1, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (o.mode == LaunchOptions::Mode::SIM && a == "--bot") {
            if (!value(v)) return std::nullopt;
            if (v != "best" && v != "weak") {
                error = "--bot needs best or weak, not \"" + v + "\"";
                return std::nullopt;
            }
            o.simBestBot = v == "best";
        } else if (o.mode == LaunchOptions::Mode::SIM && a == "--offers") {
            if (!value(v)) return std::nullopt;
            if (v != "yes" && v != "no" && v != "random") {
                error = "--offers needs yes, no or random, not \"" + v + "\"";
                return std::nullopt;
            }
            // Both flags are set each time, so the last --offers wins: yes gives true/false, no
            // gives false/false, random gives false/true.
            o.simOffers = v == "yes";
            o.simRandomOffers = v == "random";
        } else if (o.mode == LaunchOptions::Mode::SIM && a == "--time-limit") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 1) {
                error = "--time-limit needs whole game seconds from 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.simTimeLimit = n;
        } else if (o.mode == LaunchOptions::Mode::SIM && a == "--levels") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.simLevels) || o.simLevels < 1 || o.simLevels > 100000) {
                error = "--levels needs a count of levels from 1, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (o.mode == LaunchOptions::Mode::SIM && a == "--keep-saves") {
            if (!value(o.simKeepSaves)) return std::nullopt;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            const std::size_t x = v.find('x');
            int w = 0, h = 0;
            // The npos test must come first, as x + 1 would otherwise wrap to 0. "540x960" splits
            // into 540 and 960; "540x960x2" leaves "960x2" for the height, which ParseNumber
            // refuses. Both sides may run from 64 to 8192 inclusive.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window needs a size such as 540x960, not \"" + v + "\"";
                return std::nullopt;
            }
            o.windowWidth = w;
            o.windowHeight = h;
            o.windowGiven = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (!o.recordFile.empty() && o.mode == LaunchOptions::Mode::SIM) {
        error = "--record is for a game run, not for sim";
        return std::nullopt;
    }
    // Tests whether --frames was given, not its value, so --frames 0 passes.
    if (!o.screenshotFile.empty() && !o.frames) {
        error = "--screenshot needs --frames N (the frame to capture)";
        return std::nullopt;
    }
    return o;
}

std::string DefaultDataDir() {
    // A variable set to nothing counts as unset, otherwise the folder would land at the root as
    // "/marrowfen".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/marrowfen";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/marrowfen";
    // Relative, so it depends on the folder the program is started from.
    return "marrowfen-data";
}

}  // namespace mf
