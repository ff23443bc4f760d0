/*
 * Drives an engine frame by frame and compares the calls its components log with the exact lines
 * expected. Recorder components write lines such as "A.Awake" to one shared log, which the fixture
 * clears before a test and hands over in pieces through Take, so each comparison covers just what
 * happened since the last one. The early tests cover waking, enabling, updating and destroying;
 * later ones cover scene switches, cloning, calls by name and fixed steps. Nodes made with
 * SceneNode::Create join the running engine at once, while those built with make_unique stay
 * outside it until AttachRoot. Destruction and LoadScene requests take effect during Step, so
 * checks on their results come after one.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TestComponents.h"

namespace mf {
namespace {

using test::Log;
using test::Recorder;
using Lines = std::vector<std::string>;

// Creates a recording node from inside an update, while the engine is in the middle of running a
// frame. The flag limits it to one node, since without it every later frame would add another
// "Late" and its lines would mix into the log.
struct Spawner : Component {
    MF_COMPONENT(Spawner)
public:
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        SceneNode::Create("Late")->AddComponent<Recorder>();
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log outlives a single test, so lines left by an earlier one would otherwise show up in
    // the first Take.
    void SetUp() override { Log().clear(); }
    // The log since the last call; fixed steps depend on accumulated time, so they are left
    // out unless a test is about them.
    Lines Take(bool withFixed = false) {
        Lines out;
        for (auto& line : Log())
            if (withFixed || line.find(".FixedUpdate") == std::string::npos) out.push_back(line);
        // Clears the whole log, including fixed-step lines that were just filtered out. A test
        // that wants those must ask for them in the same call, because a later Take(true) no
        // longer finds them.
        Log().clear();
        return out;
    }
    // A new engine for each test, as the framework builds a new fixture every time. Nodes, the
    // loaded scene and accumulated time therefore do not carry over from one test to the next.
    Engine engine;
};

// Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first Step and
// comes ahead of the fixed step, and it is missing from the second frame because it runs once. The
// second step adds 0.01 s, half of the 0.02 s a fixed step needs.
TEST_F(LifecycleTest, AwakeAndEnableAtCreationThenStartBeforeFirstUpdate) {
    SceneNode* a = SceneNode::Create("A");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));
    engine.Step(0.02f);  // exactly one fixed step
    EXPECT_EQ(Take(true), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    engine.Step(0.01f);  // no fixed step in this frame
    EXPECT_EQ(Take(), (Lines{"A.Update", "A.LateUpdate"}));
}

// The tree is put together outside the engine, so adding components and children logs nothing.
// Attaching it then finishes both calls on the parent before going on to the child. Hidden is
// switched off by itself and stays silent even though its parent is active.
TEST_F(LifecycleTest, TreeWakesParentFirstWhenAttached) {
    auto root = std::make_unique<SceneNode>("Root");
    root->AddComponent<Recorder>();
    auto child = std::make_unique<SceneNode>("Child");
    child->AddComponent<Recorder>();
    auto hidden = std::make_unique<SceneNode>("Hidden");
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    root->AddChild(std::move(child));
    root->AddChild(std::move(hidden));
    EXPECT_TRUE(Take().empty()) << "a detached tree gets no calls";
    engine.AttachRoot(std::move(root));
    EXPECT_EQ(Take(), (Lines{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
}

// A node counts as active only if it and its ancestors are. Switching A off therefore disables B's
// component while B's own flag stays true, and that flag is what lets B come back by itself when A
// returns. The second activation logs OnEnable alone: Awake has already run and is not repeated.
TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationWakesOnce) {
    SceneNode* a = SceneNode::Create("A");
    SceneNode* b = SceneNode::Create("B", a);
    b->SetActive(false);
    b->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty()) << "Awake waits until the node is active";
    b->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"B.Awake", "B.OnEnable"}));
    a->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"B.OnDisable"}));
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_TRUE(b->ActiveSelf());
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Take().empty()) << "inactive components are not updated";
    a->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"B.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNotUpdated) {
    auto node = std::make_unique<SceneNode>("A");
    // Adding by registered type gives back a pointer that has to be cast. The cast is right
    // because the type passed in is Recorder's own.
    Recorder* r = static_cast<Recorder*>(node->AddComponent(ComponentRegistry::Get().Ensure<Recorder>()));
    // Disabled before the node is attached, so attaching it gives Awake without OnEnable. Enabling
    // it later brings OnEnable at once, and the Start still owed to it comes in the next frame
    // ahead of its first Update.
    r->SetEnabled(false);
    engine.AttachRoot(std::move(node));
    EXPECT_EQ(Take(), (Lines{"A.Awake"}));
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    engine.Step(1.0f / 60);
    EXPECT_EQ(Take(), (Lines{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

// Destroy only marks the node. The frame that follows still updates the child, and then the whole
// subtree goes, with OnDisable before OnDestroy. After that Step the raw pointers a, child and r
// dangle, so only the Ref handles may be looked at. A has no recorder, which is why just the
// child's lines appear.
TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameAndHandlesThenReadAsNone) {
    SceneNode* a = SceneNode::Create("A");
    SceneNode* child = SceneNode::Create("Child", a);
    Recorder* r = child->AddComponent<Recorder>();
    Ref<SceneNode> handle(a);
    Ref<Recorder> comp(r);
    engine.Step(1.0f / 60);
    Take();

    engine.Destroy(a);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    engine.Destroy(a);  // twice is harmless
    engine.Step(1.0f / 60);
    EXPECT_EQ(Take(), (Lines{"Child.Update", "Child.LateUpdate", "Child.OnDisable", "Child.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(engine.Roots().empty());
}

// A marked component is hidden from lookups immediately, but the node's component list is checked
// only after the Step that removes it.
TEST_F(LifecycleTest, DestroyedComponentLeavesNodeAndIsNotFound) {
    SceneNode* a = SceneNode::Create("A");
    Recorder* r = a->AddComponent<Recorder>();
    engine.Destroy(r);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr) << "a component marked for destroy is not found";
    engine.Step(1.0f / 60);
    EXPECT_TRUE(a->Components().empty());
}

// Late wakes in the middle of S's update, yet gets no Start, Update or LateUpdate in that frame.
// They all come in the next one, in the usual order. S carries no recorder and so adds no lines of
// its own.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    SceneNode::Create("S")->AddComponent<Spawner>();
    engine.Step(1.0f / 60);
    EXPECT_EQ(Take(), (Lines{"Late.Awake", "Late.OnEnable"}));
    engine.Step(1.0f / 60);
    EXPECT_EQ(Take(), (Lines{"Late.Start", "Late.Update", "Late.LateUpdate"}));
}

// The loader stands in for reading a scene: it builds one node named after the scene requested. A
// switch destroys the old roots except those passed to KeepAcrossLoads.
TEST_F(LifecycleTest, NodeKeptAcrossLoadsSurvivesSceneLoad) {
    engine.SetSceneLoader([](Engine&, const std::string& name) {
        SceneNode::Create("From" + name)->AddComponent<Recorder>();
        return std::string();
    });
    SceneNode* manager = SceneNode::Create("Manager");
    manager->AddComponent<Recorder>();
    engine.KeepAcrossLoads(manager);
    SceneNode* level = SceneNode::Create("Level");
    level->AddComponent<Recorder>();
    Ref<SceneNode> levelRef(level), managerRef(manager);
    Take();

    engine.LoadScene("Two");
    engine.Step(1.0f / 60);
    // Looks for single lines instead of comparing the whole log, because Manager and Level are
    // also updated in this frame and the order of those lines is not the point here.
    Lines log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "Level.OnDestroy"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "FromTwo.Awake"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Manager.OnDestroy"), log.end());
    EXPECT_FALSE(levelRef);
    EXPECT_TRUE(managerRef);
    EXPECT_EQ(engine.SceneName(), "Two");
    EXPECT_NE(engine.FindRoot("FromTwo"), nullptr);
}

// Sets up both kinds of reference a clone has to tell apart. Those to Arm and its component lie
// inside the copied tree and must lead to the copy's own Arm; the one to Outside must stay as it
// is. The nodes list holds one of each, so references in a list are covered too.
TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    SceneNode* outside = SceneNode::Create("Outside");
    SceneNode* original = SceneNode::Create("Racer");
    original->SetLocalPosition({1, 2, 3});
    SceneNode* arm = SceneNode::Create("Arm", original);
    Recorder* armRec = arm->AddComponent<Recorder>();
    Recorder* rec = original->AddComponent<Recorder>();
    rec->tag = "hello";
    rec->value = 7;
    rec->target = arm;
    rec->other = armRec;
    rec->nodes = {Ref<SceneNode>(arm), Ref<SceneNode>(outside)};

    SceneNode* copy = engine.Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Racer(Clone)");
    EXPECT_EQ(copy->Position(), glm::vec3(1, 2, 3));
    Recorder* c = copy->GetComponent<Recorder>();
    ASSERT_NE(c, nullptr);
    SceneNode* copyArm = copy->Find("Arm");
    ASSERT_NE(copyArm, nullptr);
    EXPECT_EQ(c->tag, "hello");
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(c->target.get(), copyArm) << "a reference inside the tree points into the copy";
    EXPECT_EQ(c->other.get(), copyArm->GetComponent<Recorder>());
    ASSERT_EQ(c->nodes.size(), 2u);
    EXPECT_EQ(c->nodes[0].get(), copyArm);
    EXPECT_EQ(c->nodes[1].get(), outside) << "a reference outside the tree is kept";
}

// With the parent at x = 10, the default keeps the local position 1, giving world x = 11. Passing
// true keeps the world pose instead. Once the parent is scaled by 2, staying at world x = 1 with
// size 1 takes a local position of (1 - 10) / 2 = -4.5 and a local scale of 0.5.
TEST_F(LifecycleTest, InstantiateUnderParentKeepsLocalPose) {
    SceneNode* parent = SceneNode::Create("Parent");
    parent->SetLocalPosition({10, 0, 0});
    SceneNode* original = SceneNode::Create("Thing");
    original->SetLocalPosition({1, 0, 0});
    SceneNode* local = engine.Instantiate(*original, parent);
    EXPECT_EQ(local->Position(), glm::vec3(11, 0, 0));
    SceneNode* world = engine.Instantiate(*original, parent, true);
    EXPECT_EQ(world->Position(), glm::vec3(1, 0, 0));
    parent->SetLocalScale({2, 2, 2});
    SceneNode* sized = engine.Instantiate(*original, parent, true);
    EXPECT_EQ(sized->LossyScale(), glm::vec3(1, 1, 1)) << "the copy keeps its world size";
    EXPECT_EQ(sized->Position(), glm::vec3(1, 0, 0));
}

// The result tells whether a method of that name was found; an unknown name returns false and logs
// nothing.
TEST_F(LifecycleTest, MethodsCalledByName) {
    Recorder* r = SceneNode::Create("A")->AddComponent<Recorder>();
    Take();
    EXPECT_TRUE(r->CallMethod("Poke"));
    EXPECT_FALSE(r->CallMethod("Missing"));
    EXPECT_EQ(Take(), (Lines{"A.Poke"}));
}

// A frame of 1/60 s is shorter than a fixed step, so some frames hold none and the remainder is
// carried over. The first two frames, for example, add up to 0.033 s and hold one step.
TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    SceneNode::Create("A")->AddComponent<Recorder>();
    Take();
    int fixed = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Step(1.0f / 60);
        // Asks for fixed-step lines explicitly, as Take drops them by default. The comparison adds
        // 1 for a match and 0 otherwise.
        for (const auto& line : Take(true)) fixed += line == "A.FixedUpdate";
    }
    EXPECT_EQ(fixed, 50) << "one second of frames holds fifty fixed steps of 0.02 s";
    EXPECT_NEAR(Time::time, 1.0f, 1e-4);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

// Loading has two stages: the preparer either reports an error or returns a function that builds
// the scene. A failure is thus known before the running scene is touched, both for a direct load
// and for one requested through LoadScene.
TEST_F(LifecycleTest, SceneThatCannotBePreparedLeavesTheRunningSceneAlone) {
    engine.SetScenePreparer([](Engine&, const std::string& name) {
        if (name == "Broken") return PreparedScene{"Broken.json: node \"A\": bad", {}};
        // Captures the name by value, since the function runs after the preparer has returned and
        // its reference parameter is gone.
        return PreparedScene{"", [name] {
                                 SceneNode::Create("From" + name);
                                 return std::string();
                             }};
    });
    ASSERT_EQ(engine.LoadSceneNow("One"), "");
    // A handle rather than a raw pointer, so that it would read as none if the failed load had
    // destroyed the node.
    Ref<SceneNode> one(engine.FindRoot("FromOne"));
    EXPECT_NE(engine.LoadSceneNow("Broken"), "");
    EXPECT_TRUE(one) << "the running scene survives a broken one";
    EXPECT_EQ(engine.SceneName(), "One");
    engine.LoadScene("Broken");
    engine.Step(1.0f / 60);
    EXPECT_TRUE(one);
    EXPECT_NE(engine.LastSceneError(), "");
}

// A switch asked for with LoadScene that fails is marked for the frame it failed in, with the
// name of the scene asked for, so that whoever runs the frames can end the run; a later frame,
// a switch that works and a direct LoadSceneNow (which answers its caller) leave no mark.
TEST_F(LifecycleTest, ASwitchThatFailsAtTheEndOfAFrameIsMarkedForThatFrame) {
    engine.SetScenePreparer([](Engine&, const std::string& name) {
        if (name == "Broken") return PreparedScene{"Broken.json: node \"A\": bad", {}};
        return PreparedScene{"", [name] {
                                 SceneNode::Create("From" + name);
                                 // A scene that opens the next one as it comes to life.
                                 if (name == "Chain") Engine::Current().LoadScene("Broken");
                                 return std::string();
                             }};
    });
    const float dt = 1.0f / 60;
    ASSERT_EQ(engine.LoadSceneNow("One"), "");
    engine.Step(dt);
    EXPECT_FALSE(engine.SceneSwitchFailed());

    engine.LoadScene("Broken");
    engine.Step(dt);
    EXPECT_TRUE(engine.SceneSwitchFailed());
    EXPECT_EQ(engine.FailedSceneName(), "Broken");
    EXPECT_EQ(engine.LastSceneError(), "Broken.json: node \"A\": bad");
    EXPECT_EQ(engine.SceneName(), "One");
    engine.Step(dt);
    EXPECT_FALSE(engine.SceneSwitchFailed()) << "the mark lasts one frame";

    EXPECT_NE(engine.LoadSceneNow("Broken"), "");
    EXPECT_FALSE(engine.SceneSwitchFailed()) << "a direct load answers its caller";

    engine.LoadScene("Chain");
    engine.Step(dt);
    EXPECT_FALSE(engine.SceneSwitchFailed()) << "Chain opened";
    EXPECT_EQ(engine.SceneName(), "Chain");
    engine.Step(dt);
    EXPECT_TRUE(engine.SceneSwitchFailed());
    EXPECT_EQ(engine.FailedSceneName(), "Broken") << "the scene asked for, not the one before";

    // A switch that works clears the failed name as well as the mark left by the frame before.
    engine.LoadScene("Two");
    engine.Step(dt);
    EXPECT_FALSE(engine.SceneSwitchFailed());
    EXPECT_EQ(engine.FailedSceneName(), "");
    EXPECT_EQ(engine.SceneName(), "Two");
}

}  // namespace
}  // namespace mf
