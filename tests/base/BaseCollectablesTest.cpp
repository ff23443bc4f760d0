/*
 * Checks how owned pets, pool pets and cars are shown in the base, and how unowned cars and a
 * locked pool wear one shared ghost material. The fixture starts a game manager, builds a small
 * base in code, and DressBase() applies the manager's ownership lists to the nodes. Dressing hands
 * back the materials it replaced; the tests keep them in carMats and petsPoolMats and pass them on
 * to ShowCar and UnlockPool, so dressing has to come before either call. A last test repeats the
 * checks on nodes loaded from scene data.
 */
#include "base/BaseCollectables.h"

#include <gtest/gtest.h>

#include "base/PeopleTestKit.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"

namespace mf::test {
namespace {

using MaterialList = BaseCollectables::MaterialList;

// Each call makes a separate object, so two cars' "Paint" share a name but not a pointer. Ghost
// checks compare pointers, own-look checks compare names.
std::shared_ptr<Material> Colour(const char* name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
}

MeshRenderer* Renderer(SceneNode* node, MaterialList materials) {
    MeshRenderer* r = node->AddComponent<MeshRenderer>();
    r->SetMaterials(std::move(materials));
    return r;
}

// The base's pets, pool area and cars, built in code: 6 pets, a pool area (water and a rim)
// holding 6 pool pets, 4 cars with two material slots each beside their offer places. The game
// manager reads whatever save the test wrote before Start().
class CollectablesTest : public GameTest {
protected:
    void Start() {
        StartManager();
        Build();
    }
    void StartManager() {
        game = CreateManager();
        // Runs up to ten frames until a scene has been requested, then one more. The wait works
        // only if requestedScenes is empty on entry, so a test that starts a second manager has to
        // clear it first. Running out of frames is not reported here.
        for (int i = 0; i < 10 && requestedScenes.empty(); ++i) Frame();
        Frame();
    }
    void Build() {
        // Emptied first so that a second Build() in one test keeps index j on the new PetJ or CarJ
        // instead of appending after the old nodes.
        pets.clear();
        poolPets.clear();
        cars.clear();
        placeCars.clear();
        for (int j = 0; j < 6; ++j) {
            SceneNode* pet = SceneNode::Create("Pet" + std::to_string(j));
            Renderer(pet, {Colour("Fur")});
            pets.emplace_back(pet);
        }
        poolArea = SceneNode::Create("PoolArea");
        water = Renderer(SceneNode::Create("Water", poolArea), {Colour("Water")});
        rim = Renderer(SceneNode::Create("Rim", poolArea), {Colour("Stone"), Colour("Tiles")});
        // The extra holder puts the pool pets two levels below PoolArea. LockPool is given only
        // the pets, yet the water and rim must change too, so the pool area has to be reachable
        // from a pet at this depth.
        SceneNode* holder = SceneNode::Create("PoolPets", poolArea);
        for (int j = 0; j < 6; ++j) {
            SceneNode* pet = SceneNode::Create("PoolPet" + std::to_string(j), holder);
            Renderer(pet, {Colour("Scales")});
            poolPets.emplace_back(pet);
        }
        for (int j = 0; j < 4; ++j) {
            SceneNode* car = SceneNode::Create("Car" + std::to_string(j));
            Renderer(car, {Colour("Paint"), Colour("Tyres")});
            cars.emplace_back(car);
            SceneNode* place = SceneNode::Create("PlaceCar" + std::to_string(j));
            SceneNode::Create("GetCar" + std::to_string(j), place);
            placeCars.emplace_back(place);
        }
    }
    // Start-up as the base runs it.
    void DressBase(int upgradeLevel) {
        BaseCollectables::ShowOwned(pets, game->petsOwned);
        BaseCollectables::ShowOwned(poolPets, game->petsPoolOwned);
        // carMats[j] holds the materials of cars[j], so both lists must be passed on in the same
        // order.
        carMats = BaseCollectables::DressCars(cars, placeCars, game->carsOwned, ghost);
        // Hiding unowned pool pets first does not spare them the ghost: hidden renderers are
        // covered as well. The result is empty when the level leaves the pool unlocked.
        petsPoolMats = BaseCollectables::LockPool(poolPets, upgradeLevel, ghost);
    }

    // Reads each node's own flag in list order, so one comparison covers both the shown and the
    // hidden indices.
    static std::vector<bool> Shown(const BaseCollectables::Nodes& nodes) {
        std::vector<bool> out;
        for (const auto& n : nodes) out.push_back(n->ActiveSelf());
        return out;
    }
    static MeshRenderer& RendererOf(const Ref<SceneNode>& node) {
        return *node->GetComponent<MeshRenderer>();
    }
    // Ghosted means that each slot points to the very ghost object. A renderer without materials
    // counts as not ghosted; the loop alone would have let it pass.
    bool Ghosted(const MeshRenderer& r) const {
        for (const auto& m : r.materials)
            if (m != ghost) return false;
        return !r.materials.empty();
    }
    bool CarGhosted(int j) const { return Ghosted(RendererOf(cars[std::size_t(j)])); }
    bool PoolGhosted() const {
        // Inactive children are included because on a fresh save the six pool pets are hidden and
        // would otherwise go unchecked.
        for (MeshRenderer* r : poolArea->GetComponentsInChildren<MeshRenderer>(true))
            if (!Ghosted(*r)) return false;
        return true;
    }
    // Not the plain opposite of PoolGhosted(): if the water were restored but the rim still
    // ghosted, both would return false. That is why tests check the two separately. Pool pet 1
    // stands in for the six.
    bool PoolOwnLook() const {
        return water->materials[0]->name == "Water" && rim->materials[0]->name == "Stone" &&
               rim->materials[1]->name == "Tiles" &&
               RendererOf(poolPets[1]).materials[0]->name == "Scales";
    }

