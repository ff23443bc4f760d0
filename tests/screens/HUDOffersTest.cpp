#include "screens/HUD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ads/AdLoading.h"
#include "platform/services/LocalAnalytics.h"
#include "race/BrickPile.h"
#include "race/RaceTestSupport.h"
#include "screens/DiamondAnimation.h"
#include "screens/GetWindow.h"
#include "screens/HUDTestKit.h"
#include "screens/LuckyWheel.h"
#include "screens/PickWindow.h"

namespace mf::test {
namespace {

// A level in the base with the HUD built in code and the ad stand-in of the game manager: a
// rewarded video is ready half a second after start-up, plays for 15 seconds unseen and then
// reports its reward to the ad manager, which hands it to the HUD.
class HUDOffersTest : public RaceTest {
protected:
    // The level number is set before BuildLevel, and the packet test later expects that same
    // number in "Level5". The two components are added before the first frame so that they have
    // started when a test uses them. The wait of at most 120 frames ends once a video is ready, so
    // a press in a test shows it at once. The racer is put in "base" last, after the frames have
    // run, so that they cannot change it.
    void SetUp() override {
        RaceTest::SetUp();
        game->currentLevel = 5;
        BuildLevel();
        loading = SceneNode::Create("AdLoading")->AddComponent<AdLoading>();
        pile = SceneNode::Create("BrickPile")->AddComponent<BrickPile>();
        Frame(FRAME);
        ASSERT_TRUE(FramesUntil([&] { return Ads().IsRewardedVideoAvailable(); }, 120));
        racer->state = "base";
    }
    // Counts the queued design events whose id matches exactly, item index included, so
    // "rv:attempt:get_car:2" does not count an attempt for car 1.
    int DesignEvents(const std::string& id) {
        const auto& events = Hub().LocalAnalyticsClient()->QueuedEvents();
        return int(std::count_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) {
            return e.kind == AnalyticsEvent::Kind::Design && e.id == id;
        }));
    }
    // The offers' events ("rv:..."), in the order sent.
    std::vector<std::string> OfferEvents() {
        // The order is kept because callers compare the whole list: an attempt has to come before
        // its show or failure.
        std::vector<std::string> out;
        // rfind with start position 0 can match only at the very beginning, which makes it a
        // "starts with" test; an id with "rv:" further in is left out.
        for (const AnalyticsEvent& e : Hub().LocalAnalyticsClient()->QueuedEvents())
            if (e.kind == AnalyticsEvent::Kind::Design && e.id.rfind("rv:", 0) == 0)
                out.push_back(e.id);
        return out;
    }
    // The video plays to its end and its reward is reported.
    void WatchTheVideo() { RunFor(Ads().Options().rewardedLength + 0.5); }
    // A reference that is not set counts as not shown, so the check fails cleanly instead of
    // reading through null.
    bool Shown(const Ref<GetWindow>& w) { return w && w->Node().ActiveSelf(); }
    // The ready video is watched (a pet is granted) and no other loads.
    void NoMoreVideos() {
        // The failure probability goes up before the ready video is used, so the load that follows
        // it fails too. Pet 0 is spent on the way: a test that calls this finds petsOwned[0] set,
        // and events for pet 0 already in the queue. A failed ASSERT here leaves only this helper,
        // not the calling test.
        Ads().Options().loadFailureProbability = 1.0;
        hud->OnGetPetPressed(0);
        WatchTheVideo();
        ASSERT_TRUE(game->petsOwned[0]);
        ASSERT_FALSE(Ads().IsRewardedVideoAvailable());
    }
    void VideosAgain() {
        Ads().Options().loadFailureProbability = 0.0;
        ASSERT_TRUE(FramesUntil([&] { return Ads().IsRewardedVideoAvailable(); }, 60 * 70));
    }

    AdLoading* loading = nullptr;
    BrickPile* pile = nullptr;
};

