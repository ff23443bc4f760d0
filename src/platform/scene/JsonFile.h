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

// JSON as scene files keep it: objects and lists of objects indented by two spaces, lists of
// plain values (a position, a colour, a list of paths) on one line, a newline at the end.
// Keys keep their order (name first, children last), hence ordered_json.
std::string SceneJsonText(const nlohmann::ordered_json& j);

}  // namespace mf
