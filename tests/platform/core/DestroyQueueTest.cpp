#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/TestComponents.h"

namespace mf {
namespace {

using test::Log;
using test::Recorder;
using Lines = std::vector<std::string>;

// Destroys what it is pointed at when it is destroyed itself.
class DestroysOnDestroy : public Component {
    MF_COMPONENT(DestroysOnDestroy)
public:
    Ref<SceneNode> node;
    Ref<Component> component;
    void OnDestroy() override {
        if (node) Engine::Current().Destroy(node.get());
        if (component) Engine::Current().Destroy(component.get());
    }
};

// Holds a task that waits inside an awaited one.
class NestedWaiter : public Component {
    MF_COMPONENT(NestedWaiter)
public:
    FrameTask Inner() {
        Log().push_back("inner:start");
        co_await Wait(10.0f);
        Log().push_back("inner:never");
    }
    FrameTask Outer() {
        co_await Inner();
        Log().push_back("outer:never");
    }
};

// Loads a scene at once from its Update, as a tool might.
class LoadsInUpdate : public Component {
    MF_COMPONENT(LoadsInUpdate)
public:
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        Engine::Current().LoadSceneNow("Two");
    }
};

// Takes its node's first child out to the roots when it wakes.
class UnparentsFirstChild : public Component {
    MF_COMPONENT(UnparentsFirstChild)
public:
    void Awake() override { Node().Child(0)->SetParent(nullptr); }
};

// Takes its own node out to the roots when it wakes.
class UnparentsItself : public Component {
    MF_COMPONENT(UnparentsItself)
public:
    void Awake() override { Node().SetParent(nullptr); }
};

// Takes its own node out to the roots when it is disabled.
class LeavesOnDisable : public Component {
    MF_COMPONENT(LeavesOnDisable)
public:
    void OnDisable() override { Node().SetParent(nullptr); }
};

// Takes its own node out to the roots when it is destroyed.
class LeavesOnDestroy : public Component {
    MF_COMPONENT(LeavesOnDestroy)
public:
    void OnDestroy() override { Node().SetParent(nullptr); }
};

bool Has(const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

class DestroyQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        engine.SetSceneLoader([](Engine&, const std::string& name) {
            SceneNode::Create("From" + name);
            return std::string();
        });
    }
    Engine engine;
};

// A component destroyed from the OnDestroy of a neighbour while their node goes still hears
// its own OnDestroy.
TEST_F(DestroyQueueTest, ComponentQueuedDuringItsNodesDestroyStillHearsOnDestroy) {
    SceneNode* node = SceneNode::Create("N");
    auto* first = node->AddComponent<DestroysOnDestroy>();
    Recorder* second = node->AddComponent<Recorder>();
    first->component = second;
    Log().clear();
    engine.Destroy(node);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Has(Log(), "N.OnDestroy"));
}

// What the outgoing scene destroys on its way out, and what is queued before an immediate
// load, still goes when it lives across loads.
TEST_F(DestroyQueueTest, DestroyOfAKeptNodeIsNotLostInASceneSwitch) {
    SceneNode* kept = SceneNode::Create("Kept");
    kept->AddComponent<Recorder>();
    engine.KeepAcrossLoads(kept);
    SceneNode* keptToo = SceneNode::Create("KeptToo");
    Recorder* keptComponent = keptToo->AddComponent<Recorder>();
    engine.KeepAcrossLoads(keptToo);
    SceneNode::Create("Level")->AddComponent<DestroysOnDestroy>()->node = kept;
    Ref<SceneNode> keptRef(kept);
    Ref<Recorder> componentRef(keptComponent);

    engine.Destroy(keptComponent);
    EXPECT_EQ(engine.LoadSceneNow("Two"), "");
    engine.Step(1.0f / 60);
    EXPECT_FALSE(keptRef) << "destroyed by the outgoing scene";
    EXPECT_FALSE(componentRef) << "queued before the load";
    EXPECT_TRUE(Has(Log(), "Kept.OnDestroy"));
    EXPECT_TRUE(Has(Log(), "KeptToo.OnDestroy"));
}

// A node taken out of a kept tree stays kept; one taken out of a scene tree goes with the
// scene, even if it was kept once.
TEST_F(DestroyQueueTest, NodeLeavingItsParentStaysWithItsRootsKind) {
    SceneNode* kept = SceneNode::Create("Kept");
    SceneNode* keptChild = SceneNode::Create("KeptChild", kept);
    engine.KeepAcrossLoads(kept);
    SceneNode* level = SceneNode::Create("Level");
    SceneNode* wasKept = SceneNode::Create("WasKept");
    engine.KeepAcrossLoads(wasKept);
    wasKept->SetParent(level);
    keptChild->SetParent(nullptr);
    wasKept->SetParent(nullptr);
    Ref<SceneNode> keptChildRef(keptChild), wasKeptRef(wasKept);
    EXPECT_EQ(engine.LoadSceneNow("Two"), "");
    EXPECT_TRUE(keptChildRef);
    EXPECT_FALSE(wasKeptRef);
}

