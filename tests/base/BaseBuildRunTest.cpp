#include <gtest/gtest.h>

#include <vector>

#include "base/BaseTestKit.h"
#include "base/PlayerBase.h"
#include "platform/core/Application.h"
#include "race/RaceTestSupport.h"

// Whole runs in the base: the racer walked by joystick touches onto a house's place builds it
// brick by brick, and the next level's base shows what was saved.

namespace mf::test {
namespace {

class BaseBuildRun : public RaceTest {
protected:
    static constexpr int HOUSE_PARTS = 6;

    void Open(int progress) {
        game->currentLevel = 2;
        game->baseUpgradeProgress.Set(0, progress);
        baseLayout.houseParts[0] = HOUSE_PARTS;
        BuildLevel();
        BuildJoystick();
        SceneNode* stack = SceneNode::Create("Bricks", racerNode);
        for (int i = 0; i < 20; ++i) {
            SceneNode* b = SceneNode::Create("Brick" + std::to_string(i), stack);
            b->SetLocalPosition({0, 0.3f * float(i), -0.5f});
            b->SetActive(false);
            racer->collectibleBricks.push_back(b);
        }
        Frame(FRAME);
        // The finish showed the base and the racer walked in.
        base->Node().SetActive(true);
        racer->state = "base";
        racer->once = false;
        // House 0's place stands 4 units ahead of the racer.
        place = baseKit.housePlaces[0];
        place->SetPosition(racerNode->Position() + glm::vec3(0, 0, 4));
        Frame(FRAME);
    }

    // A finger down on the lower screen and dragged a little up: the racer walks straight on
    // until it stands on the place; then the finger lifts.
    void WalkOntoThePlace() {
        const glm::vec2 down{270, 200};
        Input().PointerDown(1, down);
        Frame(FRAME);
        const glm::vec2 held = down + glm::vec2(0, 0.02f * float(Screen::height));
        Input().PointerMove(1, held);
        for (int i = 0; i < 120 && game->baseUpgradeProgress[0] == startProgress; ++i) {
            Frame(FRAME);
            if (i % 10 == 0) Input().PointerMove(1, held);
        }
        Input().PointerUp(1, held);
        Frame(FRAME);
    }

    // Frames for `seconds`, noting the time of each brick laid and what the save held then.
    void Watch(double seconds) {
        int last = game->baseUpgradeProgress[0];
        const double end = engine.GameTime() + seconds;
        while (engine.GameTime() < end) {
            Frame(FRAME);
            const int now = game->baseUpgradeProgress[0];
            if (now == last) continue;
            brickTimes.push_back(engine.GameTime());
            savedProgress.push_back((*ReadSave().baseUpgradeProgress)[0]);
            laid.push_back(now);
            last = now;
        }
    }

