#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneNode.h"
#include "platform/scene/SceneProblem.h"

namespace mf {


// A scene as a check sees it: built with references resolved, but never brought to life (no
// Awake ran), so a check reads the data exactly as the file has it and touches nothing.
struct CheckedScene {
    const std::string& name;
    const std::string& file;
    const std::vector<std::unique_ptr<SceneNode>>& roots;

    // A node by path from a root name ("Track/Wall3"), or null.
    SceneNode* Find(std::string_view path) const;
    // Every component T below the roots, inactive ones included, in hierarchy order.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (const auto& root : roots)
            for (T* c : root->GetComponentsInChildren<T>(true)) found.push_back(c);
        return found;
    }
};

// Where a check writes what it found; the file is filled in.
class SceneCheckReport {
public:
    SceneCheckReport(std::string file, std::vector<SceneProblem>& out)
        : file_(std::move(file)), out_(out) {}
    void Problem(const SceneNode* node, std::string component, std::string field,
                 std::string message);
    void Problem(std::string message);

private:
    std::string file_;
    std::vector<SceneProblem>& out_;
};

using SceneCheckFunction = std::function<void(const CheckedScene&, SceneCheckReport&)>;

// The checks `marrowfen check` runs over every scene that loads; the game adds its own (what
// its scenes must hold). A check added under an existing name replaces it.
class SceneChecks {
public:
    static void Add(std::string name, SceneCheckFunction check);
    // Scenes that must be in the scenes folder: a game opens some scenes by name, and one
    // missing would only show when it is opened. Each one missing is a problem of its own.
    // Requiring again under the same name replaces the list; Remove drops it.
    static void Require(std::string name, std::vector<std::string> scenes);
    static void Remove(std::string_view name);
    static std::vector<std::string> Names();
    static void Run(const CheckedScene& scene, SceneCheckReport& report);
};

// The engine's own checks: every event a clip of an Animation or Animator calls names an
// operation of a component on the animated node (of the event's component type, when given).
void RegisterEngineSceneChecks();

struct SceneCheckSummary {
    int scenes = 0;
    int prefabs = 0;
};

// Loads every scene in ASSETS/scenes and every prefab in ASSETS/prefabs in a throwaway engine
// and runs the registered checks over each scene that loads. Returns every problem found.
std::vector<SceneProblem> CheckScenes(const std::string& assetsDir,
                                      SceneCheckSummary* summary = nullptr);

// `marrowfen check`: prints each problem on its own line and a summary; returns the exit
// status (1 when anything is wrong).
int RunSceneCheck(const std::string& assetsDir, std::ostream& out);

}  // namespace mf
