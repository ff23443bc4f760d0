/*
 * Tests how prefabs become node trees, both as instances inside a scene file and as copies made at
 * run time. The fixture gives each test its own Engine with a scene loader that reads the fixture
 * assets; tests that need other files write them to a TempAssets folder and install a loader for
 * it before loading. Nodes are then looked up by path, and their FieldBag components show which
 * values, flags and references arrived. Much of it turns on two questions: which layer of
 * overrides wins, and into which tree a reference points.
 */
#include "platform/scene/Prefabs.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

namespace mf {
namespace {

using test::FieldBag;
using test::Recorder;

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterSceneTestComponents();
        InstallSceneLoader(engine, test::FixtureAssets());
        test::Log().clear();
    }
    // A missing node is recorded as a failure, but null is still returned and the test goes on, so
    // assert on the result before relying on it.
    SceneNode* At(const std::string& path) {
        SceneNode* n = engine.FindPath(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    // Null also when the node has no FieldBag, which records no failure by itself.
    FieldBag* BagAt(const std::string& path) {
        SceneNode* n = At(path);
        return n ? n->GetComponent<FieldBag>() : nullptr;
    }
    Engine engine;
};

TEST_F(PrefabTest, InstancesGetThePrefabsTreeWithTheirOwnNameAndPose) {
    ASSERT_EQ(engine.LoadSceneNow("WithPrefabs"), "");
    SceneNode* player = At("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->LocalPosition(), glm::vec3(1, 0, 0));
    ASSERT_NE(At("Player/Model/Arm"), nullptr);
    ASSERT_NE(At("Player/FrontWheel/Hub"), nullptr) << "a nested prefab";
    EXPECT_EQ(At("Player/FrontWheel")->LocalPosition(), glm::vec3(0, 0, 1));
    EXPECT_EQ(At("Player/BackWheel")->LocalPosition(), glm::vec3(0, 0, -1));
    EXPECT_FALSE(At("Rival")->ActiveSelf()) << "the instance's own flag";
    EXPECT_EQ(BagAt("Rival/Model/Arm")->label, "arm");
}

TEST_F(PrefabTest, OverridesSetFieldsFlagsAndNestedPrefabNodes) {
    ASSERT_EQ(engine.LoadSceneNow("WithPrefabs"), "");
    EXPECT_EQ(BagAt("Player/Model/Arm")->label, "strong arm") << "a field";
    EXPECT_FALSE(At("Player/Model")->ActiveSelf()) << "an active flag";
    EXPECT_TRUE(At("Rival/Model")->ActiveSelf()) << "only that instance";
    EXPECT_EQ(At("Player/FrontWheel/Hub")->Layer(), Layers::IGNORE_RAYCAST) << "a nested prefab's node";
    // The hubs show three layers. Left alone the scale is 1, as in Rival/BackWheel; the prefab
    // around it sets 2 on the front wheel's hub, which Player keeps; the scene sets 3 on Rival's,
    // and the outermost file wins.
    EXPECT_EQ(At("Player/FrontWheel/Hub")->LocalScale(), glm::vec3(2)) << "the outer prefab's own override";
    EXPECT_EQ(At("Rival/FrontWheel/Hub")->LocalScale(), glm::vec3(3)) << "the scene's override wins";
    EXPECT_EQ(At("Rival/BackWheel/Hub")->LocalScale(), glm::vec3(1));
    EXPECT_FALSE(BagAt("Rival/BackWheel")->Enabled()) << "a component switched off";
    EXPECT_TRUE(BagAt("Player/BackWheel")->Enabled());

    SceneNode* player = At("Player");
    EXPECT_EQ(player->GetComponent<Recorder>()->tag, "added") << "a component added to the instance";
    ASSERT_NE(At("Player/Hat"), nullptr) << "a child added to the instance";
    // Hat is written in the scene, yet its target is a node that comes out of the prefab, so the
    // reference can only be resolved once the instance's tree exists.
    EXPECT_EQ(BagAt("Player/Hat")->target.get(), At("Player/Model/Arm"));
}

TEST_F(PrefabTest, ReferencesInsideAnInstancePointIntoThatInstance) {
    ASSERT_EQ(engine.LoadSceneNow("WithPrefabs"), "");
    // Both instances come from one prefab, so running the same checks on each shows that a
    // reference leads into its own instance and not into the other one.
    for (const std::string root : {"Player", "Rival"}) {
        SCOPED_TRACE(root);
        FieldBag* racer = BagAt(root);
        ASSERT_NE(racer, nullptr);
        EXPECT_EQ(racer->target.get(), At(root + "/Model/Arm"));
        EXPECT_EQ(racer->peer.get(), BagAt(root + "/Model/Arm"));
        EXPECT_EQ(BagAt(root + "/BackWheel")->target.get(), At(root + "/BackWheel/Hub"));
    }
    // Rival keeps the prefab's own list; Player's override replaced it with scene paths.
    FieldBag* rival = BagAt("Rival");
    ASSERT_EQ(rival->nodes.size(), 3u);
    EXPECT_EQ(rival->nodes[0].get(), At("Rival")) << "\".\" is the instance root";
    EXPECT_EQ(rival->nodes[1].get(), At("Rival/Model"));
    EXPECT_EQ(rival->nodes[2].get(), At("Rival/FrontWheel/Hub"));
    FieldBag* player = BagAt("Player");
    ASSERT_EQ(player->nodes.size(), 2u);
    EXPECT_EQ(player->nodes[0].get(), At("Rival"));
    EXPECT_EQ(player->nodes[1].get(), At("Player/Hat"));
    EXPECT_EQ(BagAt("Player/FrontWheel")->target.get(), At("Track/Finish"))
        << "an override's value is a path of the file it is written in";
    // Only Player's front wheel was redirected; Rival's still points to its own hub.
    EXPECT_EQ(BagAt("Rival/FrontWheel")->target.get(), At("Rival/FrontWheel/Hub"));
}

TEST_F(PrefabTest, TemplateIsBuiltOnceAndNeverLives) {
    std::string error;
    const SceneNode* racer = Prefabs::Load("Racer", &error);
    ASSERT_NE(racer, nullptr) << error;
    // One template is shared by all who ask for this name, and Load hands it out as const; nodes
    // that are to be changed or brought to life come from Instantiate.
    EXPECT_EQ(Prefabs::Load("Racer"), racer);
    EXPECT_FALSE(racer->IsLive());
    EXPECT_TRUE(engine.Roots().empty());
    EXPECT_TRUE(test::Log().empty());
    EXPECT_EQ(racer->GetComponent<FieldBag>()->target.get(), racer->Find("Model/Arm"));
}

TEST_F(PrefabTest, RuntimeCopiesRemapReferencesIntoEachCopy) {
    SceneNode* parent = SceneNode::Create("Spawn");
    parent->SetLocalPosition({0, 0, 50});
    std::string error;
    SceneNode* a = Prefabs::Instantiate("Racer", parent, false, &error);
    ASSERT_NE(a, nullptr) << error;
    // A second copy is needed to show that its references do not lead into the first.
    SceneNode* b = Prefabs::Instantiate("Racer");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->IsLive());
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_EQ(a->Position(), glm::vec3(0, 0, 50));

    const SceneNode* original = Prefabs::Load("Racer");
    // Pointers are compared with nodes found from the copy's own root: a reference still aimed at
    // the template or at the other copy would name a node at the same path but with a different
    // address. The hub's scale of 2 shows that the prefab's override of its nested prefab is
    // carried along.
    for (SceneNode* copy : {a, b}) {
        FieldBag* bag = copy->GetComponent<FieldBag>();
        ASSERT_NE(bag, nullptr);
        EXPECT_EQ(bag->target.get(), copy->Find("Model/Arm"));
        EXPECT_EQ(bag->peer.get(), copy->Find("Model/Arm")->GetComponent<FieldBag>());
        ASSERT_EQ(bag->nodes.size(), 3u);
        EXPECT_EQ(bag->nodes[0].get(), copy);
        EXPECT_EQ(bag->nodes[2].get(), copy->Find("FrontWheel/Hub"));
        EXPECT_EQ(copy->Find("FrontWheel")->GetComponent<FieldBag>()->target.get(),
                  copy->Find("FrontWheel/Hub"));
        EXPECT_EQ(copy->Find("FrontWheel/Hub")->LocalScale(), glm::vec3(2));
    }
    EXPECT_EQ(original->GetComponent<FieldBag>()->target.get(), original->Find("Model/Arm"))
        << "the template is untouched";
}

TEST_F(PrefabTest, CopyOfALoadedInstanceRemapsIntoTheCopy) {
    ASSERT_EQ(engine.LoadSceneNow("WithPrefabs"), "");
    SceneNode* copy = engine.Instantiate(*At("Player"));
    FieldBag* bag = copy->GetComponent<FieldBag>();
    // The list held Rival and Player/Hat. Hat lies below the copied node, so that reference moves
    // to the copy's Hat; Rival lies outside, so it stays as it was.
    EXPECT_EQ(bag->target.get(), copy->Find("Model/Arm"));
    EXPECT_EQ(bag->nodes[1].get(), copy->Find("Hat"));
    EXPECT_EQ(bag->nodes[0].get(), At("Rival")) << "outside the copy: kept";
    EXPECT_EQ(copy->Find("Model/Arm")->GetComponent<FieldBag>()->label, "strong arm");
}

TEST_F(PrefabTest, OverrideIndexPicksTheNthComponentOfItsType) {
    test::TempAssets assets;
    assets.Prefab("Two", R"({"name": "Two", "components": [{"type": "FieldBag", "count": 1},
                                                           {"type": "FieldBag", "count": 2}]})");
    // The index counts from 0 among components of the given type, so 1 is the second FieldBag: its
    // count goes from 2 to 20 and it is switched off, while the first keeps its 1. The node gives
    // no name and takes the prefab's, hence the lookup of "Two" below.
    assets.Scene("Case", R"({"nodes": [{"prefab": "Two", "overrides": [
        {"path": ".", "component": "FieldBag", "index": 1, "field": "count", "value": 20},
        {"path": ".", "component": "FieldBag", "index": 1, "enabled": false}]}]})");
    InstallSceneLoader(engine, assets.Dir());
    ASSERT_EQ(engine.LoadSceneNow("Case"), "");
    const std::vector<FieldBag*> bags = At("Two")->GetComponents<FieldBag>();
    ASSERT_EQ(bags.size(), 2u);
    EXPECT_EQ(bags[0]->count, 1);
    EXPECT_TRUE(bags[0]->Enabled());
    EXPECT_EQ(bags[1]->count, 20);
    EXPECT_FALSE(bags[1]->Enabled());
}

