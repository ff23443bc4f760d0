/*
 * Checks the components that give a node its look and sound: renderers and their materials, audio
 * sources, lights and the fields read from scene data. Each fixture test adds components to nodes,
 * steps the engine where time matters, and reads the public state back. Much of it is about
 * sharing: renderers hold the same material until OwnMaterial puts a private copy in one slot, and
 * equal inline meshes end up as one object.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimTestKit.h"
#include "platform/core/Engine.h"
#include "platform/looks/AudioSource.h"
#include "platform/looks/Light.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/looks/TextLabel3D.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {

// Makes a new object on each call, so comparing pointers tells a shared material from a copy.
std::shared_ptr<Material> Colored(glm::vec4 c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

class LooksTest : public ::testing::Test {
protected:
    // Must stay above `node`: members are initialised in the order they are declared, so the
    // engine exists when the node is created.
    Engine engine;
    SceneNode* node = SceneNode::Create("Body");
};

TEST_F(LooksTest, OwnMaterialCopiesTheSharedOneOnceAndOnlyForThatSlot) {
    auto shared = Colored({1, 1, 1, 1});
    auto* r = node->AddComponent<SkinnedRenderer>();
    // Slots 0 and 1 hold the same material, which shows that a copy for slot 1 leaves slot 0
    // alone; slot 2 is empty.
    r->SetMaterials({shared, shared, nullptr});
    auto mine = r->OwnMaterial(1);
    ASSERT_TRUE(mine);
    EXPECT_NE(mine, shared);
    EXPECT_EQ(r->OwnMaterial(1), mine) << "a second call keeps the same copy";
    mine->color = {1, 0, 0, 1};
    EXPECT_EQ(shared->color, glm::vec4(1.0f));
    EXPECT_EQ(r->materials[0], shared);
    EXPECT_EQ(r->SharedMaterial(), shared);
    EXPECT_FALSE(r->OwnMaterial(2)) << "an empty slot has nothing to copy";
    EXPECT_FALSE(r->OwnMaterial(9));
    // A slot given a shared material again is shared again.
    r->SetMaterials({shared, shared});
    // `mine` is still alive here, so its address cannot be reused and a different pointer proves a
    // new copy.
    EXPECT_NE(r->OwnMaterial(1), mine);
}

TEST_F(LooksTest, CopiesOfANodeShareMaterialsButNotTheirOwnCopies) {
    auto shared = Colored({0, 1, 0, 1});
    auto* r = node->AddComponent<MeshRenderer>();
    r->materials = {shared};
    auto own = r->OwnMaterial();
    SceneNode* copy = engine.Instantiate(*node);
    auto* rc = copy->GetComponent<MeshRenderer>();
    // The copied node points at the very material the original owns, but does not count as its
    // owner. Its first OwnMaterial call therefore has to copy again.
    EXPECT_EQ(rc->materials[0], own);
    // Recolouring the copy (the bonus plates do) leaves the original alone.
    rc->OwnMaterial()->color = {0, 0, 1, 1};
    EXPECT_EQ(own->color, glm::vec4(0, 1, 0, 1));
}

TEST_F(LooksTest, SpriteRendererOwnMaterialKeepsPropertiesApart) {
    auto timer = std::make_shared<Material>();
    timer->SetInt("_Arc1", 360);
    auto* a = node->AddComponent<SpriteRenderer>();
    auto* b = SceneNode::Create("Other")->AddComponent<SpriteRenderer>();
    a->material = b->material = timer;
    // OwnMaterial also puts the copy into a->material, so the change shows there while `b` keeps
    // the shared 360.
    a->OwnMaterial()->SetInt("_Arc1", 270);
    EXPECT_EQ(a->material->GetInt("_Arc1"), 270);
    EXPECT_EQ(b->material->GetInt("_Arc1"), 360);
    EXPECT_FALSE(SceneNode::Create("Plain")->AddComponent<SpriteRenderer>()->OwnMaterial());
}

TEST(MaterialProperties, IntegersAndFloatsReadBackAsSet) {
    Material m;
    m.SetInt("_Arc1", 270);
    m.SetFloat("_Glossiness", 0.25f);
    EXPECT_EQ(m.GetInt("_Arc1"), 270);
    // An integer can be read as a float, 270 as 270.0. The other way round, 0.25 reads as the
    // integer 0.
    EXPECT_EQ(m.GetFloat("_Arc1"), 270.0f);
    EXPECT_EQ(m.GetInt("_Glossiness"), 0);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    // The second argument is what a missing name returns.
    EXPECT_EQ(m.GetInt("_Missing", -1), -1);
    m.SetFloat("_Arc1", 1.5f);
    EXPECT_EQ(m.GetFloat("_Arc1"), 1.5f);
    // Setting a float takes the integer of the same name away, so a name does not hold two values
    // at once.
    EXPECT_FALSE(m.ints.count("_Arc1"));
    EXPECT_TRUE(m.HasProperty("_Arc1"));
    auto copy = m.Clone();
    copy->SetFloat("_Arc1", 9.0f);
    EXPECT_EQ(m.GetFloat("_Arc1"), 1.5f);
}

TEST_F(LooksTest, SilentAudioPlaysForItsLengthUnlessLooping) {
    auto* src = node->AddComponent<AudioSource>();
    src->Play();
    EXPECT_FALSE(src->IsPlaying()) << "nothing plays without a clip";
    src->clip = "Tap";
    src->length = 0.5f;
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    // Six steps of 0.1 s make 0.6 s, just past the clip's 0.5 s.
    for (int i = 0; i < 6; ++i) engine.Step(0.1f);
    EXPECT_FALSE(src->IsPlaying());
    src->loop = true;
    src->Play();
    // One second is twice the length of the clip, so only looping can keep it playing.
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_TRUE(src->IsPlaying());
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(LooksTest, SilentAudioPausesAndStopsWhenHidden) {
    auto* src = node->AddComponent<AudioSource>();
    src->clip = "Music";
    src->length = 0.3f;
    src->Play();
    engine.Step(0.1f);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    // The pause of 0.5 s is longer than the whole 0.3 s clip. Only 0.1 s was played before it, so
    // the sound must still have time left.
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    src->UnPause();
    EXPECT_TRUE(src->IsPlaying()) << "paused time does not count";
    // Hiding the node stops the sound, and showing it again does not start it.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(LooksTest, MainLightIsTheFirstEnabledOne) {
    EXPECT_EQ(Light::Main(), nullptr);
    auto* a = node->AddComponent<Light>();
    auto* b = SceneNode::Create("Fill")->AddComponent<Light>();
    EXPECT_EQ(Light::Main(), a);
    // Disabling the first light is enough to pass the role on; the component stays on its node.
    a->SetEnabled(false);
    EXPECT_EQ(Light::Main(), b);
}

TEST_F(LooksTest, SceneDataNamesTheFieldsOfTheLooks) {
    test::ReaderStub reader;
    auto* label = node->AddComponent<TextLabel3D>();
    EXPECT_TRUE(test::ReadField(*label, "alignment", "Right", reader));
    EXPECT_EQ(label->alignment, TextAlignment::RIGHT);
    // An unknown word is refused, and the reader records one failure that quotes it.
    EXPECT_FALSE(test::ReadField(*label, "alignment", "Middle", reader));
    ASSERT_EQ(reader.failures.size(), 1u);
    EXPECT_NE(reader.failures[0].find("\"Middle\""), std::string::npos);

    // Cleared so that the check below sees only failures from the mesh fields.
    reader.failures.clear();
    auto* mesh = node->AddComponent<MeshRenderer>();
    EXPECT_TRUE(
        test::ReadField(*mesh, "mesh", nlohmann::json::parse(R"({"primitive": "box"})"), reader));
    EXPECT_TRUE(test::ReadField(*mesh, "materials",
                                nlohmann::json::parse(R"([{"color": "#ff8000"}, null])"), reader));
    // The message is evaluated only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(reader.failures.empty()) << reader.failures[0];
    ASSERT_EQ(mesh->materials.size(), 2u);
    // The green byte 80 in hexadecimal is 128, so the channel is 128 / 255, about 0.502. The null
    // entry keeps its slot, so the list still has two.
    EXPECT_NEAR(mesh->materials[0]->color.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(mesh->materials[1]);
    ASSERT_TRUE(mesh->mesh);
    // Six faces of two triangles each.
    EXPECT_EQ(mesh->mesh->data.TriangleCount(), 12u);

    // Equal inline meshes are one mesh for the renderer.
    auto* other = SceneNode::Create("Other")->AddComponent<MeshRenderer>();
    EXPECT_TRUE(
        test::ReadField(*other, "mesh", nlohmann::json::parse(R"({"primitive": "box"})"), reader));
    EXPECT_EQ(other->mesh, mesh->mesh);
}

}  // namespace
}  // namespace mf
