/*
 * Checks how a rival's four part numbers become its looks and powers: the pieces shown, the
 * materials and mesh of its body, the power flags and the power values. The fixture builds the
 * rival and the part lists in code and points the resource root at the fixture assets, where the
 * numbered materials are looked up by name. Tests pass fixed numbers to WearParts, or let
 * SetCharacterParts draw them from a seed, then read the public fields of the bot and its
 * renderer. The resource root is shared by the whole process, so it is saved before each test and
 * put back afterwards.
 */
#include <gtest/gtest.h>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/resources/Resources.h"
#include "race/Bot.h"
#include "race/RaceTestSupport.h"

namespace mf::test {
namespace {

// A rival with pieces, a body of five material slots and two body meshes, and the assembly's
// part lists, whose part names carry the power words.
class BotLooksTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        oldRoot = Resources::Root();
        Resources::SetRoot(std::string(MF_TEST_FIXTURES) + "/race/assets");
        // Drops whatever was cached under the previous root, so that material lookups go to the
        // fixture folder.
        Resources::ClearCache();
        BuildLevel();
        SceneNode* n = SceneNode::Create("Rival");
        SceneNode* m = SceneNode::Create("Model", n);
        auto pieces = [m](const std::string& word) {
            std::vector<Ref<SceneNode>> list;
            for (int i = 0; i < 4; ++i) {
                SceneNode* p = SceneNode::Create(word + std::to_string(i), m);
                // Pieces start hidden, so one found active in a test was shown by the bot.
                p->SetActive(false);
                list.push_back(i == 1 ? nullptr : p);  // entry 1 is empty
            }
            return list;
        };
        bot = n->AddComponent<Bot>();
        bot->headItems = pieces("HeadItem");
        bot->bodyItems = pieces("BodyItem");
        bot->handsItemsR = pieces("HandItemR");
        bot->handsItemsL = pieces("HandItemL");
        bot->legsItemsR = pieces("LegItemR");
        bot->legsItemsL = pieces("LegItemL");
        body = SceneNode::Create("Body", m)->AddComponent<SkinnedRenderer>();
        // This order fixes the slot indices that WearCase::slots is compared with. The names are
        // lower case to tell an untouched default such as "leg" from a loaded "Leg1".
        for (const char* slot : {"body", "hand", "arm", "leg", "face"}) {
            auto mat = std::make_shared<Material>();
            mat->name = slot;
            defaults.push_back(mat);
        }
        body->SetMaterials(defaults);
        plain = Mesh::FromData({}, "Racer/Body");
        legs2 = Mesh::FromData({}, "Racer/BodyLegs2");
        body->sharedMesh = plain;
        bot->inGameCharacter = body;
        // Only the alternative body is listed here; the plain one is known to the bot solely as
        // the renderer's current mesh.
        bot->meshes = {legs2};
        pick = SceneNode::Create("PartsPick")->AddComponent<PartsPick>();
        auto parts = [](const std::string& slot, std::array<const char*, 4> words,
                        std::array<float, 4> speeds) {
            std::vector<Ref<SceneNode>> list;
            for (int i = 0; i < 4; ++i) {
                // The name joins slot, power word and number, for example "HeadFast1", while the
                // speed and swim values sit on a child node, here "PickHead".
                SceneNode* p = SceneNode::Create(slot + words[std::size_t(i)] + std::to_string(i));
                PartProperties* r =
                    SceneNode::Create("Pick" + slot, p)->AddComponent<PartProperties>();
                r->partSpeed = speeds[std::size_t(i)];
                r->partSwim = 0.5f;
                list.push_back(p);
            }
            return list;
        };
        pick->heads = parts("Head", {"", "Fast", "Science", "Swim"}, {0, 2, 0, 0});
        pick->bodies = parts("Body", {"", "Strong", "Fast", "Climb"}, {0, 0, 1.5f, 0.5f});
        pick->hands = parts("Hands", {"", "Fly", "Strong", "Fast"}, {0, 0, 0, 3});
        pick->legs = parts("Legs", {"", "Fast", "SwimFast", "Fly"}, {0, 2, 1, 0});
        pick->noSpeedLevels = {2, 3, 10, 13};
        Frame(FRAME);
    }
    void TearDown() override {
        // The root goes back before the cache is cleared, so later suites neither look in the
        // fixture folder nor get its materials from the cache.
        Resources::SetRoot(oldRoot);
        Resources::ClearCache();
        RaceTest::TearDown();
    }
    // Gives the name of the material in a body slot, or "(none)" for an empty slot, so that a
    // missing material can be written as an ordinary expected value.
    std::string Slot(std::size_t i) const {
        const auto& m = body->materials[i];
        return m ? m->name : "(none)";
    }
    std::string oldRoot;
    Bot* bot = nullptr;
    PartsPick* pick = nullptr;
    SkinnedRenderer* body = nullptr;
    std::vector<std::shared_ptr<Material>> defaults;
    std::shared_ptr<Mesh> plain, legs2;
};

