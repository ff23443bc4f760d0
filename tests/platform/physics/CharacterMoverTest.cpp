/*
 * Walks a capsule mover through small scenes of boxes and checks where it ends up, whether it
 * stands and what it touched. The fixture sets the mover on a flat floor; a test adds walls, steps
 * or ramps, calls Move directly or many times through Run, and reads the node's position. Move
 * acts at once, without a step of the engine, and brings no gravity of its own, so falling takes a
 * downward part in the move. Two derived fixtures run the same walk over lists of step heights and
 * slope angles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"

namespace mf::test {
namespace {

constexpr float DT = 1.0f / 60;

// A flat floor whose top is y = 0 and a mover (radius 0.5, height 2, step 0.3, slope 45)
// standing on it: its node is the capsule's centre, 1 above the floor.
class MoverFixture : public PhysicsFixture {
protected:
    MoverFixture() {
        MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, false);
        node = MakeMover("Racer", {0, 1.0f, 0});
        mover = node->GetComponent<CharacterMover>();
        engine.Step(DT);
    }
    // Moves like the racer: a horizontal speed and a constant drop.
    void Run(const glm::vec3& velocity, float seconds, float drop = 3.0f) {
        // Rounded, since 2 s / DT may come out a hair under 120 as a float and a cut would lose a
        // frame. velocity.y is not used; the fall comes from drop.
        const int frames = int(std::lround(seconds / DT));
        for (int i = 0; i < frames; ++i) mover->Move(glm::vec3(velocity.x, -drop, velocity.z) * DT);
    }
    glm::vec3 Pos() const { return node->Position(); }

    SceneNode* node;
    CharacterMover* mover;
};

// --- ground ----------------------------------------------------------------------------------

TEST_F(MoverFixture, LandsOnTheFloorAndIsGroundedOnlyThere) {
    node->SetPosition({0, 3.0f, 0});
    mover->Move({0, -0.1f, 0});
    EXPECT_FALSE(mover->isGrounded) << "in the air";
    EXPECT_EQ(mover->collisionFlags & CollisionFlags::BELOW, 0);
    // Down from 2.9 to 1 takes 19 of these moves; the rest press on the floor and must not sink
    // the mover into it.
    for (int i = 0; i < 40; ++i) mover->Move({0, -0.1f, 0});
    EXPECT_TRUE(mover->isGrounded);
    EXPECT_NE(mover->collisionFlags & CollisionFlags::BELOW, 0);
    EXPECT_NEAR(Pos().y, 1.0f, 0.01f) << "rests on the floor, does not sink";
    mover->Move({0.1f, 0, 0});
    EXPECT_TRUE(mover->isGrounded) << "still standing after a level move";
    mover->Move({0, 0.5f, 0});
    EXPECT_FALSE(mover->isGrounded) << "lifted off";
}

TEST_F(MoverFixture, WithoutAMoveDownItDoesNotFall) {
    node->SetPosition({0, 3.0f, 0});
    for (int i = 0; i < 10; ++i) mover->Move({0.1f, 0, 0});
    EXPECT_FLOAT_EQ(Pos().y, 3.0f) << "gravity is the caller's";
}

TEST_F(MoverFixture, VelocityIsTheMoveMadePerSecond) {
    mover->Move({0.1f, 0, 0});
    EXPECT_NEAR(mover->velocity.x, 0.1f / Time::deltaTime, 1e-3f);
    EXPECT_NEAR(mover->velocity.y, 0.0f, 1e-3f);
}

TEST_F(MoverFixture, RunsAcrossTheSeamsOfFloorPiecesWithoutABump) {
    // Ten pieces end to end, one a hair lower and one a hair higher than the rest.
    const float heights[10] = {0, 0, 0, -0.01f, 0, 0, 0.02f, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        MakeBox("Piece" + std::to_string(i), {0, heights[i] - 0.5f, 4.0f * i + 2}, {4, 1, 4},
                false);
    node->SetPosition({0, 1, 1});
    float highest = 0, lowest = 10;
    for (int i = 0; i < 300; ++i) {
        // 0.1 forward and 0.025 down a frame: 30 units in 300 frames, and enough drop to come down
        // the 0.02 behind the raised piece in one. The limits below allow 0.01 beyond the highest
        // and the lowest piece.
        mover->Move(glm::vec3(0, -1.5f, 6) * DT);
        highest = std::max(highest, Pos().y);
        lowest = std::min(lowest, Pos().y);
    }
    EXPECT_NEAR(Pos().z, 31.0f, 0.01f) << "nothing held it back";
    EXPECT_LE(highest, 1.03f);
    EXPECT_GE(lowest, 0.98f);
    EXPECT_TRUE(mover->isGrounded);
}

// --- walls ---------------------------------------------------------------------------------

TEST_F(MoverFixture, AWallStopsItAndItSlidesAlong) {
    MakeBox("Wall", {0, 2, 3}, {40, 4, 1}, false);  // near face at z = 2.5
    // Unhindered it would reach z = 12 and x = 6. The wall takes the forward part, leaving the
    // centre one radius off the face at 2.5 - 0.5 = 2, and the sideways part is kept whole.
    Run({3, 0, 6}, 2.0f);
    EXPECT_LE(Pos().z, 2.0f + 1e-3f) << "does not pass the wall";
    EXPECT_GE(Pos().z, 1.95f) << "stands against it";
    EXPECT_NEAR(Pos().x, 6.0f, 0.05f) << "keeps its sideways speed along the wall";
    EXPECT_NE(mover->collisionFlags & CollisionFlags::SIDES, 0);
    EXPECT_TRUE(mover->isGrounded);
}

TEST_F(MoverFixture, OneLongMoveDoesNotTunnelThroughAThinWall) {
    MakeBox("Thin", {0, 2, 3}, {40, 4, 0.05f}, false);
    // The end of the move lies far beyond the wall, so looking only there would find nothing; the
    // whole way has to be checked. The centre stops at 3 - 0.025 - 0.5 = 2.475.
    mover->Move({0, 0, 10});
    EXPECT_LE(Pos().z, 3.0f - 0.025f - 0.5f + 1e-3f);
}

TEST_F(MoverFixture, ACornerHoldsIt) {
    MakeBox("WallZ", {0, 2, 3}, {40, 4, 1}, false);
    MakeBox("WallX", {3, 2, 0}, {1, 4, 40}, false);
    Run({6, 0, 6}, 2.0f);
    EXPECT_NEAR(Pos().x, 2.0f, 0.01f);
    EXPECT_NEAR(Pos().z, 2.0f, 0.01f);
}

TEST_F(MoverFixture, ACeilingStopsItGoingUp) {
    MakeBox("Ceiling", {0, 3.5f, 0}, {40, 1, 40}, false);  // underside at y = 3
    for (int i = 0; i < 20; ++i) mover->Move({0, 0.2f, 0});
    EXPECT_NEAR(Pos().y, 2.0f, 0.01f);
    EXPECT_NE(mover->collisionFlags & CollisionFlags::ABOVE, 0);
}

// --- steps -------------------------------------------------------------------------------------

struct StepCase {
    float height;
    bool climbs;
};

class MoverSteps : public MoverFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MoverSteps, ClimbsStepsUpToStepOffset) {
    const StepCase c = GetParam();
    // A block of the given height from z = 1.5 on.
    MakeBox("Step", {0, c.height / 2, 11.5f}, {40, c.height, 20}, false);
    Run({0, 0, 3}, 2.0f);
    // The bound for a held mover, at height 0.35: the step's edge is 0.15 below the middle of the
    // bottom sphere, which there reaches √(0.25 - 0.0225) = 0.477 forward, so the centre stops at
    // 1.5 - 0.477 = 1.023. From height 0.5 on the edge meets the full radius and it stops at 1.
    if (c.climbs) {
        EXPECT_GT(Pos().z, 5.5f) << "height " << c.height;
        EXPECT_NEAR(Pos().y, 1.0f + c.height, 0.02f) << "stands on the step";
        EXPECT_TRUE(mover->isGrounded);
    } else {
        // The round bottom may reach a little past the step's face, never onto it.
        EXPECT_LT(Pos().z,
                  1.5f - std::sqrt(0.25f - std::pow(std::max(0.5f - c.height, 0.0f), 2.0f)) + 1e-3f)
            << "height " << c.height;
        EXPECT_NEAR(Pos().y, 1.0f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, MoverSteps,
                         ::testing::Values(StepCase{0.05f, true}, StepCase{0.15f, true},
                                           StepCase{0.25f, true}, StepCase{0.29f, true},
                                           StepCase{0.35f, false}, StepCase{0.5f, false},
                                           StepCase{1.2f, false}));

TEST_F(MoverFixture, NoStepWithoutRoomAbove) {
    MakeBox("Step", {0, 0.1f, 11.5f}, {40, 0.2f, 20}, false);
    MakeBox("Beam", {0, 2.65f, 11.5f}, {40, 1, 20}, false);  // underside 2.15: 1.95 headroom
    // The capsule, 2 high, fits under the beam from the floor, and it could climb 0.2 without the
    // beam; only both together leave too little room.
    Run({0, 0, 3}, 2.0f);
    EXPECT_LT(Pos().z, 1.5f) << "does not get under the beam";
    EXPECT_LT(Pos().y, 1.19f) << "not up on the step";
}

TEST_F(MoverFixture, NoStepClimbingWithAZeroStepOffset) {
    mover->stepOffset = 0.0f;
    MakeBox("Step", {0, 0.125f, 11.5f}, {40, 0.25f, 20}, false);
    Run({0, 0, 3}, 2.0f);
    EXPECT_LT(Pos().z, 1.5f);
    EXPECT_NEAR(Pos().y, 1.0f, 0.02f);
}

// --- slopes ------------------------------------------------------------------------------------

struct SlopeCase {
    float degrees;
    bool climbs;
};

class MoverSlopes : public MoverFixture, public ::testing::WithParamInterface<SlopeCase> {
protected:
    // A ramp box rising along +z, its top surface leaving the floor at z = 2.
    void MakeRamp(float degrees) {
        const float a = glm::radians(degrees);
        const glm::quat turn = glm::angleAxis(-a, glm::vec3(1, 0, 0));
        const float length = 20.0f;
        const glm::vec3 surfacePoint(0, 0, 2);
        const glm::vec3 local(0, 0.5f, -length / 2 + 2);  // on the top face, 2 from its low end
        SceneNode* ramp = MakeBox("Ramp", {0, 0, 0}, {40, 1, length}, false);
        ramp->SetRotation(turn);
        // Puts the chosen point of the turned top face on the floor at z = 2. The 2 units of ramp
        // before it run below the floor, so that the mover meets no lip at the foot.
        ramp->SetPosition(surfacePoint - turn * local);
    }
};

TEST_P(MoverSlopes, WalksUpGentleSlopesOnly) {
    const SlopeCase c = GetParam();
    MakeRamp(c.degrees);
    Run({0, 0, 3}, 2.0f);
    if (c.climbs) {
        EXPECT_GT(Pos().z, 5.0f) << c.degrees;
        // Four fifths of the slope's own rise are enough: at 35 degrees and z = 5 that is 1 + 2.5
        // × 0.7 × 0.8 = 2.4.
        EXPECT_GT(Pos().y, 1.0f + (Pos().z - 2.5f) * std::tan(glm::radians(c.degrees)) * 0.8f);
        EXPECT_TRUE(mover->isGrounded);
    } else {
        EXPECT_LT(Pos().z, 2.5f) << c.degrees;
        EXPECT_LT(Pos().y, 1.3f) << c.degrees;
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, MoverSlopes,
                         ::testing::Values(SlopeCase{10, true}, SlopeCase{20, true},
                                           SlopeCase{35, true}, SlopeCase{55, false},
                                           SlopeCase{65, false}, SlopeCase{80, false}));

TEST_F(MoverSlopes, SlidesDownASteepSlopeUnderGravity) {
    const float a = glm::radians(60.0f);
    MakeRamp(60);
    // The bottom sphere just above the face where it is 2 high.
    const glm::vec3 onFace(0, 2, 2 + 2 / std::tan(a));
    const glm::vec3 out(0, std::cos(a), -std::sin(a));
    // 0.51 along the face's normal leaves the bottom sphere, radius 0.5, a gap of 0.01; the 0.5 up
    // leads from the sphere's middle to the node, the capsule's centre.
    node->SetPosition(onFace + out * 0.51f + glm::vec3(0, 0.5f, 0));
    mover->Move({0, -4.0f * DT, 0});
    EXPECT_FALSE(mover->isGrounded) << "a steep face is not ground";
    for (int i = 0; i < 120; ++i) mover->Move({0, -4.0f * DT, 0});
    EXPECT_NEAR(Pos().y, 1.0f, 0.02f) << "slid down to the floor";
    EXPECT_TRUE(mover->isGrounded);
}

TEST_F(MoverSlopes, StandsStillOnAGentleSlope) {
    MakeRamp(30);
    // The ramp is 4 × tan 30° = 2.3 high here, so it starts in the air; the first 60 moves, 3
    // units in all, set it down, and the next 60 must not shift it.
    node->SetPosition({0, 4.5f, 6.0f});
    for (int i = 0; i < 60; ++i) mover->Move({0, -3.0f * DT, 0});
    const glm::vec3 rest = Pos();
    for (int i = 0; i < 60; ++i) mover->Move({0, -3.0f * DT, 0});
    EXPECT_NEAR(Pos().z, rest.z, 1e-3f) << "gravity does not drag it down a walkable slope";
    EXPECT_TRUE(mover->isGrounded);
}

// --- enabled state and teleports -------------------------------------------------------------

TEST_F(MoverFixture, ADisabledMoverMovesFreely) {
    MakeBox("Wall", {0, 2, 3}, {40, 4, 1}, false);
    mover->SetEnabled(false);
    mover->Move({0, 0, 6});
    EXPECT_NEAR(Pos().z, 6.0f, 1e-4f);
    EXPECT_FALSE(mover->isGrounded);
    EXPECT_EQ(mover->collisionFlags, CollisionFlags::NONE);
}

TEST_F(MoverFixture, UnderATurnedScaledParentItMovesByTheWorldDisplacement) {
    SceneNode* parent = SceneNode::Create("Carrier");
    parent->SetPosition({0, 5, 0});
    parent->SetLocalScale({2, 2, 2});
    parent->SetLocalEulerAngles({0, 90, 0});
    SceneNode* child = SceneNode::Create("Rider", parent);
    child->SetPosition({3, 5, 0});
    CharacterMover* rider = child->AddComponent<CharacterMover>();
    engine.Step(DT);
    // The parent turns by 90 degrees and doubles: adding the move to the local position as it is
    // would carry the child 2 units along z instead of 1 along x.
    rider->Move({1, 0, 0});
    EXPECT_NEAR(glm::distance(child->Position(), glm::vec3(4, 5, 0)), 0.0f, 1e-4f);
    rider->Move({0, 0, 2});
    EXPECT_NEAR(glm::distance(child->Position(), glm::vec3(4, 5, 2)), 0.0f, 1e-4f);
    // The carrier turns and shrinks between moves: the next move is still in world units.
    parent->SetLocalEulerAngles({0, 0, 0});
    parent->SetLocalScale({0.5f, 0.5f, 0.5f});
    const glm::vec3 carried = child->Position();
    rider->Move({0, 0, 1});
    EXPECT_NEAR(glm::distance(child->Position(), carried + glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(MoverFixture, SettingThePositionTeleports) {
    MakeBox("Wall", {0, 2, 3}, {40, 4, 1}, false);
    node->SetPosition({0, 1, 6});
    EXPECT_NEAR(Pos().z, 6.0f, 1e-5f);
    Run({0, 0, -3}, 1.0f);
    EXPECT_GE(Pos().z, 4.0f - 1e-3f) << "from there the wall holds it on the far side";
}

TEST_F(MoverFixture, ABoxMovedIntoItPushesItOut) {
    SceneNode* box = MakeBox("Crate", {0, 1, 5}, {1, 2, 1}, false);
    box->SetPosition({0, 1, 0.6f});  // its near face at z = 0.1, 0.4 into the capsule
    Step();
    // The move itself has no part along z, so all of the change is the push: from a front at 0.5
    // back to the crate's face at 0.1.
    mover->Move({0, -0.01f, 0});
    EXPECT_NEAR(Pos().z, -0.4f, 0.01f) << "pushed back out of the crate";
}

TEST_F(MoverFixture, ItsOwnBoxesDoNotBlockIt) {
    BoxCollider* own = node->AddComponent<BoxCollider>();
    // As wide and high as the capsule, so it surrounds the mover wherever it goes and would be in
    // the way of every move if it counted.
    own->SetSize({1, 2, 1});
    Run({0, 0, 3}, 1.0f);
    EXPECT_NEAR(Pos().z, 3.0f, 0.01f);
}

}  // namespace
}  // namespace mf::test
