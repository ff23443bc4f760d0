/*
 * Checks how an Animator picks a clip from its parameters. Rules are tried in order at each engine
 * step, the first whose conditions all hold names the state and its clip, and the default clip
 * fills in when none does. Tests set parameters, step the engine and read the state name or the
 * model's pose. The clip then plays with the same start frame, wrapping and events as elsewhere.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimTestKit.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {

using test::ClipFrom;

// Each state's clip puts the model at its own height, so the pose tells which one plays.
std::shared_ptr<AnimationClip> Pose(const char* name, float y) {
    // One key gives the same height at every time, and looping keeps the clip from ending, so a
    // test need not care how long the state has run.
    return ClipFrom(std::string(R"({"name": ")") + name + R"(", "length": 1, "loop": true,
        "tracks": [{"property": "position", "keys": [[0, [0, )" +
                    std::to_string(y) + ", 0]]]}]}");
}

class AnimatorTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the animator already exists. EXPECT is
    // used since the ASSERT macros return early and cannot be used in a constructor.
    AnimatorTest() {
        animator->clips = {Pose("Idle", 1), Pose("Run", 2), Pose("Swim", 3), Pose("Cry", 4)};
        test::ReaderStub reader;
        // Order matters: Cry outranks Swim, which outranks Run. Only the last rule names its
        // state, "Running"; the others take the clip's name.
        EXPECT_TRUE(test::ReadField(*animator, "rules", nlohmann::json::parse(R"([
            {"when": {"Cry": true}, "clip": "Cry"},
            {"when": {"Swim": true}, "clip": "Swim"},
            {"when": {"Run": true, "Swim": false}, "clip": "Run", "state": "Running"}])"),
                                    reader));
        EXPECT_TRUE(test::ReadField(*animator, "parameters", nlohmann::json::parse(R"(
            {"Run": false, "Swim": false, "Cry": false, "Speed": 1.0})"),
                                    reader));
        EXPECT_TRUE(test::ReadField(*animator, "defaultClip", "Idle", reader));
        EXPECT_TRUE(reader.failures.empty());
    }
    float Y() const { return model->LocalPosition().y; }

    Engine engine;
    SceneNode* model = SceneNode::Create("Model");
    Animator* animator = model->AddComponent<Animator>();
};

// Flags listed here are set to true and the rest keep the fixture's false, so an empty list tests
// the default clip.
struct RuleCase {
    const char* name;
    std::vector<const char*> flags;
    const char* state;
    float y;
};

// AnimatorTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AnimatorRules : public AnimatorTest, public ::testing::WithParamInterface<RuleCase> {};

// One step is enough, because the rule is chosen and the new clip's first pose is written in the
// same frame.
TEST_P(AnimatorRules, TheFirstMatchingRuleWins) {
    for (const char* flag : GetParam().flags) animator->SetBool(flag, true);
    engine.Step(0.1f);
    EXPECT_EQ(animator->CurrentState(), GetParam().state);
    EXPECT_NEAR(Y(), GetParam().y, 1e-5f);
}

// With all three flags set, both the Cry and Swim rules match, and their order decides. The
// unknown flag Fly is accepted, but no rule asks for it, so Idle stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorRules,
    ::testing::Values(RuleCase{"no_flags_plays_the_default", {}, "Idle", 1},
                      RuleCase{"run", {"Run"}, "Running", 2},
                      RuleCase{"swim_entered_from_run_wins_over_run", {"Run", "Swim"}, "Swim", 3},
                      RuleCase{"cry_is_first_in_the_table", {"Run", "Swim", "Cry"}, "Cry", 4},
                      RuleCase{"an_unknown_flag_changes_nothing", {"Fly"}, "Idle", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, SpeedParameterSetsTheRate) {
    animator->clips.push_back(ClipFrom(R"({"name": "Dash", "length": 1, "tracks": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]}]})"));
    // Inserted at the front so that no other rule can win over it.
    animator->rules.insert(animator->rules.begin(), AnimatorRule{{{"Dash", true}}, "Dash", "Dash"});
    animator->SetBool("Dash", true);
    animator->SetFloat("Speed", 1.1f);
    engine.Step(0.1f);  // the state starts: first frame
    // Two frames of 0.25 s at rate 1.1 advance the clip by 0.55 s, which puts x at 5.5.
    engine.Step(0.25f);
    engine.Step(0.25f);
    EXPECT_NEAR(model->LocalPosition().x, 5.5f, 1e-4f);
    EXPECT_FLOAT_EQ(animator->Rate(), 1.1f);

    // A rate of 0 freezes the pose where it is; the state is not left or restarted.
    animator->SetFloat("Speed", 0.0f);
    engine.Step(0.2f);
    EXPECT_NEAR(model->LocalPosition().x, 5.5f, 1e-4f);
}

// The speed field counts in two cases: when the named parameter does not exist, and when no
// parameter is named at all. In the second case a stored Speed of 3 must be ignored.
TEST_F(AnimatorTest, WithoutASpeedParameterTheRateIsTheSpeedField) {
    animator->parameters.entries.clear();
    animator->speed = 0.5f;
    EXPECT_FLOAT_EQ(animator->Rate(), 0.5f);
    animator->speedParameter = "";
    animator->SetFloat("Speed", 3.0f);
    EXPECT_FLOAT_EQ(animator->Rate(), 0.5f);
}

// Rules are checked again on each step, so a flag that stays true must not count as a new state.
// Setting Swim makes the Run rule fail as well, since that rule requires Swim to be false.
TEST_F(AnimatorTest, ANewStateStartsItsClipAndTheSameStateGoesOn) {
    animator->SetBool("Run", true);
    engine.Step(0.1f);
    engine.Step(0.3f);
    const AnimationClip* run = animator->CurrentClip();
    // Setting the flag again keeps the state and its time.
    animator->SetBool("Run", true);
    engine.Step(0.1f);
    EXPECT_EQ(animator->CurrentClip(), run);
    animator->SetBool("Swim", true);
    engine.Step(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Swim");
    EXPECT_TRUE(animator->IsPlaying());
}

// With no flags set no rule matches, so clearing the default leaves an empty state name and
// nothing playing.
TEST_F(AnimatorTest, NoRuleAndNoDefaultPlaysNothing) {
    animator->defaultClip = "";
    engine.Step(0.1f);
    EXPECT_EQ(animator->CurrentState(), "");
    EXPECT_FALSE(animator->IsPlaying());
}

// After the start frame, 1 s of play covers two passes of the 0.5 s loop, with hits at 0.1, 0.3,
// 0.6 and 0.8 s. Comparing the whole list checks their order too.
TEST_F(AnimatorTest, ClipEventsReachTheModelsComponents) {
    auto* hits = model->AddComponent<test::HitListener>();
    animator->clips.push_back(ClipFrom(R"({"name": "Punch", "length": 0.5, "loop": true, "events": [
        {"time": 0.1, "method": "HitEffectRight"}, {"time": 0.3, "method": "HitEffectLeft"}]})"));
    animator->rules.insert(animator->rules.begin(),
                           AnimatorRule{{{"Punch", true}}, "Punch", "Punch"});
    animator->SetBool("Punch", true);
    engine.Step(0.05f);
    for (int i = 0; i < 20; ++i) engine.Step(0.05f);  // 1 s: two passes
    EXPECT_EQ(hits->calls, (std::vector<std::string>{"R", "L", "R", "L"}));
}

// Hiding stops playback but must not reset the parameters, so the first step after showing the
// node picks Swim again. Reading an unknown parameter gives false or 0 instead of failing.
TEST_F(AnimatorTest, ParametersAreKeptWhileTheNodeIsHidden) {
    animator->SetBool("Swim", true);
    animator->SetInteger("Laps", 3);
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_TRUE(animator->GetBool("Swim"));
    EXPECT_EQ(animator->GetInteger("Laps"), 3);
    EXPECT_FALSE(animator->GetBool("Unknown"));
    EXPECT_EQ(animator->GetFloat("Unknown"), 0.0f);
    engine.Step(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Swim");
}

// A condition must be a real boolean, so the number 1 is refused. The other cases lack a clip, use
// an unknown key, or give an object where a list is needed.
TEST_F(AnimatorTest, BadRuleDataIsRefusedWithAReason) {
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"([{"when": {"Run": 1}, "clip": "Run"}])", "Run"},
        {R"([{"when": {"Run": true}}])", "clip"},
        {R"([{"if": {"Run": true}, "clip": "Run"}])", "if"},
        {R"({"Run": true})", "list"},
    };
    for (const auto& c : cases) {
        // A new reader for each case keeps an earlier case's reason from satisfying the check on
        // the last failure.
        test::ReaderStub reader;
        EXPECT_FALSE(test::ReadField(*animator, "rules", nlohmann::json::parse(c.json), reader))
            << c.json;
        ASSERT_FALSE(reader.failures.empty()) << c.json;
        EXPECT_NE(reader.failures.back().find(c.mentions), std::string::npos)
            << reader.failures.back();
    }
}

}  // namespace
}  // namespace mf
