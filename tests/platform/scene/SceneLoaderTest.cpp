/*
 * Loads JSON scenes into an Engine and checks the resulting nodes, component fields, references
 * and lifecycle calls. Tests reach the loader in two ways: through the engine, which builds and
 * attaches in one go, or through BuildScene, which returns a detached tree that AttachScene later
 * brings to life. Recorder components write their lifecycle calls to the shared log, which the
 * tests drain to see what woke and in which order. FieldBag serves the same purpose for values,
 * since its members can be compared with what the JSON said.
 */
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneTestSupport.h"

namespace mf {
namespace {

using test::FieldBag;
using test::Log;
using test::Recorder;
using test::TempAssets;
using Lines = std::vector<std::string>;

// The log is shared between tests, so SetUp empties it; otherwise lines left by an earlier test
// could satisfy or spoil a check here.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene files name their components by type string, so the types must be registered before
        // a scene is built.
        test::RegisterSceneTestComponents();
        InstallSceneLoader(engine, test::FixtureAssets());
        Log().clear();
    }
    // Drains the log, so a second call returns only what was logged in between. FixedUpdate lines
    // are dropped because their number depends on how many fixed steps a frame runs, which would
    // upset exact comparisons.
    Lines Take() {
        Lines out;
        for (auto& line : Log())
            if (line.find(".FixedUpdate") == std::string::npos) out.push_back(line);
        Log().clear();
        return out;
    }
    // Compares whole lines, so a longer line that merely contains the text does not count.
    static bool Contains(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    Engine engine;
};

// Allows 0.001 per axis, for results of transform arithmetic where rounding rules out exact
// equality.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(SceneLoaderTest, BuildsTheTreeWithPosesLayersAndFlags) {
    // The call returns the error text, so an empty string means success. ASSERT is needed because
    // the lines below index into the roots.
    ASSERT_EQ(engine.LoadSceneNow("Basic"), "");
    ASSERT_EQ(engine.Roots().size(), 2u);
    SceneNode* world = engine.Roots()[0].get();
    EXPECT_EQ(world->Name(), "World");
    EXPECT_EQ(engine.Roots()[1]->Name(), "Links");
    ASSERT_EQ(world->ChildCount(), 3u);
    EXPECT_EQ(world->Child(0)->Name(), "Ground");
    EXPECT_EQ(world->Child(1)->Name(), "Hidden");
    EXPECT_EQ(world->Child(2)->Name(), "Off");

    // Position and scale hold small whole numbers, which floats store exactly, so these two are
    // compared with ==; the angles get the tolerance.
    EXPECT_EQ(world->LocalPosition(), glm::vec3(1, 2, 3));
    ExpectNear(world->LocalEulerAngles(), {10, 20, 30});
    EXPECT_EQ(world->LocalScale(), glm::vec3(2, 2, 2));
    // Ground sits one unit below World in World's scaled, turned frame.
    ExpectNear(world->Find("Ground")->Position(), world->TransformPoint({0, -1, 0}));

    EXPECT_EQ(world->Find("Ground")->Layer(), Layers::IGNORE_RAYCAST);
    EXPECT_EQ(world->Find("Hidden")->Layer(), Layers::UI);
    EXPECT_FALSE(world->Find("Hidden")->ActiveSelf());
    // Inside keeps its own flag set. It is inactive in the hierarchy only because its parent
    // Hidden is switched off.
    EXPECT_TRUE(world->Find("Hidden/Inside")->ActiveSelf());
    EXPECT_FALSE(world->Find("Hidden/Inside")->ActiveInHierarchy());
    EXPECT_FALSE(world->Find("Off")->GetComponent<Recorder>()->Enabled());
    EXPECT_EQ(world->GetComponent<Recorder>()->tag, "world");

    const Lines log = Take();
    EXPECT_TRUE(Contains(log, "World.Awake"));
    EXPECT_TRUE(Contains(log, "Off.Awake")) << "a disabled component still wakes";
    EXPECT_FALSE(Contains(log, "Off.OnEnable"));
    EXPECT_FALSE(Contains(log, "Hidden.Awake")) << "an inactive node wakes when first shown";
    EXPECT_FALSE(Contains(log, "Inside.Awake"));
}

