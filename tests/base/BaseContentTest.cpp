// The home base as every level scene holds it: what the racer, the base and its people read
// from the town's names and shape, checked on the built scenes (nothing comes to life).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/PeopleController.h"
#include "game/GameTestSupport.h"
#include "platform/anim/Animation.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"
#include "race/AliveObject.h"
#include "race/BaseLevel.h"
#include "race/MainCharacter.h"

namespace mf::test {
namespace {

SceneNode* ChildNamed(const SceneNode* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (const auto& child : parent->Children())
        if (child->Name() == name) return child.get();
    return nullptr;
}

SceneNode* At(const SceneNode* from, std::initializer_list<std::string_view> path) {
    const SceneNode* node = from;
    for (std::string_view name : path) node = ChildNamed(node, name);
    return const_cast<SceneNode*>(node);
}

// Every node at or below `node`, in hierarchy order.
void Walk(SceneNode* node, std::vector<SceneNode*>& out) {
    out.push_back(node);
    for (const auto& child : node->Children()) Walk(child.get(), out);
}

std::vector<MeshRenderer*> Parts(SceneNode* building) {
    std::vector<MeshRenderer*> parts;
    for (MeshRenderer* r : building->GetComponentsInChildren<MeshRenderer>(true))
        if (Contains(r->Node().Name(), "Part")) parts.push_back(r);
    return parts;
}

class BaseContent : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        InstallSceneLoader(engine);
    }

    // The base of level scene n, built but not brought to life.
    SceneNode* LoadBase(int n) {
        scene = BuildScene(engine, "Level" + std::to_string(n));
        EXPECT_TRUE(scene.Ok()) << JoinProblems(scene.problems);
        for (auto& root : scene.roots)
            if (root->Name() == "Base") return root.get();
        ADD_FAILURE() << "no Base in Level" << n;
        return nullptr;
    }

    BuiltScene scene;
};

// The racer takes a volume by the first contact word its name contains.
std::string_view FirstWord(std::string_view name) {
    for (std::string_view word : MainCharacter::ContactWords())
        if (Contains(name, word)) return word;
    return {};
}

struct Group {
    const char* holder;
    const char* prefix;
    int count;
    const char* placeWord;
    int minParts;
};

// Houses, attractions and sidewalks: their number, each built from several "Part" pieces that
// can each grow out of a brick (a scale of its own, no part inside another), and a place whose
// name the racer reads as that building's index.
TEST_F(BaseContent, EveryBuildingIsMadeOfPartsAndItsPlaceNamesIt) {
    const std::vector<Group> groups = {
        {"Houses", "House", 6, "BuildPlace", 10},
        {"Attractions", "Attraction", 25, "AtPlace", 4},
        {"Sidewalks", "Sidewalk", 36, "WalkPlace", 3},
    };
    SceneNode* base = LoadBase(2);
    ASSERT_NE(base, nullptr);
    SceneNode* town = At(base, {"Town"});
    ASSERT_NE(town, nullptr);
    for (const Group& g : groups) {
        SceneNode* holder = At(town, {g.holder});
        ASSERT_NE(holder, nullptr) << g.holder;
        ASSERT_EQ(int(holder->ChildCount()), g.count) << g.holder;
        for (int i = 0; i < g.count; ++i) {
            const std::string name = g.prefix + std::to_string(i);
            SceneNode* building = ChildNamed(holder, name);
            ASSERT_NE(building, nullptr) << name;
            const auto parts = Parts(building);
            EXPECT_GE(int(parts.size()), g.minParts) << name;
            for (MeshRenderer* part : parts) {
                EXPECT_TRUE(part->Node().ActiveSelf()) << name << "/" << part->Node().Name();
                EXPECT_GT(part->Node().LocalScale().x, 0.0f) << name;
                EXPECT_EQ(part->Node().GetComponentsInChildren<MeshRenderer>(true).size(), 1u)
                    << name << ": a part holds no other mesh";
                EXPECT_FALSE(part->materials.empty()) << name;
            }
            // The place: the volume, with the progress label two levels below it.
            const std::string placeName = g.placeWord + std::to_string(i);
            SceneNode* place =
                g.count == 36 ? ChildNamed(building, placeName) : At(town, {"Places", placeName});
            ASSERT_NE(place, nullptr) << placeName;
            auto* box = place->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << placeName;
            EXPECT_TRUE(box->IsTrigger()) << placeName;
            EXPECT_EQ(FirstWord(place->Name()), g.placeWord) << placeName;
            const int read = g.count == 6 ? MainCharacter::IndexUpward(place->Name(), g.count)
                                          : MainCharacter::IndexDownward(place->Name(), g.count);
            EXPECT_EQ(read, i) << placeName;
            auto* label = place->GetComponentInChildren<TextLabel3D>(true);
            ASSERT_NE(label, nullptr) << placeName;
            EXPECT_EQ(label->Node().Parent()->Parent(), place) << placeName;
            EXPECT_EQ(label->text, "0/" + std::to_string(parts.size())) << placeName;
        }
    }
}