    SceneNode* place = nullptr;
    int startProgress = 0;
    std::vector<double> brickTimes;
    std::vector<int> savedProgress, laid;
};

TEST_F(BaseBuildRun, AHousePlaceTakesABrickEveryFifthToThirdOfASecondUntilTheHouseIsDone) {
    startProgress = 1;
    Open(startProgress);
    game->coins = 8;
    base->pins[0]->rewardIndex = 4;
    WalkOntoThePlace();
    ASSERT_EQ(game->baseUpgradeProgress[0], 2) << "the first brick as the racer arrives";
    const glm::vec3 standing = racerNode->Position();
    Watch(3.0);
    EXPECT_NEAR(glm::distance(racerNode->Position(), standing), 0.0f, 1e-4f);
    ASSERT_EQ(laid, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(savedProgress, laid) << "each brick is saved as it is laid";
    for (std::size_t i = 1; i < brickTimes.size(); ++i) {
        const double gap = brickTimes[i] - brickTimes[i - 1];
        EXPECT_GE(gap, 0.2 - 1e-6) << "brick " << i;
        EXPECT_LE(gap, 0.3 + FRAME + 1e-6) << "brick " << i;
    }
    EXPECT_EQ(game->coins, 3) << "the finished house takes no more";
    EXPECT_TRUE(base->housesCompleted[0]);
    EXPECT_FALSE(place->ActiveSelf());
    EXPECT_TRUE(game->storePartsOwned[4]) << "the house's store part";
    EXPECT_TRUE(ReadSave().storePartsOwned->operator[](4));
    EXPECT_TRUE(hud->partUnlocked->ActiveSelf());
    for (int k = 0; k < HOUSE_PARTS; ++k) {
        SceneNode* part = BaseKit::Part(base->houses[0].get(), k);
        EXPECT_TRUE(part->ActiveSelf());
        EXPECT_NE(part->GetComponent<MeshRenderer>()->materials[0], baseKit.ghost) << k;
    }
}

TEST_F(BaseBuildRun, BricksRunOutMidHouseAndTheNextBaseShowsTheSavedProgress) {
    Open(0);
    game->coins = 3;
    WalkOntoThePlace();
    Watch(2.0);
    EXPECT_EQ(game->coins, 0);
    const Save saved = ReadSave();
    ASSERT_EQ((*saved.baseUpgradeProgress)[0], 3);
    EXPECT_EQ(base->buildPlaces[0]->text, "3/6");

    // The next level: a new base from what the save holds.
    engine.Destroy(&base->Node());
    Frame(FRAME);
    game->baseUpgradeProgress = *saved.baseUpgradeProgress;
    BaseKit next;
    PlayerBase* again = SceneNode::Create("Base")->AddComponent<PlayerBase>();
    next.Build(*again, baseLayout);
    Frame(FRAME);
    EXPECT_EQ(PlayerBase::Instance.get(), again);
    EXPECT_FALSE(again->Node().ActiveSelf()) << "hidden until the finish";
    EXPECT_EQ(again->buildPlaces[0]->text, "3/6");
    EXPECT_NEAR(again->pins[0]->mask->LocalPosition().y, 0.5f * Pin::min, 1e-5f);
    for (int k = 0; k < HOUSE_PARTS; ++k)
        EXPECT_EQ(BaseKit::Look(again->houses[0].get(), k)->materials[0] == next.ghost, k >= 3)
            << k;
}

// The whole visit: the finish shows the base, the entry closes the gate behind the racer, the
// racer walks onto a house's place and spends its bricks, the exit portal appears and the
// racer walks on into it, which ends the level.
TEST_F(BaseBuildRun, FromTheFinishLineToTheExitPortal) {
    baseLayout.houseParts[0] = 14;  // 11 parts will be missing: no offer of 25
    game->currentLevel = 2;
    BuildLevel();
    BuildJoystick();
    SceneNode* stack = SceneNode::Create("Bricks", racerNode);
    for (int i = 0; i < 5; ++i) {
        SceneNode* b = SceneNode::Create("Brick" + std::to_string(i), stack);
        b->SetActive(false);
        racer->collectibleBricks.push_back(b);
    }
    SceneNode* gate = SceneNode::Create("Gate", &base->Node());
    gate->SetActive(false);
    base->gate = gate;
    Frame(FRAME);
    ASSERT_FALSE(base->Node().ActiveSelf()) << "hidden through the race";
    game->coins = 3;
    racer->state = "race";
    Enter("Finish");
    EXPECT_TRUE(base->Node().ActiveSelf());
    Enter("BaseStart");
    EXPECT_EQ(racer->state, "base");
    EXPECT_TRUE(gate->ActiveSelf());

    place = baseKit.housePlaces[0];
    place->SetPosition(racerNode->Position() + glm::vec3(0, 0, 4));
    SceneNode* portal = baseKit.portals[0];
    portal->SetPosition(racerNode->Position() + glm::vec3(0, 0, 9));
    SceneNode* way = Volume("PortalVolume", portal->Position(), {2, 2, 2}, portal);
    Frame(FRAME);
    startProgress = 0;
    WalkOntoThePlace();
    Watch(1.5);
    EXPECT_EQ(game->baseUpgradeProgress[0], 3);
    EXPECT_EQ(game->coins, 0);
    EXPECT_TRUE(portal->ActiveSelf()) << "the bricks are spent: the way out";
    EXPECT_FALSE(hudScene->Shown("GetBricks25Window"));
    EXPECT_EQ(racer->GetCurrentPortal(), portal);

    const glm::vec2 down{270, 200};
    Input().PointerDown(1, down);
    Frame(FRAME);
    const glm::vec2 held = down + glm::vec2(0, 0.02f * float(Screen::height));
    for (int i = 0; i < 180 && hud->state != "Finish"; ++i) {
        Input().PointerMove(1, held);
        Frame(FRAME);
    }
    Input().PointerUp(1, held);
    EXPECT_EQ(hud->state, "Finish") << "the portal ends the visit";
    EXPECT_FALSE(base->canAddBrick);
    RunFor(0.6);
    EXPECT_EQ(racerNode->LocalScale(), glm::vec3(0.0f)) << "shrunk into the portal";
    EXPECT_TRUE(way->ActiveInHierarchy());
    EXPECT_EQ((*ReadSave().baseUpgradeProgress)[0], 3);
}

}  // namespace
}  // namespace mf::test
