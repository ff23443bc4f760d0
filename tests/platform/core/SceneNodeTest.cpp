/*
 * Checks the scene tree on small hand-built hierarchies: world poses composed through parents,
 * reparenting, lookups by path or component type, and searches by a name or a word in it. Both
 * tree fixtures own an Engine, while nodes come from the static SceneNode::Create and are linked
 * by its parent argument, so the order of creation gives the sibling order in which searches
 * report results. The name searches share one fixture tree, and the parameterised suites run
 * tables of words against it. FirstWordIn, which matches a word list against a single name, is
 * tested on plain strings without a tree.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/Engine.h"
#include "platform/core/TestComponents.h"

namespace mf {
namespace {

// Compares each component separately with an absolute tolerance. Both vectors are streamed into
// the message because EXPECT_TRUE alone would only report that the condition was false.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own engine,
// which stays alive as long as the test body uses its nodes.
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
    // B's local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0),
    // then moved by A's position to (2, 0, 10).
    ExpectNear(b->Position(), {2, 0, 10});
    ExpectNear(b->Forward(), {1, 0, 0});
    ExpectNear(a->InverseTransformPoint(b->Position()), {0, 0, 1});
    b->SetPosition({0, 0, 0});
    // Seen from A, the world origin lies at offset (0, 0, -10). That is 10 units along A's local
    // +x, and dividing by A's scale of 2 gives 5.
    ExpectNear(b->LocalPosition(), {5, 0, 0});  // A's local +x points along world -z
}

TEST_F(SceneNodeTest, ReparentKeepsOrDropsWorldPose) {
    SceneNode* p = SceneNode::Create("P");
    p->SetLocalPosition({5, 0, 0});
    SceneNode* kept = SceneNode::Create("Kept");
    kept->SetLocalPosition({1, 0, 0});
    kept->SetParent(p, true);
    ExpectNear(kept->Position(), {1, 0, 0});
    // With the world pose kept, the local position is recomputed against P: 1 - 5 = -4. Dropped,
    // below, keeps its local 1 instead and lands at 5 + 1 = 6.
    ExpectNear(kept->LocalPosition(), {-4, 0, 0});
    SceneNode* dropped = SceneNode::Create("Dropped");
    dropped->SetLocalPosition({1, 0, 0});
    dropped->SetParent(p, false);
    ExpectNear(dropped->Position(), {6, 0, 0});
    dropped->SetParent(nullptr, true);
    ExpectNear(dropped->Position(), {6, 0, 0});
    EXPECT_EQ(dropped->Parent(), nullptr);
    // Only Kept is still under P, since moving Dropped to no parent must also take it out of P's
    // child list.
    EXPECT_EQ(p->ChildCount(), 1u);
}

TEST_F(SceneNodeTest, ReparentUnderInactiveParentDeactivates) {
    SceneNode* hidden = SceneNode::Create("Hidden");
    hidden->SetActive(false);
    SceneNode* n = SceneNode::Create("N");
    // The log is shared by the whole test program, so entries from earlier tests are cleared
    // before the recorder is added. Only the last entry is checked later, as adding the component
    // may log calls of its own.
    test::Log().clear();
    n->AddComponent<test::Recorder>();
    n->SetParent(hidden);
    EXPECT_FALSE(n->ActiveInHierarchy());
    EXPECT_EQ(test::Log().back(), "N.OnDisable");
}

TEST_F(SceneNodeTest, EulerAnglesReadBackInZeroTo360) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, 0, 0}, {0, -90, 0}, {45, 180, 270}};
    for (const glm::vec3& c : cases) {
        // The angles that come back may differ from those put in and still mean the same turn, so
        // the range is checked per angle and the rotation through quaternions.
        const glm::vec3 back = EulerFromQuat(QuatFromEuler(c));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        const glm::quat q1 = QuatFromEuler(c), q2 = QuatFromEuler(back);
        // A quaternion and its negation describe the same rotation, so the dot product may be 1 or
        // -1, and the absolute value accepts both.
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
    // Find takes a path relative to the node it is called on, while the engine's FindPath starts
    // with the name of the root itself.
    EXPECT_EQ(root->Find("A/B"), b);
    EXPECT_EQ(root->Find("A/C"), nullptr);
    EXPECT_EQ(engine.FindPath("Root/A/B"), b);
    EXPECT_EQ(root->FindDeep("Off"), off);
    EXPECT_EQ(root->FindDeep("Off", false), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<test::Recorder>(), onB);
    auto all = root->GetComponentsInChildren<test::Recorder>(true);
    // B comes before Off because A's whole branch is visited before A's next sibling. Without the
    // flag only B's recorder remains, as Off is inactive.
    EXPECT_EQ(all, (std::vector<test::Recorder*>{onB, onOff}));
    EXPECT_EQ(root->GetComponentsInChildren<test::Recorder>().size(), 1u);
    // The search towards the parents begins at the node itself, so B's own recorder is the answer.
    EXPECT_EQ(b->GetComponentInParent<test::Recorder>(), onB);
    EXPECT_EQ(off->GetComponentInChildren<test::Recorder>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<test::Recorder>(true), onOff);
}

TEST_F(SceneNodeTest, PoseVersionChangesWhenAnAncestorMoves) {
    SceneNode* a = SceneNode::Create("A");
    SceneNode* b = SceneNode::Create("B", a);
    b->Position();
    // The pose is read once before the version is taken and again after it, so the equality shows
    // that reading alone doesn't change the version. Only the move of the parent may do that.
    const auto v = b->PoseVersion();
    b->Position();
    EXPECT_EQ(b->PoseVersion(), v);
    a->SetLocalPosition({1, 0, 0});
    EXPECT_NE(b->PoseVersion(), v);
}

TEST_F(SceneNodeTest, StaticInstanceHandleClearsWithItsComponent) {
    // Being static, the handle outlives the node and the fixture's engine, so it must notice the
    // component's end by itself rather than be reset by an owner.
    static Ref<test::Recorder> instance;
    SceneNode* n = SceneNode::Create("N");
    instance = n->AddComponent<test::Recorder>();
    EXPECT_TRUE(instance);
    engine.Destroy(n);
    // Destroy is followed by one step before the handle is checked, so the test doesn't demand
    // that it clears within the Destroy call.
    engine.Step(1.0f / 60);
    EXPECT_FALSE(instance);
}

// --- searches by a word in the name ------------------------------------------------------------

class Mark : public Component {
    MF_COMPONENT(Mark)
};
class Other : public Component {
    MF_COMPONENT(Other)
};

// Part                      (Mark)
//   PowerIconSwim           (Mark)
//   Hidden, inactive
//     PowerIconFly          (Mark)
//   Body
//     PowerIconClimb        (Mark)
//     NewIndicator          (Mark)
//   PowerIconFast           (Other only)
class NameSearchTest : public ::testing::Test {
protected:
    // A node added with mark = false can match by name but must be passed over by searches for
    // Mark.
    SceneNode* Add(const char* name, SceneNode* parent, bool mark = true) {
        SceneNode* n = SceneNode::Create(name, parent);
        if (mark) n->AddComponent<Mark>();
        return n;
    }
    // Turns a null result into "none", so that the tables can state a failed search as a plain
    // string and a failure prints names instead of pointers.
    static std::string NameOf(const Component* c) { return c ? c->Node().Name() : "none"; }

    // Members are initialised in the order of declaration, and the initialisers below already
    // create nodes. The engine therefore stands first, each parent stands before its children, and
    // siblings stand in the order the tests expect from a search.
    Engine engine;
    SceneNode* part = Add("Part", nullptr);
    SceneNode* swim = Add("PowerIconSwim", part);
    SceneNode* hidden = Add("Hidden", part, false);
    SceneNode* fly = Add("PowerIconFly", hidden);
    SceneNode* body = Add("Body", part, false);
    SceneNode* climb = Add("PowerIconClimb", body);
    SceneNode* indicator = Add("NewIndicator", body);
    SceneNode* fast = Add("PowerIconFast", part, false);
    void SetUp() override {
        // Gives this node a component of another type, so that a search for Mark must look at the
        // type and not just at whether the node carries a component.
        fast->AddComponent<Other>();
        hidden->SetActive(false);
    }
};

// One search from Part and the name of the node whose Mark it should return, or "none".
struct WordCase {
    const char* word;
    bool includeInactive;
    SearchEnd end;
    const char* found;
};

class NameSearchByWord : public NameSearchTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(NameSearchByWord, FindsTheFirstOrLastCarrierInHierarchyOrder) {
    const WordCase c = GetParam();
    EXPECT_EQ(NameOf(part->FindInChildrenWithWord<Mark>(c.word, c.includeInactive, c.end)),
              c.found);
}

// Words match anywhere in a name and by exact case: "Icon" finds PowerIconSwim, "powericon" finds
// nothing. With inactive nodes included, the last "PowerIcon" is still PowerIconClimb, because
// Body comes after Hidden.
INSTANTIATE_TEST_SUITE_P(
    SceneNode, NameSearchByWord,
    ::testing::Values(WordCase{"PowerIcon", false, SearchEnd::FIRST, "PowerIconSwim"},
                      // PowerIconFast comes later but carries no Mark.
                      WordCase{"PowerIcon", false, SearchEnd::LAST, "PowerIconClimb"},
                      WordCase{"PowerIcon", true, SearchEnd::FIRST, "PowerIconSwim"},
                      WordCase{"PowerIcon", true, SearchEnd::LAST, "PowerIconClimb"},
                      WordCase{"Fly", false, SearchEnd::FIRST, "none"},
                      WordCase{"Fly", true, SearchEnd::FIRST, "PowerIconFly"},
                      WordCase{"Fly", true, SearchEnd::LAST, "PowerIconFly"},
                      WordCase{"Icon", false, SearchEnd::FIRST, "PowerIconSwim"},
                      WordCase{"Part", false, SearchEnd::FIRST, "Part"},  // the node itself
                      WordCase{"powericon", true, SearchEnd::FIRST, "none"},
                      WordCase{"Missing", true, SearchEnd::LAST, "none"}));

TEST_F(NameSearchTest, AnExactNameFindsTheLastOfThatNameAndNotALongerOne) {
    SceneNode* arm1 = Add("Arm_Left", swim);
    SceneNode* arm2 = Add("Arm_Left", climb);
    Add("Arm_Left_Glove", climb);
    SceneNode* arm3 = Add("Arm_Left", fly);  // below the inactive node
    // In hierarchy order the three equal names are arm1 below swim, arm3 below the inactive
    // Hidden, and arm2 below climb. By default the search goes from the front and skips inactive
    // branches, which gives arm1.
    EXPECT_EQ(part->FindInChildrenNamed<Mark>("Arm_Left"), arm1->GetComponent<Mark>());
    EXPECT_EQ(part->FindInChildrenNamed<Mark>("Arm_Left", false, SearchEnd::LAST),
              arm2->GetComponent<Mark>());
    EXPECT_EQ(part->FindInChildrenNamed("Arm_Left", true, SearchEnd::LAST), arm2)
        << "the inactive branch comes before Body in hierarchy order";
    EXPECT_EQ(hidden->FindInChildrenNamed("Arm_Left", true, SearchEnd::LAST), arm3);
    EXPECT_EQ(part->FindInChildrenNamed("Arm"), nullptr);
}

TEST_F(NameSearchTest, AnyNodeIsFoundWhenTheTypeIsSceneNode) {
    // Without a type argument the search returns nodes and asks for no component, so
    // PowerIconFast, which has no Mark, is now the last match.
    EXPECT_EQ(part->FindInChildrenWithWord("Icon", false, SearchEnd::LAST), fast);
    EXPECT_EQ(part->FindInChildrenWithWord("Hid", false), nullptr);
    EXPECT_EQ(part->FindInChildrenWithWord("Hid", true), hidden);
    EXPECT_EQ(body->FindInChildrenWithWord("Part"), nullptr);  // only below the searched node
}

TEST_F(NameSearchTest, AnInactiveStartFindsNothingUnlessInactiveNodesAreIncluded) {
    // The inactive state of the starting node counts too: calling the search on Hidden directly
    // doesn't open its branch.
    EXPECT_EQ(hidden->FindInChildrenWithWord<Mark>("Fly"), nullptr);
    EXPECT_EQ(NameOf(hidden->FindInChildrenWithWord<Mark>("Fly", true)), "PowerIconFly");
}

TEST_F(NameSearchTest, OfSeveralCarriersOnOneNodeTheEndDecidesWhichIsFound) {
    Mark* first = swim->GetComponent<Mark>();
    // A node may carry two components of one type. They count in the order they were added, so the
    // first and last match can sit on the same node.
    Mark* second = swim->AddComponent<Mark>();
    EXPECT_EQ(part->FindInChildrenWithWord<Mark>("Swim"), first);
    EXPECT_EQ(part->FindInChildrenWithWord<Mark>("Swim", false, SearchEnd::LAST), second);
    EXPECT_EQ(part->FindAllInChildrenWithWord<Mark>("Swim"), (std::vector<Mark*>{first, second}));
}

TEST_F(NameSearchTest, AComponentBeingDestroyedIsNotFound) {
    engine.Destroy(swim->GetComponent<Mark>());
    // No step has run since Destroy, yet the doomed Mark is already skipped. PowerIconFly is next
    // in order but inactive, which leaves PowerIconClimb.
    EXPECT_EQ(NameOf(part->FindInChildrenWithWord<Mark>("PowerIcon")), "PowerIconClimb");
}

TEST_F(NameSearchTest, FindAllListsEveryCarrierInHierarchyOrder) {
    std::vector<std::string> names;
    for (Mark* m : part->FindAllInChildrenWithWord<Mark>("PowerIcon", true))
        names.push_back(NameOf(m));
    EXPECT_EQ(names, (std::vector<std::string>{"PowerIconSwim", "PowerIconFly", "PowerIconClimb"}));
    EXPECT_EQ(part->FindAllInChildrenWithWord<Mark>("PowerIcon", false).size(), 2u);
}

// The field word is the index in words of the entry that decided the match, or -1 when nothing was
// found.
struct WordsCase {
    std::vector<std::string> words;
    bool includeInactive;
    SearchEnd end;
    const char* found;
    int word;
};

class NameSearchByWords : public NameSearchTest, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(NameSearchByWords, TheEarliestWordOfTheListDecidesBeforeHierarchyOrder) {
    const WordsCase c = GetParam();
    const WordMatch<Mark> m =
        part->FindInChildrenWithWords<Mark>(c.words, c.includeInactive, c.end);
    EXPECT_EQ(NameOf(m.found), c.found);
    EXPECT_EQ(m.word, c.word);
}

// A later word is tried only if no carrier matches an earlier one, and the end picks among the
// matches of that one word. With {"PowerIcon", "NewIndicator"} and LAST the result is
// PowerIconClimb, although NewIndicator stands later in the tree.
INSTANTIATE_TEST_SUITE_P(
    SceneNode, NameSearchByWords,
    ::testing::Values(
        // Swim comes first in the hierarchy, but Climb first in the list.
        WordsCase{{"Climb", "Swim"}, false, SearchEnd::FIRST, "PowerIconClimb", 0},
        WordsCase{{"Nothing", "Swim", "Climb"}, false, SearchEnd::FIRST, "PowerIconSwim", 1},
        WordsCase{{"Fly", "Swim"}, false, SearchEnd::FIRST, "PowerIconSwim", 1},
        WordsCase{{"Fly", "Swim"}, true, SearchEnd::FIRST, "PowerIconFly", 0},
        WordsCase{{"PowerIcon", "NewIndicator"}, false, SearchEnd::LAST, "PowerIconClimb", 0},
        WordsCase{{"NewIndicator", "PowerIcon"}, false, SearchEnd::FIRST, "NewIndicator", 0},
        WordsCase{
            {"Fast", "Icon"}, false, SearchEnd::FIRST, "PowerIconSwim", 1},  // no Mark on Fast
        WordsCase{{"Nothing"}, true, SearchEnd::FIRST, "none", -1},
        WordsCase{{}, true, SearchEnd::FIRST, "none", -1}));

TEST_F(NameSearchTest, FindAllByWordsKeepsHierarchyOrderAndNamesTheDecidingWord) {
    std::vector<std::pair<std::string, int>> got;
    for (const WordMatch<Mark>& m :
         part->FindAllInChildrenWithWords<Mark>({"NewIndicator", "PowerIcon"}))
        got.emplace_back(NameOf(m.found), m.word);
    // Unlike the single search, the list of all matches isn't sorted by word: NewIndicator matches
    // word 0 but stays last, where the tree has it.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                       {"PowerIconSwim", 1}, {"PowerIconClimb", 1}, {"NewIndicator", 0}}));
    const auto nodes = part->FindAllInChildrenWithWords({"Fast", "Fly"}, true);
    // Stops the test here on a wrong size, since the lines below index into the result.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].found, fly);
    EXPECT_EQ(nodes[1].found, fast);
}

struct FirstWordCase {
    const char* name;
    std::vector<std::string> words;
    int index;
};

class FirstWordInCases : public ::testing::TestWithParam<FirstWordCase> {};

TEST_P(FirstWordInCases, TheListsOrderDecidesNotThePlaceInTheName) {
    const FirstWordCase c = GetParam();
    EXPECT_EQ(FirstWordIn(c.name, c.words), c.index);
}

// "SwimClimb" with {"Climb", "Swim"} gives 0, because Climb is first in the list even though Swim
// is first in the name. An empty list gives -1.
INSTANTIATE_TEST_SUITE_P(
    SceneNode, FirstWordInCases,
    ::testing::Values(FirstWordCase{"SwimClimb", {"Climb", "Swim"}, 0},
                      FirstWordCase{"SwimAndClimb", {"Fast", "Swim", "Climb", "Fly"}, 1},
                      FirstWordCase{"HeadFly2", {"Fast", "Swim", "Climb", "Fly", "Strong"}, 3},
                      FirstWordCase{"PickHeadSpecial", {"Special", "PickHead"}, 0},
                      FirstWordCase{"powericon", {"PowerIcon"}, -1},
                      FirstWordCase{"", {"Wall"}, -1}, FirstWordCase{"Wall", {}, -1},
                      FirstWordCase{"Wall", {"", "Wall"}, 0}));

TEST(FirstWordIn, TakesABracedListOfWords) {
    EXPECT_EQ(FirstWordIn("BuildPlace12", {"WalkPlace", "AtPlace", "BuildPlace"}), 2);
    EXPECT_EQ(FirstWordIn("Nothing", {"WalkPlace"}), -1);
}

}  // namespace
}  // namespace mf
