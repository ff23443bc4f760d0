/*
 * Checks that Bonus grows a board of 25 plates from the single plate given as x1, with copies that
 * are lowered step by step, relabelled and recoloured. The fixture keeps the board out of the
 * engine at first, so a test can still change x1; Start then attaches it and runs the one frame in
 * which the copies appear. The closing tests cover a component that sits on its own plate and the
 * board's prefab.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/scene/Prefabs.h"
#include "race/Bonus.h"

namespace mf {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A plate of multiplier 1 as the level data holds it: at local (0, 100, 2), turned and scaled,
// a 3D label below it, coloured (0.36, 0.9, 0.9) = hue 0.5, saturation 0.6, value 0.9.
std::unique_ptr<SceneNode> MakePlate(const std::shared_ptr<Material>& material) {
    auto plate = std::make_unique<SceneNode>("X1");
    plate->SetLocalPosition({0.0f, 100.0f, 2.0f});
    // The turn and the uneven scale make a copy that drops its local rotation or scale fail the
    // plate checks.
    plate->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    plate->SetLocalScale({2.0f, 1.0f, 2.0f});
    plate->AddComponent<MeshRenderer>()->SetMaterials({material});
    auto label = std::make_unique<SceneNode>("Label");
    label->AddComponent<TextLabel3D>()->text = "x 1";
    plate->AddChild(std::move(label));
    return plate;
}

class BonusBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        plateMaterial = std::make_shared<Material>();
        plateMaterial->color = {0.36f, 0.9f, 0.9f, 1.0f};
        // boardOwner owns the node until Start hands it to the engine; `board` points to the same
        // node before and after.
        boardOwner = std::make_unique<SceneNode>("BonusBoard");
        board = boardOwner.get();
        bonus = board->AddComponent<Bonus>();
        bonus->x1 = board->AddChild(MakePlate(plateMaterial));
    }
    // Brings the board to life and runs its first frame.
    void Start() {
        // The move leaves boardOwner empty, so Start can be called only once in a test.
        engine.AttachRoot(std::move(boardOwner));
        engine.Step(FRAME);
    }
    SceneNode* Plate(int i) const { return board->Find("X" + std::to_string(i)); }

    Engine engine;
    std::unique_ptr<SceneNode> boardOwner;
    SceneNode* board = nullptr;
    Bonus* bonus = nullptr;
    std::shared_ptr<Material> plateMaterial;
};

TEST_F(BonusBoardTest, ShowsTwentyFivePlatesUnderOneParent) {
    Start();
    ASSERT_EQ(board->ChildCount(), 25u);
    EXPECT_EQ(board->Child(0)->Name(), "X1");
    for (int i = 2; i <= 25; ++i) {
        ASSERT_NE(Plate(i), nullptr) << i;
        EXPECT_TRUE(Plate(i)->ActiveInHierarchy()) << i;
    }
}

TEST_F(BonusBoardTest, ShowsTheCopiesEvenWhenThePlateOfOneIsHidden) {
    // A copy that took over this inactive flag would stay hidden, so the copies have to be shown
    // whatever the state of x1.
    bonus->x1->SetActive(false);
    Start();
    EXPECT_TRUE(Plate(25)->ActiveSelf());
}

// Worked for plate 13: y = 100 - 12 × 10.71427 = -28.57124 and hue = 12 × 0.036 = 0.432. The hue
// counts from 0, not from the 0.5 of the first plate, and at plate 25 it reaches 0.864, so it
// never wraps round.
struct PlateCase {
    int i;
    float y;    // 100 + (1 - i) × 10.71427
    float hue;  // (i - 1) × 0.9 / 25
};

class BonusPlate : public BonusBoardTest, public ::testing::WithParamInterface<PlateCase> {};

TEST_P(BonusPlate, StandsBelowThePreviousOneWithItsLabelAndHue) {
    Start();
    const PlateCase c = GetParam();
    SceneNode* plate = Plate(c.i);
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(plate->LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(plate->LocalPosition().y, c.y, 1e-3f);
    EXPECT_NEAR(plate->LocalPosition().z, 2.0f, 1e-4f);
    EXPECT_NEAR(plate->LocalEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(plate->LocalScale(), glm::vec3(2.0f, 1.0f, 2.0f));
    EXPECT_EQ(plate->GetComponentInChildren<TextLabel3D>()->text, "x " + std::to_string(c.i));
    const glm::vec4 colour = plate->GetComponent<MeshRenderer>()->SharedMaterial()->color;
    const glm::vec3 hsv = RgbToHsv(glm::vec3(colour));
    // Only the hue depends on the plate's number; saturation, value and alpha must come through
    // unchanged from the first plate's colour.
    EXPECT_NEAR(hsv.x, c.hue, 1e-4f);
    EXPECT_NEAR(hsv.y, 0.6f, 1e-4f);
    EXPECT_NEAR(hsv.z, 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Plates, BonusPlate,
                         ::testing::Values(PlateCase{2, 89.28573f, 0.036f},
                                           PlateCase{3, 78.57146f, 0.072f},
                                           PlateCase{13, -28.57124f, 0.432f},
                                           PlateCase{25, -157.14248f, 0.864f}),
                         [](const auto& info) { return "Plate" + std::to_string(info.param.i); });

TEST_F(BonusBoardTest, EachPlateHasAMaterialOfItsOwn) {
    Start();
    // The set starts with the first plate's material, so an insert fails both for a copy that
    // shares it and for two copies that share one with each other.
    std::set<const Material*> seen{plateMaterial.get()};
    for (int i = 2; i <= 25; ++i)
        EXPECT_TRUE(
            seen.insert(Plate(i)->GetComponent<MeshRenderer>()->SharedMaterial().get()).second)
            << i;
    EXPECT_EQ(plateMaterial->color, glm::vec4(0.36f, 0.9f, 0.9f, 1.0f)) << "x1 keeps its colour";
    EXPECT_EQ(bonus->x1->GetComponentInChildren<TextLabel3D>()->text, "x 1");
}

TEST_F(BonusBoardTest, WithoutThePlateOfOneThereIsNoBoard) {
    bonus->x1 = nullptr;
    Start();
    // A second frame would also reveal plates that were made one frame late.
    engine.Step(FRAME);
    EXPECT_EQ(board->ChildCount(), 1u) << "the data's plate alone";
}

TEST_F(BonusBoardTest, ABoardOnItsOwnPlateMakesTwentyFourPlatesNoMore) {
    // The board's component sits on the plate itself, so every copy carries one.
    auto holder = std::make_unique<SceneNode>("Holder");
    SceneNode* plate = holder->AddChild(MakePlate(plateMaterial));
    // Here x1 is the component's own node, so its copies land beside it under the holder and not
    // below the plate.
    plate->AddComponent<Bonus>()->x1 = plate;
    SceneNode* holderNode = engine.AttachRoot(std::move(holder));
    // Five frames give the Bonus on each copy time to run. If those built boards too, the holder
    // would end up with more than the original and its 24 copies.
    for (int i = 0; i < 5; ++i) engine.Step(FRAME);
    EXPECT_EQ(holderNode->ChildCount(), 25u);
}

TEST_F(BonusBoardTest, ThePrefabBoardLaysItsPlatesOneAfterAnotherAlongTheTrack) {
    std::string error;
    SceneNode* prefab = Prefabs::Instantiate("BonusBoard", nullptr, false, &error);
    ASSERT_NE(prefab, nullptr) << error;
    engine.Step(FRAME);
    ASSERT_EQ(prefab->ChildCount(), 25u);
    const SceneNode* first = prefab->Find("X1");
    const SceneNode* last = prefab->Find("X25");
    ASSERT_NE(last, nullptr);
    // Turned flat, the board runs its plates forwards: plate 25 lies 24 × 10.71427 × 0.5
    // = 128.571 units further along z, at the same height.
    EXPECT_NEAR(last->Position().z - first->Position().z, 128.5712f, 1e-2f);
    // Equal heights show that the whole step between plates, a drop in the board's own space, has
    // become forward distance.
    EXPECT_NEAR(last->Position().y, first->Position().y, 1e-3f);
    const glm::vec3 hsv =
        RgbToHsv(glm::vec3(last->GetComponent<MeshRenderer>()->SharedMaterial()->color));
    EXPECT_NEAR(hsv.x, 0.864f, 1e-4f);
    EXPECT_EQ(last->GetComponentInChildren<TextLabel3D>()->text, "x 25");
}

}  // namespace
}  // namespace mf
