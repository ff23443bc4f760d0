/*
 * Checks an assets folder without touching the running world: each scene directly in its scenes
 * folder and each prefab at any depth is built in a throwaway engine, and what is wrong comes back
 * as a list of problems. Scenes that build without a problem then go through the registered named
 * checks, which add to the same list by way of a report. The checks live in one static registry
 * and must be registered before `CheckScenes` runs, the engine's own through
 * `RegisterEngineSceneChecks`. `RunSceneCheck` prints the list and turns it into a status number.
 */
#include "platform/scene/SceneCheck.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <unordered_set>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneLoader.h"

namespace mf {
namespace {

// One name can carry a check, a list of required scenes or both; `check` is empty when only
// `Require` was called for it.
struct NamedCheck {
    std::string name;
    SceneCheckFunction check;
    std::vector<std::string> requiredScenes;
};

std::vector<NamedCheck>& Registered() {
    static std::vector<NamedCheck> checks;
    return checks;
}

// Finds the entry by name or appends an empty one, so `Add` and `Require` may come in either
// order. The reference lasts only until the next append, which can move the vector; the callers
// assign through it at once.
NamedCheck& Entry(std::string name) {
    for (NamedCheck& c : Registered())
        if (c.name == name) return c;
    Registered().push_back({std::move(name), {}, {}});
    return Registered().back();
}

// Asset names of the .json files below `folder`, sorted: "Level1", "Track/Wall".
std::vector<std::string> JsonFilesBelow(const std::filesystem::path& folder, bool recursive) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is not there gives an empty list. For prefabs that is no problem;
    // `CheckScenes` reports a missing scenes folder itself.
    if (!std::filesystem::is_directory(folder, ec)) return names;
    auto add = [&](const std::filesystem::directory_entry& e) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".json") return;
        std::filesystem::path rel = e.path().lexically_relative(folder);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    };
    if (recursive) {
        // `increment` sets `ec` afresh, so an error that `add` left there for one entry does not
        // stop the walk.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            add(*it);
    } else {
        for (auto it = std::filesystem::directory_iterator(folder, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            add(*it);
    }
    // Directory order is unspecified; sorting keeps the problems in the same order from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

// An event that no component of its node receives does nothing when the clip passes it.
void CheckClipEvents(const SceneNode& node, const char* player,
                     const std::vector<std::shared_ptr<AnimationClip>>& clips,
                     SceneCheckReport& report) {
    for (const auto& clip : clips) {
        if (!clip) continue;
        for (const AnimationEvent& e : clip->events) {
            const ComponentType* only =
                e.component.empty() ? nullptr : ComponentRegistry::Get().Find(e.component);
            bool received = false;
            for (const auto& c : node.Components()) {
                // Without a component name every component is a candidate. With a name the
                // registry does not know, `only` is null and all are skipped, so the event is
                // reported.
                if (!e.component.empty() && (!only || !only->isInstance(c.get()))) continue;
                if (c->Type() && c->Type()->fields.FindMethod(e.method)) received = true;
            }
            if (!received)
                report.Problem(&node, player, "clips",
                               "clip \"" + clip->name + "\" calls \"" + e.method + "\"" +
                                   (e.component.empty() ? "" : " on " + e.component) +
                                   ", which no component on this node has");
        }
    }
}

}  // namespace

// The event check looks only at the components of the node that carries the player, not at its
// parents or children. A second call still leaves one check, as `Add` replaces the one of the same
// name.
void RegisterEngineSceneChecks() {
    SceneChecks::Add("clip events reach a component of their node",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         for (const auto& root : scene.roots) {
                             for (const Animation* a :
                                  root->GetComponentsInChildren<Animation>(true))
                                 CheckClipEvents(a->Node(), "Animation", a->clips, report);
                             for (const Animator* a :
                                  root->GetComponentsInChildren<Animator>(true))
                                 CheckClipEvents(a->Node(), "Animator", a->clips, report);
                         }
                     });
}

// "Track/Wall/Left" looks for a root named "Track" and asks it for "Wall/Left". Root names may
// repeat: when one lacks the rest of the path, the next root of that name is tried.
SceneNode* CheckedScene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneNode* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void SceneCheckReport::Problem(const SceneNode* node, std::string component, std::string field,
                               std::string message) {
    out_.push_back({file_, node ? node->Path() : "", std::move(component), std::move(field),
                    std::move(message), ""});
}

void SceneCheckReport::Problem(std::string message) {
    out_.push_back({file_, "", "", "", std::move(message), ""});
}

// A name already there gets the new check and keeps its required scenes.
void SceneChecks::Add(std::string name, SceneCheckFunction check) {
    Entry(std::move(name)).check = std::move(check);
}

void SceneChecks::Require(std::string name, std::vector<std::string> scenes) {
    Entry(std::move(name)).requiredScenes = std::move(scenes);
}

void SceneChecks::Remove(std::string_view name) {
    std::erase_if(Registered(), [&](const NamedCheck& c) { return c.name == name; });
}

std::vector<std::string> SceneChecks::Names() {
    std::vector<std::string> names;
    for (const NamedCheck& c : Registered()) names.push_back(c.name);
    return names;
}

