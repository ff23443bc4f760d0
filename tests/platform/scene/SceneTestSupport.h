/*
 * Gives the scene tests their common ground: a component with many kinds of field, temporary or
 * checked-in asset folders, and a way to reach into a scene's JSON. A test registers the
 * components, writes scene and prefab texts through TempAssets, and hands the folder from Dir() to
 * the code under test. The folder lives as long as the TempAssets object, so that object has to
 * outlast the loading.
 */
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/core/TestComponents.h"

namespace mf::test {

// The root node called `name` of a scene file's JSON, to fault it in a test; the document
// itself (and a test failure) when there is none.
inline nlohmann::json& Root(nlohmann::json& doc, const std::string& name) {
    // Returns a reference into doc, so what the caller changes is changed in the document; with
    // duplicate names the first one wins. Indexing a non-const object adds a null entry for a
    // missing key, so a search can leave such entries behind.
    for (nlohmann::json& n : doc["nodes"])
        if (n["name"] == name) return n;
    // ADD_FAILURE records the failure without leaving the function, which still owes its caller a
    // valid reference.
    ADD_FAILURE() << "no root " << name;
    return doc;
}

// One field of every kind a scene file can set.
class FieldBag : public Component {
    MF_COMPONENT(FieldBag)
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec2 size2{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    Ref<SceneNode> target;
    Ref<FieldBag> peer;
    std::vector<Ref<SceneNode>> nodes;
    std::vector<Ref<FieldBag>> peers;
    std::array<Ref<SceneNode>, 3> slots;
    std::vector<float> weights;
    std::vector<std::string> words;

    // The names are the keys used in scene files. A new member also needs a line here, or it
    // cannot be set from a scene.
    static void Describe(FieldList& f) {
        f.Field("flag", &FieldBag::flag)
            .Field("count", &FieldBag::count)
            .Field("speed", &FieldBag::speed)
            .Field("label", &FieldBag::label)
            .Field("size2", &FieldBag::size2)
            .Field("offset", &FieldBag::offset)
            .Field("tint", &FieldBag::tint)
            .Field("target", &FieldBag::target)
            .Field("peer", &FieldBag::peer)
            .Field("nodes", &FieldBag::nodes)
            .Field("peers", &FieldBag::peers)
            .Field("slots", &FieldBag::slots)
            .Field("weights", &FieldBag::weights)
            .Field("words", &FieldBag::words);
    }
};

// To be called before loading a scene that names one of these two components.
inline void RegisterSceneTestComponents() {
    ComponentRegistry::Get().Ensure<FieldBag>();
    ComponentRegistry::Get().Ensure<Recorder>();
}

// The checked-in assets folder of the scene tests.
inline std::string FixtureAssets() { return std::string(MF_TEST_FIXTURES) + "/scenes"; }

// A throwaway assets folder with scenes/ and prefabs/, removed at the end of the test.
class TempAssets {
public:
    // The constructor is inline, so the whole test program shares one counter and two objects in
    // one process get different folders.
    TempAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("mf-scene-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "prefabs");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object is still
    // using it. Declaring these also rules out moves.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // The name comes without extension and may contain subfolders, as Write creates missing
    // parents.
    void Scene(const std::string& name, const std::string& text) const {
        Write(root_ / "scenes" / (name + ".json"), text);
    }
    void Prefab(const std::string& name, const std::string& text) const {
        Write(root_ / "prefabs" / (name + ".json"), text);
    }
    std::string Dir() const { return root_.string(); }

private:
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::filesystem::path root_;
};

}  // namespace mf::test
