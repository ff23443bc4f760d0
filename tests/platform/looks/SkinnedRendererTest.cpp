#include "platform/looks/SkinnedRenderer.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

namespace mf {
namespace {

class SkinnedRendererTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(SkinnedRendererTest, APrefabNamingBonesAndRootBoneLoadsAndCopiesPointIntoTheCopy) {
    test::TempAssets assets;
    assets.Prefab("Bent", R"({"name": "Bent", "children": [
        {"name": "Armature", "children": [{"name": "Hips", "children": [{"name": "Leg"}]}]},
        {"name": "Body", "components": [{"type": "SkinnedRenderer",
            "bones": ["./Armature/Hips", "./Armature/Hips/Leg", null],
            "rootBone": "./Armature/Hips"}]}]})");
    InstallSceneLoader(engine, assets.Dir());
    std::string error;
    for (SceneNode* copy : {Prefabs::Instantiate("Bent", nullptr, false, &error),
                            Prefabs::Instantiate("Bent", nullptr, false, &error)}) {
        ASSERT_NE(copy, nullptr) << error;
        auto* r = copy->Find("Body")->GetComponent<SkinnedRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->bones.size(), 3u);
        EXPECT_EQ(r->bones[0].get(), copy->Find("Armature/Hips"));
        EXPECT_EQ(r->bones[1].get(), copy->Find("Armature/Hips/Leg"));
        EXPECT_EQ(r->bones[2].get(), nullptr) << "a null entry stays empty";
        EXPECT_EQ(r->rootBone.get(), copy->Find("Armature/Hips"));
    }
}

TEST_F(SkinnedRendererTest, ABonePathThatNamesNothingIsRefused) {
    test::TempAssets assets;
    assets.Prefab("Lost", R"({"name": "Lost", "components": [{"type": "SkinnedRenderer",
        "bones": ["./Nowhere"]}]})");
    InstallSceneLoader(engine, assets.Dir());
    std::string error;
    EXPECT_EQ(Prefabs::Instantiate("Lost", nullptr, false, &error), nullptr);
    EXPECT_NE(error.find("bones"), std::string::npos) << error;
}

}  // namespace
}  // namespace mf
