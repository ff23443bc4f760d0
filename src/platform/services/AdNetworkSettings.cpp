/*
 * Settles how the local ad network behaves by layering three sources: a built-in preset, the
 * settings resource, then the data folder's file. Load reads both documents first, decides the
 * mode, and only then fills in values, because the preset and the choice of "modes" entry both
 * depend on it. The layers write into one LocalAdOptions in turn, so a later one overrides just
 * the keys it names. Bad input becomes a line in problems while the earlier value stands, and
 * ApplyTo hands the finished options to the hub's local ad client.
 */
#include "platform/services/AdNetworkSettings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/services/ServiceHub.h"
#include "platform/services/SettingsResource.h"

namespace mf {
namespace {

// Preset handles each of these names and two problem messages spell them out, so a new mode has to
// be added there too.
constexpr std::array<std::string_view, 3> MODES{"always", "never", "realistic"};

// A settings file is a few lines; a larger one is a mistake.
constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;
// No ad waits or plays longer than this; a larger value is a typing error.
constexpr double MAX_SECONDS = 3600.0;

// `path` as a settings object, or nothing with the reason in `error` (no file: no error).
std::optional<nlohmann::json> ReadDataFile(const std::string& path, std::string& error) {
    // The error_code overloads report file trouble through ec instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": not a file";
        return std::nullopt;
    }
    // The size is checked before reading so that a huge file never lands in memory. ec is tested
    // first because a failed file_size also returns a huge number, which would otherwise be
    // reported as too large.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > MAX_FILE_BYTES) {
        error = path + (ec ? ": " + ec.message() : std::string(": too large for a settings file"));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened shows up here. An empty one passes and is refused below,
    // since empty text does not parse.
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    // The last two arguments turn exceptions off and allow comments in the file. A syntax error
    // therefore gives a discarded value, which the next test catches.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": not a JSON object";
        return std::nullopt;
    }
    return doc;
}

// Lays the values of one mode object over `o`; wrong values are told and skipped.
void ReadModeValues(const nlohmann::json& j, const std::string& where, LocalAdOptions& o,
                    std::vector<std::string>& problems) {
    if (!j.is_object()) {
        problems.push_back(where + ": not an object");
        return;
    }
    // Leaves `out` alone when the key is absent or its value is refused, so callers load it with
    // the current value first. Both bounds are inclusive. The finite test is needed because NaN
    // compares false with both bounds and would pass the range test.
    const auto number = [&](const char* key, double lo, double hi, double& out) {
        const auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
            it->get<double>() > hi) {
            std::ostringstream s;
            s << where << "." << key << ": not a number from " << lo << " to " << hi;
            problems.push_back(s.str());
            return;
        }
        out = it->get<double>();
    };
    // Files speak of loads that fill, the options of loads that fail, so the value is turned round
    // and back. A fillRate of 0.9 is stored as a failure probability of 0.1; without the key the
    // old probability comes back.
    double fillRate = 1.0 - o.loadFailureProbability;
    number("fillRate", 0.0, 1.0, fillRate);
    o.loadFailureProbability = 1.0 - fillRate;
    // The two delays are read into locals and accepted or refused as a pair, so the options cannot
    // end up with a maximum below the minimum. Over the "never" preset (1 to 3 s), a file giving
    // only minLoadDelay 5 is reported and both delays stay 1 and 3.
    double lo = o.minLoadDelay, hi = o.maxLoadDelay;
    number("minLoadDelay", 0.0, MAX_SECONDS, lo);
    number("maxLoadDelay", 0.0, MAX_SECONDS, hi);
    if (hi < lo) {
        problems.push_back(where + ": maxLoadDelay is below minLoadDelay");
    } else {
        o.minLoadDelay = lo;
        o.maxLoadDelay = hi;
    }
    number("interstitialLength", 0.0, MAX_SECONDS, o.interstitialLength);
    number("rewardedLength", 0.0, MAX_SECONDS, o.rewardedLength);
    number("rewardedLifetime", 0.0, MAX_SECONDS, o.rewardedLifetime);
    number("missingRevenue", 0.0, 1.0, o.missingRevenueProbability);
    if (const auto it = j.find("network"); it != j.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            o.network = it->get<std::string>();
        else
            problems.push_back(where + ".network: not a name");
    }
    // Unknown keys are reported so that a misspelt one does not pass silently. "note" is accepted
    // although nothing reads it, which leaves room for a remark in the file.
    for (const auto& [key, value] : j.items()) {
        static constexpr std::array<std::string_view, 9> KNOWN{
            "fillRate",       "minLoadDelay",     "maxLoadDelay",   "interstitialLength",
            "rewardedLength", "rewardedLifetime", "missingRevenue", "network",
            "note"};
        if (std::find(KNOWN.begin(), KNOWN.end(), key) == KNOWN.end())
            problems.push_back(where + "." + key + ": not a setting of the ad network");
    }
}

