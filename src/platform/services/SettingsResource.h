#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace mf {

// Reads the settings resource ASSETS/settings/NAME (a JSON object; comments allowed), where
// ASSETS is the assets folder of the current engine. Empty, with the reason in `error`, when
// the file is missing, unreadable or not a JSON object.
std::optional<nlohmann::json> ReadSettingsResource(std::string_view name,
                                                   std::string* error = nullptr);

// The text under `key` in settings resource NAME, when the resource holds a non-empty one.
std::optional<std::string> ReadSettingText(std::string_view name, std::string_view key);

}  // namespace mf
