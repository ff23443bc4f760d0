/*
 * Loads a named settings resource as a JSON object and looks up single texts in it.
 * ReadSettingsResource checks name, size, reading and parsing in that order, and the first failure
 * ends it with an empty result and a reason. ReadSettingText builds on it, drops the reason and
 * reads the file anew on each call.
 */
#include "platform/services/SettingsResource.h"

#include "platform/core/Engine.h"
#include "platform/scene/Prefabs.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace mf {
namespace {

// Settings files are a few lines; a larger one is a mistake, not a setting.
constexpr std::uintmax_t MAX_SETTINGS_BYTES = 1u << 20;

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<nlohmann::json> ReadSettingsResource(std::string_view name, std::string* error) {
    if (!IsValidAssetName(name)) {
        SetError(error, "not a settings name: " + std::string(name));
        return std::nullopt;
    }
    Engine* engine = Engine::CurrentOrNull();
    const std::string assets =
        engine ? Prefabs::Of(*engine).AssetsDir() : std::string(MF_ASSETS_DIR);
    const std::string path = assets + "/settings/" + std::string(name);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        SetError(error, path + ": " + ec.message());
        return std::nullopt;
    }
    if (size > MAX_SETTINGS_BYTES) {
        SetError(error, path + ": too large for a settings file");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it passes the check below and is
    // refused after the parse instead.
    text << in.rdbuf();
    if (!in) {
        SetError(error, path + ": cannot be read");
        return std::nullopt;
    }
    // The last two arguments turn exceptions off, so that malformed text yields a discarded value,
    // and let comments be skipped.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        SetError(error, path + ": not a JSON object");
        return std::nullopt;
    }
    return doc;
}

std::optional<std::string> ReadSettingText(std::string_view name, std::string_view key) {
    const auto doc = ReadSettingsResource(name);
    if (!doc) return std::nullopt;
    const auto it = doc->find(key);
    if (it == doc->end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace mf
