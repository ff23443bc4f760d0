/*
 * Builds small scenes of boxes and movers through the shared physics fixture, casts rays into them
 * and compares what is hit with numbers worked out from the geometry. Most tests place their
 * objects, cast through Physics::Raycast and read node, distance, point or normal from the hit.
 * One parameterised suite reuses a single two-box scene and varies only the change made to the
 * nearer box, the layer mask and the trigger flag. The last tests start from pixels instead, with
 * a camera and a target box set up by their own fixture.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestKit.h"
#include "platform/core/Application.h"
#include "platform/looks/Camera.h"
#include "platform/physics/Physics.h"

namespace mf::test {
namespace {

class Raycasts : public PhysicsFixture {
protected:
    // A ray from the origin along +z; the name of what it hits, or "" for nothing.
    std::string Along(float maxDistance = Physics::INFINITE_DISTANCE,
                      int mask = Physics::DEFAULT_RAYCAST_LAYERS, bool triggers = true) {
        RaycastHit hit;
        if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, maxDistance, hit, mask, triggers)) return "";
        // The hit is read only after Raycast has returned true; a miss has already returned above.
        return hit.node->Name();
    }
};

// The boxes are made out of depth order, so the answer can't come from creation order. Near is 1
// deep and centred at z 5, so its front face is at 5 - 0.5 = 4.5. Beside is closer in z but spans
// x 2.5 to 3.5, off the ray.
TEST_F(Raycasts, HitsTheNearestWhateverTheOrderOfCreation) {
    MakeBox("Far", {0, 0, 30}, {1, 1, 1}, false);
    MakeBox("Near", {0, 0, 5}, {1, 1, 1}, false);
    MakeBox("Middle", {0, 0, 12}, {1, 1, 1}, true);
    MakeBox("Beside", {3, 0, 2}, {1, 1, 1}, false);
    RaycastHit hit;
    // The direction has length 2, yet the distance expected below is 4.5 in world units, not 2.25
    // in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, hit));  // direction need not be unit
    EXPECT_EQ(hit.node->Name(), "Near");
    EXPECT_EQ(hit.collider.get(), hit.node->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
}

// One row of the skip table: the change made to the nearer box, the arguments of the cast, and the
// name of the box that must then be found.
struct SkipCase {
    const char* name;
    std::function<void(SceneNode* near)> change;
    // One bit per layer, as in ~(1 << Layers::UI), which keeps every layer but that one.
    int mask;
    bool triggers;
    const char* expected;
};

// Raycasts is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class RaycastSkips : public Raycasts, public ::testing::WithParamInterface<SkipCase> {};

// Far stands right behind Near, so a skipped Near shows up as "Far" and not as a plain miss. Near
// is a trigger and Far is solid, which lets the row that leaves triggers out still find something.
TEST_P(RaycastSkips, SkipsWhatTapsMustNotFind) {
    const SkipCase& c = GetParam();
    SceneNode* nearNode = MakeBox("Near", {0, 0, 5}, {1, 1, 1}, true);
    MakeBox("Far", {0, 0, 10}, {1, 1, 1}, false);
    c.change(nearNode);
    EXPECT_EQ(Along(Physics::INFINITE_DISTANCE, c.mask, c.triggers), c.expected) << c.name;
}

const int DEFAULT_MASK = Physics::DEFAULT_RAYCAST_LAYERS;

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastSkips,
    ::testing::Values(
        SkipCase{"nothing changed", [](SceneNode*) {}, DEFAULT_MASK, true, "Near"},
        SkipCase{"Ignore Raycast layer", [](SceneNode* n) { n->SetLayer(Layers::IGNORE_RAYCAST); },
                 DEFAULT_MASK, true, "Far"},
        SkipCase{"layer named in an explicit mask",
                 [](SceneNode* n) { n->SetLayer(Layers::IGNORE_RAYCAST); }, Physics::ALL_LAYERS,
                 true, "Near"},
        SkipCase{"layer left out of the mask", [](SceneNode* n) { n->SetLayer(Layers::UI); },
                 ~(1 << Layers::UI), true, "Far"},
        SkipCase{"inactive node", [](SceneNode* n) { n->SetActive(false); }, DEFAULT_MASK, true,
                 "Far"},
        SkipCase{"inactive parent",
                 [](SceneNode* n) {
                     // The node itself is never switched off here; only its new parent is, so the
                     // cast has to respect the state of ancestors too.
                     SceneNode* parent = SceneNode::Create("Parent");
                     n->SetParent(parent);
                     parent->SetActive(false);
                 },
                 DEFAULT_MASK, true, "Far"},
        SkipCase{"disabled collider",
                 [](SceneNode* n) { n->GetComponent<BoxCollider>()->SetEnabled(false); },
                 DEFAULT_MASK, true, "Far"},
        SkipCase{"triggers left out", [](SceneNode*) {}, DEFAULT_MASK, false, "Far"}),
    [](const ::testing::TestParamInfo<SkipCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "inactive node"
        // becomes "inactive_node". The cast to unsigned char matters because isalnum is undefined
        // for negative values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The front face is at 10 - 0.5 = 9.5, so 9.4 ends 0.1 short of it and 9.6 reaches 0.1 past it.
TEST_F(Raycasts, MaxDistanceIsRespected) {
    MakeBox("Box", {0, 0, 10}, {1, 1, 1}, false);
    EXPECT_EQ(Along(9.4f), "");
    EXPECT_EQ(Along(9.6f), "Box");
}

// Around spans -2 to 2 on each axis and so contains the origin. The ray leaves it at z 2, and that
// way out must not count as a hit.
TEST_F(Raycasts, ARayFromInsideAShapeFindsWhatLiesBeyond) {
    MakeBox("Around", {0, 0, 0}, {4, 4, 4}, true);
    MakeBox("Ground", {0, 0, 8}, {1, 1, 1}, false);
    EXPECT_EQ(Along(), "Ground");
}

TEST_F(Raycasts, HitsTurnedBoxesOnTheirFaces) {
    SceneNode* box = MakeBox("Turned", {0, 0, 10}, {2, 2, 2}, false);
    box->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    RaycastHit hit;
    // Half the diagonal of a side of 2 is sqrt(2), so the near corner is at z 8.586. At x 0.5 the
    // 45 degree face lies 0.5 further back, at about 9.086.
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, 0}, {0, 0, 1}, 100, hit));
    // The corner points at the ray: the face it meets is at 45 degrees.
    EXPECT_NEAR(hit.point.z, 10.0f - std::sqrt(2.0f) + 0.5f, 1e-3f);
    EXPECT_NEAR(std::abs(hit.normal.x), std::sqrt(0.5f), 1e-3f);
    EXPECT_LT(hit.normal.z, 0.0f);
}

TEST_F(Raycasts, HitsScaledBoxesAtTheirScaledSize) {
    SceneNode* parent = SceneNode::Create("Scaled");
    // The scale stretches both the offset and the box: local z 10 becomes 40 and a depth of 1
    // becomes 4, which puts the front face at 40 - 2 = 38.
    parent->SetLocalScale({1, 1, 4});
    MakeBox("Box", {0, 0, 0}, {1, 1, 1}, false, parent)
        ->SetLocalPosition({0, 0, 10});  // z 40, 4 deep
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 38.0f, 1e-3f);
}

TEST_F(Raycasts, HitsAMoverCapsuleButNotFromInsideIt) {
    SceneNode* racer = MakeMover("Racer", {0, 1, 5});
    // The floor's top is at y 0, so the level ray at height 1 passes over it and meets only the
    // capsule.
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.node.get(), racer);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // The racer's own downward ray, from inside its capsule, finds the floor under it.
    ASSERT_TRUE(Physics::Raycast(racer->Position(), -racer->Up(), 100, hit));
    EXPECT_EQ(hit.node->Name(), "Floor");
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
}

TEST_F(Raycasts, ARayFromAPointOnASurfaceHitsItGoingInNotGoingOut) {
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, false);  // top at y = 0
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 0, 1}, {0, -1, 0}, 10, hit)) << "a foot on the floor";
    // Compared exactly: a ray that starts on the face and goes in reports zero distance, not a
    // small rounding remainder.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
    EXPECT_FALSE(Physics::Raycast({1, 0, 1}, {0, 1, 0}, 10, hit));
}

TEST_F(Raycasts, SeesABoxWhereTheLogicMovedItThisFrame) {
    SceneNode* strip = SceneNode::Create("Strip");
    MakeBox("Part", {0, 0, 10}, {1, 1, 1}, true, strip);
    strip->SetPosition({0, 0, 0.2f});
    Step();  // the step sees the strip moving
    // No Step follows this move, so the casts below must use the node's current position and not
    // the one the last step saw. The front face is now at 10 + 0.4 - 0.5 = 9.9.
    strip->SetPosition({5, 0, 0.4f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.point.z, 9.9f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit)) << "not where it was";
}

TEST_F(Raycasts, HitsAFloorLargerThanTheGridCells) {
    // The floor runs from z -10 to 610, and the ray comes down at z 450, 150 away from its centre.
    MakeBox("Floor", {0, -0.5f, 300}, {12, 1, 620}, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 450}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.node->Name(), "Floor");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
}

TEST_F(Raycasts, NothingToHitAndBrokenRaysReportNoHit) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    MakeBox("Box", {0, 0, 5}, {1, 1, 1}, false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, hit)) << "no direction";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1, hit)) << "negative distance";
    EXPECT_FALSE(Physics::Raycast({0, NAN, 0}, {0, 0, 1}, 100, hit)) << "broken origin";
    // The same hit was passed to all four failed casts, and none of them may leave a collider in
    // it.
    EXPECT_FALSE(hit.collider);
}

// --- from the screen
// ------------------------------------------------------------------------------

class ScreenRaycasts : public Raycasts {
protected:
    // At 540 by 960 the middle of the screen is pixel (270, 480). The camera shares x 0 and y 2
    // with the target, whose near face is at z -0.5.
    ScreenRaycasts() {
        Screen::width = 540;
        Screen::height = 960;
        SceneNode* eye = SceneNode::Create("Camera");
        eye->SetPosition({0, 2, -10});
        camera = eye->AddComponent<Camera>();
        MakeBox("Target", {0, 2, 0}, {1, 1, 1}, true);
    }
    Camera* camera;
};

TEST_F(ScreenRaycasts, TheCentreOfTheScreenHitsTheBoxInFront) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastFromScreen(*camera, {270, 480}, hit));
    EXPECT_EQ(hit.node->Name(), "Target");
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST_F(ScreenRaycasts, TheCornerOfTheScreenMissesIt) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::RaycastFromScreen(*camera, {5, 5}, hit));
}

TEST_F(ScreenRaycasts, APointOnTheBoxImageHitsIt) {
    // A round trip: a point on the target's front face is projected to pixels, and the ray through
    // those pixels must come back to the same x and y.
    const glm::vec3 screen = camera->WorldToScreenPoint({0.4f, 2.4f, -0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastFromScreen(*camera, {screen.x, screen.y}, hit));
    EXPECT_NEAR(hit.point.x, 0.4f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 2.4f, 1e-3f);
}

}  // namespace
}  // namespace mf::test
