#include "platform/services/SettingsResource.h"

#include "platform/core/Engine.h"
#include "platform/scene/Prefabs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace mf {
namespace {

// Settings files are a few lines; a larger one is a mistake, not a setting.
constexpr std::uintmax_t MAX_SETTINGS_BYTES = 1u << 20;

// Resources whose trouble has been told already, by a warning here or by a caller that took
// the reason: each is told once a run.
std::set<std::string, std::less<>>& Told() {
    static std::set<std::string, std::less<>> told;
    return told;
}

void SetError(std::string* error, std::string_view name, std::string text) {
    if (!error) return;
    *error = std::move(text);
    Told().emplace(name);
}

}  // namespace

std::optional<nlohmann::json> ReadSettingsResource(std::string_view name, std::string* error) {
    if (!IsValidAssetName(name)) {
        SetError(error, name, "not a settings name: " + std::string(name));
        return std::nullopt;
    }
    Engine* engine = Engine::CurrentOrNull();
    const std::string assets =
        engine ? Prefabs::Of(*engine).AssetsDir() : std::string(MF_ASSETS_DIR);
    const std::string path = assets + "/settings/" + std::string(name);
    // Messages name the file as the asset folder holds it.
    const std::string shown = "settings/" + std::string(name);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        SetError(error, name, shown + ": " + ec.message());
        return std::nullopt;
    }
    if (size > MAX_SETTINGS_BYTES) {
        SetError(error, name, shown + ": too large for a settings file");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        SetError(error, name, shown + ": cannot be read");
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        SetError(error, name, shown + ": not a JSON object");
        return std::nullopt;
    }
    return doc;
}

std::optional<std::string> ReadSettingText(std::string_view name, std::string_view key) {
    std::string error;
    const bool toldBefore = Told().count(name) != 0;
    const auto doc = ReadSettingsResource(name, &error);
    // The game goes on with its fallback; the player's build is damaged, so it says so once.
    if (!doc && !toldBefore) std::fprintf(stderr, "warning: settings: %s\n", error.c_str());
    if (!doc) return std::nullopt;
    const auto it = doc->find(key);
    if (it == doc->end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace mf
