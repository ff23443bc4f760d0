#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/scene/SceneProblem.h"

namespace mf {

class Engine;
class SceneNode;

// A scene file read and built but not yet alive: its roots are detached trees whose
// references are resolved. Refused as a whole when `problems` is not empty.
struct BuiltScene {
    std::string name;
    std::string file;
    std::vector<std::unique_ptr<SceneNode>> roots;
    std::vector<SceneProblem> problems;
    bool Ok() const { return problems.empty(); }
};

// ASSETS/scenes/NAME.json.
std::filesystem::path SceneFilePath(const std::string& assetsDir, const std::string& name);

// Reads and builds scene `name` from the assets folder of `engine` (see Prefabs). Nothing
// comes to life and the engine's world is untouched.
BuiltScene BuildScene(Engine& engine, const std::string& name);
// The same from a parsed scene file; `file` is what messages call it.
BuiltScene BuildScene(Engine& engine, const nlohmann::json& doc, const std::string& file);

// Brings the roots of a built scene to life in file order (Awake and OnEnable happen as each
// root attaches, so an Awake sees the roots before its own; look others up in Start).
void AttachScene(Engine& engine, BuiltScene& scene);

// Builds scene `name` and, when nothing is wrong with it, attaches it. Returns "" or every
// problem, one per line; a refused scene attaches nothing.
std::string LoadScene(Engine& engine, const std::string& name);

// Makes `engine` load scenes from `assetsDir` (Engine::LoadScene, LoadSceneNow) and find
// prefabs there.
void InstallSceneLoader(Engine& engine, std::string assetsDir = MF_ASSETS_DIR);

}  // namespace mf