void SceneChecks::Run(const CheckedScene& scene, SceneCheckReport& report) {
    // A check may register another; walk by index.
    for (std::size_t i = 0; i < Registered().size(); ++i) {
        // A copy, because a check that registers another can make the vector reallocate while this
        // function is still running.
        SceneCheckFunction check = Registered()[i].check;
        if (check) check(scene, report);
    }
}

std::vector<SceneProblem> CheckScenes(const std::string& assetsDir, SceneCheckSummary* summary) {
    std::vector<SceneProblem> problems;
    SceneCheckSummary counts;
    // Materials, meshes and sprites named by the scenes come from the same assets folder.
    const std::string resourcesRoot = Resources::Root();
    // `resourcesRoot` is a copy, since `Root()` refers to the string that `SetRoot` overwrites.
    // When the roots are equal nothing is reset, and resources loaded earlier stay cached.
    if (resourcesRoot != assetsDir) Resources::SetRoot(assetsDir);
    // Puts the old root back on every way out, exceptions included. It is declared before the
    // engine and so destroyed after it: the engine is gone by the time the root changes back.
    struct RestoreRoot {
        const std::string& root;
        bool changed;
        ~RestoreRoot() {
            if (changed) Resources::SetRoot(root);
        }
    } restore{resourcesRoot, resourcesRoot != assetsDir};
    // A throwaway engine: building needs one, and the running world stays untouched.
    Engine engine;
    InstallSceneLoader(engine, assetsDir);
    Prefabs& prefabs = Prefabs::Of(engine);

    const std::filesystem::path scenesDir = std::filesystem::path(assetsDir) / "scenes";
    std::error_code ec;
    if (!std::filesystem::is_directory(scenesDir, ec))
        problems.push_back({DisplayPath(scenesDir), "", "", "", "no scenes folder", ""});
    const std::vector<std::string> sceneNames = JsonFilesBelow(scenesDir, false);
    // A required scene missing is named once, by the first check that requires it.
    std::unordered_set<std::string> present(sceneNames.begin(), sceneNames.end());
    // Inserting the missing name is what keeps a second check from reporting it again: `second` is
    // true only the first time.
    for (const NamedCheck& c : Registered())
        for (const std::string& name : c.requiredScenes)
            if (present.insert(name).second)
                problems.push_back({DisplayPath(SceneFilePath(assetsDir, name)), "", "", "",
                                    "a required scene is missing (" + c.name + ")", ""});
    for (const std::string& name : sceneNames) {
        ++counts.scenes;
        BuiltScene scene = BuildScene(engine, name);
        // The named checks see only scenes that built without a problem. A refused scene still
        // counts in the summary.
        if (!scene.Ok()) {
            problems.insert(problems.end(), scene.problems.begin(), scene.problems.end());
            continue;
        }
        SceneCheckReport report(scene.file, problems);
        SceneChecks::Run(CheckedScene{scene.name, scene.file, scene.roots}, report);
    }

    // Prefabs that no scene uses are loaded at run time; check them on their own.
    for (const std::string& name : JsonFilesBelow(std::filesystem::path(assetsDir) / "prefabs", true)) {
        ++counts.prefabs;
        std::vector<SceneProblem> readProblems;
        const Prefabs::File* file = prefabs.Read(name, readProblems);
        if (!file) {
            problems.insert(problems.end(), readProblems.begin(), readProblems.end());
            continue;
        }
        // Prefabs are only built; the named checks run on scenes alone. The built root goes away
        // with the builder.
        SceneBuilder builder(prefabs);
        builder.BuildPrefab(file->doc, file->display, name);
        for (const SceneProblem& p : builder.Problems()) problems.push_back(p);
    }

    // A broken prefab shows once for itself and once per scene using it; keep the first.
    std::unordered_set<std::string> seen;
    std::vector<SceneProblem> unique;
    for (SceneProblem& p : problems) {
        // `context` is left out of the comparison only; the problem that is kept still has it.
        // Scenes come before prefabs in the list, so a broken prefab used by two scenes, listed
        // three times, is kept as the first scene gave it.
        SceneProblem bare = p;
        bare.context.clear();
        if (seen.insert(bare.Text()).second) unique.push_back(std::move(p));
    }
    if (summary) *summary = counts;
    return unique;
}

// Prints one line per problem and a closing line such as "checked 1 scene and 2 prefabs: 3
// problems". Returns 0 only when the list is empty, else 1, so the result can serve as an exit
// status.
int RunSceneCheck(const std::string& assetsDir, std::ostream& out) {
    SceneCheckSummary summary;
    const std::vector<SceneProblem> problems = CheckScenes(assetsDir, &summary);
    for (const SceneProblem& p : problems) out << p.Text() << '\n';
    out << "checked " << summary.scenes << (summary.scenes == 1 ? " scene" : " scenes") << " and "
        << summary.prefabs << (summary.prefabs == 1 ? " prefab" : " prefabs") << ": ";
    if (problems.empty())
        out << "no problems\n";
    else
        out << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
    return problems.empty() ? 0 : 1;
}

}  // namespace mf