    SceneNode* Find(const std::string& path) const { return engine.FindPath(path); }
    BaseCollectables::Nodes Nodes(const std::string& prefix, int count) const {
        BaseCollectables::Nodes out;
        for (int j = 0; j < count; ++j) out.emplace_back(Find(prefix + std::to_string(j)));
        return out;
    }

    Singleton* game = nullptr;
    std::shared_ptr<Material> ghost = Colour("Ghost");
    BaseCollectables::Nodes pets, poolPets, cars, placeCars;
    SceneNode* poolArea = nullptr;
    MeshRenderer* water = nullptr;
    MeshRenderer* rim = nullptr;
    std::vector<MaterialList> carMats, petsPoolMats;
};

TEST_F(CollectablesTest, AFreshSaveShowsNoPetAndEveryCarAsAGhostBesideItsOfferPlace) {
    Start();
    DressBase(0);
    EXPECT_EQ(Shown(pets), std::vector<bool>(6, false));
    EXPECT_EQ(Shown(poolPets), std::vector<bool>(6, false));
    for (int j = 0; j < 4; ++j) {
        EXPECT_TRUE(cars[std::size_t(j)]->ActiveSelf()) << "car " << j << " stays visible";
        EXPECT_TRUE(CarGhosted(j)) << j;
        EXPECT_TRUE(placeCars[std::size_t(j)]->ActiveSelf()) << j;
    }
    EXPECT_TRUE(PoolGhosted());
}

TEST_F(CollectablesTest, WhatTheSaveOwnsIsShownAndNothingElse) {
    Save save;
    save.petsOwned = SaveList<bool>{true, false, false, true, false, false};
    save.petsPoolOwned = SaveList<bool>{false, true, false, false, false, true};
    save.carsOwned = SaveList<bool>{false, false, true, false};
    WriteSave(save);
    Start();
    DressBase(2);
    EXPECT_EQ(Shown(pets), (std::vector<bool>{true, false, false, true, false, false}));
    EXPECT_EQ(Shown(poolPets), (std::vector<bool>{false, true, false, false, false, true}));
    // Offer places are the inverse of the owned cars: {false, false, true, false} leaves places 0,
    // 1 and 3 active and hides place 2.
    EXPECT_EQ(Shown(placeCars), (std::vector<bool>{true, true, false, true}));
    EXPECT_FALSE(CarGhosted(2));
    EXPECT_EQ(RendererOf(cars[2]).materials[0]->name, "Paint");
    EXPECT_TRUE(CarGhosted(0));
    EXPECT_TRUE(CarGhosted(3));
}

TEST_F(CollectablesTest, AnObtainedCarTakesItsOwnLookAtOnceAndInTheNextLevel) {
    Start();
    DressBase(0);
    BaseCollectables::ShowCar(cars, placeCars, carMats, 2);
    EXPECT_EQ(RendererOf(cars[2]).materials[0]->name, "Paint");
    EXPECT_EQ(RendererOf(cars[2]).materials[1]->name, "Tyres");
    EXPECT_FALSE(placeCars[2]->ActiveSelf());
    EXPECT_TRUE(CarGhosted(1));
    // The HUD sets the flag and saves; the next level's base reads it back.
    game->carsOwned.Set(2, true);
    game->SaveGame();
    engine.Destroy(&game->Node());
    Frame();
    // Without this the request left by the first manager would end StartManager()'s wait at once.
    // Start() then builds new cars with their own paint, so car 2 can escape the ghost in
    // DressBase() only through the saved flag.
    requestedScenes.clear();
    Start();
    DressBase(0);
    EXPECT_FALSE(CarGhosted(2));
    EXPECT_FALSE(placeCars[2]->ActiveSelf());
    EXPECT_TRUE(placeCars[1]->ActiveSelf());
}

TEST_F(CollectablesTest, ObtainedPetsAreShownAtOnce) {
    Start();
    DressBase(0);
    BaseCollectables::ShowItem(pets, 4);
    BaseCollectables::ShowItem(poolPets, 0);
    EXPECT_EQ(Shown(pets), (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_TRUE(poolPets[0]->ActiveSelf());
}

struct PoolCase {
    int upgradeLevel;
    bool locked;
};

class PoolLock : public CollectablesTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(PoolLock, ThePoolWearsTheGhostWithFewerThanTwoHouses) {
    Start();
    DressBase(GetParam().upgradeLevel);
    EXPECT_EQ(PoolGhosted(), GetParam().locked);
    EXPECT_EQ(PoolOwnLook(), !GetParam().locked);
    EXPECT_EQ(petsPoolMats.empty(), !GetParam().locked);
}

// Levels 0 and 1 lie below the limit, 2 is the first unlocked level, and 6 shows that higher
// levels stay unlocked.
INSTANTIATE_TEST_SUITE_P(Levels, PoolLock,
                         ::testing::Values(PoolCase{0, true}, PoolCase{1, true}, PoolCase{2, false},
                                           PoolCase{6, false}));

TEST_F(CollectablesTest, TheSecondHouseGivesThePoolItsOwnMaterialsAtOnce) {
    Start();
    DressBase(1);
    BaseCollectables::UnlockPool(poolPets, 1, petsPoolMats);
    EXPECT_TRUE(PoolGhosted()) << "still one house";
    // A pool pet obtained while locked is shown in the pool's look.
    BaseCollectables::ShowItem(poolPets, 1);
    BaseCollectables::UnlockPool(poolPets, 2, petsPoolMats);
    EXPECT_TRUE(PoolOwnLook());
    EXPECT_FALSE(Ghosted(*water));
}

TEST_F(CollectablesTest, IndicesAndListsOutOfRangeAreSkipped) {
    Save save;
    save.carsOwned = SaveList<bool>{true};
    WriteSave(save);
    Start();
    // Replaced after start-up so that ShowOwned receives a list of exactly one entry for six pets:
    // pet 0 is shown and pets 1 to 5, which have no entry, count as not owned.
    game->petsOwned = SaveList<bool>{true};  // shorter than the pets
    DressBase(0);
    EXPECT_EQ(Shown(pets), (std::vector<bool>{true, false, false, false, false, false}));
    // 4 is one past the last car and -1 lies before the first; pet 6 is likewise one past the end.
    // These calls have no expectation of their own: they must simply return.
    BaseCollectables::ShowCar(cars, placeCars, carMats, 4);
    BaseCollectables::ShowCar(cars, placeCars, carMats, -1);
    BaseCollectables::ShowItem(pets, 6);
    BaseCollectables::ShowCar(cars, placeCars, {}, 1);  // no kept materials: shown as it is
    EXPECT_FALSE(placeCars[1]->ActiveSelf());
    EXPECT_TRUE(CarGhosted(1));
    // With no pool pet there is nothing from which to find the pool area, so nothing is locked or
    // kept. The unlock below gets a level high enough to act and must still do nothing.
    EXPECT_TRUE(BaseCollectables::LockPool({}, 0, ghost).empty());
    BaseCollectables::UnlockPool({}, 3, petsPoolMats);
}

// The same from scene data (tests/fixtures/scenes/base/BaseSmall.json).
TEST_F(CollectablesTest, PetsPoolAndCarsOfTheDataFollowTheOwnershipLists) {
    // Only the manager is started. Build() would add nodes named like those of the data, such as
    // Car0 and PoolArea, and the path lookups could then find the wrong ones.
    StartManager();
    ASSERT_TRUE(LoadBaseFixture(engine));
    Frame();
    game->petsOwned.Set(5, true);
    game->carsOwned.Set(1, true);
    const BaseCollectables::Nodes dataPets = Nodes("Pets/Pet", 6);
    const BaseCollectables::Nodes dataPool = Nodes("PoolArea/PoolPets/PoolPet", 6);
    const BaseCollectables::Nodes dataCars = Nodes("Car", 4);
    const BaseCollectables::Nodes places = Nodes("PlaceCar", 4);
    BaseCollectables::ShowOwned(dataPets, game->petsOwned);
    BaseCollectables::ShowOwned(dataPool, game->petsPoolOwned);
    carMats = BaseCollectables::DressCars(dataCars, places, game->carsOwned, ghost);
    petsPoolMats = BaseCollectables::LockPool(dataPool, 0, ghost);

    EXPECT_TRUE(dataPets[5]->ActiveSelf());
    EXPECT_FALSE(dataPets[0]->ActiveSelf());
    EXPECT_FALSE(dataPool[0]->ActiveSelf());
    EXPECT_EQ(BaseCollectables::PoolArea(dataPool), Find("PoolArea"));
    EXPECT_EQ(petsPoolMats.size(), 7u) << "the water and six pool pets, hidden ones too";
    EXPECT_EQ(Find("PoolArea/Water")->GetComponent<MeshRenderer>()->materials[0], ghost);
    EXPECT_FALSE(places[1]->ActiveSelf());
    EXPECT_TRUE(places[0]->ActiveSelf());
    EXPECT_EQ(dataCars[0]->GetComponent<MeshRenderer>()->materials,
              (BaseCollectables::MaterialList{ghost, ghost}));
    BaseCollectables::ShowCar(dataCars, places, carMats, 0);
    EXPECT_EQ(dataCars[0]->GetComponent<MeshRenderer>()->materials, carMats[0]);
    // Rules out that the ghost itself was kept as the car's look, in which case the comparison
    // above would pass without anything being restored.
    EXPECT_NE(carMats[0][0], ghost);
}

}  // namespace
}  // namespace mf::test
