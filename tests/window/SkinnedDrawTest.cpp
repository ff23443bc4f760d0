#include "WindowTestKit.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/looks/SkinnedRenderer.h"

namespace mf::test {
namespace {

// A bar two units long along x, 0.4 thick: its first half follows joint 0 (at x = 0), its
// second half joint 1 (at x = 1).
std::shared_ptr<Mesh> TwoBoneBar() {
    MeshData bar;
    for (std::uint16_t joint : {0, 1}) {
        MeshData half = Transformed(MeshPrimitives::Box({1.0f, 0.4f, 0.4f}),
                                    glm::translate(glm::mat4(1.0f), {0.5f + joint, 0, 0}));
        half.joints.assign(half.VertexCount(), glm::u16vec4(joint, 0, 0, 0));
        half.weights.assign(half.VertexCount(), glm::vec4(1, 0, 0, 0));
        half.inverseBindMatrices = {glm::mat4(1.0f),
                                    glm::translate(glm::mat4(1.0f), {-1.0f, 0, 0})};
        AppendPart(bar, half, 0);
    }
    return Mesh::FromData(std::move(bar), "bar");
}

// The bar's look: opaque, or half see-through (drawn in the sorted pass) over the sky.
struct BarLook {
    const char* name;
    glm::vec4 color;
    bool transparent;
    glm::ivec3 shows;
};
void PrintTo(const BarLook& l, std::ostream* os) {
    *os << l.name;
}

class SkinnedDraw : public WindowFixture, public ::testing::WithParamInterface<BarLook> {};

// The bar's second bone turns a quarter about z: where the bent half must be is drawn, where
// the straight half was is sky. The bones move without any change to the tree or to the
// renderer's node, and the renderer's node stands far out of view: the bar is placed by its
// bones and culled around its root bone. A renderer of the same mesh without bones stays
// straight at its node.
TEST_P(SkinnedDraw, TurningTheSecondBoneBendsTheBarAndNothingIsLeftWhereItWas) {
    const BarLook& look = GetParam();
    Open();
    const glm::vec4 sky(0.2f, 0.4f, 0.8f, 1.0f);
    Camera* cam = AddCamera({0, 0, -8}, {0, 0, 0}, sky);
    SceneNode* model = SceneNode::Create("Model");
    model->SetPosition({-1.0f, -1.0f, 0});
    SceneNode* bone0 = SceneNode::Create("Bone0", SceneNode::Create("Armature", model));
    SceneNode* bone1 = SceneNode::Create("Bone1", bone0);
    bone1->SetLocalPosition({1, 0, 0});
    SceneNode* body = SceneNode::Create("Body", model);
    body->SetLocalPosition({0, 60, 0});  // out of view; the bent vertices ignore it
    auto* skin = body->AddComponent<SkinnedRenderer>();
    skin->sharedMesh = TwoBoneBar();
    ASSERT_TRUE(skin->sharedMesh);
    skin->materials = {Flat(look.color, "unlit", look.transparent)};
    skin->bones = {bone0, bone1};
    skin->rootBone = bone0;
    SceneNode* statue = SceneNode::Create("Statue");
    statue->SetPosition({-1.0f, 2.0f, 0});
    auto* still = statue->AddComponent<SkinnedRenderer>();
    still->sharedMesh = skin->sharedMesh;
    still->materials = {Flat({0, 1, 0, 1})};

    auto at = [&](glm::vec3 p) { return Pixel(glm::vec2(cam->WorldToScreenPoint(p))); };
    const glm::ivec3 red = look.shows, green(0, 255, 0), skyByte = Byte(glm::vec3(sky));
    const glm::vec3 straightHalf(0.6f, -1.0f, 0), bentHalf(0.0f, -0.4f, 0);
    Frames(2);
    EXPECT_TRUE(Near(at({-0.5f, -1.0f, 0}), red)) << "first half";
    EXPECT_TRUE(Near(at(straightHalf), red)) << "second half, straight";
    EXPECT_TRUE(Near(at(bentHalf), skyByte));
    EXPECT_EQ(Window().Renderer().Scene().DrawnBent(), 1);

    bone1->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    Frames(1);
    EXPECT_FALSE(Window().Renderer().Scene().Walked()) << "a bone's turn is no structure change";
    EXPECT_TRUE(Near(at({-0.5f, -1.0f, 0}), red)) << "first half stays";
    EXPECT_TRUE(Near(at(bentHalf), red)) << "second half, bent up";
    EXPECT_TRUE(Near(at({0.0f, -0.1f, 0}), red));
    EXPECT_TRUE(Near(at(straightHalf), skyByte)) << "nothing left where it was";
    EXPECT_TRUE(Near(at({0.6f, 2.0f, 0}), green)) << "without bones: straight at its node";
    EXPECT_TRUE(Near(at({0.0f, 2.6f, 0}), skyByte));
}

// Half red over the sky (0.2, 0.4, 0.8): (0.6, 0.2, 0.4).
INSTANTIATE_TEST_SUITE_P(
    Looks, SkinnedDraw,
    ::testing::Values(BarLook{"opaque", {1, 0, 0, 1}, false, {255, 0, 0}},
                      BarLook{"transparent", {1, 0, 0, 0.5f}, true, {153, 51, 102}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