// A house and an attraction come alive through their AliveObject: a house's decoration is
// hidden until then; an attraction's is its person, active at load (it hides itself), whose
// number is the attraction's and whose signs hold the claim volumes.
TEST_F(BaseContent, EachBuildingComesAliveAndEachAttractionHasItsOwnPerson) {
    SceneNode* base = LoadBase(2);
    ASSERT_NE(base, nullptr);
    for (int j = 0; j < 6; ++j) {
        SceneNode* house = At(base, {"Town", "Houses", "House" + std::to_string(j)});
        ASSERT_NE(house, nullptr);
        auto alive = house->GetComponentsInChildren<AliveObject>(true);
        ASSERT_EQ(alive.size(), 1u) << "House" << j;
        ASSERT_TRUE(alive[0]->child) << "House" << j;
        EXPECT_FALSE(alive[0]->child->ActiveSelf()) << "House" << j;
        EXPECT_TRUE(alive[0]->Node().ActiveSelf());
    }
    std::vector<bool> seen(25, false);
    for (int i = 0; i < 25; ++i) {
        SceneNode* att = At(base, {"Town", "Attractions", "Attraction" + std::to_string(i)});
        ASSERT_NE(att, nullptr);
        auto alive = att->GetComponentsInChildren<AliveObject>(true);
        ASSERT_EQ(alive.size(), 1u) << "Attraction" << i;
        auto people = att->GetComponentsInChildren<PeopleController>(true);
        ASSERT_EQ(people.size(), 1u) << "Attraction" << i;
        SceneNode& person = people[0]->Node();
        EXPECT_EQ(alive[0]->child.get(), &person) << "Attraction" << i;
        EXPECT_TRUE(person.ActiveSelf()) << "Attraction" << i;
        // The person's number: the largest of 24 … 1 its name contains, else 0.
        const int index = MainCharacter::IndexDownward(person.Name(), 25);
        EXPECT_EQ(index, i) << person.Name();
        EXPECT_FALSE(seen[index]) << "two people share " << index;
        seen[index] = true;
        EXPECT_TRUE(people[0]->reward == "brick" || people[0]->reward == "diamond");
        EXPECT_GT(people[0]->rewardCount, 0);
        EXPECT_NE(person.GetComponent<Animation>(), nullptr) << person.Name();
        for (auto [sign, claim] :
             {std::pair{"BrickSign", "ClaimBricks"}, std::pair{"DiamondSign", "ClaimDiamonds"}}) {
            SceneNode* volume = At(&person, {"Signs", sign, claim});
            ASSERT_NE(volume, nullptr) << person.Name() << "/" << sign;
            EXPECT_EQ(FirstWord(volume->Name()), claim);
            EXPECT_NE(volume->GetComponent<BoxCollider>(), nullptr);
        }
    }
}

// Every contact volume of the base is read as the base's own word: none may contain a track
// word tested before it ("GetPetsPool" would be a pool), and the gate carries no volume.
TEST_F(BaseContent, NoVolumeOfTheBaseIsReadAsATrackPiece) {
    const std::vector<std::string_view> baseWords = {
        "ClaimDiamonds", "ClaimBricks",  "BaseStart", "WalkPlace", "AtPlace", "BuildPlace",
        "GetBricks",     "GetPetsWater", "GetPets",   "GetCar",    "Portal"};
    for (int n : {1, 2, 30}) {
        SceneNode* base = LoadBase(n);
        ASSERT_NE(base, nullptr);
        std::vector<SceneNode*> nodes;
        Walk(base, nodes);
        int volumes = 0;
        for (SceneNode* node : nodes) {
            auto* box = node->GetComponent<BoxCollider>();
            if (!box || !box->IsTrigger()) continue;
            ++volumes;
            const std::string_view word = FirstWord(node->Name());
            EXPECT_NE(std::find(baseWords.begin(), baseWords.end(), word), baseWords.end())
                << "Level" << n << ": " << node->Name() << " reads as \"" << word << "\"";
        }
        EXPECT_GT(volumes, 6 + 25 + 36) << "Level" << n;
        EXPECT_FALSE(FirstWord(At(base, {"Barrier"})->Name()).size()) << "the gate";
    }
}

