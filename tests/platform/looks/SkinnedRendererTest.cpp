#include "platform/looks/SkinnedRenderer.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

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

// Four vertices on a two-joint skin: joint 1 sits at x = 1 at the bind pose.
//   0 (0, 0, 0) all joint 0;  1 (2, 0, 0) all joint 1;  2 (2, 0, 0) half each;
//   3 (0, 1, 0) no weights (it stays at the renderer's node).
std::shared_ptr<Mesh> TwoJointMesh() {
    MeshData m;
    m.positions = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {0, 1, 0}};
    m.normals.assign(4, glm::vec3(0, 0, -1));
    m.uvs.assign(4, glm::vec2(0.0f));
    m.indices = {0, 1, 3, 0, 2, 3};
    m.subMeshes = {SubMesh{0, 6}};
    m.joints = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}};
    m.weights = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {0, 0, 0, 0}};
    m.inverseBindMatrices = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), {-1, 0, 0})};
    return Mesh::FromData(std::move(m), "TwoJoints");
}

// The renderer's node at (0, 0, 5); bone 0 at (10, 0, 0); bone 1 its child one unit along x,
// turned a quarter about z (x towards y).
class SkinMaths : public SkinnedRendererTest {
protected:
    void SetUp() override {
        body = SceneNode::Create("Body");
        body->SetPosition({0, 0, 5});
        bone0 = SceneNode::Create("Bone0");
        bone0->SetPosition({10, 0, 0});
        bone1 = SceneNode::Create("Bone1", bone0);
        bone1->SetLocalPosition({1, 0, 0});
        bone1->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
        skin = body->AddComponent<SkinnedRenderer>();
        skin->sharedMesh = TwoJointMesh();
        skin->bones = {bone0, bone1};
    }
    glm::vec3 At(std::size_t vertex) {
        std::vector<glm::mat4> bones;
        EXPECT_TRUE(SkinMatrices(*skin, bones));
        return SkinnedPosition(skin->sharedMesh->data, vertex, bones, body->WorldMatrix());
    }
    SceneNode* body = nullptr;
    SceneNode* bone0 = nullptr;
    SceneNode* bone1 = nullptr;
    SkinnedRenderer* skin = nullptr;
};

void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(SkinMaths, VerticesFollowTheirBonesBlendedByWeight) {
    ExpectNear(At(0), {10, 0, 0});
    // (2, 0, 0) is one unit past joint 1: turned to one unit up from it, at (11, 0, 0).
    ExpectNear(At(1), {11, 1, 0});
    // Half of bone 0's (12, 0, 0) and half of bone 1's (11, 1, 0).
    ExpectNear(At(2), {11.5f, 0.5f, 0});
    SCOPED_TRACE("no weights: at the renderer's node");
    ExpectNear(At(3), {0, 1, 5});
}

TEST_F(SkinMaths, BoneMatricesAreTheBonesWorldTimesTheInverseBind) {
    std::vector<glm::mat4> bones;
    ASSERT_TRUE(SkinMatrices(*skin, bones));
    ASSERT_EQ(bones.size(), 2u);
    // Bone 1: move to (11, 0, 0), turn a quarter about z, move by (-1, 0, 0). Column 0 is
    // where x goes (y); column 3 where the origin goes: (-1, 0, 0) turned is (0, -1, 0), then
    // moved: (11, -1, 0).
    const glm::mat4 want(glm::vec4(0, 1, 0, 0), glm::vec4(-1, 0, 0, 0), glm::vec4(0, 0, 1, 0),
                         glm::vec4(11, -1, 0, 1));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(bones[1][c][r], want[c][r], 1e-5f);
}

TEST_F(SkinMaths, AJointWithoutABoneStaysAtTheNode) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 0) skin->bones = {bone0, nullptr};
        if (variant == 1) skin->bones = {bone0};
        if (variant == 2) {
            skin->bones = {bone0, bone1};
            engine.Destroy(bone1);
            engine.Step(1.0f / 60.0f);
        }
        ExpectNear(At(1), {2, 0, 5});
        ExpectNear(At(0), {10, 0, 0});
    }
}

TEST_F(SkinMaths, WithoutBonesOrJointsItDoesNotBend) {
    std::vector<glm::mat4> bones{glm::mat4(1.0f)};
    skin->bones.clear();
    EXPECT_FALSE(skin->Bends());
    EXPECT_FALSE(SkinMatrices(*skin, bones));
    EXPECT_TRUE(bones.empty());
    skin->bones = {bone0, bone1};
    skin->sharedMesh = Mesh::FromData(MeshPrimitives::Box(), "Rigid");
    EXPECT_FALSE(SkinMatrices(*skin, bones));
    skin->sharedMesh = nullptr;
    EXPECT_FALSE(SkinMatrices(*skin, bones));
}

TEST_F(SkinMaths, TheCullingSphereSitsOnTheRootBoneAndHoldsTheMeshScaledUp) {
    std::vector<glm::mat4> bones;
    ASSERT_TRUE(SkinMatrices(*skin, bones));
    skin->rootBone = bone0;
    glm::vec3 centre;
    float radius = 0.0f;
    SkinBounds(*skin, bones, centre, radius);
    ExpectNear(centre, {10, 0, 0});
    // Bounds (0, 0, 0)-(2, 1, 0): from the root (at the mesh's origin) to the bounds' middle
    // (1, 0.5, 0) is √1.25, and half the diagonal is √1.25 too: 2√1.25 × 1.5 + 0.1.
    EXPECT_NEAR(radius, 2.0f * std::sqrt(1.25f) * 1.5f + 0.1f, 1e-4f);
    // Twice as big in the world: twice the reach.
    bone0->SetLocalScale(glm::vec3(2.0f));
    ASSERT_TRUE(SkinMatrices(*skin, bones));
    SkinBounds(*skin, bones, centre, radius);
    EXPECT_NEAR(radius, 4.0f * std::sqrt(1.25f) * 1.5f + 0.1f, 1e-4f);
    // Without a root bone: around the node, which holds the mesh's origin.
    skin->rootBone = nullptr;
    bone0->SetLocalScale(glm::vec3(1.0f));
    ASSERT_TRUE(SkinMatrices(*skin, bones));
    SkinBounds(*skin, bones, centre, radius);
    ExpectNear(centre, {0, 0, 5});
    EXPECT_NEAR(radius, 2.0f * std::sqrt(1.25f) * 1.5f + 0.1f, 1e-4f);
}

}  // namespace
}  // namespace mf
