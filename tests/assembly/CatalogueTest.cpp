// The part catalogue as the level scenes hold it: what the assembly logic and the rivals look
// up by name, and the design rules of the values (docs/parts.md).
#include "game/GameTestSupport.h"

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "game/Powers.h"
#include "platform/anim/Animation.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace mf::test {
namespace {

struct Slot {
    const char* prefix;  // pick-node name
    std::size_t count;
    const char* word;  // the slot word the part node's name carries
};
constexpr std::array<Slot, 4> SLOTS{{{"PickHead", 8, "Head"},
                                     {"PickBody", 9, "Body"},
                                     {"PickHands", 7, "Hand"},
                                     {"PickLegs", 7, "Leg"}}};

bool Contains(const std::string& name, std::string_view word) {
    return name.find(word) != std::string::npos;
}

std::array<float, 6> Values(const PartProperties& p) {
    return {p.partSpeed, p.partSwim, p.partClimb, p.partFly, p.partStrong, p.partScience};
}

// Nodes below `n` (itself included) in hierarchy order.
void Walk(SceneNode* n, std::vector<SceneNode*>& out) {
    out.push_back(n);
    for (const auto& c : n->Children()) Walk(c.get(), out);
}

// Active in the data: the node and its ancestors up to `top` have their own flag set.
bool ShownBelow(const SceneNode* n, const SceneNode* top) {
    for (; n && n != top; n = n->Parent())
        if (!n->ActiveSelf()) return false;
    return true;
}

class CatalogueTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        InstallSceneLoader(engine);
        scene = BuildScene(engine, "Level2");
        ASSERT_TRUE(scene.Ok()) << JoinProblems(scene.problems);
        for (auto& root : scene.roots)
            if (PartsPick* p = root->GetComponentInChildren<PartsPick>(true)) pick = p;
        ASSERT_NE(pick, nullptr);
        lists = {&pick->heads, &pick->bodies, &pick->hands, &pick->legs};
    }
    SceneNode* Screen() const { return &pick->Node(); }
    SceneNode* Strip(const char* name) const { return Screen()->FindDeep(name); }
    PartProperties* Record(int slot, std::size_t i) const {
        SceneNode* part = (*lists[std::size_t(slot)])[i].get();
        return part ? part->GetComponentInChildren<PartProperties>(true) : nullptr;
    }

    BuiltScene scene;
    PartsPick* pick = nullptr;
    std::array<std::vector<Ref<SceneNode>>*, 4> lists{};
};

TEST_F(CatalogueTest, EverySlotListHoldsItsPartsByNumberWithTheirNamesAndOneRecord) {
    for (std::size_t s = 0; s < SLOTS.size(); ++s) {
        const Slot& slot = SLOTS[s];
        ASSERT_EQ(lists[s]->size(), slot.count) << slot.prefix;
        std::set<std::string> names;
        for (std::size_t i = 0; i < slot.count; ++i) {
            SceneNode* part = (*lists[s])[i].get();
            ASSERT_NE(part, nullptr) << slot.prefix << i;
            const std::string& name = part->Name();
            EXPECT_TRUE(names.insert(name).second) << name << " twice";
            int words = 0;
            for (const std::string& w : Powers::powerNames) words += Contains(name, w);
            EXPECT_EQ(words, 1) << name << ": one power word";
            EXPECT_TRUE(Contains(name, slot.word)) << name;
            for (const Slot& other : SLOTS) {
                if (&other != &slot) {
                    EXPECT_FALSE(Contains(name, other.word)) << name;
                }
            }
            EXPECT_EQ(part->GetComponentsInChildren<PartProperties>(true).size(), 1u) << name;
            PartProperties* record = Record(int(s), i);
            const std::string pickName = record->Node().Name();
            EXPECT_EQ(record->Node().Parent(), part) << name << ": the pick node is a child";
            EXPECT_EQ(pickName.rfind(slot.prefix + std::to_string(i), 0), 0u) << pickName;
            EXPECT_NE(record->Node().GetComponent<BoxCollider>(), nullptr) << pickName;
            EXPECT_EQ(record->Node().Layer(), Layers::DEFAULT) << pickName << ": taps find it";
            const SceneNode* holder = part->Parent();
            EXPECT_EQ(holder->Name() == "MoveObject", i == 0) << name << ": part 0 is worn";
        }
    }
}