// Each offer: what its press records and sends, and what the watched video grants.
struct OfferCase {
    // Also becomes the suffix of the generated test name, so it has to be unique in the table and
    // made of letters and digits.
    const char* name;
    std::function<void(HUD&)> press;
    // Expected in hud->adRewardedState right after the press and, when there is no video, in the
    // state of the ad-loading window, from which a retry is made.
    const char* state;
    const char* attempt;
    const char* show;
    const char* failure;
    // Asked both before and after the video, so it has to be false until the grant. The two brick
    // offers have no ownership flag to read and are judged by their windows having closed.
    std::function<bool(Singleton&)> granted;
};

class RewardedOffers : public HUDOffersTest, public ::testing::WithParamInterface<OfferCase> {
protected:
    // The windows hid themselves in the fixture's first frame. They have to be open again before a
    // press, or the brick offers' "window closed" check would be true before anything was granted.
    // The 35 bricks of the pile are the number that ends the ids "rv:attempt:get_bricks:35" and
    // its siblings.
    void OpenTheOffers() {
        pile->brickRewardCount = 35;
        pile->Node().SetActive(true);
        for (GetWindow* w : {hud->getBricks.get(), hud->getBricks25.get(), hud->getCar.get()})
            w->Node().SetActive(true);
    }
};

// Follows one offer from press to grant. The press is checked without running a frame, so the
// pending state and both events have to be there as soon as it returns.
TEST_P(RewardedOffers, GrantWhatIsPendingOnlyWhenTheVideoIsReportedWatched) {
    const OfferCase& c = GetParam();
    OpenTheOffers();
    c.press(*hud);
    EXPECT_EQ(hud->adRewardedState, c.state);
    EXPECT_EQ(OfferEvents(), (std::vector<std::string>{c.attempt, c.show}));
    EXPECT_EQ(Ads().ShowingAd(), AdKind::RewardedVideo);
    // Stops 2 s short of the end, at 13 s of a 15 s video, to look for an early grant. The
    // WatchTheVideo below then runs 15.5 s more, well past the end.
    RunFor(Ads().Options().rewardedLength - 2.0);
    EXPECT_FALSE(c.granted(*game)) << "nothing before the video ends";
    WatchTheVideo();
    EXPECT_TRUE(c.granted(*game));
    EXPECT_TRUE(ReadSave().currentLevel == game->currentLevel) << "the grant is saved";
    EXPECT_EQ(hud->adRewardedState, "") << "nothing is pending once granted";
    // Still the two events from the press, attempt and show.
    EXPECT_EQ(OfferEvents().size(), 2u) << "the grant sends nothing";
}

// Uses up the ready video without a pending offer, so that its reward has nothing to grant, and
// makes the next load fail. The press then has no video to show and has to take the failure path.
TEST_P(RewardedOffers, WithoutAVideoSendTheAttemptThenTheFailureAndGrantNothing) {
    const OfferCase& c = GetParam();
    Ads().Options().loadFailureProbability = 1.0;
    Ads().ShowRewardedVideo();  // the ready video goes elsewhere
    RunFor(Ads().Options().rewardedLength + 0.5);
    ASSERT_FALSE(Ads().IsRewardedVideoAvailable());
    OpenTheOffers();
    // Taken after the windows are opened and before the press, so the last check compares like
    // with like for the flags and for the windows.
    const bool before = c.granted(*game);
    c.press(*hud);
    EXPECT_EQ(OfferEvents(), (std::vector<std::string>{c.attempt, c.failure}));
    EXPECT_TRUE(loading->Node().ActiveSelf()) << "the ad-loading window offers a retry";
    EXPECT_EQ(loading->state, c.state);
    // Lets as much time pass as a video would take, so that a grant arriving late would be caught
    // as well.
    WatchTheVideo();
    EXPECT_EQ(c.granted(*game), before);
}

