#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LocalAdMediation.h"

namespace mf {

class ServiceHub;

// How the local ad network behaves: one of its modes, read from the ad service's settings
// resource (assets/settings/ads.json) with the data folder's ads.json laid over it.
//
//   "always"     every load fills at once and ads are short: for tests and for trying offers
//   "never"      no load ever fills: every offer meets the ad-loading window
//   "realistic"  loads take a while and sometimes fail, drawn from the game's seed
//
// Both files may say which mode to use ("mode") and change a mode's values ("modes": {"never":
// {"fillRate": 0, ...}}); a mode given by the launcher wins over both. A file that cannot be
// read or is not a settings object is left out whole, a value of the wrong kind or range is
// left out alone; each gives a problem line, and the run goes on with the rest.
struct AdNetworkSettings {
    static constexpr const char* RESOURCE = "ads.json";   // in the assets' settings folder
    static constexpr const char* DATA_FILE = "ads.json";  // in the data folder
    static constexpr const char* DEFAULT_MODE = "realistic";

    std::string mode = DEFAULT_MODE;
    LocalAdOptions options;
    std::vector<std::string> problems;

    // The built-in values of mode `name`, seeded with `seed`; false for an unknown mode.
    static bool Preset(std::string_view name, std::uint64_t seed, LocalAdOptions& out);
    static bool IsMode(std::string_view name);

    // Reads the resource and `dataDir`/ads.json (no data file when `dataDir` is empty).
    // `requestedMode` (empty: none) is the launcher's choice.
    static AdNetworkSettings Load(std::string_view requestedMode, std::uint64_t seed,
                                  const std::string& dataDir);

    // Gives the hub's local ad network these values; before the game starts its ads. False
    // (and nothing changed) when the hub's ad client is not the local one.
    bool ApplyTo(ServiceHub& hub) const;
};

}  // namespace mf
