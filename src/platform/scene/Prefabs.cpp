/*
 * Loads prefab files by name and keeps two caches: parsed JSON in files_ and finished node trees
 * in templates_. Instantiate goes to Load, which finds the current engine's Prefabs, and on to
 * Template, which gets the file from Read and has a SceneBuilder build it. That builder is given
 * this same object to read nested prefabs from. Only successes are cached, so a failed name is
 * tried afresh on the next call.
 */
#include "platform/scene/Prefabs.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneBuilder.h"

namespace mf {

Prefabs::Prefabs(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

// Templates never lived, so freeing them calls no component hook.
Prefabs::~Prefabs() = default;

Prefabs& Prefabs::Of(Engine& engine) {
    if (Prefabs* prefabs = engine.GetSystem<Prefabs>()) return *prefabs;
    return engine.AddSystem(std::make_unique<Prefabs>());
}

void Prefabs::SetAssetsDir(std::string dir) {
    assetsDir_ = std::move(dir);
    Clear();
}

// Frees what Template, Load and Read have returned, so pointers obtained before this call must not
// be used after it.
void Prefabs::Clear() {
    templates_.clear();
    files_.clear();
}

const Prefabs::File* Prefabs::Read(const std::string& name, std::vector<SceneProblem>& problems) {
    const std::filesystem::path folder = std::filesystem::path(assetsDir_) / "prefabs";
    // The name is checked before the file path is made from it, so "../x" never reaches the file
    // system.
    if (!IsValidAssetName(name)) {
        problems.push_back({DisplayPath(folder), "", "", "", "\"" + name + "\" is not a prefab name", ""});
        return nullptr;
    }
    if (auto it = files_.find(name); it != files_.end()) return it->second.get();
    const std::filesystem::path path = folder / (name + ".json");
    auto file = std::make_unique<File>();
    file->display = DisplayPath(path);
    if (!ReadJsonFile(path, file->display, file->doc, problems)) return nullptr;
    // The File sits behind a unique_ptr, so its address survives later insertions. Template relies
    // on this: nested prefabs are read while its own `file` is in use.
    return (files_[name] = std::move(file)).get();
}

const SceneNode* Prefabs::Template(const std::string& name, std::string* error) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    std::vector<SceneProblem> problems;
    const File* file = Read(name, problems);
    if (!file) {
        if (error) *error = JoinProblems(problems);
        return nullptr;
    }
    SceneBuilder builder(*this);
    builder.BuildPrefab(file->doc, file->display, name);
    std::vector<std::unique_ptr<SceneNode>> roots = builder.TakeRoots();
    if (!builder.Ok() || roots.size() != 1) {
        if (error) *error = JoinProblems(builder.Problems());
        return nullptr;
    }
    return (templates_[name] = std::move(roots.front())).get();
}

const SceneNode* Prefabs::Load(const std::string& name, std::string* error) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        if (error) *error = "no engine is running";
        return nullptr;
    }
    return Of(*engine).Template(name, error);
}

SceneNode* Prefabs::Instantiate(const std::string& name, SceneNode* parent, bool keepWorldPose,
                                std::string* error) {
    const SceneNode* original = Load(name, error);
    if (!original) return nullptr;
    return Engine::Current().Instantiate(*original, parent, keepWorldPose);
}

bool IsValidAssetName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    // The `<=` gives a trailing slash one more round: for "a/" start becomes 2, the part is empty
    // and the name is refused. For "a/b" start ends at 4 and the loop stops.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-' ||
                               c == '.';
            if (!plain) return false;
        }
        start = slash + 1;
    }
    return true;
}

}  // namespace mf
