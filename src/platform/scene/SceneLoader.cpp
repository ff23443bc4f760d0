/*
 * Turns a scene name or a parsed JSON document into detached node trees, and hands them to the
 * engine once no problem is on record. Building by name checks the name, reads the file and passes
 * the document to the overload that runs a SceneBuilder; a failure at either step comes back in
 * the result's problem list. Attaching is a separate last step, shared by the direct load and by
 * the preparer installed on the engine.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneBuilder.h"

namespace mf {

std::filesystem::path SceneFilePath(const std::string& assetsDir, const std::string& name) {
    return std::filesystem::path(assetsDir) / "scenes" / (name + ".json");
}

BuiltScene BuildScene(Engine& engine, const std::string& name) {
    Prefabs& prefabs = Prefabs::Of(engine);
    // The name becomes part of a path, so it is checked before one is made. With no file to blame,
    // the problem points at the scenes folder.
    if (!IsValidAssetName(name)) {
        BuiltScene scene;
        scene.name = name;
        scene.file = DisplayPath(std::filesystem::path(prefabs.AssetsDir()) / "scenes");
        scene.problems.push_back({scene.file, "", "", "", "\"" + name + "\" is not a scene name", ""});
        return scene;
    }
    const std::filesystem::path path = SceneFilePath(prefabs.AssetsDir(), name);
    const std::string file = DisplayPath(path);
    nlohmann::json doc;
    std::vector<SceneProblem> problems;
    if (!ReadJsonFile(path, file, doc, problems)) {
        BuiltScene scene;
        scene.name = name;
        scene.file = file;
        scene.problems = std::move(problems);
        return scene;
    }
    BuiltScene scene = BuildScene(engine, doc, file);
    scene.name = name;
    return scene;
}

BuiltScene BuildScene(Engine& engine, const nlohmann::json& doc, const std::string& file) {
    SceneBuilder builder(Prefabs::Of(engine));
    builder.BuildScene(doc, file);
    BuiltScene scene;
    scene.file = file;
    scene.problems = builder.TakeProblems();
    scene.roots = builder.TakeRoots();
    return scene;
}

void AttachScene(Engine& engine, BuiltScene& scene) {
    // Moving leaves null pointers in the list, hence the clear: attaching the same scene twice
    // adds nothing the second time.
    for (auto& root : scene.roots) engine.AttachRoot(std::move(root));
    scene.roots.clear();
}

std::string LoadScene(Engine& engine, const std::string& name) {
    BuiltScene scene = BuildScene(engine, name);
    if (!scene.Ok()) return JoinProblems(scene.problems);
    AttachScene(engine, scene);
    return "";
}

void InstallSceneLoader(Engine& engine, std::string assetsDir) {
    Prefabs::Of(engine).SetAssetsDir(std::move(assetsDir));
    // The new scene is read and built while the old one still runs, so a broken file leaves
    // the game where it was instead of in an empty world.
    engine.SetScenePreparer([](Engine& e, const std::string& name) {
        // A BuiltScene owns its roots through unique_ptr and cannot be copied. Sharing it keeps
        // the closure copyable and the roots alive until the switch; a closure dropped without
        // running frees them.
        auto scene = std::make_shared<BuiltScene>(BuildScene(e, name));
        if (!scene->Ok()) return PreparedScene{JoinProblems(scene->problems), {}};
        return PreparedScene{"", [&e, scene] {
                                 AttachScene(e, *scene);
                                 return std::string();
                             }};
    });
}

}  // namespace mf
