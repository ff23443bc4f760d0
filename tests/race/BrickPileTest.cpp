/*
 * Checks the pile of bricks: how many it offers, whether it stays in the level, where it stands,
 * and what its label, sparkle and the HUD show. Size and staying are drawn from the global random
 * source when the pile starts, on the first engine step after it is attached. Tests therefore seed
 * first, then build, attach and step, and only then read the result. Placement is a separate call,
 * SetPosition, which draws one of the places listed for an environment. The last test takes the
 * pile from its prefab and checks that its pieces are wired together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "platform/anim/Animation.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/Text.h"
#include "race/BrickPile.h"
#include "screens/HUD.h"

namespace mf {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A brick pile as the base holds it: its label, a sparkle hidden at rest, and the HUD whose
// offer shows the count.
class BrickPileTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameComponents(); }

    BrickPile* Create(std::uint64_t seed) { return Create(engine, seed); }
    // Builds pile and HUD in the given engine and runs the first step. The returned pile may
    // already be inactive, because that step also decides whether it stays. The hud member is
    // replaced on each call and is valid only as long as that engine.
    BrickPile* Create(Engine& world, std::uint64_t seed) {
        // Seeding comes before anything is built, so the pile's draws start at the beginning of
        // the sequence.
        Random::Seed(seed);
        auto hudNode = std::make_unique<SceneNode>("HUD");
        hud = hudNode->AddComponent<HUD>();
        auto countNode = std::make_unique<SceneNode>("GetBricksCount");
        hud->getBricksCount = countNode->AddComponent<Text>();
        hudNode->AddChild(std::move(countNode));

        auto node = std::make_unique<SceneNode>("BrickPile");
        BrickPile* pile = node->AddComponent<BrickPile>();
        auto label = std::make_unique<SceneNode>("Label");
        pile->text = label->AddComponent<TextLabel3D>();
        node->AddChild(std::move(label));
        auto sparkle = std::make_unique<SceneNode>("Effect");
        sparkle->SetActive(false);
        pile->effect = sparkle->AddComponent<ParticleEffect>();
        node->AddChild(std::move(sparkle));
        // The pile before the HUD: it tells the HUD in its start, once both exist.
        world.AttachRoot(std::move(node));
        world.AttachRoot(std::move(hudNode));
        // This step runs the pile's start, which draws the count and writes it to the label and
        // the HUD.
        world.Step(FRAME);
        return pile;
    }
    Engine engine;
    HUD* hud = nullptr;
};

// Before any step the count is the plain default and nothing is drawn, yet the pile can already be
// reached through Instance.
TEST_F(BrickPileTest, GivesTenBricksUntilItStarts) {
    auto node = std::make_unique<SceneNode>("BrickPile");
    BrickPile* pile = node->AddComponent<BrickPile>();
    engine.AttachRoot(std::move(node));
    EXPECT_EQ(pile->brickRewardCount, 10);
    EXPECT_EQ(BrickPile::Instance.get(), pile);
}

TEST_F(BrickPileTest, CountsFromTenToFiftyInStepsOfFiveAndBigPilesSparkle) {
    std::map<int, int> counts;
    int shown = 0;
    const int SEEDS = 600;
    for (int seed = 1; seed <= SEEDS; ++seed) {
        // A new engine for each seed keeps earlier piles and HUDs from being mixed up with the
        // current one.
        Engine world;
        BrickPile* pile = Create(world, std::uint64_t(seed));
        const int n = pile->brickRewardCount;
        ++counts[n];
        EXPECT_TRUE(n >= 10 && n <= 50 && n % 5 == 0) << n;
        EXPECT_EQ(pile->text->text, "拿" + std::to_string(n));
        EXPECT_EQ(hud->getBricksCount->text, "x" + std::to_string(n));
        EXPECT_EQ(pile->effect->Node().ActiveSelf(), n >= 40) << n;
        // Playing is compared only for a pile that stayed, while the sparkle's own active flag
        // follows the count even on a hidden pile.
        if (pile->Node().ActiveSelf()) {
            ++shown;
            EXPECT_EQ(pile->effect->IsPlaying(), n >= 40) << n;
        }
    }
    // Counts of 10, 15 and so on up to 50 make nine different values.
    EXPECT_EQ(counts.size(), 9u) << "every count from 10 to 50 comes up";
    // Four piles in ten stay: 240 of 600 expected, ±3 standard deviations (12).
    EXPECT_GT(shown, 204);
    // The limits are 240 - 36 and 240 + 36. Since the seeds are fixed, the number is the same on
    // each run and the test does not fail by chance.
    EXPECT_LT(shown, 276);
}

class BrickPileDraws : public BrickPileTest, public ::testing::WithParamInterface<std::uint64_t> {};

// The pile's two draws, read from the same random source: first the size (0 … 8), then whether
// it stays (1 … 10, of which 7 … 10 keep it).
TEST_P(BrickPileDraws, SizeAndShowingFollowTheTwoDraws) {
    // Create seeds again with the same value, so the pile repeats these two draws. The order
    // matters: swapping them, or adding a draw before them, would change both results. A size of
    // 6, for example, means 5 * 6 + 10 = 40 bricks.
    Random::Seed(GetParam());
    const int size = Random::RangeInclusive(0, 8);
    const int stay = Random::RangeInclusive(1, 10);
    BrickPile* pile = Create(GetParam());
    EXPECT_EQ(pile->brickRewardCount, 5 * size + 10);
    EXPECT_EQ(pile->Node().ActiveSelf(), stay >= 7);
    EXPECT_EQ(hud->getBricksCount->text, "x" + std::to_string(5 * size + 10));
}

INSTANTIATE_TEST_SUITE_P(Seeds, BrickPileDraws, ::testing::Values(1, 2, 3, 7, 42, 1000, 65535));

TEST_F(BrickPileTest, TheLabelSaysTakeAndTheCount) {
    BrickPile* pile = Create(5);
    pile->SetBrickCount(35);
    EXPECT_EQ(pile->text->text, "拿35");
    pile->text = nullptr;
    pile->SetBrickCount(20);  // no label: nothing to show
}

TEST_F(BrickPileTest, WithoutAHudTheCountIsStillDrawn) {
    Random::Seed(3);
    auto node = std::make_unique<SceneNode>("BrickPile");
    BrickPile* pile = node->AddComponent<BrickPile>();
    engine.AttachRoot(std::move(node));
    // With no HUD to tell, the start must still get as far as drawing the count.
    engine.Step(FRAME);
    EXPECT_EQ(pile->brickRewardCount % 5, 0);
    EXPECT_GE(pile->brickRewardCount, 10);
}

// Places of the six environments: environment e has e + 1 places, place k at (10 e + k, 0, 5)
// turned by 15 k degrees about y.
class BrickPilePlaces : public BrickPileTest, public ::testing::WithParamInterface<int> {
protected:
    // Maps an environment number to the pile's matching list. The number must be 0 to 5, as it
    // indexes the array directly.
    static std::vector<Ref<SceneNode>>& PlaceList(BrickPile& pile, int env) {
        std::vector<Ref<SceneNode>>* lists[] = {&pile.positionsEnv0, &pile.positionsEnv1,
                                                &pile.positionsEnv2, &pile.positionsEnv3,
                                                &pile.positionsEnv4, &pile.positionsEnv5};
        return *lists[env];
    }
    // Creates a pile that has already started and then fills its place lists, which works because
    // places are read only when SetPosition is called.
    BrickPile* CreateWithPlaces() {
        BrickPile* pile = Create(11);
        auto places = std::make_unique<SceneNode>("Places");
        for (int e = 0; e < BrickPile::ENVIRONMENTS; ++e) {
            std::vector<Ref<SceneNode>>& list = PlaceList(*pile, e);
            // Environment 2, for example, gets places at x 20, 21 and 22, turned by 0, 15 and 30
            // degrees, so position and angle each tell which place was taken.
            for (int k = 0; k <= e; ++k) {
                auto place = std::make_unique<SceneNode>("Env" + std::to_string(e) + "Place" +
                                                         std::to_string(k));
                place->SetLocalPosition({10.0f * float(e) + float(k), 0.0f, 5.0f});
                place->SetLocalEulerAngles({0.0f, 15.0f * float(k), 0.0f});
                // The parent node owns the place; the list only refers to it.
                list.emplace_back(places->AddChild(std::move(place)));
            }
        }
        engine.AttachRoot(std::move(places));
        // No place lies here, so a pile still at this spot was not moved.
        pile->Node().SetPosition({-1.0f, -1.0f, -1.0f});
        return pile;
    }
};

TEST_P(BrickPilePlaces, StandsOnEveryPlaceOfItsEnvironmentAndOnNoOther) {
    BrickPile* pile = CreateWithPlaces();
    const int env = GetParam();
    std::map<int, int> placesSeen;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        Random::Seed(seed);
        pile->SetPosition(env);
        const glm::vec3 p = pile->Node().Position();
        // Recovers the place number from x: in environment 3 an x of 32 gives 2. Rounding absorbs
        // small float errors, and a place of another environment falls outside 0 to env.
        const int k = int(std::lround(p.x)) - 10 * env;
        ASSERT_TRUE(k >= 0 && k <= env) << "x " << p.x;
        EXPECT_NEAR(p.z, 5.0f, 1e-5f);
        EXPECT_NEAR(pile->Node().EulerAngles().y, 15.0f * float(k), 1e-3f);
        ++placesSeen[k];
    }
    // Sixty seeds for at most six places must reach each of them, so a draw that stopped one short
    // of the end would be noticed.
    EXPECT_EQ(int(placesSeen.size()), env + 1) << "the last place is drawn too";
}

INSTANTIATE_TEST_SUITE_P(Environments, BrickPilePlaces, ::testing::Values(0, 1, 2, 3, 4, 5));

// A class of its own lets the same setup run with a different set of environment numbers.
class BrickPileNoPlace : public BrickPilePlaces {};

TEST_P(BrickPileNoPlace, LeavesThePileWhereItStands) {
    BrickPile* pile = CreateWithPlaces();
    pile->positionsEnv2.clear();
    // The list is not empty, but its only entry refers to nothing, so checking the size alone
    // would not be enough.
    pile->positionsEnv3 = {Ref<SceneNode>()};
    pile->SetPosition(GetParam());
    EXPECT_EQ(pile->Node().Position(), glm::vec3(-1.0f, -1.0f, -1.0f));
}

// 6: the base's last upgrade level, which has no place set; 2: no places; 3: a place that is gone.
INSTANTIATE_TEST_SUITE_P(Environments, BrickPileNoPlace, ::testing::Values(6, 7, -1, 2, 3));

TEST_F(BrickPileTest, TheInstanceGoesWithItsLevel) {
    BrickPile* pile = Create(1);
    engine.Destroy(&pile->Node());
    engine.Step(FRAME);
    // The static reference does not keep the pile alive and turns empty once the node is
    // destroyed.
    EXPECT_FALSE(BrickPile::Instance);
}

TEST_F(BrickPileTest, ThePrefabOffersItsBricksFromAVolumeInFrontOfThePile) {
    std::string error;
    SceneNode* node = Prefabs::Instantiate("BrickPile", nullptr, false, &error);
    ASSERT_NE(node, nullptr) << error;
    BrickPile* pile = node->GetComponent<BrickPile>();
    ASSERT_NE(pile, nullptr);
    ASSERT_TRUE(pile->text);
    ASSERT_TRUE(pile->effect);
    EXPECT_FALSE(pile->effect->Node().ActiveSelf()) << "the sparkle waits for a big pile";
    SceneNode* volume = node->FindInChildrenWithWord("GetBricks", true);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->Parent(), node);
    const BoxCollider* box = volume->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    // The offer's animated object: the first animated node below the volume.
    Animation* offer = nullptr;
    // Stops at the first child with an animation at or below it; if there is none, offer stays
    // null and the next check fails.
    for (const auto& child : volume->Children())
        if ((offer = child->GetComponentInChildren<Animation>(true))) break;
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Node().LocalPosition(), glm::vec3(0.0f, -0.5f, 1.0f));
    EXPECT_NE(offer->DefaultClip(), nullptr);
    engine.Step(FRAME);
    // No seed is set here, so the label is compared with the pile's own count and not with a fixed
    // number.
    EXPECT_EQ(pile->text->text, "拿" + std::to_string(pile->brickRewardCount));
}

}  // namespace
}  // namespace mf