// The mode a file asks for, when it asks for a known one.
std::optional<std::string> ModeOf(const nlohmann::json& doc, const std::string& where,
                                  std::vector<std::string>& problems) {
    // No "mode" key is normal and gives no problem line; a value that is not a known mode gives
    // one. Both return nothing, so the caller falls back to the next source.
    const auto it = doc.find("mode");
    if (it == doc.end()) return std::nullopt;
    if (it->is_string() && AdNetworkSettings::IsMode(it->get<std::string>()))
        return it->get<std::string>();
    // dump() writes a value of any JSON type, so a number or a null can be quoted in the message
    // as well.
    problems.push_back(where + ": mode " + it->dump() +
                       " is not one of \"always\", \"never\", \"realistic\"");
    return std::nullopt;
}

// The values `doc` gives for mode `mode`; other modes' entries are only checked.
void ReadModes(const nlohmann::json& doc, const std::string& where, const std::string& mode,
               LocalAdOptions& o, std::vector<std::string>& problems) {
    const auto it = doc.find("modes");
    if (it == doc.end()) return;
    if (!it->is_object()) {
        problems.push_back(where + ".modes: not an object");
        return;
    }
    for (const auto& [name, values] : it->items()) {
        if (!AdNetworkSettings::IsMode(name)) {
            problems.push_back(where + ".modes." + name + ": not a mode of the ad network");
            continue;
        }
        // Entries for the other modes are read into a throwaway copy: their mistakes are still
        // reported, but their values do not reach `o`.
        LocalAdOptions scratch = o;
        ReadModeValues(values, where + ".modes." + name, name == mode ? o : scratch, problems);
    }
}

}  // namespace

bool AdNetworkSettings::IsMode(std::string_view name) {
    // The match is exact and case-sensitive, so "Always" is not a mode.
    return std::find(MODES.begin(), MODES.end(), name) != MODES.end();
}

bool AdNetworkSettings::Preset(std::string_view name, std::uint64_t seed, LocalAdOptions& out) {
    // Works on a local copy and assigns `out` only at the end, so an unknown name leaves the
    // caller's options untouched. Whatever a branch does not set keeps its default.
    LocalAdOptions o;  // the stand-in's own values are the realistic ones
    o.seed = seed;
    if (name == "always") {
        o.loadFailureProbability = 0.0;
        o.minLoadDelay = o.maxLoadDelay = 0.0;
        o.interstitialLength = 3.0;
        o.rewardedLength = 5.0;
        o.rewardedLifetime = 0.0;
        o.missingRevenueProbability = 0.0;
    } else if (name == "never") {
        o.loadFailureProbability = 1.0;
        o.minLoadDelay = 1.0;
        o.maxLoadDelay = 3.0;
    } else if (name != "realistic") {
        return false;
    }
    out = o;
    return true;
}

AdNetworkSettings AdNetworkSettings::Load(std::string_view requestedMode, std::uint64_t seed,
                                          const std::string& dataDir) {
    AdNetworkSettings s;
    std::string error;
    std::optional<nlohmann::json> resource = ReadSettingsResource(RESOURCE, &error);
    if (!resource) s.problems.push_back(error);
    std::optional<nlohmann::json> data;
    const std::string dataPath = dataDir.empty() ? std::string() : dataDir + "/" + DATA_FILE;
    if (!dataPath.empty()) {
        // `error` may still hold the resource's message; without clearing it, that would be
        // reported again as the data file's.
        error.clear();
        data = ReadDataFile(dataPath, error);
        if (!error.empty()) s.problems.push_back(error);
    }
    const std::string resourceName = std::string("settings/") + RESOURCE;

    // The launcher's choice, else the data folder's, else the resource's.
    if (!requestedMode.empty()) {
        // An unknown mode from the launcher is reported and then treated as if none had been
        // given, so the files decide.
        if (IsMode(requestedMode))
            s.mode = std::string(requestedMode);
        else
            s.problems.push_back("ad network mode \"" + std::string(requestedMode) +
                                 "\" is not one of \"always\", \"never\", \"realistic\"");
    }
    if (requestedMode.empty() || !IsMode(requestedMode)) {
        // Both files are asked even when the data folder's mode wins, so a bad mode in the
        // resource is reported too. If neither gives a valid one, s.mode keeps DEFAULT_MODE.
        std::optional<std::string> chosen;
        if (data) chosen = ModeOf(*data, dataPath, s.problems);
        std::optional<std::string> fromResource;
        if (resource) fromResource = ModeOf(*resource, resourceName, s.problems);
        if (chosen) s.mode = *chosen;
        else if (fromResource) s.mode = *fromResource;
    }

    // The result can be ignored: s.mode is either the default or a name that passed IsMode. The
    // preset replaces the options whole, so it has to come before both files.
    Preset(s.mode, seed, s.options);
    if (resource) ReadModes(*resource, resourceName, s.mode, s.options, s.problems);
    // Read after the resource so that its values win. If the resource gives the chosen mode a
    // fillRate of 0.5 and this file 0.8, the failure probability ends at 0.2.
    if (data) ReadModes(*data, dataPath, s.mode, s.options, s.problems);
    s.options.seed = seed;
    return s;
}

bool AdNetworkSettings::ApplyTo(ServiceHub& hub) const {
    LocalAdMediation* ads = hub.LocalAds();
    if (!ads) return false;
    ads->SetOptions(options);
    return true;
}

}  // namespace mf
