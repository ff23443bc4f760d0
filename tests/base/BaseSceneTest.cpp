/*
 * Loads a small base from JSON and checks that its people, collectables and materials work
 * together once attached to the engine. Load() must succeed before a test looks up nodes by path.
 * One test brings an attraction to life and follows its person from the reward sign to the running
 * timer; the other applies the manager's ownership lists to pets, pool and cars.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/BaseCollectables.h"
#include "base/PeopleTestKit.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "race/AliveObject.h"

namespace mf::test {
namespace {

// People, pets and cars read from scene data (tests/fixtures/scenes/base/BaseSmall.json),
// wired only through their described fields: a diamond person of attraction 7 under its
// living decoration, six pets, a pool area with six pool pets, four cars and their places.
class BaseScene : public PeopleTest {
protected:
    // Reading and building can each fail with a list of problems. ADD_FAILURE records them but
    // does not stop the test, so false is returned and callers wrap the call in ASSERT_TRUE before
    // touching nodes.
    bool Load() {
        const std::string file = std::string(MF_TEST_FIXTURES) + "/scenes/base/BaseSmall.json";
        nlohmann::json doc;
        std::vector<SceneProblem> problems;
        if (!ReadJsonFile(file, file, doc, problems)) {
            ADD_FAILURE() << JoinProblems(problems);
            return false;
        }
        BuiltScene scene = BuildScene(engine, doc, file);
        if (!scene.Ok()) {
            ADD_FAILURE() << JoinProblems(scene.problems);
            return false;
        }
        // Building and attaching are separate steps, so a scene with problems never reaches the
        // engine. The frame after attaching lets the components run before a test reads their
        // state.
        AttachScene(engine, scene);
        Frame(FRAME);
        return true;
    }
    SceneNode* Find(const std::string& path) const { return engine.FindPath(path); }
    // Entry j is the node named prefix plus j, so Nodes("Car", 4) gives Car0 to Car3 in the order
    // of the ownership flags.
    BaseCollectables::Nodes Nodes(const std::string& prefix, int count) const {
        BaseCollectables::Nodes out;
        for (int j = 0; j < count; ++j) out.emplace_back(Find(prefix + std::to_string(j)));
        return out;
    }
};

TEST_F(BaseScene, APersonOfTheDataWaitsHiddenUntilItsAttractionComesAlive) {
    ASSERT_TRUE(Load());
    SceneNode* person = Find("Attraction7/Alive/Person7");
    ASSERT_NE(person, nullptr);
    EXPECT_FALSE(person->ActiveSelf());
    // The clock is set before the person wakes, so the timer checks below count from a known
    // 10:00.
    SetClock(Utc(10h));
    Find("Attraction7/Alive")->GetComponent<AliveObject>()->MakeAlive();
    Frame(FRAME);
    PeopleController* p = person->GetComponent<PeopleController>();
    EXPECT_EQ(p->personIndex, 7);
    EXPECT_TRUE(Find("Attraction7/Alive/Person7/Rot/DiamondSign")->ActiveSelf());
    EXPECT_FALSE(Find("Attraction7/Alive/Person7/Rot/BrickSign")->ActiveSelf());
    EXPECT_EQ(p->diamondsCount->text, "3");
    EXPECT_EQ(Arrow(7).sprite, arrows->pinDiamond);
    EXPECT_TRUE(
        Find("Attraction7/Alive/Person7/Model")->GetComponent<Animator>()->GetBool("excited"));

    p->SetNewTime();
    EXPECT_TRUE(Find("Attraction7/Alive/Person7/Rot/TimerSign")->ActiveSelf());
    // The parts are not padded with zeros: a full hour reads 1:0:0.
    EXPECT_EQ(p->time->text, "1:0:0");
    EXPECT_EQ(p->timer->OwnMaterial()->GetInt("_Arc1"), 360);
    At(Utc(10h + 15min));
    // The arc shrinks with the time left: after 15 of 60 minutes, 45 remain, and 360 * 45 / 60 =
    // 270.
    EXPECT_EQ(p->timer->OwnMaterial()->GetInt("_Arc1"), 270);
}

TEST_F(BaseScene, PetsPoolAndCarsOfTheDataFollowTheOwnershipLists) {
    ASSERT_TRUE(Load());
    // The flags are set before dressing because ShowOwned and DressCars are what carry them over
    // to the nodes.
    game->petsOwned.Set(5, true);
    game->carsOwned.Set(1, true);
    const BaseCollectables::Nodes pets = Nodes("Pets/Pet", 6);
    const BaseCollectables::Nodes poolPets = Nodes("PoolArea/PoolPets/PoolPet", 6);
    const BaseCollectables::Nodes cars = Nodes("Car", 4);
    const BaseCollectables::Nodes places = Nodes("PlaceCar", 4);
    auto ghost = std::make_shared<Material>();
    BaseCollectables::ShowOwned(pets, game->petsOwned);
    BaseCollectables::ShowOwned(poolPets, game->petsPoolOwned);
    const auto carMats = BaseCollectables::DressCars(cars, places, game->carsOwned, ghost);
    // Level 0 is below the two houses that open the pool, so the ghost goes on and the replaced
    // materials come back, one list for each renderer: 1 for the water plus 6 for the pets.
    const auto poolMats = BaseCollectables::LockPool(poolPets, 0, ghost);

    EXPECT_TRUE(pets[5]->ActiveSelf());
    EXPECT_FALSE(pets[0]->ActiveSelf());
    EXPECT_FALSE(poolPets[0]->ActiveSelf());
    EXPECT_EQ(BaseCollectables::PoolArea(poolPets), Find("PoolArea"));
    EXPECT_EQ(poolMats.size(), 7u) << "the water and six pool pets, hidden ones too";
    EXPECT_EQ(Find("PoolArea/Water")->GetComponent<MeshRenderer>()->materials[0], ghost);
    EXPECT_FALSE(places[1]->ActiveSelf());
    EXPECT_TRUE(places[0]->ActiveSelf());
    EXPECT_EQ(cars[0]->GetComponent<MeshRenderer>()->materials,
              (BaseCollectables::MaterialList{ghost, ghost}));
    BaseCollectables::ShowCar(cars, places, carMats, 0);
    EXPECT_EQ(cars[0]->GetComponent<MeshRenderer>()->materials, carMats[0]);
    // Makes the comparison above meaningful: the kept look has to differ from the ghost that the
    // car wore until ShowCar.
    EXPECT_NE(carMats[0][0], ghost);
}

}  // namespace
}  // namespace mf::test
