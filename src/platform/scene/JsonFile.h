#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneProblem.h"

namespace mf {

// Parses JSON text (comments allowed, as hand-edited scene files like them). On a syntax error
// adds a problem for `display` naming the line and column, and returns false.
bool ParseJsonText(std::string_view text, const std::string& display, nlohmann::json& out,
                   std::vector<SceneProblem>& problems);

// Reads and parses a JSON file; a missing or unreadable file is a problem too.
bool ReadJsonFile(const std::filesystem::path& path, const std::string& display,
                  nlohmann::json& out, std::vector<SceneProblem>& problems);

}  // namespace mf