// Children moved away by an Awake while their tree comes to life still wake, and so does the
// sibling after them.
TEST_F(DestroyQueueTest, ChildMovedOutByAnAwakeStillWakesAndSoDoItsSiblings) {
    auto root = std::make_unique<SceneNode>("Root");
    root->AddComponent<UnparentsFirstChild>();
    for (const char* name : {"A", "B", "C"})
        root->AddChild(std::make_unique<SceneNode>(name))->AddComponent<Recorder>();
    root->Child(1)->AddComponent<UnparentsItself>();
    engine.AttachRoot(std::move(root));
    EXPECT_EQ(Log(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake",
                            "C.OnEnable"}));
    ASSERT_NE(engine.FindRoot("A"), nullptr);
    EXPECT_TRUE(engine.FindRoot("A")->ActiveInHierarchy());
}

// A child that leaves from its OnDisable does not keep its next sibling awake.
TEST_F(DestroyQueueTest, ChildLeavingFromOnDisableDoesNotSkipItsSibling) {
    SceneNode* parent = SceneNode::Create("P");
    SceneNode::Create("A", parent)->AddComponent<LeavesOnDisable>();
    SceneNode* b = SceneNode::Create("B", parent);
    b->AddComponent<Recorder>();
    Log().clear();
    parent->SetActive(false);
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_EQ(Log(), (Lines{"B.OnDisable"}));
}

// A child that leaves from its OnDestroy does not rob its next sibling of OnDestroy.
TEST_F(DestroyQueueTest, ChildLeavingFromOnDestroyDoesNotSkipItsSibling) {
    SceneNode* parent = SceneNode::Create("P");
    SceneNode::Create("A", parent)->AddComponent<LeavesOnDestroy>();
    SceneNode::Create("B", parent)->AddComponent<Recorder>();
    Log().clear();
    engine.Destroy(parent);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Has(Log(), "B.OnDestroy"));
}

// A kept component that woke in the frame of a switch still starts and updates.
TEST_F(DestroyQueueTest, KeptComponentWokenBeforeASwitchStillStarts) {
    SceneNode* manager = SceneNode::Create("Manager");
    manager->AddComponent<Recorder>();
    engine.KeepAcrossLoads(manager);
    EXPECT_EQ(engine.LoadSceneNow("Two"), "");
    Log().clear();
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Has(Log(), "Manager.Start"));
    EXPECT_TRUE(Has(Log(), "Manager.Update"));
}

// The scene's components are freed in the middle of the Update pass; the pass must not reach
// them afterwards.
TEST_F(DestroyQueueTest, SceneLoadedNowFromUpdateEndsThePassCleanly) {
    SceneNode* tool = SceneNode::Create("Tool");
    tool->AddComponent<LoadsInUpdate>()->done = true;
    engine.KeepAcrossLoads(tool);
    SceneNode::Create("A")->AddComponent<Recorder>();
    SceneNode* kept = SceneNode::Create("Kept");
    kept->AddComponent<Recorder>();
    engine.KeepAcrossLoads(kept);
    engine.Step(1.0f / 60);
    Log().clear();
    tool->GetComponent<LoadsInUpdate>()->done = false;
    engine.Step(1.0f / 60);
    EXPECT_FALSE(Has(Log(), "A.Update"));
    EXPECT_TRUE(Has(Log(), "A.OnDestroy"));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "Kept.Update"), 1);
    EXPECT_EQ(engine.SceneName(), "Two");
}

// Killing the owner while an awaited task waits frees both frames and resumes neither; so
// does an engine that goes with the task still waiting.
TEST_F(DestroyQueueTest, NestedTaskWaitingWhenItsOwnerGoes) {
    SceneNode* node = SceneNode::Create("N");
    auto* waiter = node->AddComponent<NestedWaiter>();
    waiter->StartTask(waiter->Outer());
    engine.Destroy(node);
    engine.Step(1.0f / 60);
    engine.Step(20.0f);
    EXPECT_EQ(Log(), (Lines{"inner:start"}));
    EXPECT_EQ(engine.RunningTaskCount(), 0u);

    auto other = std::make_unique<Engine>();
    auto* late = SceneNode::Create("M")->AddComponent<NestedWaiter>();
    late->StartTask(late->Outer());
    EXPECT_EQ(other->RunningTaskCount(), 1u);
    other.reset();  // must free the frames without resuming them
    EXPECT_EQ(Log(), (Lines{"inner:start", "inner:start"}));
}

}  // namespace
}  // namespace mf
