/*
 * Checks the look files under MF_ASSETS_DIR by loading them through Resources, the way code that
 * asks for a look by path would. The fixture points Resources at that folder before each test.
 * Three tests pin particular paths and the properties expected of them, so they notice a missing
 * file. The last one walks the folders on disk and loads what it finds, so it notices a file that
 * no longer loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/Sprite.h"
#include "platform/resources/Resources.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

// The look resources the game loads by path, as the game ships them.
class ShippedAssets : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(MF_ASSETS_DIR); }
};

TEST_F(ShippedAssets, EveryCharacterMaterialTheGameAsksForExists) {
    const struct {
        const char* prefix;
        std::vector<int> numbers;
    } sets[] = {
        {"Materials/Character/Face", {1, 2, 3, 4, 6, 7}},
        {"Materials/Character/Body", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"Materials/Character/Arm", {1, 2, 3, 4, 5, 6}},
        {"Materials/Character/Hand", {3, 4, 5, 6}},
        {"Materials/Character/Leg", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& set : sets) {
        // Exact red, green and blue values are collected, leaving alpha out, so two parts with the
        // same colour take one entry: the six Face materials must give six. The set starts empty
        // for each prefix, so a face and an arm may share a colour.
        std::set<std::vector<float>> colours;
        for (int n : set.numbers) {
            const std::string path = set.prefix + std::to_string(n);
            auto m = Resources::Material(path);
            ASSERT_TRUE(m) << path;
            EXPECT_FALSE(m->transparent) << path;
            colours.insert({m->color.r, m->color.g, m->color.b});
        }
        EXPECT_EQ(colours.size(), set.numbers.size()) << set.prefix << ": parts look alike";
    }
    auto clear = Resources::Material("Materials/Transparent");
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->transparent);
    EXPECT_EQ(clear->color.a, 0.0f);
}

TEST_F(ShippedAssets, PartPicturesExistForEveryStorePart) {
    for (int i = 0; i < 6; ++i) {
        auto s = Resources::Sprite("UI/part" + std::to_string(i));
        ASSERT_TRUE(s) << i;
        EXPECT_EQ(s->textureSize, glm::ivec2(128, 128));
    }
}

TEST_F(ShippedAssets, TheRacerBodiesHaveFiveMaterialSlots) {
    for (const char* path : {"Racer/Body", "Racer/BodySport"}) {
        auto m = Resources::Mesh(path);
        ASSERT_TRUE(m) << path;
        ASSERT_EQ(m->SubMeshCount(), 5u) << path;
        for (const SubMesh& s : m->data.subMeshes) EXPECT_GT(s.indexCount, 0u) << path;
        EXPECT_NEAR(m->boundsMin.y, 0.0f, 0.01f) << path << " stands on its origin";
    }
}

TEST_F(ShippedAssets, EveryFileInTheLookFoldersLoads) {
    const struct {
        const char* folder;
        const char* extension;
        std::function<bool(const std::string&)> load;
    } kinds[] = {
        {"materials", ".json", [](const std::string& p) { return bool(Resources::Material(p)); }},
        {"sprites", ".json", [](const std::string& p) { return bool(Resources::Sprite(p)); }},
        {"sprites", ".png",
         [](const std::string& p) { return bool(Resources::Sprite(p + ".png")); }},
        {"meshes", ".json", [](const std::string& p) { return bool(Resources::Mesh(p)); }},
        {"animations", ".json", [](const std::string& p) { return bool(Resources::Clip(p)); }},
    };
    int count = 0;
    for (const auto& kind : kinds) {
        const fs::path dir = fs::path(MF_ASSETS_DIR) / kind.folder;
        // A folder that does not exist is passed over without a failure; the total at the end
        // keeps a run that found few files from passing.
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != kind.extension) continue;
            // The loaders take a path relative to the kind's folder and without extension:
            // a/b.json becomes a/b. The .png row puts its extension back, so Sprite is asked for
            // a/b.png.
            std::string rel = fs::relative(entry.path(), dir).replace_extension().generic_string();
            EXPECT_TRUE(kind.load(rel)) << kind.folder << "/" << rel;
            ++count;
        }
    }
    EXPECT_GT(count, 60);
}

}  // namespace
}  // namespace mf
