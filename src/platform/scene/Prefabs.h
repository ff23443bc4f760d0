#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/scene/SceneProblem.h"

#ifndef MF_ASSETS_DIR
#define MF_ASSETS_DIR "assets"
#endif

namespace mf {

class Engine;
class SceneNode;

// The assets folder of an engine and its prefabs: reusable node trees in
// ASSETS/prefabs/NAME.json. Scene loads read prefab files through here (parsed once), and the
// game copies prefabs at run time from templates built once: trees that never come to life.
class Prefabs final : public EngineSystem {
public:
    explicit Prefabs(std::string assetsDir = MF_ASSETS_DIR);
    ~Prefabs() override;

    // The prefabs of `engine`; added with the default assets folder when it has none yet.
    static Prefabs& Of(Engine& engine);

    const std::string& AssetsDir() const { return assetsDir_; }
    // Switches the assets folder; files and templates read so far are dropped.
    void SetAssetsDir(std::string dir);
    void Clear();

    // The template of prefab `name` in the current engine, or null when the prefab is missing
    // or refused (`error` then says why). References inside it point into it.
    static const SceneNode* Load(const std::string& name, std::string* error = nullptr);
    const SceneNode* Template(const std::string& name, std::string* error = nullptr);
    // A live copy of prefab `name` (Engine::Instantiate of its template), or null.
    static SceneNode* Instantiate(const std::string& name, SceneNode* parent = nullptr,
                                  bool keepWorldPose = false, std::string* error = nullptr);

    struct File {
        std::string display;  // the path as messages show it
        nlohmann::json doc;
    };
    // The parsed file of prefab `name`, or null with a problem added.
    const File* Read(const std::string& name, std::vector<SceneProblem>& problems);

private:
    std::string assetsDir_;
    std::unordered_map<std::string, std::unique_ptr<File>> files_;
    std::unordered_map<std::string, std::unique_ptr<SceneNode>> templates_;
};

// Scene and prefab names become file paths, so they are kept to plain names: letters, digits,
// " ", "_", "-", "." in segments joined by "/", no segment "." or "..", nothing absolute.
bool IsValidAssetName(std::string_view name);

}  // namespace mf
