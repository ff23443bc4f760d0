/*
 * Checks PowerAnimation, which sends one of six HUD icons from a part's place on the screen to a
 * given end point when CallPlay gets a power's name. The fixture builds a level and one hidden
 * icon per power; the tests then advance time in fixed frames and read each icon's active flag and
 * position. Flags on the level's Powers object can veto a call, so the parameterised test sets the
 * flag concerned before it calls.
 */
#include "assembly/PowerAnimation.h"

#include <gtest/gtest.h>

#include "game/Powers.h"
#include "platform/anim/Animation.h"
#include "platform/core/Maths.h"
#include "race/RaceTestSupport.h"

namespace mf::test {
namespace {

// Frames of 1/16 s: the 0.75-second flight is exactly twelve of them.
constexpr float SIXTEENTH = 1.0f / 16.0f;

class PowerAnimationTest : public RaceTest {
protected:
    // The level comes before the icons because BuildIcons hangs them on the HUD scene's canvas.
    // The closing frame lets the new nodes run once before a test calls CallPlay.
    void SetUp() override {
        RaceTest::SetUp();
        BuildLevel();
        icons = BuildIcons();
        Frame(SIXTEENTH);
    }
    PowerAnimation* BuildIcons() {
        PowerAnimation* pa =
            SceneNode::Create("PowerAnimation", hudScene->canvas)->AddComponent<PowerAnimation>();
        // Pointers to members let one loop fill six separately named fields. The array holds as
        // many entries as the loop bound, so a new icon needs both changed.
        Ref<SceneNode> PowerAnimation::*fields[] = {
            &PowerAnimation::run, &PowerAnimation::swim,   &PowerAnimation::climb,
            &PowerAnimation::fly, &PowerAnimation::strong, &PowerAnimation::smart};
        for (int i = 0; i < 6; ++i) {
            SceneNode* icon =
                HUDScene::Box("Icon" + std::to_string(i), &pa->Node(), {0, 0}, {40, 40});
            icon->AddComponent<Image>();
            HUDScene::Animated(icon);
            // Icons start hidden, so an active icon in a test proves that a call started it.
            icon->SetActive(false);
            pa->*fields[i] = icon;
        }
        return pa;
    }
    PowerAnimation* icons = nullptr;
};

// After k frames the icon must be k/12 of the way, for example halfway at k = 6. The loop stops at
// 11 because the twelfth frame hides the icon instead of moving it.
TEST_F(PowerAnimationTest, AnIconFliesFromThePartsScreenPointToTheEndAndHidesWithoutSnapping) {
    const glm::vec3 part{1.5f, 7.0f, 0.0f};
    const glm::vec3 from = camera->WorldToScreenPoint(part);
    const glm::vec3 end{400.0f, 800.0f, 0.0f};
    icons->CallPlay("fly", part, end);
    SceneNode* icon = icons->fly.get();
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_NEAR(icon->Position().x, from.x, 0.01f);
    EXPECT_NEAR(icon->Position().y, from.y, 0.01f);
    EXPECT_TRUE(icon->GetComponent<Animation>()->IsPlaying());
    for (int k = 1; k < 12; ++k) {
        Frame(SIXTEENTH);
        ASSERT_TRUE(icon->ActiveSelf()) << "frame " << k;
        const glm::vec3 expected = LerpUnclamped(from, end, float(k) / 12.0f);
        EXPECT_NEAR(icon->Position().x, expected.x, 0.01f) << "frame " << k;
        EXPECT_NEAR(icon->Position().y, expected.y, 0.01f) << "frame " << k;
    }
    const glm::vec3 last = icon->Position();
    Frame(SIXTEENTH);
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(icon->Position(), last) << "the icon does not snap to the end";
    // The icon stays at 11/12 of its way, so a twelfth of the distance is still left when it
    // disappears.
    EXPECT_GT(glm::distance(glm::vec2(last), glm::vec2(end)), 1.0f);
}

struct CallCase {
    std::string power;
    Ref<SceneNode> PowerAnimation::*icon;  // null: none flies
    bool Powers::*used;                    // switched off when `allowed` is false
    bool allowed;
};

void PrintTo(const CallCase& c, std::ostream* os) {
    *os << '"' << c.power << '"' << (c.allowed ? "" : " unused");
}

class Calls : public PowerAnimationTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(Calls, OnlyAKnownPowerThatTheLevelUsesFliesItsOwnIcon) {
    const CallCase& c = GetParam();
    // Turned on for every case, so that "Science" is refused for its name and not for a flag that
    // is off. The next line overrides it where usedScience is the flag under test.
    powers->usedScience = true;
    if (c.used) powers->*c.used = c.allowed;
    icons->CallPlay(c.power, {0, 7, 0}, {100, 100, 0});
    Ref<SceneNode> PowerAnimation::*fields[] = {&PowerAnimation::run,    &PowerAnimation::swim,
                                                &PowerAnimation::climb,  &PowerAnimation::fly,
                                                &PowerAnimation::strong, &PowerAnimation::smart};
    // Checks all six icons, so a call that also started a wrong icon would fail. With a null icon
    // no field matches and every icon must stay hidden.
    for (auto field : fields)
        EXPECT_EQ((icons->*field)->ActiveSelf(), c.allowed && field == c.icon);
}

INSTANTIATE_TEST_SUITE_P(
    PowerAnimation, Calls,
    ::testing::Values(CallCase{"run", &PowerAnimation::run, &Powers::usedSpeed, true},
                      CallCase{"swim", &PowerAnimation::swim, &Powers::usedSwim, true},
                      CallCase{"climb", &PowerAnimation::climb, &Powers::usedClimb, true},
                      CallCase{"fly", &PowerAnimation::fly, &Powers::usedFly, true},
                      CallCase{"strong", &PowerAnimation::strong, &Powers::usedStrong, true},
                      CallCase{"smart", &PowerAnimation::smart, &Powers::usedScience, true},
                      CallCase{"fly", &PowerAnimation::fly, &Powers::usedFly, false},
                      CallCase{"smart", &PowerAnimation::smart, &Powers::usedScience, false},
                      // power words of part names are no icon names
                      CallCase{"Fly", nullptr, nullptr, false},
                      CallCase{"Science", nullptr, nullptr, false},
                      CallCase{"", nullptr, nullptr, false}));

// Climb starts at frame 0 and smart at frame 4. After 7 more frames climb is at 11 and still
// visible, one more brings it to 12 and hides it, and smart, then at 8, needs the last 4.
TEST_F(PowerAnimationTest, TwoIconsFlyAtOnceEachOnItsOwnWay) {
    icons->CallPlay("climb", {-2, 7, 0}, {100, 900, 0});
    Frames(4, SIXTEENTH);
    icons->CallPlay("smart", {2, 7, 0}, {500, 900, 0});
    powers->usedScience = true;
    // No frame passes between the two "smart" calls, so its twelve frames count from here whatever
    // the first call did.
    icons->CallPlay("smart", {2, 7, 0}, {500, 900, 0});
    Frames(7, SIXTEENTH);
    EXPECT_TRUE(icons->climb->ActiveSelf());
    EXPECT_TRUE(icons->smart->ActiveSelf());
    Frame(SIXTEENTH);
    EXPECT_FALSE(icons->climb->ActiveSelf()) << "twelve frames after its start";
    EXPECT_TRUE(icons->smart->ActiveSelf());
    Frames(4, SIXTEENTH);
    EXPECT_FALSE(icons->smart->ActiveSelf());
}

}  // namespace
}  // namespace mf::test
