// Feeds arbitrary text to the scene reader and builder. A scene must be refused with problems
// or built whole; either way nothing crashes, and a built scene comes to life and steps.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<mf::SceneProblem> problems;
    nlohmann::json doc;
    if (!mf::ParseJsonText(text, "fuzz.json", doc, problems)) {
        if (problems.empty()) std::abort();
        return 0;
    }
    mf::Engine engine;
    mf::InstallSceneLoader(engine, MF_ASSETS_DIR);
    mf::BuiltScene scene = mf::BuildScene(engine, doc, "fuzz.json");
    if (!scene.Ok()) return 0;
    mf::AttachScene(engine, scene);
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
    return 0;
}