TEST_F(SceneLoaderTest, NothingComesToLifeWhileBuilding) {
    // Until AttachScene runs, the nodes are reachable only through scene.roots; the engine has no
    // roots and no component has been called.
    BuiltScene scene = BuildScene(engine, "Basic");
    ASSERT_TRUE(scene.Ok()) << JoinProblems(scene.problems);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(engine.Roots().empty());
    EXPECT_FALSE(scene.roots[0]->IsLive());

    AttachScene(engine, scene);
    // The exact list also fixes the order: World gets both Awake and OnEnable before its child Off
    // wakes. Off has no OnEnable because its component is disabled, and Hidden's subtree is
    // missing because that node is inactive.
    EXPECT_EQ(Take(), (Lines{"World.Awake", "World.OnEnable", "Off.Awake"}));
    EXPECT_TRUE(engine.Roots()[0]->IsLive());
}

// Links refers down to Second while Second refers up to Links, so neither parents-first nor
// children-first creation could resolve both references during building; the nodes have to exist
// first.
TEST_F(SceneLoaderTest, ReferencesByPathResolveToNodesComponentsAndLists) {
    ASSERT_EQ(engine.LoadSceneNow("Basic"), "");
    SceneNode* links = engine.FindPath("Links");
    SceneNode* second = engine.FindPath("Links/Second");
    FieldBag* bag = links->GetComponent<FieldBag>();
    FieldBag* secondBag = second->GetComponent<FieldBag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->target.get(), engine.FindPath("World/Hidden/Inside")) << "inactive nodes count";
    EXPECT_EQ(bag->peer.get(), secondBag);
    // The null entry keeps its place in the list, hence three entries although only two name a
    // node.
    ASSERT_EQ(bag->nodes.size(), 3u);
    EXPECT_EQ(bag->nodes[0].get(), engine.FindPath("World")) << "another root";
    EXPECT_EQ(bag->nodes[1].get(), engine.FindPath("World/Ground"));
    EXPECT_EQ(bag->nodes[2].get(), nullptr) << "null is none";
    ASSERT_EQ(bag->peers.size(), 2u);
    EXPECT_EQ(bag->peers[0].get(), secondBag);
    EXPECT_EQ(bag->peers[1].get(), bag) << "a component may name its own node";
    EXPECT_EQ(bag->slots[0].get(), engine.FindPath("World/Off"));
    EXPECT_EQ(bag->slots[1].get(), nullptr);
    EXPECT_EQ(bag->slots[2].get(), nullptr) << "entries left out stay none";
    EXPECT_EQ(secondBag->target.get(), links) << "a child may name its parent";
    EXPECT_EQ(secondBag->label, "second");
}

// One row per field kind: the value as the file writes it, and what the field must hold.
struct FieldCase {
    const char* field;
    const char* json;
    // A predicate instead of an expected value, because the rows look at members of different
    // types.
    std::function<bool(const FieldBag&)> holds;
};

TEST_F(SceneLoaderTest, ReadsEveryFieldKind) {
    // Float values are compared exactly, as numbers like 2.5 and 0.25 have an exact binary form.
    // Some rows show conversions: speed accepts the whole number 3, a tint of three numbers such
    // as [0.5, 0.25, 1] gets 1 as its fourth, and the escaped label must arrive as UTF-8, three
    // bytes for each of its two characters.
    const FieldCase cases[] = {
        {"flag", "true", [](const FieldBag& b) { return b.flag; }},
        {"count", "-12", [](const FieldBag& b) { return b.count == -12; }},
        {"speed", "2.5", [](const FieldBag& b) { return b.speed == 2.5f; }},
        {"speed", "3", [](const FieldBag& b) { return b.speed == 3.0f; }},
        {"label", "\"Tap to play\"", [](const FieldBag& b) { return b.label == "Tap to play"; }},
        {"label", "\"\\u70b9\\u51fb\"", [](const FieldBag& b) { return b.label == "\xe7\x82\xb9\xe5\x87\xbb"; }},
        {"size2", "[1, 2]", [](const FieldBag& b) { return b.size2 == glm::vec2(1, 2); }},
        {"offset", "[1, 2.5, -3]", [](const FieldBag& b) { return b.offset == glm::vec3(1, 2.5f, -3); }},
        {"tint", "[0.5, 0.25, 1]", [](const FieldBag& b) { return b.tint == glm::vec4(0.5f, 0.25f, 1, 1); }},
        {"tint", "[0, 0, 0, 0.5]", [](const FieldBag& b) { return b.tint == glm::vec4(0, 0, 0, 0.5f); }},
        {"weights", "[1, 0.5, 0]", [](const FieldBag& b) { return b.weights == std::vector<float>{1, 0.5f, 0}; }},
        {"weights", "[]", [](const FieldBag& b) { return b.weights.empty(); }},
        {"words", "[\"Head\", \"Leg\"]", [](const FieldBag& b) { return b.words == std::vector<std::string>{"Head", "Leg"}; }},
        {"target", "null", [](const FieldBag& b) { return !b.target; }},
    };
    for (const FieldCase& c : cases) {
        // The rows share the same checks, so without the trace a failure would not tell which row
        // caused it.
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // The row's text is pasted in unquoted, so it must be valid JSON by itself. For count the
        // result is {"nodes": [{"name": "N", "components": [{"type": "FieldBag", "count":
        // -12}]}]}.
        const std::string text = std::string("{\"nodes\": [{\"name\": \"N\", \"components\": [{\"type\": "
                                             "\"FieldBag\", \"") +
                                 c.field + "\": " + c.json + "}]}]}";
        nlohmann::json doc = nlohmann::json::parse(text);
        BuiltScene scene = BuildScene(engine, doc, "inline.json");
        // A failing ASSERT leaves the whole test function, so the rows after it are not tried.
        ASSERT_TRUE(scene.Ok()) << JoinProblems(scene.problems);
        const FieldBag* bag = scene.roots[0]->GetComponent<FieldBag>();
        ASSERT_NE(bag, nullptr);
        EXPECT_TRUE(c.holds(*bag));
    }
}