// Places open by upgrade level and each knows its exit portal: a hidden portal holding a
// swirl, the level-1 arrow and the "Portal" volume. The first level's tutorial arrows wait,
// hidden, on attraction 5, house 3 and sidewalk 4.
TEST_F(BaseContent, PlacesOpenByLevelWithTheirPortalAndTheTutorialArrowsWaitHidden) {
    SceneNode* base = LoadBase(1);
    ASSERT_NE(base, nullptr);
    SceneNode* places = At(base, {"Town", "Places"});
    ASSERT_NE(places, nullptr);
    std::vector<int> houseLevels;
    for (const auto& place : places->Children()) {
        auto* marker = place->GetComponent<BaseLevel>();
        ASSERT_NE(marker, nullptr) << place->Name();
        EXPECT_GE(marker->level, 0);
        EXPECT_LE(marker->level, 5);
        if (Contains(place->Name(), "BuildPlace")) houseLevels.push_back(marker->level);
        SceneNode* portal = marker->portal.get();
        ASSERT_NE(portal, nullptr) << place->Name();
        EXPECT_FALSE(portal->ActiveSelf()) << portal->Name();
        ASSERT_NE(ChildNamed(portal, "Portal"), nullptr) << portal->Name();
        ASSERT_NE(ChildNamed(portal, "Arrow"), nullptr) << portal->Name();
    }
    // Houses open one an upgrade level, the first at once.
    std::sort(houseLevels.begin(), houseLevels.end());
    EXPECT_EQ(houseLevels, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (SceneNode* place : {At(places, {"AtPlace5"}), At(places, {"BuildPlace3"}),
                             At(base, {"Town", "Sidewalks", "Sidewalk4", "WalkPlace4"})}) {
        ASSERT_NE(place, nullptr);
        SceneNode* arrow = ChildNamed(place, "Arrow");
        ASSERT_NE(arrow, nullptr) << place->Name();
        EXPECT_FALSE(arrow->ActiveSelf()) << place->Name();
        EXPECT_NE(arrow->GetComponent<Animation>(), nullptr) << place->Name();
    }
}

// Pets, the pool and the cars: the pool pets share the pool area as their grandparent, which
// holds the whole pool; each car wears its looks on its own node, beside the place of its offer.
TEST_F(BaseContent, PetsPoolPetsAndCarsStandWhereTheBaseLooksForThem) {
    SceneNode* base = LoadBase(2);
    ASSERT_NE(base, nullptr);
    SceneNode* pool = At(base, {"Town", "PoolArea"});
    ASSERT_NE(pool, nullptr);
    for (int j = 0; j < 6; ++j) {
        SceneNode* pet = At(base, {"Town", "Pets", "Pet" + std::to_string(j)});
        ASSERT_NE(pet, nullptr);
        EXPECT_NE(pet->GetComponent<MeshRenderer>(), nullptr);
        SceneNode* poolPet = At(pool, {"Pets", "PoolPet" + std::to_string(j)});
        ASSERT_NE(poolPet, nullptr);
        EXPECT_EQ(poolPet->Parent()->Parent(), pool);
    }
    EXPECT_NE(At(pool, {"Rim"})->GetComponent<MeshRenderer>(), nullptr) << "the pool itself";
    for (int j = 0; j < 4; ++j) {
        SceneNode* car = At(base, {"Town", "Cars", "Car" + std::to_string(j)});
        ASSERT_NE(car, nullptr);
        auto* looks = car->GetComponent<MeshRenderer>();
        ASSERT_NE(looks, nullptr);
        EXPECT_GE(looks->materials.size(), 2u);
        SceneNode* place = At(base, {"Town", "Cars", "CarPlace" + std::to_string(j)});
        ASSERT_NE(place, nullptr);
        SceneNode* offer = ChildNamed(place, "GetCar" + std::to_string(j));
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(FirstWord(offer->Name()), "GetCar");
        EXPECT_NE(offer->GetComponentInChildren<Animation>(true), nullptr) << "its pulsing ring";
    }
}

}  // namespace
}  // namespace mf::test
