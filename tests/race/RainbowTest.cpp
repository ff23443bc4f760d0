/*
 * Runs Rainbow components in a bare Engine at a fixed 1/60 s a frame and checks the colour they
 * write into a material. The fixture builds a node whose renderer and Rainbow share one Material,
 * so a test steps frames and then reads the result from that material. One turn of the hue circle
 * takes 600 frames, which is how expected colours follow from frame counts. The last test uses the
 * stored prefab and its shared material instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefabs.h"
#include "race/Rainbow.h"

namespace mf {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class RainbowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        // Hue 0.6, saturation 0.5, value 0.8, a little transparent: (0.4, 0.56, 0.8, 0.9).
        mat = std::make_shared<Material>();
        // The largest channel gives value 0.8, and (0.8 - 0.4) / 0.8 gives saturation 0.5.
        mat->color = {0.4f, 0.56f, 0.8f, 0.9f};
    }
    // The material is set before the node joins the engine, so it is there when the component
    // first runs. The engine then owns the node; the returned pointer is only borrowed.
    Rainbow* Create() {
        auto node = std::make_unique<SceneNode>("Rainbow");
        node->AddComponent<MeshRenderer>()->SetMaterials({mat});
        auto* rainbow = node->AddComponent<Rainbow>();
        rainbow->mat = mat;
        engine.AttachRoot(std::move(node));
        return rainbow;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
    Engine engine;
    std::shared_ptr<Material> mat;
};

TEST_F(RainbowTest, TakesSaturationAndValueFromItsMaterialAtTheStart) {
    Rainbow* rainbow = Create();
    Frames(1);
    EXPECT_NEAR(rainbow->s, 0.5f, 1e-5f);
    EXPECT_NEAR(rainbow->v, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(mat->color.a, 0.9f) << "the colour's alpha stays";
}

struct HueCase {
    int frames;     // of 1/60 s since the rainbow started
    glm::vec3 rgb;  // (hue, 0.5, 0.8) worked out by hand
};

class RainbowHue : public RainbowTest, public ::testing::WithParamInterface<HueCase> {};

TEST_P(RainbowHue, GoesRoundTheHueCircleEveryTenSeconds) {
    Create();
    Frames(GetParam().frames);
    // The tolerance is tight enough to notice one frame too many: a frame turns the hue by 1/600,
    // which moves a changing channel by about 0.004.
    EXPECT_NEAR(mat->color.r, GetParam().rgb.r, 1e-4f);
    EXPECT_NEAR(mat->color.g, GetParam().rgb.g, 1e-4f);
    EXPECT_NEAR(mat->color.b, GetParam().rgb.b, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Times, RainbowHue,
    ::testing::Values(HueCase{150, {0.6f, 0.8f, 0.4f}},    // 2.5 s: hue 0.25
                      HueCase{300, {0.4f, 0.8f, 0.8f}},    // 5 s: hue 0.5
                      HueCase{450, {0.6f, 0.4f, 0.8f}},    // 7.5 s: hue 0.75
                      HueCase{720, {0.72f, 0.8f, 0.4f}},   // 12 s: round two, hue 0.2
                      HueCase{1350, {0.6f, 0.8f, 0.4f}}),  // 22.5 s: round three, hue 0.25
    [](const auto& info) { return "After" + std::to_string(info.param.frames) + "Frames"; });

TEST_F(RainbowTest, StartsEachRoundAgainFromRed) {
    Rainbow* rainbow = Create();
    // 599 frames give hue 0.998 and 601 give 0.002. Frame 600 is stepped over because rounding in
    // the summed time could put it on either side of the wrap.
    Frames(599);
    EXPECT_GT(rainbow->Hue(), 0.99f);
    Frames(2);
    EXPECT_LT(rainbow->Hue(), 0.01f);
    EXPECT_GE(rainbow->Hue(), 0.0f);
}

TEST_F(RainbowTest, EverythingShowingTheMaterialChangesWithIt) {
    Create();
    auto other = std::make_unique<SceneNode>("OtherArch");
    auto* renderer = other->AddComponent<MeshRenderer>();
    renderer->SetMaterials({mat});
    engine.AttachRoot(std::move(other));
    Frames(150);
    // Red began at 0.4, so 0.6 shows that the second renderer sees the change.
    EXPECT_NEAR(renderer->SharedMaterial()->color.r, 0.6f, 1e-4f);
}

TEST_F(RainbowTest, WithoutAMaterialNothingHappens) {
    auto node = std::make_unique<SceneNode>("Rainbow");
    auto* rainbow = node->AddComponent<Rainbow>();
    engine.AttachRoot(std::move(node));
    Frames(30);
    EXPECT_FALSE(rainbow->mat);
}

TEST_F(RainbowTest, ThePrefabArchShowsTheRainbowMaterial) {
    std::string error;
    SceneNode* arch = Prefabs::Instantiate("Rainbow", nullptr, false, &error);
    ASSERT_NE(arch, nullptr) << error;
    Rainbow* rainbow = arch->GetComponent<Rainbow>();
    ASSERT_NE(rainbow, nullptr);
    const std::shared_ptr<Material> shared = Resources::Material("Materials/Props/Rainbow");
    ASSERT_TRUE(shared);
    // Copied before any frame runs, since stepping recolours the material. The checks below are
    // EXPECTs, which do not leave the test when they fail, so the restore is still reached.
    const glm::vec4 stored = shared->color;
    EXPECT_EQ(rainbow->mat, shared);
    EXPECT_EQ(arch->GetComponent<MeshRenderer>()->SharedMaterial(), shared);
    Frames(150);
    EXPECT_NEAR(rainbow->Hue(), 0.25f, 1e-4f);
    shared->color = stored;  // the material is shared by every test of this program
}

}  // namespace
}  // namespace mf