// A prefab whose root is an instance of another prefab, changed.
TEST_F(PrefabTest, VariantPrefabsLayerTheirOverrides) {
    test::TempAssets assets;
    assets.Prefab("Box", R"({"name": "Box", "components": [{"type": "FieldBag", "label": "box", "target": "./Lid"}],
                             "children": [{"name": "Lid", "components": [{"type": "FieldBag", "count": 1}]}]})");
    assets.Prefab("BigBox", R"({"prefab": "Box", "name": "BigBox", "scale": [2, 2, 2], "overrides": [
        {"path": "Lid", "component": "FieldBag", "field": "count", "value": 2},
        {"path": ".", "component": "FieldBag", "field": "peer", "value": "./Lid"}]})");
    // Lid's count passes through three files: 1 in Box, 2 in BigBox, 3 for instance A. The second
    // instance has neither name nor overrides, so it is called BigBox and stops at 2.
    assets.Scene("Case", R"({"nodes": [
        {"prefab": "BigBox", "name": "A", "overrides": [{"path": "Lid", "component": "FieldBag", "field": "count", "value": 3}]},
        {"prefab": "BigBox"}]})");
    InstallSceneLoader(engine, assets.Dir());
    ASSERT_EQ(engine.LoadSceneNow("Case"), "");
    EXPECT_EQ(At("A")->LocalScale(), glm::vec3(2));
    EXPECT_EQ(BagAt("A/Lid")->count, 3) << "the scene over the variant";
    EXPECT_EQ(BagAt("BigBox/Lid")->count, 2) << "the variant over the prefab";
    EXPECT_EQ(BagAt("A")->label, "box");
    EXPECT_EQ(BagAt("A")->target.get(), At("A/Lid"));
    EXPECT_EQ(BagAt("A")->peer.get(), BagAt("A/Lid")) << "the variant's own reference";
    EXPECT_EQ(BagAt("BigBox")->peer.get(), BagAt("BigBox/Lid"));
}

TEST_F(PrefabTest, MissingOrBrokenPrefabGivesNoneAndAReason) {
    test::TempAssets assets;
    assets.Prefab("Broken", R"({"name": "Broken", "components": [{"type": "FieldBag", "count": "x"}]})");
    InstallSceneLoader(engine, assets.Dir());
    // The three calls share this text; each check looks for words that the earlier failures do not
    // contain, so a stale message cannot satisfy it.
    std::string error;
    EXPECT_EQ(Prefabs::Load("Ghost", &error), nullptr);
    EXPECT_NE(error.find("Ghost.json: no such file"), std::string::npos) << error;
    EXPECT_EQ(Prefabs::Instantiate("Broken", nullptr, false, &error), nullptr);
    EXPECT_NE(error.find("Broken.json: node \"Broken\", component FieldBag, field \"count\": "
                         "expected a whole number, found a text"),
              std::string::npos)
        << error;
    // A name that climbs out of the prefab folder is refused as a name, not reported as a missing
    // file.
    EXPECT_EQ(Prefabs::Load("../scenes/Other", &error), nullptr);
    EXPECT_NE(error.find("not a prefab name"), std::string::npos) << error;
    EXPECT_TRUE(engine.Roots().empty());
}

}  // namespace
}  // namespace mf
