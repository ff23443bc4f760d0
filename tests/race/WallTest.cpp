/*
 * Checks which x a wall hands out to successive requests and how it plays its effects. Each test
 * builds walls and plain nodes at z 20, links them through the sides of one wall, and asks that
 * wall for places. A request can change the answer to the next one, because a wall that has been
 * handed out is marked unavailable, so the order of the calls matters. The remaining tests cover
 * null entries and effects that are unset or must outlive the wall.
 */
#include "race/Wall.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/ParticleEffect.h"

namespace mf {
namespace {

class WallTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameComponents(); }
    Wall* MakeWall(const std::string& name, float x) {
        SceneNode* n = SceneNode::Create(name);
        n->SetPosition({x, 0, 20});
        return n->AddComponent<Wall>();
    }
    SceneNode* Lane(const std::string& name, float x) {
        SceneNode* n = SceneNode::Create(name);
        n->SetPosition({x, 0, 20});
        return n;
    }
    // Built with the fixture, before SetUp, and destroyed with it, so no nodes carry over from one
    // test to the next.
    Engine engine;
};

// A row: the wall at x 0; its sides are, in order, what each case lists (W: another wall at
// that x, L: a free lane at that x). The xs handed out to successive requests.
struct RowCase {
    const char* name;
    std::vector<std::pair<char, float>> sides;
    std::vector<float> handedOut;
};

class WallRow : public WallTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(WallRow, HandsOutLanesInOrderOfPreference) {
    Wall* wall = MakeWall("Wall", 0.0f);
    int i = 0;
    for (const auto& [kind, x] : GetParam().sides) {
        const std::string name = "Side" + std::to_string(i++);
        // The order of insertion is the order of preference. Only kind W gives the side a Wall
        // component; a lane is a bare node.
        wall->sides.push_back(kind == 'W' ? &MakeWall(name, x)->Node() : Lane(name, x));
    }
    for (std::size_t r = 0; r < GetParam().handedOut.size(); ++r)
        EXPECT_FLOAT_EQ(wall->GetAvailablePlace(), GetParam().handedOut[r]) << "request " << r;
    // Each row makes at least one request, and the first takes the wall itself.
    EXPECT_FALSE(wall->available);
}

// A wall is used up by one request, a lane is not. TwoWalls gives its own 0, then 2, then -2, and
// falls back to 0 once all three are taken. AFreeLaneEachTime keeps giving 3 and never gets as far
// as the wall at -3.
INSTANTIATE_TEST_SUITE_P(
    Rows, WallRow,
    ::testing::Values(
        RowCase{"TwoWalls", {{'W', 2.0f}, {'W', -2.0f}}, {0.0f, 2.0f, -2.0f, 0.0f, 0.0f}},
        RowCase{"AFreeLaneEachTime", {{'L', 3.0f}, {'W', -3.0f}}, {0.0f, 3.0f, 3.0f, 3.0f}},
        RowCase{"WallThenLane", {{'W', 2.0f}, {'L', -2.0f}}, {0.0f, 2.0f, -2.0f, -2.0f}},
        RowCase{"NoSides", {}, {0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallTest, ATakenSideWallIsSkipped) {
    Wall* wall = MakeWall("Wall", 0.0f);
    Wall* left = MakeWall("Left", -2.0f);
    Wall* right = MakeWall("Right", 2.0f);
    wall->sides = {&left->Node(), &right->Node()};
    left->MakeUnavailable();
    EXPECT_FLOAT_EQ(wall->GetAvailablePlace(), 0.0f);
    EXPECT_FLOAT_EQ(wall->GetAvailablePlace(), 2.0f);
    EXPECT_FALSE(right->available);
}

TEST_F(WallTest, ASideWhoseNodeIsGoneIsSkipped) {
    Wall* wall = MakeWall("Wall", 0.0f);
    wall->sides = {nullptr, Lane("Lane", 4.0f)};
    // With the wall itself taken, the first request already goes to the sides, so the null entry
    // is met at once.
    wall->MakeUnavailable();
    EXPECT_FLOAT_EQ(wall->GetAvailablePlace(), 4.0f);
}

TEST_F(WallTest, TheDestroyEffectStaysWhereTheWallStoodAndPlays) {
    Wall* wall = MakeWall("Wall", 1.0f);
    SceneNode* holder = SceneNode::Create("Holder", &wall->Node());
    holder->SetLocalPosition({0, 1, 0});
    ParticleEffect* dust = SceneNode::Create("Dust", holder)->AddComponent<ParticleEffect>();
    dust->Stop();
    wall->effectDestroyed = dust;
    wall->PlayEffectDestroyed();
    EXPECT_EQ(holder->Parent(), nullptr);
    EXPECT_EQ(holder->Position(), glm::vec3(1, 1, 20));
    EXPECT_TRUE(dust->IsPlaying());
    // Were the holder still a child, switching the wall off would hide it too.
    wall->Node().SetActive(false);
    EXPECT_TRUE(holder->ActiveInHierarchy());
}

TEST_F(WallTest, HitEffectsPlayAndMissingOnesAreSkipped) {
    Wall* wall = MakeWall("Wall", 0.0f);
    wall->PlayEffectHitR();
    wall->PlayEffectHitL();
    wall->PlayEffectDestroyed();
    ParticleEffect* right = SceneNode::Create("R", &wall->Node())->AddComponent<ParticleEffect>();
    ParticleEffect* left = SceneNode::Create("L", &wall->Node())->AddComponent<ParticleEffect>();
    right->Stop();
    left->Stop();
    wall->effectHitR = right;
    wall->effectHitL = left;
    wall->PlayEffectHitR();
    EXPECT_TRUE(right->IsPlaying());
    EXPECT_FALSE(left->IsPlaying());
    wall->PlayEffectHitL();
    EXPECT_TRUE(left->IsPlaying());
}

}  // namespace
}  // namespace mf