// The item offers use different indices (car 2, pet 3, pool pet 4), so an offer that granted from
// the wrong list or with another offer's index would fail its check. The index is also the last
// part of the event ids.
INSTANTIATE_TEST_SUITE_P(
    HUD, RewardedOffers,
    ::testing::Values(
        OfferCase{"Car", [](HUD& h) { h.OnGetCarPressed(2); }, "GetCar", "rv:attempt:get_car:2",
                  "rv:show:get_car:2", "rv:failure:get_car:2",
                  [](Singleton& g) { return g.carsOwned[2]; }},
        OfferCase{"Pet", [](HUD& h) { h.OnGetPetPressed(3); }, "GetPet", "rv:attempt:get_pet:3",
                  "rv:show:get_pet:3", "rv:failure:get_pet:3",
                  [](Singleton& g) { return g.petsOwned[3]; }},
        OfferCase{"PoolPet", [](HUD& h) { h.OnGetPetPoolPressed(4); }, "GetPetPool",
                  "rv:attempt:get_pet_water:4", "rv:show:get_pet_water:4",
                  "rv:failure:get_pet_water:4", [](Singleton& g) { return g.petsPoolOwned[4]; }},
        OfferCase{"Packet", [](HUD& h) { h.OnGetPacketPressed(); }, "GetPacket",
                  "rv:attempt:get_packet", "rv:show:get_packet", "rv:failure:get_packet",
                  [](Singleton& g) { return g.showPacket; }},
        // The pile's bricks: the pile goes once they are granted.
        OfferCase{"Bricks", [](HUD& h) { h.OnGetBricksPressed(); }, "GetBricks",
                  "rv:attempt:get_bricks:35", "rv:show:get_bricks:35", "rv:failure:get_bricks:35",
                  [](Singleton&) {
                      // The predicate is handed only the Singleton, so the windows are reached
                      // through the static instances. Both the offer window and the pile have to
                      // be gone.
                      return !HUD::Instance->getBricks->Node().ActiveSelf() &&
                             !BrickPile::Instance->Node().ActiveSelf();
                  }},
        OfferCase{"Bricks25", [](HUD& h) { h.OnGetBricks25Pressed(); }, "GetBricks25",
                  "rv:attempt:get_bricks:building", "rv:show:get_bricks:building",
                  "rv:failure:get_bricks:building",
                  [](Singleton&) { return !HUD::Instance->getBricks25->Node().ActiveSelf(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// hud->luckyWheel is a plain node, so the wheel component and its buttons are added here. The
// HUD's reward has to find that component and start the spin as already paid for: during a spin
// neither spin button can be used and the close button is hidden.
TEST_F(HUDOffersTest, AWatchedSpinVideoPaysTheWheelsSpinAndLocksItsButtons) {
    LuckyWheel* wheel = hud->luckyWheel->AddComponent<LuckyWheel>();
    wheel->spinButton = SceneNode::Create("Spin", hud->luckyWheel.get())->AddComponent<Button>();
    wheel->spinDiamondButton =
        SceneNode::Create("SpinDiamonds", hud->luckyWheel.get())->AddComponent<Button>();
    wheel->closeButton = SceneNode::Create("Close", hud->luckyWheel.get())->AddComponent<Button>();
    hud->OnGetSpinPressed();
    EXPECT_EQ(DesignEvents("rv:attempt:get_spin"), 1);
    EXPECT_EQ(DesignEvents("rv:show:get_spin"), 1);
    EXPECT_TRUE(wheel->spinButton->interactable) << "not before the video ends";
    WatchTheVideo();
    EXPECT_FALSE(wheel->spinButton->interactable);
    EXPECT_FALSE(wheel->spinDiamondButton->interactable);
    EXPECT_FALSE(wheel->closeButton->Node().ActiveSelf());
}

// The grant starts a transition, and the scene is asked for only when that is over, hence the wait
// of TRANSITION_TIME plus a margin. The packet flag has to be in the save, since the reopened
// level can learn of it from there.
TEST_F(HUDOffersTest, ARewardedPacketReopensTheSameLevelWithAPacket) {
    hud->OnGetPacketPressed();
    WatchTheVideo();
    RunFor(HUD::TRANSITION_TIME + 0.1);
    ASSERT_FALSE(requestedScenes.empty());
    EXPECT_EQ(requestedScenes.back(), "Level5");
    EXPECT_TRUE(ReadSave().showPacket);
}

// Pet 1 is left pending by a video closed after 2 s. The later video is for car 3, so if the old
// offer were still pending, its reward would also hand out pet 1.
TEST_F(HUDOffersTest, AVideoClosedBeforeItsEndGrantsNothingAndTheNextOfferGrantsOnlyItsOwn) {
    hud->OnGetPetPressed(1);
    RunFor(2.0);
    Ads().CloseAd();
    RunFor(1.0);
    EXPECT_FALSE(game->petsOwned[1]);
    ASSERT_TRUE(FramesUntil([&] { return Ads().IsRewardedVideoAvailable(); }, 300));
    // currentCar is static and outlives a test, so it is set here to the car that is pressed.
    GetWindow::currentCar = 3;
    hud->OnGetCarPressed(3);
    WatchTheVideo();
    EXPECT_TRUE(game->carsOwned[3]);
    EXPECT_FALSE(game->petsOwned[1]);
}

// Raises the reward event by hand, with no video playing. The first grant emptied the pending
// state, so the second report has nothing to act on.
TEST_F(HUDOffersTest, ARepeatedOrLateRewardReportGrantsNothingMore) {
    hud->OnGetPetPressed(2);
    WatchTheVideo();
    ASSERT_TRUE(game->petsOwned[2]);
    game->petsOwned.Set(2, false);  // so that a second grant would show
    Ads().rewardedRewarded.Raise(Ads().Options().rewardedPlacement);
    EXPECT_FALSE(game->petsOwned[2]);
}

// The video goes on playing after the HUD is destroyed, and its reward is reported with nobody to
// take it. The frame after Destroy lets the removal take effect before the instance is read.
TEST_F(HUDOffersTest, ARewardReportWithNoHUDAliveIsIgnored) {
    hud->OnGetCarPressed(1);
    engine.Destroy(&hud->Node());
    Frame(FRAME);
    ASSERT_EQ(HUD::Instance.get(), nullptr);
    WatchTheVideo();
    EXPECT_FALSE(game->carsOwned[1]);
}

// Goes through a failed offer that is given up, then a successful one for another item. RwFailed
// is called as the closing window would, and the pool pet must not come along with the car's
// reward.
TEST_F(HUDOffersTest, WithoutAVideoTheAdLoadingWindowOpensAndALaterOfferGrantsOnlyItsOwn) {
    NoMoreVideos();
    hud->OnGetPetPoolPressed(5);
    EXPECT_TRUE(loading->Node().ActiveSelf());
    EXPECT_EQ(loading->state, "GetPetPool");
    EXPECT_EQ(DesignEvents("rv:attempt:get_pet_water:5"), 1);
    EXPECT_EQ(DesignEvents("rv:failure:get_pet_water:5"), 1);
    EXPECT_EQ(DesignEvents("rv:show:get_pet_water:5"), 0);
    hud->RwFailed("GetPetPool");  // the window is closed
    loading->Node().SetActive(false);
    EXPECT_FALSE(game->petsPoolOwned[5]);

    VideosAgain();
    hud->OnGetCarPressed(1);
    WatchTheVideo();
    EXPECT_TRUE(game->carsOwned[1]);
    EXPECT_FALSE(game->petsPoolOwned[5]);
}

// CallRwButton is given only the kind of offer, so the index 2 has to survive the failure inside
// the HUD. The counts add up over both tries: two attempts, of which one failed and one was shown.
TEST_F(HUDOffersTest, ARetryRunsTheOfferAgainWithItsItem) {
    NoMoreVideos();
    hud->OnGetCarPressed(2);
    VideosAgain();
    hud->CallRwButton("GetCar");
    EXPECT_EQ(DesignEvents("rv:attempt:get_car:2"), 2);
    EXPECT_EQ(DesignEvents("rv:failure:get_car:2"), 1);
    EXPECT_EQ(DesignEvents("rv:show:get_car:2"), 1);
    WatchTheVideo();
    EXPECT_TRUE(game->carsOwned[2]);
}

// --- diamonds -------------------------------------------------------------------------------

struct DiamondCase {
    // The balance before each purchase, and the name of the test case. An item costs 10, so 23
    // leaves 13, while 9 buys nothing and stays 9.
    int diamonds;
    bool buys;
    int left;
};

class DiamondPurchases : public HUDOffersTest, public ::testing::WithParamInterface<DiamondCase> {};

TEST_P(DiamondPurchases, TenDiamondsBuyAndFewerBuyNothing) {
    const DiamondCase& c = GetParam();
    struct Buy {
        std::function<void(HUD&)> press;
        std::function<bool(Singleton&)> owned;
    };
    // One purchase from each of the three item lists, so none of them can own its item because of
    // an earlier entry.
    const Buy buys[] = {
        {[](HUD& h) { h.OnGetCarDiamondsPressed(1); }, [](Singleton& g) { return g.carsOwned[1]; }},
        {[](HUD& h) { h.OnGetPetDiamondsPressed(4); }, [](Singleton& g) { return g.petsOwned[4]; }},
        {[](HUD& h) { h.OnGetPetPoolDiamondsPressed(0); },
         [](Singleton& g) { return g.petsPoolOwned[0]; }},
    };
    for (const Buy& b : buys) {
        // Sets the balance in memory only: the label and the save still hold 0. After a refused
        // purchase both are therefore expected to be 0, even though game->diamonds is still 9; a
        // purchase updates and saves them, as with 23, where both become 13.
        game->diamonds = c.diamonds;
        b.press(*hud);
        EXPECT_EQ(b.owned(*game), c.buys);
        EXPECT_EQ(game->diamonds, c.left);
        EXPECT_EQ(hud->Label("DiamondsText")->text, c.buys ? std::to_string(c.left) : "0");
        EXPECT_EQ(ReadSave().diamonds, c.buys ? c.left : 0);
        hud->UpdateCoins();
        // Brings balance, save and label back to 0, which the next purchase in the loop counts on.
        game->diamonds = 0;
        game->SaveGame();
        hud->UpdateCoins();
    }
    const auto& events = Hub().LocalAnalyticsClient()->QueuedEvents();
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const AnalyticsEvent& e) {
        return e.id.rfind("rv:", 0) == 0;
    })) << "diamond purchases send no event";
}

INSTANTIATE_TEST_SUITE_P(HUD, DiamondPurchases,
                         ::testing::Values(DiamondCase{10, true, 0}, DiamondCase{9, false, 9},
                                           DiamondCase{0, false, 0}, DiamondCase{23, true, 13}),
                         [](const auto& info) { return std::to_string(info.param.diamonds); });

// Tries the index just past the end and one below zero. 50 diamonds would pay for both purchases,
// so a refusal cannot come from the price. The last press goes through the video route, where the
// bad index has to be turned down as well.
TEST_F(HUDOffersTest, AnItemIndexOutsideItsListIsNeitherBoughtNorGranted) {
    game->diamonds = 50;
    hud->OnGetCarDiamondsPressed(Singleton::CARS_COUNT);
    hud->OnGetPetDiamondsPressed(-1);
    EXPECT_EQ(game->diamonds, 50) << "nothing was bought, nothing paid";
    hud->OnGetPetPressed(Singleton::PETS_COUNT);
    WatchTheVideo();
    for (int i = 0; i < Singleton::PETS_COUNT; ++i) EXPECT_FALSE(game->petsOwned[i]);
}

// --- the base's windows and the free rewards ------------------------------------------------

struct GetUICase {
    // Passed to ShowGetUI and used as the test's name. "Other" matches no window: there the check
    // is that the car window stays closed, while the racer has to stand all the same.
    const char* mode;
    std::function<bool(HUD&)> shown;
};

class ShowGetUI : public HUDOffersTest, public ::testing::WithParamInterface<GetUICase> {};

TEST_P(ShowGetUI, OpensItsWindowAndTheRacerStandsWhateverTheMode) {
    hud->ShowGetUI(GetParam().mode);
    EXPECT_TRUE(GetParam().shown(*hud));
    EXPECT_EQ(racer->state, "");
}

INSTANTIATE_TEST_SUITE_P(
    HUD, ShowGetUI,
    ::testing::Values(
        GetUICase{"GetBricks", [](HUD& h) { return h.getBricks->Node().ActiveSelf(); }},
        GetUICase{"GetPets", [](HUD& h) { return h.animals->Node().ActiveSelf(); }},
        GetUICase{"GetPetsPool", [](HUD& h) { return h.animalsPool->Node().ActiveSelf(); }},
        GetUICase{"GetCar", [](HUD& h) { return h.getCar->Node().ActiveSelf(); }},
        GetUICase{"Other", [](HUD& h) { return !h.getCar->Node().ActiveSelf(); }}),
    [](const auto& info) { return std::string(info.param.mode); });

// The amount comes from the window's own rewardAmount: 3 diamonds and 7 more make 10, in memory
// and in the save. The racer's state is emptied first, so that "base" can only come from the
// press.
TEST_F(HUDOffersTest, AFreeDiamondRewardCreditsItsAmountAndLetsTheRacerWalk) {
    hud->diamondReward->rewardAmount = 7;
    game->diamonds = 3;
    hud->DiamondReward();
    EXPECT_TRUE(Shown(hud->diamondReward));
    racer->state = "";
    hud->OnGetDiamondPressed();
    EXPECT_EQ(game->diamonds, 10);
    EXPECT_EQ(ReadSave().diamonds, 10);
    EXPECT_EQ(racer->state, "base");
    EXPECT_FALSE(Shown(hud->diamondReward));
}

// The granted bricks are counted in game->coins. The total is read 3 s after the press, so this
// does not claim that they are all there at once.
TEST_F(HUDOffersTest, ABrickRewardShowsItsAmountAndGrantsItAsExtraBricks) {
    SceneNode* amount = SceneNode::Create("Amount", &hud->brickReward->Node());
    hud->brickReward->rewardAmountText = amount->AddComponent<Text>();
    hud->ShowBrickReward(20);
    EXPECT_TRUE(Shown(hud->brickReward));
    EXPECT_EQ(hud->brickReward->rewardAmountText->text, "20");
    hud->OnGetBricksRewardPressed();
    RunFor(3.0);
    EXPECT_EQ(game->coins, 20);
    EXPECT_FALSE(Shown(hud->brickReward));
}

TEST_F(HUDOffersTest, ThePileSizeShowsOnTheBrickOffer) {
    hud->SetGetBricksCount(45);
    EXPECT_EQ(hud->getBricksCount->text, "x45");
}

// --- the person's diamonds ------------------------------------------------------------------

TEST_F(HUDOffersTest, DiamondsFlyAtMostOnePerNodeAndTheAmountIsCreditedInFull) {
    // Pays 5 diamonds with only three nodes to fly: the balance goes from 4 to 9 at once, while
    // the label keeps the old number until the flight lands.
    SceneNode* layer = SceneNode::Create("Diamonds", hudScene->root);
    DiamondAnimation* flight = layer->AddComponent<DiamondAnimation>();
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 3; ++i) {
        SceneNode* d = SceneNode::Create("Diamond" + std::to_string(i), layer);
        d->SetPosition({100.0f + 50.0f * float(i), 300.0f, 0.0f});
        d->SetActive(false);
        flight->diamonds.push_back(d);
        // Kept because a node has to be back at its start, hidden, when its flight is over, ready
        // for the next reward.
        starts.push_back(d->Position());
    }
    SceneNode* counter = SceneNode::Create("Counter", layer);
    counter->SetPosition({480.0f, 850.0f, 0.0f});
    flight->finalPosition = counter;
    Frame(FRAME);

    game->diamonds = 4;
    // Puts the 4 on the label first; without it the later check for "4" could not tell a waiting
    // counter from one that was never filled.
    hud->UpdateCoins();
    hud->ShowDiamondReward(5);
    EXPECT_EQ(game->diamonds, 9);
    EXPECT_EQ(ReadSave().diamonds, 9) << "saved before the flight";
    Frames(2);
    int shown = 0;
    for (auto& d : flight->diamonds) shown += d->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3) << "three nodes, three diamonds fly";
    EXPECT_EQ(hud->Label("DiamondsText")->text, "4") << "the counter waits for the landing";
    EXPECT_EQ(racer->state, "base");
    // 0.75 s in, the first diamond has left its height of 300 for the counter at 850. The 0.4 s
    // after that take it past the landing.
    RunFor(0.2 + 0.25 + 0.3);
    EXPECT_GT(flight->diamonds[0]->Position().y, 300.0f + 1.0f) << "on the way to the counter";
    RunFor(0.4);
    EXPECT_EQ(hud->Label("DiamondsText")->text, "9");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(flight->diamonds[i]->ActiveSelf());
        EXPECT_NEAR(glm::distance(flight->diamonds[i]->Position(), starts[i]), 0.0f, 1e-3f);
    }
}