TEST_F(CatalogueTest, OnlyTheSpecialHeadIsNamedSoAndItIsAlwaysOfferable) {
    int special = 0;
    for (std::size_t s = 0; s < SLOTS.size(); ++s)
        for (std::size_t i = 0; i < SLOTS[s].count; ++i) {
            const PartProperties* r = Record(int(s), i);
            const std::string& n = r->Node().Name();
            if (!Contains(n, "Special")) continue;
            ++special;
            EXPECT_EQ(s, 0u) << n;
            EXPECT_FALSE(Contains(n, "Head3") || Contains(n, "Head0")) << n;
            EXPECT_EQ(r->storePartIndex, -1);
            EXPECT_TRUE(r->packet == 0 || r->packet == 1);
            EXPECT_EQ(Values(*r), (std::array<float, 6>{})) << "it is never worn";
        }
    EXPECT_EQ(special, 1);
}

// Each common part leans clearly to the power its name carries; a store part is strong in two.
TEST_F(CatalogueTest, CommonPartsFavourTheirPowerAndStorePartsTwo) {
    std::set<int> stores;
    for (std::size_t s = 0; s < SLOTS.size(); ++s)
        for (std::size_t i = 1; i < SLOTS[s].count; ++i) {
            const PartProperties* r = Record(int(s), i);
            const std::string& name = (*lists[s])[i]->Name();
            if (Contains(r->Node().Name(), "Special")) continue;
            const std::array<float, 6> v = Values(*r);
            int strong = 0, main = -1;
            for (int k = 0; k < 6; ++k) {
                if (v[std::size_t(k)] >= 1.0f) ++strong;
                if (Contains(name, Powers::powerNames[std::size_t(k)])) main = k;
            }
            ASSERT_GE(main, 0) << name;
            if (r->storePartIndex >= 0) {
                EXPECT_TRUE(stores.insert(r->storePartIndex).second) << name;
                EXPECT_EQ(strong, 2) << name;
                EXPECT_EQ((*lists[s])[i]->Parent(), Strip("EpicStrip")) << name;
            } else {
                EXPECT_GE(r->packet, 0) << name;
                EXPECT_LE(r->packet, 7) << name;
                EXPECT_GE(v[std::size_t(main)], 0.75f) << name;
                for (int k = 0; k < 6; ++k) {
                    if (k != main) {
                        EXPECT_LE(v[std::size_t(k)], 0.25f) << name << " power " << k;
                    }
                }
                EXPECT_EQ((*lists[s])[i]->Parent(), Strip("CommonStrip")) << name;
            }
        }
    EXPECT_EQ(stores, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// Rivals draw parts 0 to 3; on the no-speed levels each list needs one of them at speed 1.0 or
// less. The fast parts are the ones above that bound.
TEST_F(CatalogueTest, TheRivalsFirstFourPartsOfEachListHoldASlowOne) {
    for (std::size_t s = 0; s < SLOTS.size(); ++s) {
        bool slow = false;
        for (std::size_t i = 0; i < 4; ++i) slow = slow || Record(int(s), i)->partSpeed <= 1.0f;
        EXPECT_TRUE(slow) << SLOTS[s].prefix;
    }
}

// Packets 0 and 1 are open from the start; 2 after level 1, 3 after level 3, then one every
// three levels. Every level's used powers each have an open part that gives at least +1.
TEST_F(CatalogueTest, EveryLevelHasAnOpenPartForEachPowerItUses) {
    auto packetsOpen = [](int level) {
        int open = 2;
        for (int after : {1, 3, 6, 9, 12, 15})
            if (level > after) ++open;
        return open;
    };
    for (int n = 1; n <= Singleton::LEVELS_COUNT; ++n) {
        BuiltScene level = BuildScene(engine, "Level" + std::to_string(n));
        ASSERT_TRUE(level.Ok()) << JoinProblems(level.problems);
        const Powers* powers = nullptr;
        for (auto& root : level.roots)
            if (Powers* p = root->GetComponentInChildren<Powers>(true)) powers = p;
        ASSERT_NE(powers, nullptr);
        const bool used[6] = {true, powers->usedSwim, powers->usedClimb, powers->usedFly,
                              powers->usedStrong, powers->usedScience};
        std::array<float, 6> best{};
        for (std::size_t s = 0; s < SLOTS.size(); ++s)
            for (std::size_t i = 0; i < SLOTS[s].count; ++i) {
                const PartProperties* r = Record(int(s), i);
                if (r->storePartIndex >= 0 || r->packet >= packetsOpen(n)) continue;
                const std::array<float, 6> v = Values(*r);
                for (std::size_t k = 0; k < 6; ++k) best[k] = std::max(best[k], v[k]);
            }
        for (std::size_t k = 0; k < 6; ++k) {
            if (used[k]) {
                EXPECT_GE(best[k], 1.0f) << "level " << n << " power " << k;
            }
        }
    }
}

TEST_F(CatalogueTest, TheFirstLevelsTutorialPartsAreOnTheCommonStripInPacketZero) {
    for (auto [slot, index] : {std::pair{0, 3}, {1, 1}, {3, 1}}) {
        const PartProperties* r = Record(slot, std::size_t(index));
        EXPECT_EQ(r->packet, 0) << r->Node().Name();
        EXPECT_EQ(r->storePartIndex, -1);
        EXPECT_EQ((*lists[std::size_t(slot)])[std::size_t(index)]->Parent(), Strip("CommonStrip"));
    }
    EXPECT_EQ(Record(0, 3)->Node().Name(), "PickHead3");
    EXPECT_GT(Record(1, 1)->partStrong, 1.0f) << "the strong body";
    EXPECT_GT(Record(3, 1)->partSpeed, 1.0f) << "the sport legs";
    for (int slot : {1, 3}) {
        SceneNode* part = (*lists[std::size_t(slot)])[1].get();
        SceneNode* arrow = nullptr;
        std::vector<SceneNode*> below;
        Walk(part, below);
        for (SceneNode* n : below)
            if (!arrow && n->GetComponent<Animation>() && Contains(n->Name(), "Arrow")) arrow = n;
        ASSERT_NE(arrow, nullptr) << part->Name();
        EXPECT_FALSE(arrow->ActiveSelf()) << "hidden until the tutorial";
    }
}

// What a part carries below it, as the strip, the exchanges and the symbols look it up.
TEST_F(CatalogueTest, EveryPartCarriesItsMarkerIconsSymbolLockAndArms) {
    for (std::size_t s = 0; s < SLOTS.size(); ++s)
        for (std::size_t i = 0; i < SLOTS[s].count; ++i) {
            SceneNode* part = (*lists[s])[i].get();
            const std::string& name = part->Name();
            const PartProperties* r = Record(int(s), i);
            EXPECT_EQ(part->GetComponent<Animation>(), nullptr) << name;
            std::vector<SceneNode*> below;
            Walk(part, below);
            int markers = 0, icons = 0, arms = 0, locks = 0;
            SceneNode* firstAnimated = nullptr;
            for (SceneNode* n : below) {
                const std::string& nn = n->Name();
                if (!firstAnimated && n->GetComponent<Animation>() && ShownBelow(n, part))
                    firstAnimated = n;
                if (Contains(nn, "PreviewFrame")) {
                    EXPECT_TRUE(n->IsDescendantOf(&r->Node())) << name;
                    EXPECT_NE(n->GetComponent<SpriteRenderer>(), nullptr) << name;
                    markers += ShownBelow(n, part);
                }
                if (Contains(nn, "PowerIcon")) {
                    ++icons;
                    const Animation* a = n->GetComponent<Animation>();
                    ASSERT_NE(a, nullptr) << nn;
                    EXPECT_NE(a->GetClip("ShowPowerIcon"), nullptr) << name;
                    EXPECT_NE(a->GetClip("HidePowerIcon"), nullptr) << name;
                    if (r->storePartIndex >= 0) {
                        int words = 0;
                        for (const std::string& w : Powers::powerNames) words += Contains(nn, w);
                        EXPECT_EQ(words, 1) << nn;
                    }
                }
                if (Contains(nn, "NewIndicator")) {
                    ASSERT_NE(n->GetComponent<Animation>(), nullptr) << name;
                    EXPECT_NE(n->GetComponent<Animation>()->DefaultClip(), nullptr) << name;
                    EXPECT_EQ(n->GetComponent<SpriteRenderer>()->color.a, 0.0f) << name;
                }
                if (nn == "Lock") {
                    ++locks;
                    EXPECT_EQ(n->GetComponent<SpriteRenderer>()->color.a, 0.0f) << name;
                }
                if (nn == "Arm_Left" || nn == "Arm_Right") ++arms;
            }
            EXPECT_EQ(markers, 1) << name;
            EXPECT_EQ(icons, r->storePartIndex >= 0 ? 2 : 1) << name;
            EXPECT_EQ(locks, 1) << name;
            EXPECT_EQ(arms, s == 2 ? 2 : 0) << name;
            if (s == 2) {
                ASSERT_NE(firstAnimated, nullptr) << name;
                EXPECT_TRUE(Contains(firstAnimated->Name(), "PowerIcon")) << name;
            }
        }
}

// The try copies: hidden on the common strip, one per store number, each named exactly as the
// slot-list part it stands for.
TEST_F(CatalogueTest, TheStorePartsTryCopiesWaitHiddenOnTheCommonStrip) {
    std::set<int> found;
    for (const auto& child : Strip("CommonStrip")->Children()) {
        const PartProperties* r = child->GetComponentInChildren<PartProperties>(true);
        if (!r || r->storePartIndex < 0) continue;
        EXPECT_FALSE(child->ActiveSelf()) << child->Name();
        found.insert(r->storePartIndex);
        bool named = false;
        for (std::size_t s = 0; s < SLOTS.size(); ++s)
            for (const Ref<SceneNode>& entry : *lists[s])
                if (entry->Name() == child->Name() &&
                    entry->GetComponentInChildren<PartProperties>(true)->storePartIndex ==
                        r->storePartIndex) {
                    named = true;
                    EXPECT_EQ(entry->GetComponentInChildren<PartProperties>(true)->Node().Name(),
                              r->Node().Name());
                }
        EXPECT_TRUE(named) << child->Name();
    }
    EXPECT_EQ(found, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// Volumes that only detect stay out of the taps' way.
TEST_F(CatalogueTest, TheFrameAndTheStripEndsAreTriggersTapsPassThrough) {
    for (const char* name : {"PreviewFrame", "commonL", "commonR", "epicL", "epicR"}) {
        SceneNode* n = Screen()->Find(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_NE(n->GetComponent<BoxCollider>(), nullptr) << name;
        EXPECT_EQ(n->GetComponent<BoxCollider>()->Kind(), ColliderKind::TRIGGER) << name;
        EXPECT_EQ(n->Layer(), Layers::IGNORE_RAYCAST) << name;
        EXPECT_TRUE(n->ActiveSelf()) << name;
    }
    EXPECT_EQ(pick->moveObject.get(), Screen()->Find("MoveObject"));
    EXPECT_EQ(pick->scrollObject.get(), Strip("CommonStrip"));
    EXPECT_NE(pick->moveObject->GetComponent<Animation>()->DefaultClip(), nullptr);
}

}  // namespace
}  // namespace mf::test
