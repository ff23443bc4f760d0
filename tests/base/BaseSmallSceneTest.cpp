#include <gtest/gtest.h>

#include "base/PeopleTestKit.h"
#include "race/AliveObject.h"

namespace mf::test {
namespace {

// The base's scene data (tests/fixtures/scenes/base/BaseSmall.json) with the arrows and the
// clock of PeopleTest: a diamond person of attraction 7 under its living decoration, six pets,
// a pool area with six pool pets, four cars and their places, wired only through their
// described fields.
class BaseSmallScene : public PeopleTest {
protected:
    bool Load() {
        if (!LoadBaseFixture(engine)) return false;
        Frame(FRAME);
        return true;
    }
    SceneNode* Find(const std::string& path) const { return engine.FindPath(path); }
};

TEST_F(BaseSmallScene, APersonOfTheDataWaitsHiddenUntilItsAttractionComesAlive) {
    ASSERT_TRUE(Load());
    SceneNode* person = Find("Attraction7/Alive/Person7");
    ASSERT_NE(person, nullptr);
    EXPECT_FALSE(person->ActiveSelf());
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
    EXPECT_EQ(p->time->text, "1:0:0");
    EXPECT_EQ(p->timer->OwnMaterial()->GetInt("_Arc1"), 360);
    At(Utc(10h + 15min));
    EXPECT_EQ(p->timer->OwnMaterial()->GetInt("_Arc1"), 270);
}

}  // namespace
}  // namespace mf::test