// --- the pet windows ------------------------------------------------------------------------

class PetWindowTest : public HUDOffersTest {
protected:
    // Six pets, each a button (those named "Diamonds" pay) with a lock.
    void AddPets(PickWindow& w) {
        // Odd pets pay with diamonds (1, 3, 5), even ones with a video (0, 2, 4). A button, its
        // lock and the entry in petsOwned share one index. Call this before the window's first
        // frame, since the window sets up its buttons when it starts.
        for (int i = 0; i < 6; ++i) {
            const std::string name = (i % 2 ? "PetDiamonds" : "PetVideo") + std::to_string(i);
            SceneNode* b = SceneNode::Create(name, &w.Node());
            w.getButtons.push_back(b->AddComponent<Button>());
            w.locked.push_back(SceneNode::Create("Lock", b)->AddComponent<Image>());
        }
        w.closeButton = SceneNode::Create("Close", &w.Node())->AddComponent<Button>();
    }
};

// Pet 2 is owned before the window starts, so its button and lock have to be gone after the first
// frame. Pets 3 and 0 are then bought in the open window, one by each way of paying, and have to
// vanish from it without its being reopened.
TEST_F(PetWindowTest, OwnedPetsShowNeitherButtonNorLockAndABoughtOneGoesAtOnce) {
    game->petsOwned.Set(2, true);
    SceneNode* node = SceneNode::Create("Pets2", hudScene->root);
    PickWindow* w = node->AddComponent<PickWindow>();
    AddPets(*w);
    hud->animals = w;
    Frame(FRAME);
    EXPECT_FALSE(node->ActiveSelf()) << "it hides itself at start";
    EXPECT_FALSE(w->getButtons[2]->Node().ActiveSelf());
    EXPECT_FALSE(w->locked[2]->Node().ActiveSelf());
    EXPECT_TRUE(w->getButtons[3]->Node().ActiveSelf());

    hud->ShowGetUI("GetPets");
    game->diamonds = 10;
    w->getButtons[3]->Click();  // a "Diamonds" button
    EXPECT_TRUE(game->petsOwned[3]);
    EXPECT_FALSE(w->getButtons[3]->Node().ActiveSelf());
    EXPECT_FALSE(w->locked[3]->Node().ActiveSelf());
    EXPECT_TRUE(node->ActiveSelf()) << "the window stays open";

    w->getButtons[0]->Click();  // a video button
    // The window has to pass on the button's position in the list as the pet's index.
    EXPECT_EQ(hud->adRewardedState, "GetPet");
    EXPECT_EQ(hud->adRewardedIndex, 0);
    WatchTheVideo();
    EXPECT_TRUE(game->petsOwned[0]);
    EXPECT_FALSE(w->getButtons[0]->Node().ActiveSelf());
    EXPECT_TRUE(node->ActiveSelf());

    racer->state = "";
    w->closeButton->Click();
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(racer->state, "base");
}

