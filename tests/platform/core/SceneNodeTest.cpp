#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/Engine.h"
#include "platform/core/TestComponents.h"

namespace mf {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class SceneNodeTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(SceneNodeTest, WorldPoseComposesThroughParents) {
    SceneNode* a = SceneNode::Create("A");
    a->SetLocalPosition({0, 0, 10});
    a->SetLocalEulerAngles({0, 90, 0});  // +z turns to +x
    a->SetLocalScale({2, 2, 2});
    SceneNode* b = SceneNode::Create("B", a);
    b->SetLocalPosition({0, 0, 1});
    ExpectNear(b->Position(), {2, 0, 10});
    ExpectNear(b->Forward(), {1, 0, 0});
    ExpectNear(a->InverseTransformPoint(b->Position()), {0, 0, 1});
    b->SetPosition({0, 0, 0});
    ExpectNear(b->LocalPosition(), {5, 0, 0});  // A's local +x points along world -z
}

TEST_F(SceneNodeTest, ReparentKeepsOrDropsWorldPose) {
    SceneNode* p = SceneNode::Create("P");
    p->SetLocalPosition({5, 0, 0});
    SceneNode* kept = SceneNode::Create("Kept");
    kept->SetLocalPosition({1, 0, 0});
    kept->SetParent(p, true);
    ExpectNear(kept->Position(), {1, 0, 0});
    ExpectNear(kept->LocalPosition(), {-4, 0, 0});
    SceneNode* dropped = SceneNode::Create("Dropped");
    dropped->SetLocalPosition({1, 0, 0});
    dropped->SetParent(p, false);
    ExpectNear(dropped->Position(), {6, 0, 0});
    dropped->SetParent(nullptr, true);
    ExpectNear(dropped->Position(), {6, 0, 0});
    EXPECT_EQ(dropped->Parent(), nullptr);
    EXPECT_EQ(p->ChildCount(), 1u);
}

TEST_F(SceneNodeTest, ReparentUnderInactiveParentDeactivates) {
    SceneNode* hidden = SceneNode::Create("Hidden");
    hidden->SetActive(false);
    SceneNode* n = SceneNode::Create("N");
    test::Log().clear();
    n->AddComponent<test::Recorder>();
    n->SetParent(hidden);
    EXPECT_FALSE(n->ActiveInHierarchy());
    EXPECT_EQ(test::Log().back(), "N.OnDisable");
}

TEST_F(SceneNodeTest, EulerAnglesReadBackInZeroTo360) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, 0, 0}, {0, -90, 0}, {45, 180, 270}};
    for (const glm::vec3& c : cases) {
        const glm::vec3 back = EulerFromQuat(QuatFromEuler(c));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        const glm::quat q1 = QuatFromEuler(c), q2 = QuatFromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f) << c.x << "," << c.y << "," << c.z;
    }
    SceneNode* n = SceneNode::Create("N");
    n->SetLocalEulerAngles({0, -90, 0});
    ExpectNear(n->LocalEulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST_F(SceneNodeTest, FindByPathAndComponentSearches) {
    SceneNode* root = SceneNode::Create("Root");
    SceneNode* a = SceneNode::Create("A", root);
    SceneNode* b = SceneNode::Create("B", a);
    SceneNode* off = SceneNode::Create("Off", root);
    off->SetActive(false);
    test::Recorder* onB = b->AddComponent<test::Recorder>();
    test::Recorder* onOff = off->AddComponent<test::Recorder>();
    EXPECT_EQ(root->Find("A/B"), b);
    EXPECT_EQ(root->Find("A/C"), nullptr);
    EXPECT_EQ(engine.FindPath("Root/A/B"), b);
    EXPECT_EQ(root->FindDeep("Off"), off);
    EXPECT_EQ(root->FindDeep("Off", false), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<test::Recorder>(), onB);
    auto all = root->GetComponentsInChildren<test::Recorder>(true);
    EXPECT_EQ(all, (std::vector<test::Recorder*>{onB, onOff}));
    EXPECT_EQ(root->GetComponentsInChildren<test::Recorder>().size(), 1u);
    EXPECT_EQ(b->GetComponentInParent<test::Recorder>(), onB);
    EXPECT_EQ(off->GetComponentInChildren<test::Recorder>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<test::Recorder>(true), onOff);
}

TEST_F(SceneNodeTest, PoseVersionChangesWhenAnAncestorMoves) {
    SceneNode* a = SceneNode::Create("A");
    SceneNode* b = SceneNode::Create("B", a);
    b->Position();
    const auto v = b->PoseVersion();
    b->Position();
    EXPECT_EQ(b->PoseVersion(), v);
    a->SetLocalPosition({1, 0, 0});
    EXPECT_NE(b->PoseVersion(), v);
}

TEST_F(SceneNodeTest, StaticInstanceHandleClearsWithItsComponent) {
    static Ref<test::Recorder> instance;
    SceneNode* n = SceneNode::Create("N");
    instance = n->AddComponent<test::Recorder>();
    EXPECT_TRUE(instance);
    engine.Destroy(n);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(instance);
}

}  // namespace
}  // namespace mf