TEST_F(SceneLoaderTest, FieldsLeftOutKeepTheComponentsDefaults) {
    nlohmann::json doc = nlohmann::json::parse(
        R"({"nodes": [{"name": "N", "components": [{"type": "FieldBag", "count": 4}]}]})");
    BuiltScene scene = BuildScene(engine, doc, "inline.json");
    ASSERT_TRUE(scene.Ok()) << JoinProblems(scene.problems);
    const FieldBag* bag = scene.roots[0]->GetComponent<FieldBag>();
    // A freshly constructed FieldBag supplies the expected values, so the test still holds when a
    // default in the class changes.
    const FieldBag defaults;
    EXPECT_EQ(bag->count, 4);
    EXPECT_EQ(bag->tint, defaults.tint);
    EXPECT_EQ(bag->label, defaults.label);
    EXPECT_TRUE(bag->Enabled());
}

TEST_F(SceneLoaderTest, KeptNodeSurvivesASceneLoadWhileTheRestIsDestroyed) {
    ASSERT_EQ(engine.LoadSceneNow("Basic"), "");
    SceneNode* world = engine.FindRoot("World");
    engine.KeepAcrossLoads(world);
    // A Ref turns false once its node is destroyed, which makes the destruction visible without
    // touching a dangling pointer.
    Ref<SceneNode> worldRef(world), linksRef(engine.FindRoot("Links"));
    // Discards the lines from loading Basic, so the log read below covers only the switch to
    // Other.
    Take();

    // Unlike LoadSceneNow, this path hands back no error here; the outcome is read after the next
    // Step, from SceneName and LastSceneError.
    engine.LoadScene("Other");
    engine.Step(1.0f / 60);
    const Lines log = Take();
    EXPECT_TRUE(worldRef);
    EXPECT_FALSE(linksRef);
    EXPECT_FALSE(Contains(log, "World.OnDestroy"));
    EXPECT_TRUE(Contains(log, "Fresh.Awake"));
    EXPECT_EQ(engine.SceneName(), "Other");
    EXPECT_EQ(engine.LastSceneError(), "");
    EXPECT_NE(engine.FindRoot("Fresh"), nullptr);
    EXPECT_EQ(engine.FindRoot("World"), world);

    // The scene's own nodes go with OnDestroy when the next scene replaces them.
    engine.LoadScene("Basic");
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Contains(Take(), "Fresh.OnDestroy"));
    // Basic brings a World root of its own, so a lookup by name could find either one; worldRef
    // still stands for the kept node.
    EXPECT_TRUE(worldRef);
}

TEST_F(SceneLoaderTest, ARefusedSceneAttachesNothing) {
    TempAssets assets;
    // Fine is valid and has a Recorder that would log Awake. An empty log therefore shows that the
    // unresolved reference in its sibling Bad keeps it out as well.
    assets.Scene("Broken", R"({"nodes": [
        {"name": "Fine", "components": [{"type": "Recorder"}]},
        {"name": "Bad", "components": [{"type": "FieldBag", "target": "Nowhere"}]}]})");
    // Replaces the loader from SetUp, so scene names now resolve in the temporary folder.
    InstallSceneLoader(engine, assets.Dir());
    const std::string error = engine.LoadSceneNow("Broken");
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
    EXPECT_TRUE(engine.Roots().empty());
    EXPECT_TRUE(Take().empty()) << "no Awake for a refused scene";

    // The same refusal by way of Step must leave exactly the text that the immediate load
    // returned.
    engine.LoadScene("Broken");
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine.LastSceneError(), error);
}

}  // namespace
}  // namespace mf