// --- the offer windows' buttons -------------------------------------------------------------

struct GetButtonCase {
    // Decides which HUD call the get button makes, and names the test.
    const char* mode;
    std::function<bool(HUDOffersTest&, HUD&)> happened;
};

class GetWindowButtons : public HUDOffersTest,
                         public ::testing::WithParamInterface<GetButtonCase> {};

// One window is set up with the values that the modes need, then only its mode differs. The click
// is judged by the trace it leaves: a pending offer, diamonds or a transition.
TEST_P(GetWindowButtons, TheGetButtonTakesTheOfferOfItsMode) {
    SceneNode* node = SceneNode::Create("Offer", hudScene->root);
    GetWindow* w = node->AddComponent<GetWindow>();
    w->mode = GetParam().mode;
    w->rewardAmount = 6;
    w->getButton = SceneNode::Create("Get", node)->AddComponent<Button>();
    w->getDiamondButton = SceneNode::Create("Buy", node)->AddComponent<Button>();
    // Makes this the window whose rewardAmount the HUD pays in the "DiamondsReward" case: 0
    // diamonds before the click and 6 after it.
    hud->diamondReward = w;
    Frame(FRAME);
    node->SetActive(true);
    GetWindow::currentCar = 1;
    game->diamonds = 0;
    w->getButton->Click();
    EXPECT_TRUE(GetParam().happened(*this, *hud)) << GetParam().mode;
}

