/*
 * Checks the people who hand out a reward and then make the player wait: their number, the
 * countdown's text and arc, the arrow pointing to them, claims, and the dates kept in the save.
 * Tables of cases cover the static functions first. The fixture tests then make a person, which
 * starts hidden, show it, set the device clock, run frames and read the signs, the timer and the
 * stored date. A claim comes either from calling SetNewTime, which starts the wait without the
 * racer, or from the racer touching the reward's sign. One group plays whole stories of clock
 * moves and restarts through a single loop.
 */
#include "base/PeopleController.h"

#include <gtest/gtest.h>

#include <cstdio>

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

// Person17 contains 1, 7 and 17, and the largest wins. A name without a number gives 0, the same
// index as Person0. Each case's name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Names, PersonIndex,
                         ::testing::Values(IndexCase{"Person7", 7}, IndexCase{"Person17", 17},
                                           IndexCase{"Person12", 12}, IndexCase{"Person24", 24},
                                           IndexCase{"Person0", 0}, IndexCase{"Gardener", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the countdown's text and arc ----------------------------------------------------------

constexpr std::int64_t Ticks(std::chrono::system_clock::duration d) {
    // Fractions of a second are cut off before the scaling, so 1.9 s gives the ticks of 1 s.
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

// The fields are not padded: 29 min 5 s reads 0:29:5. Whole days are dropped, so 26 h 3 min 4 s
// leaves 2 h and reads 2:3:4.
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

// The arc is the whole minutes left × 360 / the cooldown's minutes: 90 of 120 gives 270, and 29
// min 59 s counts as 29 of 30, which gives 348. With 59 s left it is already 0. More time left
// than the cooldown stays at 360, and a cooldown of 0 gives 0 instead of a division by zero.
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
    // This frame would start the person if being hidden did not prevent it, and its start is what
    // adds an entry to rotObjects.
    Frame(FRAME);
    EXPECT_TRUE(PeopleController::rotObjects.empty()) << "not started while hidden";
    Show(p);
    EXPECT_EQ(p.person->personIndex, 7);
    EXPECT_EQ(p.person->GetPersonIndex(), 7);
    // The default cooldown. The tests below that set no cooldown count their times on it.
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
    // Fails only if arrow 4 is both active and has a sprite; active without a sprite is allowed.
    EXPECT_FALSE(Arrow(4).Node().ActiveSelf() && Arrow(4).sprite) << "only its own arrow";
}

// A reward that is not the word diamond, such as gold, takes the brick sign and pin.
INSTANTIATE_TEST_SUITE_P(Kinds, FreshSave,
                         ::testing::Values(RewardKindCase{"brick", true},
                                           RewardKindCase{"diamond", false},
                                           RewardKindCase{"gold", true}),
                         [](const auto& info) { return std::string(info.param.reward); });

TEST_F(PeopleTest, TheArrowFollowsAReadyPersonAndHidesWhileItIsOnTheScreen) {
    // The person starts 12 ahead on z, in view, and later moves 80 to the left. Its reward stays
    // ready throughout, so the place on the screen alone decides about the arrow.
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
    // Comes before the person's first frame, so the index has to be known from the name already.
    // An index of 0 would hide arrow 0 instead, which the check of hideArrows[0] would show.
    arrows->CallHideArrow(p.person->GetPersonIndex());
    Frame(FRAME);
    EXPECT_TRUE(Ready(p));
    EXPECT_FALSE(Arrow(7).Node().ActiveSelf());
    EXPECT_FALSE(arrows->hideArrows[0]) << "not another person's arrow";
    // Just past the hiding time: the arrow has to come back without another call.
    RunFor(Arrows::HIDE_TIME + 0.1);
    EXPECT_TRUE(Arrow(7).Node().ActiveSelf());
}

TEST_F(PeopleTest, TheIdleFlagsThatAreSetReachThePersonsAnimator) {
    PersonNodes p = MakePerson("Person2");
    // The animator and the flags are put in place before Show, because the person starts when it
    // is shown and passes its flags on from there.
    Animator* animator = SceneNode::Create("Model", &p.Node())->AddComponent<Animator>();
    p.person->danceRumba = true;
    p.person->jump = true;
    Show(p);
    EXPECT_FALSE(animator->GetBool("excited"));
    EXPECT_FALSE(animator->GetBool("danceHipHop"));
    EXPECT_TRUE(animator->GetBool("danceRumba"));
    EXPECT_TRUE(animator->GetBool("jump"));
}

// rotObjects is static and does not end with a level, so opening one has to empty it.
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
    // The date is counted from the clock: 10:00 + 30 min is stored as UTC at index 7, both in
    // memory and in the save file, with no frame in between.
    p.person->SetNewTime();
    EXPECT_EQ(game->peopleRewardDates[7], UtcDate(Utc(10h + 30min)));
    EXPECT_EQ(game->peopleRewardDates[7].kind, DateTimeKind::Utc);
    EXPECT_EQ((*ReadSave().peopleRewardDates)[7], UtcDate(Utc(10h + 30min))) << "saved";
    EXPECT_TRUE(Waiting(p));
    EXPECT_FALSE(Arrow(7).Node().ActiveSelf());
    EXPECT_EQ(p.time->text, "0:30:0");
    EXPECT_EQ(p.Arc(), 360);

    // 29 min 59 s are left. The text counts the seconds, while the arc takes 29 whole minutes at
    // 12 degrees each, 348.
    At(Utc(10h + 1s));
    EXPECT_EQ(p.time->text, "0:29:59");
    EXPECT_EQ(p.Arc(), 348);
    At(Utc(10h + 29min + 59s));
    EXPECT_EQ(p.time->text, "0:0:1");
    EXPECT_TRUE(Waiting(p));
    // Ready at the very moment of the date, not one second later. The timer then rests at 0:00:00
    // with padded zeros, unlike the plain numbers of a running countdown.
    At(Utc(10h + 30min));
    EXPECT_TRUE(Ready(p));
    EXPECT_FALSE(p.timerSign->ActiveSelf());
    EXPECT_EQ(p.time->text, "0:00:00");
    EXPECT_EQ(p.Arc(), 0);
    EXPECT_TRUE(Arrow(7).Node().ActiveSelf());
}

TEST_F(PeopleTest, ACooldownOfTwoHoursWithAnHourAndAHalfLeftShowsThreeQuartersOfTheArc) {
    PersonNodes p = MakePerson("Person9");
    // Both fields are set before Show, while the person has not started. The minutes must be
    // cleared too: with the default 30 left in, the cooldown would be 150 minutes and 90 left
    // would give an arc of 216, not 270.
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
    // Set before the person exists, so that its start finds a date with exactly 0 time left, the
    // edge between waiting and ready.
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
    // Only the person goes; the game manager keeps its dates. A new person with the same number
    // finds 10:30 there, and at 10:10 has 20 minutes left.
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
    // The old manager is gone only after this frame. The new one may not be made before the
    // singleton is empty.
    Frame(FRAME);
    ASSERT_EQ(Singleton::Instance.get(), nullptr);
    const std::size_t opened = requestedScenes.size();
    game = CreateManager();
    // Runs frames until the new manager asks for a scene, which shows that its start-up has come
    // that far. The limit of 10 keeps a failed start from looping for ever.
    for (int i = 0; i < 10 && requestedScenes.size() == opened; ++i) Frame(FRAME);
    Frame(FRAME);
    EXPECT_EQ(game->peopleRewardDates[11], UtcDate(Utc(10h + 30min)));

    // The clock moves only after the restart: 10:30 from the save minus 10:20 leaves 10 minutes.
    SetClock(Utc(10h + 20min));
    PersonNodes after = MakePerson("Person11", "diamond", 3);
    Show(after);
    EXPECT_TRUE(Waiting(after));
    EXPECT_EQ(after.time->text, "0:10:0");
    At(Utc(10h + 30min));
    EXPECT_TRUE(after.diamondSign->ActiveSelf());
}

// --- the clock moved: forward, back, across days, far, and across restarts ------------------

// One move of a story told to a brick person of the default 30 minutes, off the screen: the
// device clock set to a moment or moved by a span, the racer walking into the person (and out
// again), or the app quitting and starting again from its save file. After each move one
// countdown step runs and what the player sees must be `ready` (the reward's sign) or waiting
// (the timer), with `grants` rewards granted so far.
struct ClockMove {
    enum Kind { SET, BY, CLAIM, RESTART } kind;
    // `by` is read for BY and `to` for SET; a claim or a restart leaves both at their defaults.
    std::chrono::system_clock::duration by{};
    Clock::TimePoint to{};
    bool ready = false;
    // A running total and not what this move adds: a claim that must be refused repeats the number
    // of the move before it.
    int grants = 0;
};

ClockMove SetTo(Clock::TimePoint to, bool ready, int grants) {
    return {ClockMove::SET, {}, to, ready, grants};
}
ClockMove MoveBy(std::chrono::system_clock::duration by, bool ready, int grants) {
    return {ClockMove::BY, by, {}, ready, grants};
}
ClockMove Claim(bool ready, int grants) {
    return {ClockMove::CLAIM, {}, {}, ready, grants};
}
ClockMove Restart(bool ready, int grants) {
    return {ClockMove::RESTART, {}, {}, ready, grants};
}

struct ClockStory {
    const char* name;
    Clock::TimePoint start;  // the clock when the person is first shown (a fresh save: ready)
    std::vector<ClockMove> moves;
    const char* reward = "brick";  // or "diamond": kept by the save, where bricks are the level's
};

// GoogleTest finds this overload by its argument's type and prints a failing story by name instead
// of as raw bytes.
void PrintTo(const ClockStory& story, std::ostream* out) {
    *out << story.name;
}

constexpr int STORY_REWARD = 5;
// Has to equal the default cooldown of a person, since the stories set none and their times are
// counted on it.
constexpr std::chrono::minutes STORY_COOLDOWN{30};

class ClockMoves : public PeopleTest, public ::testing::WithParamInterface<ClockStory> {
protected:
    // Beside the view, where the arrow is up exactly when the reward is ready; in view it would be
    // hidden in both states.
    static constexpr glm::vec3 AWAY{60, 0, 0};

    PersonNodes ShowPerson() {
        // The 8 in the name is the index under which the story reads the arrow and the date.
        PersonNodes p = MakePerson("Person8", GetParam().reward, STORY_REWARD, AWAY);
        Show(p);
        return p;
    }
    // The racer walks into the person's signs and the person is put back off the screen.
    void WalkIn(const PersonNodes& p) {
        // The person is moved to the racer rather than the racer to the person, and half a second
        // gives the physics time to report the contact. A waiting person has no claim volume
        // shown, so the visit then grants nothing.
        p.Node().SetPosition(racerNode->Position() + glm::vec3(0, -1, 0));
        RunFor(0.5);
        p.Node().SetPosition(AWAY);
        Frame(FRAME);
    }
    // The app quits and starts again: a new game manager reads the save file and opens its
    // level, which clears the world; the level is built again with the person in it.
    PersonNodes RestartApp() {
        engine.Destroy(&game->Node());
        Frame(FRAME);
        EXPECT_EQ(Singleton::Instance.get(), nullptr);
        const std::size_t opened = requestedScenes.size();
        game = CreateManager();
        for (int i = 0; i < 10 && requestedScenes.size() == opened; ++i) Frame(FRAME);
        Frame(FRAME);
        game->gamePaused = false;  // as the level's start leaves it
        // The list is static and lives on when the restart happens inside one process; a real
        // restart would begin with an empty one.
        PeopleController::rotObjects.clear();
        BuildLevel();
        BuildArrows();
        Frame(FRAME);
        // The old person went with its level, so the caller must go on with the nodes returned
        // here.
        return ShowPerson();
    }
};

TEST_P(ClockMoves, NeverGrantTwiceNeverLockForEverAndShowNothingNegative) {
    SetClock(GetParam().start);
    PersonNodes p = ShowPerson();
    // Bricks are the level's: opening a level, after a restart too, starts them from 0. Diamonds
    // are kept by the save.
    const bool diamonds = std::string(GetParam().reward) == PeopleController::REWARD_DIAMOND;
    const auto granted = [&] { return diamonds ? game->diamonds : game->coins; };
    // Starts at minus what is held, so that before + granted() is the sum granted since the story
    // began. From 0 bricks, one claim gives 0 + 5, which equals 1 × STORY_REWARD.
    int before = -granted();
    int step = 0;
    for (const ClockMove& move : GetParam().moves) {
        ++step;
        switch (move.kind) {
            case ClockMove::SET:
                SetClock(move.to);
                break;
            case ClockMove::BY:
                // Counted from the clock as it stands, so spans add up over the moves: 10 min, 19
                // min 59 s and 1 s make exactly the cooldown of 30 min.
                SetClock(now + move.by);
                break;
            case ClockMove::CLAIM:
                WalkIn(p);
                break;
            case ClockMove::RESTART: {
                const int held = granted();
                p = RestartApp();
                if (diamonds) EXPECT_EQ(granted(), held) << "the diamonds are kept by the save";
                // Evens out what the restart took. With 5 bricks held and 0 after it, before grows
                // by 5 and the sum stays 5. Diamonds are the same on both sides, so before does
                // not change.
                before += held - granted();
                break;
            }
        }
        // Gives the countdown one step in which to see the new clock; checked earlier, the signs
        // could still show the state before the move.
        RunFor(PeopleController::COUNTDOWN_STEP);
        SCOPED_TRACE("move " + std::to_string(step));

        EXPECT_EQ(Ready(p), move.ready);
        // Catches both signs shown at once as well as neither.
        EXPECT_NE(Ready(p), Waiting(p)) << "one look at a time";
        EXPECT_EQ(before + granted(), move.grants * STORY_REWARD) << "each reward granted once";
        EXPECT_EQ(Arrow(8).Node().ActiveSelf(), Ready(p))
            << "off the screen: the arrow shows a ready reward";

        // Never locked for longer than one cooldown from now, whatever the clock did.
        const DateTime date = game->peopleRewardDates[8];
        // This bound keeps a clock set back from locking the reward. After a claim at 10:00 and a
        // move back by a day, the date 10:30 would be 24 h 30 min away; it has to come down to 30
        // min at most.
        EXPECT_LE(date.ticks, UtcDate(now).ticks + PeopleController::CooldownTicks(STORY_COOLDOWN));
        if (Waiting(p)) {
            int h = -1, m = -1, sec = -1;
            char rest = 0;
            // The fourth field catches text after the seconds: h:m:s alone fills three, and
            // anything behind it makes the result 4. A minus sign is still read as a number and
            // fails the range check below.
            ASSERT_EQ(std::sscanf(p.time->text.c_str(), "%d:%d:%d%c", &h, &m, &sec, &rest), 3)
                << p.time->text;
            // Hours get no upper limit here, because the next check bounds the whole span by the
            // cooldown.
            EXPECT_TRUE(h >= 0 && m >= 0 && m < 60 && sec >= 0 && sec < 60) << p.time->text;
            EXPECT_LE(std::chrono::hours(h) + std::chrono::minutes(m) + std::chrono::seconds(sec),
                      STORY_COOLDOWN)
                << p.time->text;
            EXPECT_GE(p.Arc(), 0);
            EXPECT_LE(p.Arc(), PeopleController::ARC_FULL);
        }
    }
}

// Gives `at` after midnight UTC of a calendar day, also for days before 1970, where the count from
// the epoch is negative.
Clock::TimePoint Day(std::chrono::year_month_day day, std::chrono::system_clock::duration at) {
    return std::chrono::sys_days{day} + at;
}

// The edges lie one second apart: waiting with 1 s left, ready at 0. In BackADayAfterAClaim the
// date becomes 10:30 of the day before, so 29 min 59 s later the person still waits and 1 s after
// that it is ready. In ADateBefore1970 the second claim's date lies in 1969, so the return to
// 10:00 finds it long past and the reward ready. The two stories at the ends of the clock's range
// stay 24 h inside it, which leaves room to add a cooldown without overflow.
INSTANTIATE_TEST_SUITE_P(
    Stories, ClockMoves,
    ::testing::Values(
        ClockStory{"ForwardAnHourTwice",
                   Utc(10h),
                   {Claim(false, 1), MoveBy(1h, true, 1), Claim(false, 2), MoveBy(1h, true, 2),
                    Claim(false, 3)}},
        ClockStory{"ForwardWithinAndThenPastTheCooldown",
                   Utc(10h),
                   {Claim(false, 1), MoveBy(10min, false, 1), Claim(false, 1),
                    MoveBy(19min + 59s, false, 1), MoveBy(1s, true, 1), Claim(false, 2)}},
        ClockStory{"BackADayAfterAClaim",
                   Utc(10h),
                   {Claim(false, 1), MoveBy(-24h, false, 1), Claim(false, 1),
                    MoveBy(29min + 59s, false, 1), MoveBy(1s, true, 1), Claim(false, 2)}},
        ClockStory{"BackAYearAfterAClaim",
                   Utc(10h),
                   {Claim(false, 1), MoveBy(-24h * 365, false, 1), MoveBy(29min + 59s, false, 1),
                    MoveBy(1s, true, 1), Claim(false, 2)}},
        ClockStory{
            "BackADayWhileTheRewardIsReady",
            Utc(10h),
            {MoveBy(-24h, true, 0), Claim(false, 1), MoveBy(1h, true, 1), MoveBy(-24h, false, 1),
             MoveBy(29min + 59s, false, 1), MoveBy(1s, true, 1), Claim(false, 2)}},
        ClockStory{"ForwardAcrossMidnight",
                   Utc(23h + 50min),
                   {Claim(false, 1), MoveBy(15min, false, 1), MoveBy(14min + 59s, false, 1),
                    MoveBy(1s, true, 1), Claim(false, 2)}},
        ClockStory{"AHugeJumpForwardAndBack",
                   Utc(10h),
                   {Claim(false, 1), SetTo(Day(2200y / 1 / 1, 0h), true, 1), Claim(false, 2),
                    SetTo(Utc(10h), false, 2), MoveBy(30min, true, 2), Claim(false, 3)}},
        ClockStory{"TheLastMomentTheClockHoldsAndBack",
                   Utc(10h),
                   {SetTo(Clock::TimePoint::max() - 24h, true, 0), Claim(false, 1),
                    SetTo(Utc(10h), false, 1), MoveBy(30min, true, 1), Claim(false, 2)}},
        ClockStory{
            "ADateBefore1970",
            Utc(10h),
            {Claim(false, 1), SetTo(Day(1969y / 7 / 20, 20h + 17min), false, 1),
             MoveBy(30min, true, 1), Claim(false, 2), SetTo(Utc(10h), true, 2), Claim(false, 3)}},
        ClockStory{"TheFirstMomentTheClockHolds",
                   Utc(10h),
                   {SetTo(Clock::TimePoint::min() + 24h, true, 0), Claim(false, 1),
                    MoveBy(10min, false, 1), MoveBy(20min, true, 1), Claim(false, 2)}},
        ClockStory{
            "RestartsAroundAClockSetBack",
            Utc(10h),
            {Claim(false, 1), Restart(false, 1), MoveBy(-24h, false, 1), Restart(false, 1),
             Claim(false, 1), MoveBy(30min, true, 1), Restart(true, 1), Claim(false, 2),
             Restart(false, 2), MoveBy(24h * 365, true, 2), Restart(true, 2), Claim(false, 3)}},
        ClockStory{"RestartsLessThanACooldownApartAfterASetBack",
                   Utc(10h),
                   {Claim(false, 1), MoveBy(-24h, false, 1), MoveBy(25min, false, 1),
                    Restart(false, 1), MoveBy(4min + 59s, false, 1), Restart(false, 1),
                    MoveBy(1s, true, 1), Claim(false, 2)}},
        ClockStory{"DiamondsBackADayAfterAClaim",
                   Utc(10h),
                   {Claim(false, 1), MoveBy(-24h, false, 1), Claim(false, 1),
                    MoveBy(29min + 59s, false, 1), MoveBy(1s, true, 1), Claim(false, 2)},
                   "diamond"},
        ClockStory{
            "DiamondsRestartsAroundAClockSetBack",
            Utc(10h),
            {Claim(false, 1), Restart(false, 1), MoveBy(-24h, false, 1), Restart(false, 1),
             Claim(false, 1), MoveBy(30min, true, 1), Restart(true, 1), Claim(false, 2),
             Restart(false, 2), MoveBy(24h * 365, true, 2), Restart(true, 2), Claim(false, 3)},
            "diamond"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeopleTest, AClockSetBackCountsAsACooldownFromNowAndIsSaved) {
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person8");
    Show(p);
    p.person->SetNewTime();
    // Five past ten on the day before. The stored 10:30 is now 24 h 25 min ahead, more than a
    // cooldown, so it is replaced by 10:05 + 30 min, 10:35 of that earlier day.
    At(Utc(10h + 5min, -1));
    EXPECT_EQ(p.time->text, "0:30:0");
    EXPECT_EQ(game->peopleRewardDates[8], UtcDate(Utc(10h + 35min, -1)));
    EXPECT_EQ((*ReadSave().peopleRewardDates)[8], UtcDate(Utc(10h + 35min, -1)))
        << "a restart waits for the same moment";
}

TEST_F(PeopleTest, DatesAreComparedByTicksWhateverTheirKind) {
    // The same ticks, marked as local time. If the kind led to a conversion, the wait would shift
    // by the device's offset from UTC; taken by ticks alone it is 10 minutes.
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
    // Both counts start at different values, so a reward added to the wrong one shows: bricks go
    // from 2 to 8 with diamonds left at 4, or diamonds from 4 to 10 with bricks left at 2.
    game->coins = 2;
    game->diamonds = 4;
    SetClock(Utc(10h));
    // Placed 1 below the racer, so that the racer touches the sign's volume without having to
    // move.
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
    // The racer has not moved since the first claim, so the second one has to come from the sign
    // appearing around it. The new date counts from that claim: 10:30 + 30 min is 11:00.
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
    // The date 10:30 passes while the person is hidden. Being ready must follow from comparing the
    // date with the clock, since the 2 s of frames run here could not use up 30 minutes.
    SetClock(Utc(10h + 40min));
    RunFor(2.0);
    p.Node().SetActive(true);
    Frame(FRAME);
    EXPECT_TRUE(Ready(p));
    EXPECT_TRUE(Arrow(12).Node().ActiveSelf());
}

TEST_F(PeopleTest, AnIndexBeyondTheArrowsAndTheDatesIsIgnored) {
    // Index 20 lies beyond the 5 arrows left and beyond the empty list of dates, so both lookups
    // meet a number out of range.
    arrows->arrows.resize(5);
    game->peopleRewardDates = SaveList<DateTime>{};
    SetClock(Utc(10h));
    PersonNodes p = MakePerson("Person20");
    Show(p);
    EXPECT_TRUE(Ready(p));
    p.person->SetNewTime();
    // The date is dropped and the list does not grow to make room for index 20.
    EXPECT_EQ(game->peopleRewardDates.Count(), 0);
    RunFor(1.0);
    EXPECT_TRUE(Ready(p)) << "nothing kept for it: the reward stays ready";
}

}  // namespace
}  // namespace mf::test
