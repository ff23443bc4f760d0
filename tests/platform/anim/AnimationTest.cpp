/*
 * Drives an Animation component through whole engine frames and checks what it writes to nodes,
 * components and materials, and which events it sends. A test usually adds clips to the fixture's
 * model, plays one, steps the engine and compares the pose. The first frame after a start shows
 * time 0, so n equal frames reach (n - 1) * dt of clip time; most expected numbers rest on this.
 * Event counts have their own parameterised fixture with a fresh engine for each case.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimTestKit.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/looks/Camera.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/SpriteRenderer.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {

using test::ClipFrom;
using test::FillGauge;
using test::HitListener;

// Frames here stay at or below a quarter second: the engine treats longer frames as a third
// of a second.
class AnimationTest : public ::testing::Test {
protected:
    // Returns the fixture's one component, so a test can go straight on to Play or set a field.
    // Calling it twice puts both clips on that component, and the first one added becomes the
    // default.
    Animation* WithClip(const std::string& clipJson) {
        anim->AddClip(ClipFrom(clipJson));
        return anim;
    }
    // Right after a start, three frames of 0.25 s end at 0.5 s, not 0.75 s. In a clip already
    // under way, each frame counts in full.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    float X(SceneNode* n) const { return n->LocalPosition().x; }

    // Members are initialised in the order they are declared, so the engine exists before the
    // nodes, and the model before the child and component made from it. Keep this order.
    Engine engine;
    SceneNode* model = SceneNode::Create("Model");
    // Track paths start from the node that holds the Animation, so "Arm" names this child and a
    // track without a path moves the model itself.
    SceneNode* arm = SceneNode::Create("Arm", model);
    Animation* anim = model->AddComponent<Animation>();
};

// The arm moves 10 units per second, so its x is ten times the clip time: x = 2.5 means 0.25 s.
constexpr const char* SLIDE = R"({"name": "Slide", "length": 1,
    "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]}]})";
constexpr const char* SLIDE_LOOP = R"({"name": "Slide", "length": 1, "loop": true,
    "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]}]})";

// Checks the pose after each frame. If the first step already advanced the clip, the list would
// start at 2.5 instead of 0.
TEST_F(AnimationTest, FirstFrameIsTheClipStartThenTimeRunsLinearly) {
    WithClip(SLIDE)->Play();
    const float expected[] = {0.0f, 2.5f, 5.0f, 7.5f, 10.0f};
    for (float x : expected) {
        engine.Step(0.25f);
        EXPECT_NEAR(X(arm), x, 1e-4f);
    }
}

// The first three frames reach 0.5 s, well inside the clip. Ten more run far past its end, so the
// value 10 shows that the last key is held and not extrapolated.
TEST_F(AnimationTest, AClipThatPlaysOnceHoldsItsLastFrameAndStops) {
    WithClip(SLIDE)->Play();
    Frames(3, 0.25f);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    Frames(10, 0.25f);
    EXPECT_NEAR(X(arm), 10.0f, 1e-4f);
    EXPECT_FALSE(anim->IsPlaying());
    // Once stopped the clip writes nothing more: the game may move the node.
    arm->SetLocalPosition({3, 0, 0});
    // A clip that still wrote its last frame would pull the arm back to 10 here.
    Frames(2, 0.25f);
    EXPECT_EQ(X(arm), 3.0f);
}

// The play time of 1.25 s wraps to 0.25 s in a one-second clip, which puts the arm at 2.5.
TEST_F(AnimationTest, ALoopingClipWrapsAndKeepsPlaying) {
    WithClip(SLIDE_LOOP)->Play();
    Frames(6, 0.25f);  // first frame at 0, then 1.25 s
    EXPECT_NEAR(X(arm), 2.5f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying());
}

// The node starts hidden, so the track must be able to find and switch an inactive node. At 0.4 s
// a blended value would be 0.8, yet the flag must still be off.
TEST_F(AnimationTest, ActiveTrackSwitchesOnItsKeyWithoutInBetween) {
    SceneNode* flag = SceneNode::Create("Flag", model);
    flag->SetActive(false);
    WithClip(R"({"name": "Show", "tracks": [{"path": "Flag", "property": "active",
                 "keys": [[0, false], [0.5, true], [1, true]]}]})")
        ->Play();
    Frames(2, 0.2f);  // 0, 0.2
    EXPECT_FALSE(flag->ActiveSelf());
    Frames(1, 0.2f);  // 0.4
    EXPECT_FALSE(flag->ActiveSelf());
    Frames(1, 0.2f);  // 0.6
    EXPECT_TRUE(flag->ActiveSelf());
}

// Both tracks are sampled halfway, at 0.5 s: 90 degrees gives 45, and a scale from 1 to 3 gives 2.
TEST_F(AnimationTest, RotationAndScaleTracksWriteTheLocalPose) {
    WithClip(R"({"name": "Turn", "tracks": [
        {"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
        {"property": "scale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 3]]]}]})")
        ->Play();
    Frames(3, 0.25f);
    EXPECT_NEAR(arm->LocalEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(model->LocalScale().x, 2.0f, 1e-4f);
}

// --- events ---------------------------------------------------------------------------

struct EventCase {
    const char* name;
    const char* clip;
    std::vector<float> steps;  // frame times after the first (start) frame
    int right;
    int left;
};

// Built on TestWithParam, so it has none of AnimationTest's members, and the test makes its own
// engine and nodes. The listener sits on the node that holds the Animation, which is where events
// are delivered.
class AnimationEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(AnimationEvents, FireOncePerPassThatCrossesThem) {
    const EventCase& c = GetParam();
    Engine engine;
    SceneNode* model = SceneNode::Create("Model");
    auto* hits = model->AddComponent<HitListener>();
    auto* anim = model->AddComponent<Animation>();
    anim->AddClip(ClipFrom(c.clip));
    anim->Play();
    engine.Step(0.01f);  // the start frame: time stays 0
    for (float dt : c.steps) engine.Step(dt);
    EXPECT_EQ(hits->Count("R"), c.right);
    EXPECT_EQ(hits->Count("L"), c.left);
}

// Makes n equal frames. The count must not be negative, because the conversion to size_t would
// turn it into a huge size.
std::vector<float> Repeat(int n, float dt) {
    return std::vector<float>(std::size_t(n), dt);
}

// The event at time 0 is listed second and must fire although no step crosses it from below.
// Further frames after the end must not fire either event again.
constexpr const char* PUNCH_ONCE = R"({"name": "Punch", "length": 1, "events": [
    {"time": 0.5, "method": "HitEffectRight"}, {"time": 0, "method": "HitEffectLeft"}]})";
constexpr const char* PUNCH_LOOP = R"({"name": "Punch", "length": 1, "loop": true, "events": [
    {"time": 0.5, "method": "HitEffectRight"}]})";
// Over 8 * 0.25 = 2 s, the event at 0 fires at 0, 1 and 2 s, giving three hits, while the one at 1
// fires at 1 and 2 s, giving two. The end of one pass and the start of the next both count.
constexpr const char* EDGES_LOOP = R"({"name": "Edges", "length": 1, "loop": true, "events": [
    {"time": 0, "method": "HitEffectLeft"}, {"time": 1, "method": "HitEffectRight"}]})";
// A single 0.3 s step covers three passes, with hits at 0.05, 0.15 and 0.25 s. The next would be
// at 0.35 s, so a slightly longer step gives the same count.
constexpr const char* SHORT_LOOP = R"({"name": "Jab", "length": 0.1, "loop": true, "events": [
    {"time": 0.05, "method": "HitEffectRight"}]})";
// One step runs past the whole clip, so the event placed exactly on its end must fire along with
// the earlier one.
constexpr const char* TWO_HITS = R"({"name": "Combo", "length": 0.2, "events": [
    {"time": 0.1, "method": "HitEffectRight"}, {"time": 0.2, "method": "HitEffectLeft"}]})";
// In 2 s the swing goes forward and back, meeting the event at 0.8 s and again at 2 - 0.8 = 1.2 s.
constexpr const char* PING = R"({"name": "Swing", "length": 1, "wrap": "pingPong", "events": [
    {"time": 0.8, "method": "HitEffectRight"}]})";

// The expected counts are right hits first, then left. For loop_fires_each_pass, 3 s of play meet
// the event at 0.5, 1.5 and 2.5 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationEvents,
    ::testing::Values(
        EventCase{"once_clip_in_small_steps", PUNCH_ONCE, Repeat(20, 0.1f), 1, 1},
        EventCase{"once_clip_replayed_by_nobody_fires_no_more", PUNCH_ONCE, Repeat(60, 0.1f), 1, 1},
        EventCase{"loop_fires_each_pass", PUNCH_LOOP, Repeat(30, 0.1f), 3, 0},
        EventCase{"loop_edges_fire_at_each_boundary", EDGES_LOOP, Repeat(8, 0.25f), 2, 3},
        EventCase{"big_step_over_several_passes", SHORT_LOOP, {0.3f}, 3, 0},
        EventCase{"big_step_over_a_whole_once_clip", TWO_HITS, {0.3f}, 1, 1},
        EventCase{"ping_pong_crosses_forward_and_back", PING, Repeat(20, 0.1f), 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Both events fall into one step, so the second is already due when the first one's handler calls
// Stop. The step has to notice the stop between events and drop the rest.
TEST_F(AnimationTest, AnEventThatStopsTheClipEndsTheStep) {
    auto* hits = model->AddComponent<HitListener>();
    hits->onRight = [this](HitListener&) { anim->Stop(); };
    WithClip(R"({"name": "Combo", "length": 0.3, "events": [
        {"time": 0.1, "method": "HitEffectRight"}, {"time": 0.2, "method": "HitEffectLeft"}]})")
        ->Play();
    engine.Step(0.01f);
    engine.Step(0.3f);  // crosses both; the first stops the clip
    EXPECT_EQ(hits->calls, (std::vector<std::string>{"R"}));
    EXPECT_FALSE(anim->IsPlaying());
}

// The listener shares its node with the Animation, so hiding that node switches off the component
// in the middle of its own step. The remaining frames run to 0.45 s, past the second event, which
// must stay silent.
TEST_F(AnimationTest, AnEventThatHidesTheNodeStopsTheClipSafely) {
    auto* hits = model->AddComponent<HitListener>();
    hits->onRight = [](HitListener& h) { h.Node().SetActive(false); };
    WithClip(R"({"name": "Combo", "length": 0.3, "events": [
        {"time": 0.1, "method": "HitEffectRight"}, {"time": 0.2, "method": "HitEffectLeft"}]})")
        ->Play();
    Frames(10, 0.05f);
    EXPECT_EQ(hits->calls, (std::vector<std::string>{"R"}));
    EXPECT_FALSE(anim->IsPlaying());
}

// Tracks are written in list order and events come after them. At 0.5 s the first track hides the
// model, which ends the step at once: the arm keeps the 2.5 from the frame at 0.25 s, and the
// event due at 0.5 s is not sent. Swapping the two tracks would change the arm's final position.
TEST_F(AnimationTest, AClipThatHidesItsOwnNodeStopsThere) {
    auto* hits = model->AddComponent<HitListener>();
    WithClip(R"({"name": "Vanish", "length": 1, "tracks": [
        {"property": "active", "keys": [[0, true], [0.5, false]]},
        {"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]}],
        "events": [{"time": 0.5, "method": "HitEffectRight"}]})")
        ->Play();
    Frames(4, 0.25f);
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_TRUE(hits->calls.empty()) << "the clip stopped before its events";
    EXPECT_NEAR(X(arm), 2.5f, 1e-4f) << "tracks after the hiding one were not written";
}

// The event lies on the very end of Windup, so Slide starts in the same step in which Windup
// finishes. That finish must not stop the new clip. Slide then has its own start frame, so two
// more frames bring it to 0.25 s.
TEST_F(AnimationTest, AnEventMayStartAnotherClip) {
    auto* hits = model->AddComponent<HitListener>();
    WithClip(SLIDE);
    WithClip(R"({"name": "Windup", "length": 0.2, "events": [{"time": 0.2, "method": "HitEffectRight"}]})");
    hits->onRight = [this](HitListener&) { anim->Play("Slide"); };
    anim->Play("Windup");
    Frames(3, 0.1f);
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    Frames(2, 0.25f);
    EXPECT_NEAR(X(arm), 2.5f, 1e-4f);
}

// The model has no FillGauge, so the second event finds no receiver. Its listener does have a
// HitEffectLeft method, and an "L" in the calls would mean the component name was ignored.
TEST_F(AnimationTest, AnEventForAComponentTypeGoesToThatTypeOnly) {
    auto* hits = model->AddComponent<HitListener>();
    WithClip(R"({"name": "Hit", "length": 0.2, "events": [
        {"time": 0.1, "method": "HitEffectRight", "component": "HitListener"},
        {"time": 0.1, "method": "HitEffectLeft", "component": "FillGauge"}]})")
        ->Play();
    Frames(6, 0.05f);
    EXPECT_EQ(hits->calls, (std::vector<std::string>{"R"}));
}

// --- component fields ---------------------------------------------------------------------

TEST_F(AnimationTest, ColourTrackWritesTheNamedComponentsColour) {
    // The bar is a grandchild of the model, so the path needs both names. At 0.5 s green and alpha
    // have fallen to 0.5, while red has the same value in both keys and stays at 1.
    SceneNode* bar = SceneNode::Create("Bar", arm);
    auto* gauge = bar->AddComponent<FillGauge>();
    WithClip(R"({"name": "Fade", "tracks": [{"path": "Arm/Bar", "component": "FillGauge",
                 "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 0, 0, 0]]]}]})")
        ->Play();
    Frames(3, 0.25f);
    EXPECT_NEAR(gauge->color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(gauge->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(gauge->color.r, 1.0f, 1e-4f);
}

// No component is named, so the track must find one with a color field itself. Red, green and blue
// have distinct values and are compared exactly, so a write to the wrong channel shows.
TEST_F(AnimationTest, AlphaTrackChangesOnlyTheAlphaOfTheFirstColourHolder) {
    auto* sprite = arm->AddComponent<SpriteRenderer>();
    sprite->color = {0.2f, 0.4f, 0.6f, 1.0f};
    WithClip(R"({"name": "Fade", "tracks": [{"path": "Arm", "property": "alpha",
                 "keys": [[0, 1], [1, 0]]}]})")
        ->Play();
    Frames(3, 0.25f);
    EXPECT_EQ(sprite->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
}

// The last key sets the length to 2 s. Seven frames reach 1.5 s, three quarters of the ramp.
TEST_F(AnimationTest, FillTrackWritesAFloatFieldByTypeAndName) {
    auto* gauge = arm->AddComponent<FillGauge>();
    WithClip(R"({"name": "Fill", "tracks": [{"path": "Arm", "component": "FillGauge",
                 "property": "fillAmount", "keys": [[0, 0], [2, 1]]}]})")
        ->Play();
    Frames(7, 0.25f);
    EXPECT_NEAR(gauge->fillAmount, 0.75f, 1e-4f);
}

// The field is an int, while the ramp passes through fractions between 0 and 10, so the sampled
// value must be converted before it is stored.
TEST_F(AnimationTest, WholeNumberFieldsAreRounded) {
    auto* gauge = arm->AddComponent<FillGauge>();
    WithClip(R"({"name": "Count", "tracks": [{"path": "Arm", "property": "notches",
                 "keys": [[0, 0], [1, 10]]}]})")
        ->Play();
    Frames(2, 0.27f);
    EXPECT_EQ(gauge->notches, 3);
}

// Five frames reach 1 s, exactly the last key, so the camera must end on the full 105.
TEST_F(AnimationTest, FieldOfViewTrackWritesTheCamera) {
    auto* cam = arm->AddComponent<Camera>();
    WithClip(R"({"name": "CamGameStart", "tracks": [{"path": "Arm", "component": "Camera",
                 "property": "fieldOfView", "keys": [[0, 60], [1, 105]]}]})")
        ->Play();
    Frames(5, 0.25f);
    EXPECT_NEAR(cam->fieldOfView, 105.0f, 1e-4f);
}

// Both renderers start with the same material object. The track must give the animated one a
// material of its own before writing, or the other renderer would turn red too. Its keys have
// three numbers, so alpha keeps its value of 1.
TEST_F(AnimationTest, MaterialColourTrackChangesThisRendererOnly) {
    auto shared = std::make_shared<Material>();
    shared->color = glm::vec4(1.0f);
    auto* mine = arm->AddComponent<MeshRenderer>();
    auto* other = model->AddComponent<MeshRenderer>();
    mine->materials = {shared};
    other->materials = {shared};
    WithClip(R"({"name": "Flash", "tracks": [{"path": "Arm", "property": "material.color",
                 "keys": [[0, [1, 1, 1]], [1, [1, 0, 0]]]}]})")
        ->Play();
    Frames(5, 0.25f);
    EXPECT_EQ(mine->materials[0]->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(shared->color, glm::vec4(1.0f));
    EXPECT_EQ(other->materials[0], shared);
}

// At 0.25 s the ramp gives 360 * 0.75 = 270, which GetInt must still find as an integer. The
// original material keeps 360, so the sprite is writing to its own copy.
TEST_F(AnimationTest, MaterialPropertyTrackKeepsAnIntegerProperty) {
    auto timerMat = std::make_shared<Material>();
    timerMat->SetInt("_Arc1", 360);
    auto* timer = arm->AddComponent<SpriteRenderer>();
    timer->material = timerMat;
    WithClip(R"({"name": "Arc", "tracks": [{"path": "Arm", "property": "material._Arc1",
                 "keys": [[0, 360], [1, 0]]}]})")
        ->Play();
    Frames(2, 0.25f);
    EXPECT_EQ(timer->material->GetInt("_Arc1"), 270);
    EXPECT_EQ(timerMat->GetInt("_Arc1"), 360);
}

// The first track's node does not exist, and the second names a component the arm lacks. Both come
// before the good track, so giving up at the first failure would leave the arm at 0 instead of 2.
TEST_F(AnimationTest, AMissingPathOrFieldSkipsThatTrackOnly) {
    WithClip(R"({"name": "Mixed", "length": 1, "tracks": [
        {"path": "Nowhere", "property": "position", "keys": [[0, [5, 5, 5]]]},
        {"path": "Arm", "component": "FillGauge", "property": "fillAmount", "keys": [[0, 1]]},
        {"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [4, 0, 0]]]}]})")
        ->Play();
    Frames(3, 0.25f);
    EXPECT_NEAR(X(arm), 2.0f, 1e-4f);
}

// --- playing ------------------------------------------------------------------------------

TEST_F(AnimationTest, PlayOnAPlayingClipGoesOnAndStopThenPlayStartsOver) {
    // Playing the current clip again returns true but keeps its time, so the next frame is at 0.75
    // s and x = 7.5; a restart would give 0. After Stop, Play begins again with a start frame.
    WithClip(SLIDE)->Play();
    Frames(3, 0.25f);  // 0.5 s
    EXPECT_TRUE(anim->Play("Slide"));
    engine.Step(0.25f);
    EXPECT_NEAR(X(arm), 7.5f, 1e-4f);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    anim->Play();
    engine.Step(0.25f);
    EXPECT_NEAR(X(arm), 0.0f, 1e-4f);
}

// Rewind brings back the start frame too: the next step shows time 0, not 0.25 s.
TEST_F(AnimationTest, RewindStartsThePlayingClipOver) {
    WithClip(SLIDE)->Play();
    Frames(3, 0.25f);
    anim->Rewind();
    engine.Step(0.25f);
    EXPECT_NEAR(X(arm), 0.0f, 1e-4f);
}

// Each clip moves the arm along a different axis, so y = 1.5 can only come from Lift, 0.5 s after
// its own start.
TEST_F(AnimationTest, PlayingAnotherClipReplacesTheCurrentOne) {
    WithClip(SLIDE);
    WithClip(R"({"name": "Lift", "tracks": [{"path": "Arm", "property": "position",
                 "keys": [[0, [0, 1, 0]], [1, [0, 2, 0]]]}]})");
    anim->Play("Slide");
    Frames(2, 0.25f);
    anim->Play("Lift");
    Frames(3, 0.25f);
    EXPECT_FALSE(anim->IsPlaying("Slide"));
    EXPECT_TRUE(anim->IsPlaying("Lift"));
    EXPECT_NEAR(arm->LocalPosition().y, 1.5f, 1e-4f);
}

// While the clip field is unset, the first clip added is the default. The field is looked up by
// name when asked, so setting it later takes effect, and Play without a name follows it.
TEST_F(AnimationTest, DefaultClipIsTheNamedOneElseTheFirst) {
    WithClip(SLIDE);
    WithClip(R"({"name": "Other", "length": 1})");
    EXPECT_EQ(anim->DefaultClip()->name, "Slide");
    anim->clip = "Other";
    EXPECT_EQ(anim->DefaultClip()->name, "Other");
    anim->Play();
    EXPECT_TRUE(anim->IsPlaying("Other"));
}

// A refused Play returns false and leaves nothing playing. The second call uses a clip that
// exists, so only the hidden node can be the reason.
TEST_F(AnimationTest, PlayRefusesUnknownClipsAndHiddenNodes) {
    WithClip(SLIDE);
    EXPECT_FALSE(anim->Play("Nope"));
    model->SetActive(false);
    EXPECT_FALSE(anim->Play("Slide"));
    EXPECT_FALSE(anim->IsPlaying());
}

// Showing the node starts the clip at once, before any engine step. Hiding discards the time
// reached: after 0.5 s of play, going on would give x = 7.5, but the clip starts over at 0.
TEST_F(AnimationTest, HidingStopsAndShowingPlaysAutomaticallyFromTheStart) {
    WithClip(SLIDE_LOOP)->playAutomatically = true;
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    Frames(3, 0.25f);
    model->SetActive(false);
    EXPECT_FALSE(anim->IsPlaying());
    model->SetActive(true);
    engine.Step(0.25f);
    EXPECT_NEAR(X(arm), 0.0f, 1e-4f);
}

// At double speed one 0.25 s frame after the start covers 0.5 s of the clip, so x is 5.
TEST_F(AnimationTest, SpeedScalesTimeAndUnscaledClipsRunWhilePaused) {
    WithClip(SLIDE)->speed = 2.0f;
    anim->Play();
    Frames(2, 0.25f);
    EXPECT_NEAR(X(arm), 5.0f, 1e-4f);

    anim->Stop();
    anim->speed = 1.0f;
    anim->unscaledTime = true;
    // The time scale is global and would carry over into later tests, so it is set back to 1 as
    // soon as the frames are done.
    Time::timeScale = 0.0f;
    anim->Play();
    Frames(2, 0.25f);
    Time::timeScale = 1.0f;
    EXPECT_NEAR(X(arm), 2.5f, 1e-4f);
}

// Goes through the component's field descriptions, as scene data does, instead of AddClip. The
// second clip is named as the default, so a fallback to the first would show.
TEST_F(AnimationTest, ReadsClipsFromSceneData) {
    test::ReaderStub reader;
    ASSERT_TRUE(test::ReadField(*anim, "clips", nlohmann::json::parse(R"([
        {"name": "Appear", "length": 0.5, "tracks": [{"property": "scale", "keys": [[0, [0, 0, 0]], [0.5, [1, 1, 1]]]}]},
        {"name": "HideFrame", "length": 0.5}])"),
                                reader));
    ASSERT_TRUE(test::ReadField(*anim, "clip", "HideFrame", reader));
    EXPECT_TRUE(reader.failures.empty());
    ASSERT_EQ(anim->clips.size(), 2u);
    EXPECT_EQ(anim->DefaultClip()->name, "HideFrame");

    // A clip in a scene list must carry its own name, since Play and the clip field look clips up
    // by it. The same reader is used again, so the count of one failure relies on the earlier
    // reads having added none.
    EXPECT_FALSE(
        test::ReadField(*anim, "clips", nlohmann::json::parse(R"([{"length": 1}])"), reader));
    ASSERT_EQ(reader.failures.size(), 1u);
    EXPECT_NE(reader.failures[0].find("name"), std::string::npos);
}

// The copy points to the same clip object, but its play time and target nodes are its own. The
// path "Arm" is resolved under the copy, so the original arm must stay at 0.
TEST_F(AnimationTest, InstantiatedCopiesShareClipsAndPlayOnTheirOwnNodes) {
    WithClip(SLIDE);
    SceneNode* copy = engine.Instantiate(*model);
    auto* copyAnim = copy->GetComponent<Animation>();
    ASSERT_TRUE(copyAnim);
    EXPECT_EQ(copyAnim->clips[0], anim->clips[0]);
    copyAnim->Play();
    Frames(3, 0.25f);
    EXPECT_NEAR(copy->Find("Arm")->LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_EQ(X(arm), 0.0f);
}

}  // namespace
}  // namespace mf
