#include "base/PeopleController.h"

#include <gtest/gtest.h>

#include "base/PeopleTestKit.h"

namespace mf::test {
namespace {

// --- the person's number -------------------------------------------------------------------

struct IndexCase {
    const char* name;
    int index;
};

class PersonIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(PersonIndex, IsTheLargestNumberUpTo24ThatTheNameContains) {
    EXPECT_EQ(PeopleController::PersonIndexFromName(GetParam().name), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Names, PersonIndex,
                         ::testing::Values(IndexCase{"Person7", 7}, IndexCase{"Person17", 17},
                                           IndexCase{"Person12", 12}, IndexCase{"Person24", 24},
                                           IndexCase{"Person0", 0}, IndexCase{"Gardener", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the countdown's text and arc ----------------------------------------------------------

constexpr std::int64_t Ticks(std::chrono::system_clock::duration d) {
    return std::chrono::duration_cast<std::chrono::seconds>(d).count() * DateTime::TICKS_PER_SECOND;
}

struct TextCase {
    std::chrono::seconds remaining;
    const char* text;
};

class CountdownText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CountdownText, ShowsHoursMinutesAndSecondsAsPlainNumbersWithoutTheDays) {
    EXPECT_EQ(PeopleController::CountdownText(Ticks(GetParam().remaining)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Spans, CountdownText,
                         ::testing::Values(TextCase{29min + 5s, "0:29:5"},
                                           TextCase{29min + 59s, "0:29:59"}, TextCase{1h, "1:0:0"},
                                           TextCase{1s, "0:0:1"},
                                           TextCase{26h + 3min + 4s, "2:3:4"}));

struct ArcCase {
    int hours, minutes;  // the cooldown
    std::chrono::seconds remaining;
    int degrees;
};

class TimerArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(TimerArc, IsTheShareOfTheCooldownStillToWaitByWholeMinutes) {
    const ArcCase& c = GetParam();
    EXPECT_EQ(PeopleController::ArcDegrees(Ticks(c.remaining), c.hours, c.minutes), c.degrees);
}

INSTANTIATE_TEST_SUITE_P(Spans, TimerArc,
                         ::testing::Values(ArcCase{2, 0, 1h + 30min, 270},
                                           ArcCase{0, 30, 30min, 360},
                                           ArcCase{0, 30, 29min + 59s, 348}, ArcCase{0, 30, 59s, 0},
                                           ArcCase{0, 30, 2h, 360}, ArcCase{0, 0, 10min, 0}));

// --- start-up ------------------------------------------------------------------------------

TEST_F(PeopleTest, APersonHidesItselfAtCreationAndStartsWhenShown) {
    PersonNodes p = MakePerson("Person7");
    EXPECT_FALSE(p.Node().ActiveSelf());
    EXPECT_EQ(p.person->GetPersonIndex(), 7) << "known before the start: the base hides its arrow";
    Frame(FRAME);
    EXPECT_TRUE(PeopleController::rotObjects.empty()) << "not started while hidden";
    Show(p);
    EXPECT_EQ(p.person->personIndex, 7);
    EXPECT_EQ(p.person->GetPersonIndex(), 7);
    EXPECT_EQ(p.person->cooldown, 30min);
    ASSERT_EQ(PeopleController::rotObjects.size(), 1u);
    EXPECT_EQ(PeopleController::rotObjects[0].get(), p.rot);
}

struct RewardKindCase {
    const char* reward;
    bool brick;  // the brick sign and pin, else the diamond ones
};

class FreshSave : public PeopleTest, public ::testing::WithParamInterface<RewardKindCase> {};

TEST_P(FreshSave, ShowsTheRewardWithItsCountAndAnArrowFromTheMomentItIsShown) {
    PersonNodes p = MakePerson("Person3", GetParam().reward, 15);
    Show(p);
    const bool brick = GetParam().brick;
    EXPECT_EQ(p.brickSign->ActiveSelf(), brick);
    EXPECT_EQ(p.diamondSign->ActiveSelf(), !brick);
    EXPECT_FALSE(p.timerSign->ActiveSelf());
    EXPECT_EQ((brick ? p.bricksCount : p.diamondsCount)->text, "15");
    EXPECT_EQ(Arrow(3).sprite, brick ? arrows->pinBrick : arrows->pinDiamond);
    EXPECT_TRUE(Arrow(3).Node().ActiveSelf()) << "the person is off the screen";
    EXPECT_FALSE(Arrow(4).Node().ActiveSelf() && Arrow(4).sprite) << "only its own arrow";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FreshSave,
                         ::testing::Values(RewardKindCase{"brick", true},
                                           RewardKindCase{"diamond", false},
                                           RewardKindCase{"gold", true}),
                         [](const auto& info) { return std::string(info.param.reward); });

TEST_F(PeopleTest, TheArrowFollowsAReadyPersonAndHidesWhileItIsOnTheScreen) {
    PersonNodes p = MakePerson("Person5", "brick", 10, {0, 0, 12});
    Show(p);
    Frame(FRAME);
    EXPECT_FALSE(Arrow(5).Node().ActiveSelf()) << "in front of the camera";
    p.Node().SetPosition({-80, 0, 12});
    Frame(FRAME);
    EXPECT_TRUE(Arrow(5).Node().ActiveSelf()) << "gone off the left edge";
    EXPECT_NEAR(Arrow(5).Node().EulerAngles().z, Arrows::TURN_LEFT, 0.01f);
}

TEST_F(PeopleTest, APersonWokenByItsAttractionKeepsItsOwnArrowHiddenForAMoment) {
    PersonNodes p = MakePerson("Person7");
    // As the base does on completing the attraction: shown, then its arrow hidden by index.
    p.Node().SetActive(true);
    arrows->CallHideArrow(p.person->GetPersonIndex());
    Frame(FRAME);
    EXPECT_TRUE(Ready(p));
    EXPECT_FALSE(Arrow(7).Node().ActiveSelf());
    EXPECT_FALSE(arrows->hideArrows[0]) << "not another person's arrow";
    RunFor(Arrows::HIDE_TIME + 0.1);
    EXPECT_TRUE(Arrow(7).Node().ActiveSelf());
}

TEST_F(PeopleTest, TheIdleFlagsThatAreSetReachThePersonsAnimator) {
    PersonNodes p = MakePerson("Person2");
    Animator* animator = SceneNode::Create("Model", &p.Node())->AddComponent<Animator>();
    p.person->danceRumba = true;
    p.person->jump = true;
    Show(p);
    EXPECT_FALSE(animator->GetBool("excited"));
    EXPECT_FALSE(animator->GetBool("danceHipHop"));
    EXPECT_TRUE(animator->GetBool("danceRumba"));
    EXPECT_TRUE(animator->GetBool("jump"));
}

TEST_F(PeopleTest, OpeningALevelEmptiesThePeoplesList) {
    Show(MakePerson("Person1"));
    ASSERT_EQ(PeopleController::rotObjects.size(), 1u);
    game->OpenLevel();
    EXPECT_TRUE(PeopleController::rotObjects.empty());
}

// --- claims and cooldowns ------------------------------------------------------------------

TEST_F(PeopleTest, AClaimAt10StartsTheCountdownAndTheRewardReturnsAt1030) {
    PersonNodes p = MakePerson("Person7");
    SetClock(Utc(10h));
    Show(p);
    p.person->SetNewTime();
    EXPECT_EQ(game->peopleRewardDates[7], UtcDate(Utc(10h + 30min)));
    EXPECT_EQ(game->peopleRewardDates[7].kind, DateTimeKind::Utc);
    EXPECT_EQ((*ReadSave().peopleRewardDates)[7], UtcDate(Utc(10h + 30min))) << "saved";
    EXPECT_TRUE(Waiting(p));
    EXPECT_FALSE(Arrow(7).Node().ActiveSelf());
    EXPECT_EQ(p.time->text, "0:30:0");
    EXPECT_EQ(p.Arc(), 360);

    At(Utc(10h + 1s));
    EXPECT_EQ(p.time->text, "0:29:59");
    EXPECT_EQ(p.Arc(), 348);
    At(Utc(10h + 29min + 59s));
    EXPECT_EQ(p.time->text, "0:0:1");
    EXPECT_TRUE(Waiting(p));
    At(Utc(10h + 30min));
    EXPECT_TRUE(Ready(p));
    EXPECT_FALSE(p.timerSign->ActiveSelf());
    EXPECT_EQ(p.time->text, "0:00:00");
    EXPECT_EQ(p.Arc(), 0);
    EXPECT_TRUE(Arrow(7).Node().ActiveSelf());
}

TEST_F(PeopleTest, ACooldownOfTwoHoursWithAnHourAndAHalfLeftShowsThreeQuartersOfTheArc) {
    PersonNodes p = MakePerson("Person9");
    p.person->cooldownHours = 2;
    p.person->cooldownMinutes = 0;
    SetClock(Utc(10h));
    Show(p);
    p.person->SetNewTime();
    At(Utc(10h + 30min));
    EXPECT_EQ(p.time->text, "1:30:0");
    EXPECT_EQ(p.Arc(), 270);
}

TEST_F(PeopleTest, ADateEqualToNowAtStartTurnsReadyAtTheCountdownsFirstTick) {
    game->peopleRewardDates.Set(4, UtcDate(Utc(10h)));
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person4");
    Show(p);
    EXPECT_TRUE(Ready(p));
    EXPECT_EQ(p.time->text, "0:00:00") << "the timer ran its first tick";
}

TEST_F(PeopleTest, AClaimedPersonWaitsWhenItsLevelIsPlayedAgain) {
    SetClock(Utc(10h));
    PersonNodes first = MakePerson("Person6");
    Show(first);
    first.person->SetNewTime();
    engine.Destroy(&first.Node());
    Frame(FRAME);

    SetClock(Utc(10h + 10min));
    PersonNodes again = MakePerson("Person6");
    Show(again);
    EXPECT_TRUE(Waiting(again));
    EXPECT_EQ(again.time->text, "0:20:0");
}

TEST_F(PeopleTest, TheRewardReturnsAfterItsCooldownAcrossARestart) {
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person11", "diamond", 3);
    Show(p);
    p.person->SetNewTime();

    // The app quits and starts again: a new game manager reads the save file.
    engine.Destroy(&game->Node());
    Frame(FRAME);
    ASSERT_EQ(Singleton::Instance.get(), nullptr);
    const std::size_t opened = requestedScenes.size();
    game = CreateManager();
    for (int i = 0; i < 10 && requestedScenes.size() == opened; ++i) Frame(FRAME);
    Frame(FRAME);
    EXPECT_EQ(game->peopleRewardDates[11], UtcDate(Utc(10h + 30min)));

    SetClock(Utc(10h + 20min));
    PersonNodes after = MakePerson("Person11", "diamond", 3);
    Show(after);
    EXPECT_TRUE(Waiting(after));
    EXPECT_EQ(after.time->text, "0:10:0");
    At(Utc(10h + 30min));
    EXPECT_TRUE(after.diamondSign->ActiveSelf());
}

// The device clock changed after a claim at 10:00 with the default cooldown of 30 minutes.
struct ClockChangeCase {
    const char* name;
    Clock::TimePoint changedTo;
    Clock::TimePoint readyAt;  // on the changed clock
};

class ClockChange : public PeopleTest, public ::testing::WithParamInterface<ClockChangeCase> {};

TEST_P(ClockChange, NeitherGrantsEarlyNorLocksTheRewardForLongerThanACooldown) {
    const ClockChangeCase& c = GetParam();
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person8");
    Show(p);
    p.person->SetNewTime();

    if (c.readyAt > c.changedTo) {
        At(c.changedTo);
        EXPECT_TRUE(Waiting(p)) << "not early";
        At(c.readyAt - 1s);
        EXPECT_TRUE(Waiting(p));
    }
    At(c.readyAt);
    EXPECT_TRUE(Ready(p)) << "not locked";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ClockChange,
    ::testing::Values(ClockChangeCase{"ForwardPastTheDate", Utc(11h), Utc(11h)},
                      ClockChangeCase{"ForwardWithinTheCooldown", Utc(10h + 10min),
                                      Utc(10h + 30min)},
                      ClockChangeCase{"BackTenMinutes", Utc(9h + 50min), Utc(10h + 20min)},
                      ClockChangeCase{"BackADay", Utc(10h + 5min, -1), Utc(10h + 35min, -1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeopleTest, AClockSetBackCountsAsACooldownFromNowInMemoryUntilTheNextSave) {
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person8");
    Show(p);
    p.person->SetNewTime();
    At(Utc(10h + 5min, -1));
    EXPECT_EQ(p.time->text, "0:30:0");
    EXPECT_EQ(game->peopleRewardDates[8], UtcDate(Utc(10h + 35min, -1)));
    EXPECT_EQ((*ReadSave().peopleRewardDates)[8], UtcDate(Utc(10h + 30min)))
        << "the file keeps the claimed date until something is saved";
    game->SaveGame();
    EXPECT_EQ((*ReadSave().peopleRewardDates)[8], UtcDate(Utc(10h + 35min, -1)));
}

TEST_F(PeopleTest, DatesAreComparedByTicksWhateverTheirKind) {
    game->peopleRewardDates.Set(5, DateTime{UtcDate(Utc(10h + 10min)).ticks, DateTimeKind::Local});
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person5");
    Show(p);
    EXPECT_EQ(p.time->text, "0:10:0");
}

// --- claims through the racer --------------------------------------------------------------

struct ClaimCase {
    const char* reward;
    int coins, diamonds;  // after a claim of 6 from 2 bricks and 4 diamonds
};

class RacerClaim : public PeopleTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(RacerClaim, WalkingIntoTheRewardSignGrantsItOnceAndStartsTheCooldown) {
    const ClaimCase& c = GetParam();
    game->coins = 2;
    game->diamonds = 4;
    SetClock(Utc(10h));
    PersonNodes p =
        MakePerson("Person10", c.reward, 6, racerNode->Position() + glm::vec3(0, -1, 0));
    Show(p);
    RunFor(1.0);
    EXPECT_EQ(game->coins, c.coins);
    EXPECT_EQ(game->diamonds, c.diamonds);
    EXPECT_EQ(game->peopleRewardDates[10], UtcDate(Utc(10h + 30min)));
    EXPECT_TRUE(Waiting(p)) << "the sign and its claim volume are gone";
    RunFor(2.0);
    EXPECT_EQ(game->coins, c.coins) << "standing on does not claim again";
    EXPECT_EQ(game->diamonds, c.diamonds);
    EXPECT_EQ((*ReadSave().peopleRewardDates)[10], UtcDate(Utc(10h + 30min)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RacerClaim,
                         ::testing::Values(ClaimCase{"brick", 8, 4}, ClaimCase{"diamond", 2, 10}),
                         [](const auto& info) { return std::string(info.param.reward); });

TEST_F(PeopleTest, AReturnedRewardCanBeClaimedAgainByTheRacerStandingThere) {
    game->coins = 0;
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person10", "brick", 5, racerNode->Position() + glm::vec3(0, -1, 0));
    Show(p);
    RunFor(0.5);
    ASSERT_EQ(game->coins, 5);
    At(Utc(10h + 30min));
    RunFor(0.5);
    EXPECT_EQ(game->coins, 10);
    EXPECT_EQ(game->peopleRewardDates[10], UtcDate(Utc(11h)));
}

// --- hidden and shown, and indices out of range --------------------------------------------

TEST_F(PeopleTest, AWaitingPersonHiddenAndShownAgainCountsDownStill) {
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person12");
    Show(p);
    p.person->SetNewTime();
    p.Node().SetActive(false);
    SetClock(Utc(10h + 40min));
    RunFor(2.0);
    p.Node().SetActive(true);
    Frame(FRAME);
    EXPECT_TRUE(Ready(p));
    EXPECT_TRUE(Arrow(12).Node().ActiveSelf());
}

TEST_F(PeopleTest, AnIndexBeyondTheArrowsAndTheDatesIsIgnored) {
    arrows->arrows.resize(5);
    game->peopleRewardDates = SaveList<DateTime>{};
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person20");
    Show(p);
    EXPECT_TRUE(Ready(p));
    p.person->SetNewTime();
    EXPECT_EQ(game->peopleRewardDates.Count(), 0);
    RunFor(1.0);
    EXPECT_TRUE(Ready(p)) << "nothing kept for it: the reward stays ready";
}

}  // namespace
}  // namespace mf::test