INSTANTIATE_TEST_SUITE_P(
    GetWindow, GetWindowButtons,
    ::testing::Values(
        GetButtonCase{"Bricks",
                      [](HUDOffersTest&, HUD& h) { return h.adRewardedState == "GetBricks"; }},
        GetButtonCase{"Bricks25",
                      [](HUDOffersTest&, HUD& h) { return h.adRewardedState == "GetBricks25"; }},
        GetButtonCase{"Car",
                      [](HUDOffersTest&, HUD& h) {
                          // The index comes from GetWindow::currentCar, set to 1 before the click.
                          return h.adRewardedState == "GetCar" && h.adRewardedIndex == 1;
                      }},
        GetButtonCase{"DiamondsReward",
                      [](HUDOffersTest&, HUD&) { return Singleton::Instance->diamonds == 6; }},
        GetButtonCase{"City",
                      [](HUDOffersTest&, HUD& h) {
                          // The city offer needs no video: the transition starts straight away and
                          // nothing is left pending.
                          return h.transition->ActiveSelf() && h.adRewardedState.empty();
                      }}),
    [](const auto& info) { return std::string(info.param.mode); });

// Car 2 costs 10 of the 12 diamonds and leaves 2. Unlike a pet window, this one closes after the
// purchase and lets the racer walk.
TEST_F(HUDOffersTest, TheCarWindowsDiamondButtonBuysTheCurrentCar) {
    SceneNode* node = SceneNode::Create("Car", hudScene->root);
    GetWindow* w = node->AddComponent<GetWindow>();
    w->mode = "Car";
    w->getDiamondButton = SceneNode::Create("Buy", node)->AddComponent<Button>();
    hud->getCar = w;
    Frame(FRAME);
    node->SetActive(true);
    GetWindow::currentCar = 2;
    game->diamonds = 12;
    w->getDiamondButton->Click();
    EXPECT_TRUE(game->carsOwned[2]);
    EXPECT_EQ(game->diamonds, 2);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(racer->state, "base");
}

TEST_F(HUDOffersTest, TheCityUpgradeFadesAndShowsTheUnlockedBase) {
    hud->ShowBaseUpgradeUI();
    EXPECT_TRUE(Shown(hud->cityUpgrade));
    EXPECT_EQ(racer->state, "");
    // Both values are set to what the unlock has to change, so the checks after the transition
    // cannot pass on values left from the set-up.
    base->canAddBrick = false;
    base->upgradeLevel = 3;
    hud->OnUnlockBasePressed();
    RunFor(HUD::TRANSITION_TIME + 0.1);
    // The base shows the environment of its completed houses (none here) and takes bricks
    // again.
    EXPECT_EQ(base->upgradeLevel, 0);
    EXPECT_TRUE(base->canAddBrick);
}

}  // namespace
}  // namespace mf::test