// One outfit and its expected look. The parts are in the order head, body, hands, legs, and the
// slots in the order body, hand, arm, leg, face, so head number 3 changes the last slot and not
// the first.
struct WearCase {
    const char* name;
    std::array<int, 4> parts;
    std::array<const char*, 5> slots;
    bool legs2Body;
};
class BotWear : public BotLooksTest, public ::testing::WithParamInterface<WearCase> {};

TEST_P(BotWear, MaterialSlotsAndTheBodyFollowThePartNumbers) {
    bot->WearParts(GetParam().parts);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Slot(i), GetParam().slots[i]) << "slot " << i;
    // Compares pointers, so the renderer must hold the very mesh object from the bot's list or the
    // one it started with.
    EXPECT_EQ(body->sharedMesh, GetParam().legs2Body ? legs2 : plain);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, BotWear,
    ::testing::Values(
        WearCase{"Defaults", {0, 0, 0, 0}, {"body", "hand", "arm", "leg", "face"}, false},
        WearCase{"Head3", {3, 0, 0, 0}, {"body", "hand", "arm", "leg", "Face3"}, false},
        WearCase{"Body2", {0, 2, 0, 0}, {"Body2", "hand", "arm", "leg", "face"}, false},
        WearCase{"Hands1KeepTheHand", {0, 0, 1, 0}, {"body", "hand", "Arm1", "leg", "face"}, false},
        WearCase{"Hands2Transparent",
                 {0, 0, 2, 0},
                 {"body", "Transparent", "Arm2", "leg", "face"},
                 false},
        WearCase{"Hands3", {0, 0, 3, 0}, {"body", "Hand3", "Arm3", "leg", "face"}, false},
        WearCase{"Legs1", {0, 0, 0, 1}, {"body", "hand", "arm", "Leg1", "face"}, false},
        // Leg2 and Face2 name no material in the fixture: the slots are left empty.
        WearCase{"Legs2MissingMaterials",
                 {2, 0, 0, 2},
                 {"body", "hand", "arm", "(none)", "(none)"},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotLooksTest, PowerFlagsComeFromTheFirstPowerWordOfEachPartsName) {
    bot->WearParts({3, 1, 1, 2});  // Swim, Strong, Fly, "SwimFast" (Fast comes first)
    EXPECT_TRUE(bot->swim);
    EXPECT_TRUE(bot->strong);
    EXPECT_TRUE(bot->fly);
    EXPECT_TRUE(bot->speed);
    EXPECT_FALSE(bot->climb);
    EXPECT_FALSE(bot->science);
    // Powers: 5.7 + the parts (speed 0 + 0 + 0 + 1, swim 0.5 each).
    EXPECT_FLOAT_EQ(bot->speedVal, 6.7f);
    // Four parts of 0.5 would give 5.7 + 2.0 = 7.7, so this value shows the upper bound of 7.6 at
    // work.
    EXPECT_FLOAT_EQ(bot->swimVal, 7.6f);
    EXPECT_FLOAT_EQ(bot->climbVal, 5.7f);
}

TEST_F(BotLooksTest, WornPiecesShowAndEmptyEntriesAreSkipped) {
    // Body number 1 is an empty entry and must be passed over. The single hands number 3 shows
    // both the right and the left piece.
    bot->WearParts({2, 1, 3, 0});
    EXPECT_TRUE(bot->headItems[2]->ActiveSelf());
    EXPECT_TRUE(bot->handsItemsR[3]->ActiveSelf());
    EXPECT_TRUE(bot->handsItemsL[3]->ActiveSelf());
    EXPECT_TRUE(bot->legsItemsR[0]->ActiveSelf());
    EXPECT_FALSE(bot->headItems[0]->ActiveSelf());
}

// On level 2 no rival wears a part adding more than 1.0 to speed.
TEST_F(BotLooksTest, OnANoSpeedLevelNoRivalWearsAFastPart) {
    game->currentLevel = 2;
    for (int seed = 0; seed < 100; ++seed) {
        Random::Seed(std::uint64_t(seed));
        // Powers are worked out once per rival, so the flag is cleared for each seed, and the
        // speed returns to its base so that no earlier outfit counts.
        bot->powersSet = false;
        bot->speedVal = Bot::BASE_SPEED;
        bot->SetCharacterParts();
        for (PartProperties* p : {bot->propertiesHead.get(), bot->propertiesBody.get(),
                                  bot->propertiesHand.get(), bot->propertiesLeg.get()}) {
            ASSERT_NE(p, nullptr);
            EXPECT_LE(p->partSpeed, 1.0f) << "seed " << seed;
        }
        // The fastest parts still allowed add 0 for the head, 0.5 for the body, 0 for the hands
        // and 1 for the legs, 1.5 together.
        EXPECT_LE(bot->speedVal, Bot::BASE_SPEED + 1.5f);
    }
}

}  // namespace
}  // namespace mf::test
