/*
 * Checks the lists on which the engine reports nodes whose place in the world may have changed. A
 * node is watched on a list's channel; when it or an ancestor moves it is put on that list once,
 * and draining the list returns the nodes and lets the next move be reported. The fixture builds a
 * small tree with one watched leaf, empties the list, and the tests then move, reparent, destroy
 * or keep nodes and compare the drained names. The order of names is part of the result.
 */
#include "platform/core/MovedNodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace mf {
namespace {

using Names = std::vector<std::string>;

// A list of this test's own beside the physics world's.
class MovedNodesTest : public ::testing::Test {
protected:
    // The names drained, in the order they were reported.
    Names Drain() {
        std::vector<SceneNode*> nodes;
        list.Drain(nodes);
        Names out;
        // Reads from each node, so every pointer drained must still belong to a living node.
        for (SceneNode* n : nodes) out.push_back(n->Name());
        return out;
    }
    SceneNode* Watched(const std::string& name, SceneNode* parent = nullptr) {
        SceneNode* n = SceneNode::Create(name, parent);
        // Watching starts after the node is in place under its parent. A new node can still be
        // reported straight away, so tests that add one drain the list before making the move they
        // are about.
        n->WatchMoves(list.Channel(), true);
        return n;
    }

    // The members below depend on their order. The engine must exist before the list it provides
    // and before any node is created, and Leaf needs the list's channel as well as Mid.
    Engine engine;
    MovedNodes& list = engine.AddMovedNodeList();
    // Root / Mid / Leaf (watched), Root / Aside (not watched); all up to date, nothing on the list.
    SceneNode* root = SceneNode::Create("Root");
    SceneNode* mid = SceneNode::Create("Mid", root);
    SceneNode* leaf = Watched("Leaf", mid);
    SceneNode* aside = SceneNode::Create("Aside", root);
    SceneNode* elsewhere = SceneNode::Create("Elsewhere");
    void SetUp() override {
        // Set apart from Root, so that handing Mid over with its local pose really shifts Leaf in
        // the world. The drain afterwards removes the report Leaf gave when it was first watched.
        elsewhere->SetPosition({5, 0, 0});
        Drain();
    }
};

TEST_F(MovedNodesTest, AWatchedNodeThatStartsStaleIsReportedAtOnce) {
    SceneNode* fresh = Watched("Fresh");  // never placed: its world matrix is not worked out yet
    EXPECT_EQ(Drain(), Names{"Fresh"});
    fresh->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(Drain(), Names{"Fresh"}) << "drained, so its next move is reported";
}

// Neither running a frame nor reading a world position counts as a move.
TEST_F(MovedNodesTest, StandingStillReportsNothing) {
    engine.Step(0.02f);
    (void)leaf->Position();
    EXPECT_EQ(Drain(), Names{});
}

// One way of making Leaf move. The function gets all four nodes but uses only those it needs, so
// that every case fits the same signature.
struct MoveCase {
    const char* name;
    std::function<void(SceneNode* root, SceneNode* mid, SceneNode* leaf, SceneNode* elsewhere)>
        move;
};

class WaysToMove : public MovedNodesTest, public ::testing::WithParamInterface<MoveCase> {};

// Each case runs three times and has to change something on every run, so the reparenting ones
// switch between two parents. Two runs put Mid back under Root, yet Leaf is still reported: the
// list records that a move happened, not a net difference. A change of parent that keeps the world
// pose is reported too.
TEST_P(WaysToMove, ReportTheWatchedNodeBelowOnceUntilDrained) {
    GetParam().move(root, mid, leaf, elsewhere);
    GetParam().move(root, mid, leaf, elsewhere);  // twice before a drain: still once
    EXPECT_EQ(Drain(), Names{"Leaf"});
    EXPECT_EQ(Drain(), Names{});
    GetParam().move(root, mid, leaf, elsewhere);
    EXPECT_EQ(Drain(), Names{"Leaf"}) << "a move after a drain is reported again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaysToMove,
    ::testing::Values(MoveCase{"OwnPosition",
                               [](SceneNode*, SceneNode*, SceneNode* l, SceneNode*) {
                                   l->SetPosition(l->Position() + glm::vec3(1, 0, 0));
                               }},
                      MoveCase{"OwnScale",
                               [](SceneNode*, SceneNode*, SceneNode* l, SceneNode*) {
                                   l->SetLocalScale(l->LocalScale() * 2.0f);
                               }},
                      MoveCase{"ParentRotation",
                               [](SceneNode*, SceneNode* m, SceneNode*, SceneNode*) {
                                   m->SetLocalEulerAngles(m->LocalEulerAngles() +
                                                          glm::vec3(0, 10, 0));
                               }},
                      MoveCase{"GrandparentPosition",
                               [](SceneNode* r, SceneNode*, SceneNode*, SceneNode*) {
                                   r->SetLocalPosition(r->LocalPosition() + glm::vec3(0, 0, 1));
                               }},
                      MoveCase{"ParentReparentedKeepingLocalPose",
                               [](SceneNode* r, SceneNode* m, SceneNode*, SceneNode* e) {
                                   m->SetParent(m->Parent() == r ? e : r, false);
                               }},
                      MoveCase{"ReparentedKeepingWorldPose",
                               [](SceneNode*, SceneNode* m, SceneNode* l, SceneNode* e) {
                                   l->SetParent(l->Parent() == m ? e : m, true);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// A node keeps the place of its first report. Other moved first and stays ahead of Leaf, though
// Root and Aside move it again later. Aside itself moves as well but is not watched.
TEST_F(MovedNodesTest, OnlyWatchedNodesAreReportedEachInTheOrderItMoved) {
    SceneNode* other = Watched("Other", aside);
    Drain();
    other->SetLocalPosition({0, 1, 0});
    root->SetLocalPosition({0, 0, 3});  // Leaf, and Other already on the list
    aside->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(Drain(), (Names{"Other", "Leaf"}));
}

// Gone is on the list when it is destroyed, so its entry has to be dropped before the drain or the
// list would return a dangling pointer. Leaf, reported after it, must remain.
TEST_F(MovedNodesTest, ANodeDestroyedAfterItMovedIsLeftOut) {
    SceneNode* gone = Watched("Gone", root);
    Drain();
    gone->SetLocalPosition({1, 0, 0});
    root->SetLocalPosition({2, 0, 0});
    engine.Destroy(gone);
    engine.Step(0.02f);  // destroyed at the end of the frame
    EXPECT_EQ(Drain(), Names{"Leaf"});
}

// Leaf still moves along with Root here; only the report stops.
TEST_F(MovedNodesTest, ANodeNoLongerWatchedIsNotReported) {
    leaf->WatchMoves(list.Channel(), false);
    EXPECT_FALSE(leaf->WatchesMoves(list.Channel()));
    root->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(Drain(), Names{});
}

// Root's move reaches both watched nodes, but each appears only on the list of its own channel.
// Draining the second list must not empty the first.
TEST_F(MovedNodesTest, ChannelsAreSeparate) {
    MovedNodes& second = engine.AddMovedNodeList();
    ASSERT_NE(second.Channel(), list.Channel());
    EXPECT_EQ(engine.MovedNodeList(second.Channel()), &second);
    aside->WatchMoves(second.Channel(), true);
    root->SetLocalPosition({2, 0, 0});
    std::vector<SceneNode*> nodes;
    second.Drain(nodes);
    EXPECT_EQ(nodes, std::vector<SceneNode*>{aside});
    EXPECT_EQ(Drain(), Names{"Leaf"}) << "the other list still holds its own";
}

// Both nodes are on the list when the scene is switched. Leaf is destroyed with the old scene and
// drops out, while the move of the kept node, made before the switch, is still waiting to be
// drained.
TEST_F(MovedNodesTest, ASceneSwitchLeavesOnlyWhatWasKept) {
    SceneNode* kept = Watched("Kept");
    engine.KeepAcrossLoads(kept);
    engine.SetSceneLoader([](Engine&, const std::string&) { return std::string(); });
    Drain();
    kept->SetLocalPosition({1, 0, 0});
    leaf->SetLocalPosition({1, 0, 0});
    ASSERT_EQ(engine.LoadSceneNow("Next"), "");
    EXPECT_EQ(Drain(), Names{"Kept"});
}

}  // namespace
}  // namespace mf
