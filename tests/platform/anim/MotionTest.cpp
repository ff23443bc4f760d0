/*
 * Checks motions that blend a node's position, scale or rotation, or a component's colour, over
 * game time, along with the delayed hide and destroy. The tests hand a motion to the director's
 * StartTask and step the engine by sixtieths of a second, so that a duration becomes a countable
 * number of frames. The director has its own node, so its tasks outlive the node they move, and
 * either side can be taken away alone. Values on the way are compared within a tolerance, but a
 * position, scale or colour at its target must match exactly.
 */
#include "platform/anim/Motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mf {
namespace {

// The numerator has to be a float: 1 / 60 in whole numbers is 0, and no game time would pass.
constexpr float FRAME = 1.0f / 60;
// A sixtieth has no exact float form, so sums of frames, and blends made from them, drift a
// little.
constexpr float TOLERANCE = 1e-4f;

void ExpectNear(const glm::vec4& actual, const glm::vec4& expected, const std::string& what = "") {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], TOLERANCE) << what << " [" << i << "]";
}
// Both sides get the same fourth component, 0, so only the first three can differ.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what = "") {
    ExpectNear(glm::vec4(actual, 0.0f), glm::vec4(expected, 0.0f), what);
}

// Starts motions and sequences; lives on a node of its own, apart from what it moves.
class Director : public Component {
    MF_COMPONENT(Director)
public:
    std::vector<std::string> log;
    // Starts at a position no motion here reaches, so a test can tell that it was never written.
    glm::vec3 seen{-1.0f};

    // Takes a Ref and not a bare pointer, because the node may be destroyed while this sequence is
    // suspended.
    FrameTask AwaitMove(Ref<SceneNode> node, glm::vec3 to, float seconds) {
        co_await Motion::MoveTo(node, to, seconds);
        log.push_back("after@" + std::to_string(Engine::Current().FrameCount()));
        // Asked again after the wait: with the node gone, seen keeps its -1 and the log line is
        // still written.
        if (SceneNode* n = node.get()) seen = n->Position();
    }
    // Two phases on one node: the second glide starts in the frame the first one's time is up.
    FrameTask TwoPhases(Ref<SceneNode> node) {
        // Started as a task of its own and not awaited, so the glide and the wait below run side
        // by side and come due in the same frame.
        StartTask(Motion::MoveTo(node, {0, 0, 1}, 0.15f));
        co_await Wait(0.15f);
        StartTask(Motion::MoveTo(node, {0, 2, 1}, 0.15f));
        // A motion leaves its node alone in the frame it starts, so this reads where the first
        // glide ended, not a step of the second.
        seen = node->Position();
    }
};

class MotionTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
    // Must stay the first member: the initialisers below create nodes without naming an engine,
    // and members are initialised in the order they are declared.
    Engine engine;
    Director* director = SceneNode::Create("Director")->AddComponent<Director>();
    SceneNode* node = SceneNode::Create("Moved");
};

// --- one table for the kinds that blend a value ----------------------------------------------

struct BlendCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    // Starts the motion of 0.5 s on `node` (after setting its start value) and reads the value.
    std::function<FrameTask(SceneNode&)> start;
    // Widens what it reads to four components, so that one test body serves positions, scales,
    // rotations and colours.
    std::function<glm::vec4(SceneNode&)> read;
    glm::vec4 halfway, target;  // worked out by hand
};

class MotionBlends : public MotionTest, public ::testing::WithParamInterface<BlendCase> {};

// Follows one motion of 30 frames and looks at it at frames 0, 15, 29 and 30.
TEST_P(MotionBlends, AMotionBlendsOncePerFrameAndEndsExactlyAtItsTarget) {
    const BlendCase& c = GetParam();
    SceneNode* parent = SceneNode::Create("Parent");
    // Sets local and world space apart. Without this offset, a motion that mixed up the two would
    // still pass.
    parent->SetLocalPosition({10, 0, 0});
    node->SetParent(parent, false);
    FrameTask motion = c.start(*node);
    // Read after start has set the start value, but before the task runs.
    const glm::vec4 before = c.read(*node);
    director->StartTask(std::move(motion));
    EXPECT_EQ(c.read(*node), before) << "nothing moves in the frame it starts";
    Frames(15);  // 0.25 s of 0.5
    ExpectNear(c.read(*node), c.halfway, "halfway");
    Frames(14);
    // 15 + 14 = 29 frames, so a motion that ends a frame early fails here.
    EXPECT_NE(c.read(*node), c.target) << "one frame before the end";
    Frames(1);
    // Exact on purpose: a last blend that rounding leaves just beside the target is not enough.
    EXPECT_EQ(c.read(*node), c.target);
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
    // Motion keeps a count apart from the engine's, so an entry left behind there would not show
    // in the task count.
    EXPECT_EQ(Motion::RunningCount(), 0u);
}

// Puts w first, the order in which the quaternions here are constructed, so expected values can be
// compared with them by eye.
glm::vec4 Q(const glm::quat& q) {
    return {q.w, q.x, q.y, q.z};
}

INSTANTIATE_TEST_SUITE_P(
    Motion, MotionBlends,
    ::testing::Values(
        BlendCase{"local_position",
                  [](SceneNode& n) {
                      n.SetLocalPosition({0, 0, 0});
                      // The target is relative to the parent, so its offset of 10 must not show:
                      // halfway from 0 to 6 is 3.
                      return Motion::MoveTo(&n, {6, 3, -3}, 0.5f, Space::LOCAL);
                  },
                  [](SceneNode& n) { return glm::vec4(n.LocalPosition(), 0); },
                  {3, 1.5f, -1.5f, 0},
                  {6, 3, -3, 0}},
        // The parent stands at x = 10: world (10, 0, 0) to (16, 4, 0) passes (13, 2, 0).
        BlendCase{
            "world_position",
            [](SceneNode& n) {
                n.SetLocalPosition({0, 0, 0});
                // Without a space argument the target is in world space; x = 16 is 6 from the
                // parent, and read adds the 10 back.
                return Motion::MoveTo(&n, {16, 4, 0}, 0.5f);
            },
            [](SceneNode& n) { return glm::vec4(n.LocalPosition() + glm::vec3(10, 0, 0), 0); },
            {13, 2, 0, 0},
            {16, 4, 0, 0}},
        BlendCase{"scale",
                  [](SceneNode& n) {
                      n.SetLocalScale({0, 0, 0});
                      // Starting from zero shows that the blend adds a share of the difference: 0
                      // + 0.5 * 50 = 25. Scaling the start value up would stay at 0.
                      return Motion::ScaleTo(&n, {50, 50, 50}, 0.5f);
                  },
                  [](SceneNode& n) { return glm::vec4(n.LocalScale(), 0); },
                  {25, 25, 25, 0},
                  {50, 50, 50, 0}},
        // From no turn to 90 about y = (0.70711, 0, 0.70711, 0): halfway the blend is
        // (0.85355, 0, 0.35355, 0), normalised (0.92388, 0, 0.38268, 0), 45 degrees.
        BlendCase{"rotation",
                  [](SceneNode& n) {
                      n.SetLocalRotation(glm::quat(1, 0, 0, 0));
                      // The digits are rounded, so the expected end is the normalised quaternion;
                      // the last comparison allows no tolerance.
                      return Motion::TurnTo(&n, glm::quat(0.70710678f, 0, 0.70710678f, 0), 0.5f,
                                            Space::LOCAL);
                  },
                  [](SceneNode& n) { return Q(n.LocalRotation()); },
                  {0.9238795f, 0, 0.3826834f, 0},
                  Q(glm::normalize(glm::quat(0.70710678f, 0, 0.70710678f, 0)))},
        BlendCase{"image_colour",
                  [](SceneNode& n) {
                      auto* image = n.AddComponent<Image>();
                      image->color = {1, 1, 1, 1};
                      // Each channel goes its own way: red 1 to 0 passes 0.5, green 1 to 0.5
                      // passes 0.75, blue stays at 1 and alpha falls with red.
                      return Motion::FadeTo(image, {0, 0.5f, 1, 0}, 0.5f);
                  },
                  [](SceneNode& n) { return n.GetComponent<Image>()->color; },
                  {0.5f, 0.75f, 1, 0.5f},
                  {0, 0.5f, 1, 0}},
        BlendCase{"sprite_alpha",
                  [](SceneNode& n) {
                      auto* sprite = n.AddComponent<SpriteRenderer>();
                      // Three different channel values, so that an alpha fade which touched or
                      // swapped one of them would be noticed.
                      sprite->color = {0.2f, 0.4f, 0.6f, 0};
                      return Motion::FadeAlphaTo(sprite, 1, 0.5f);
                  },
                  [](SceneNode& n) { return n.GetComponent<SpriteRenderer>()->color; },
                  {0.2f, 0.4f, 0.6f, 0.5f},
                  {0.2f, 0.4f, 0.6f, 1}},
        BlendCase{"material_colour",
                  [](SceneNode& n) {
                      auto* renderer = n.AddComponent<MeshRenderer>();
                      auto shared = std::make_shared<Material>();
                      shared->color = {0, 0, 0, 1};
                      renderer->SetMaterials({shared});
                      // The result is read through the renderer and not through shared, because
                      // the fade works on the renderer's own copy of the material.
                      return Motion::FadeTo(renderer, {1, 0, 0.5f, 1}, 0.5f);
                  },
                  [](SceneNode& n) { return n.GetComponent<MeshRenderer>()->materials[0]->color; },
                  {0.5f, 0, 0.25f, 1},
                  {1, 0, 0.5f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- timing and endings ----------------------------------------------------------------------

struct DurationCase {
    const char* name;
    float seconds;
};

class ZeroDurations : public MotionTest, public ::testing::WithParamInterface<DurationCase> {};

// No frame is stepped: the target must be set and the task over by the time StartTask returns. NaN
// compares false with everything and infinity never runs out, so a check for seconds <= 0 alone
// would let both through.
TEST_P(ZeroDurations, AMotionWithoutTimeSetsItsTargetAtOnce) {
    director->StartTask(Motion::MoveTo(node, {1, 2, 3}, GetParam().seconds));
    EXPECT_EQ(node->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Motion, ZeroDurations,
                         ::testing::Values(DurationCase{"zero", 0.0f},
                                           DurationCase{"negative", -1.0f},
                                           DurationCase{"not_a_number", NAN},
                                           DurationCase{"infinite", INFINITY}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionTest, AnAwaitedMotionHandsBackInTheFrameItEndsAtItsTarget) {
    director->StartTask(director->AwaitMove(node, {0, 0, 3}, 0.1f));
    Frames(5);
    EXPECT_TRUE(director->log.empty());
    Frames(1);  // 6 frames of 1/60 s make 0.1 s
    // The awaiting sequence goes on in the very frame the motion ends; a hand-over that cost one
    // more frame would log after@7.
    EXPECT_EQ(director->log, (std::vector<std::string>{"after@6"}));
    EXPECT_EQ(director->seen, glm::vec3(0, 0, 3));
}

// Thirty frames of 1/60 s at half speed are 0.25 s, half of the duration, so z is 0.5; counting
// real time would already give 1.
TEST_F(MotionTest, AMotionFollowsGameTimeNotFrames) {
    Time::timeScale = 0.5f;
    director->StartTask(Motion::MoveTo(node, {0, 0, 1}, 0.5f));
    Frames(30);  // 0.25 s of game time
    ExpectNear(node->Position(), {0, 0, 0.5f});
    // The scale is static and not part of the engine object, so it is put back for the tests that
    // follow.
    Time::timeScale = 1.0f;
}

// The sequence belongs to the director, whose node stays, so only the glide inside it is cut
// short. Ten frames before the destroy and two after it make the 12 in the log.
TEST_F(MotionTest, AMotionEndsQuietlyWhenItsNodeIsDestroyed) {
    director->StartTask(director->AwaitMove(node, {0, 0, 3}, 1.0f));
    Frames(10);
    engine.Destroy(node);
    Frames(2);  // gone at the end of the first, noticed in the second
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
    EXPECT_EQ(Motion::RunningCount(), 0u);
    // The awaiting sequence goes on, finding the node gone.
    EXPECT_EQ(director->log, (std::vector<std::string>{"after@12"}));
    EXPECT_EQ(director->seen, glm::vec3(-1.0f));
}

TEST_F(MotionTest, AFadeEndsQuietlyWhenItsComponentIsDestroyed) {
    auto* image = node->AddComponent<Image>();
    director->StartTask(Motion::FadeAlphaTo(image, 0, 1.0f));
    Frames(3);
    // Only the component goes while its node lives on, so a fade has to watch the component
    // itself.
    engine.Destroy(image);
    Frames(2);
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
}

// The other way round: the node being moved stays, but the starter's node goes inactive. After 30
// of 60 frames z is 3, and it stays there; a stopped motion does not jump to its target.
TEST_F(MotionTest, AMotionStopsWithItsOwnersNode) {
    director->StartTask(Motion::MoveTo(node, {0, 0, 6}, 1.0f));
    Frames(30);
    director->Node().SetActive(false);
    Frames(30);
    ExpectNear(node->Position(), {0, 0, 3});
    EXPECT_EQ(Motion::RunningCount(), 0u);
}

TEST_F(MotionTest, AFadeOfAComponentWithoutColourChangesNothingAndEnds) {
    // The director is a component without a colour, so the fade must end inside StartTask,
    // although it was given a whole second.
    director->StartTask(Motion::FadeTo(director, {1, 0, 0, 1}, 1.0f));
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
}

TEST_F(MotionTest, AMaterialFadeChangesTheRenderersOwnCopyOnly) {
    auto shared = std::make_shared<Material>();
    shared->color = {1, 1, 1, 1};
    auto* faded = node->AddComponent<MeshRenderer>();
    faded->SetMaterials({shared});
    auto* other = SceneNode::Create("Other")->AddComponent<MeshRenderer>();
    other->SetMaterials({shared});
    director->StartTask(Motion::FadeAlphaTo(faded, 0, 0.1f));
    Frames(6);
    EXPECT_EQ(faded->materials[0]->color, glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(shared->color, glm::vec4(1, 1, 1, 1));
    // Compares pointers, not colours: the second renderer must still hold the very same material
    // object.
    EXPECT_EQ(other->materials[0], shared);
}

TEST_F(MotionTest, TextColourFades) {
    auto* text = node->AddComponent<Text>();
    text->color = {0, 0, 0, 1};
    director->StartTask(Motion::FadeTo(text, {1, 1, 1, 1}, 0.1f));
    // Six frames of 1/60 s cover the 0.1 s.
    Frames(6);
    EXPECT_EQ(text->color, glm::vec4(1, 1, 1, 1));
}

// --- replacing -------------------------------------------------------------------------------

TEST_F(MotionTest, ANewMotionOfTheSameKindReplacesTheOneThatRuns) {
    // 12 units in 2 s are 6 a second, so 0.5 s brings x to 3.
    director->StartTask(Motion::MoveTo(node, {12, 0, 0}, 2.0f));
    Frames(30);  // at (3, 0, 0)
    // Given in local space while the running glide is in world space: the two still count as one
    // kind. The node has no parent here, so both spaces agree, and x has no way to go.
    director->StartTask(Motion::MoveTo(node, {3, 4, 0}, 0.5f, Space::LOCAL));
    Frames(15);  // half of the new glide: (3, 2, 0)
    ExpectNear(node->Position(), {3, 2, 0});
    Frames(15);
    EXPECT_EQ(node->Position(), glm::vec3(3, 4, 0));
    // 30 + 15 + 15 + 70 = 130 frames, past the 120 the older glide would have needed.
    Frames(70);  // the older glide's time is over too; it never wrote again
    EXPECT_EQ(node->Position(), glm::vec3(3, 4, 0));
    EXPECT_EQ(engine.RunningTaskCount(), 0u);
}

TEST_F(MotionTest, MotionsOfDifferentKindsOnOneNodeRunSideBySide) {
    node->SetLocalScale({1, 1, 1});
    director->StartTask(Motion::MoveTo(node, {0, 4, 0}, 0.4f));
    director->StartTask(Motion::ScaleTo(node, {0, 0, 0}, 0.15f));
    director->StartTask(Motion::TurnTo(node, glm::quat(0, 0, 1, 0), 0.25f));
    director->StartTask(Motion::HideAfter(node, 2.0f));
    // 24 frames are 0.4 s, enough for the longest of the three blends; the hide is due only at 2
    // s, frame 120.
    Frames(24);
    EXPECT_EQ(node->Position(), glm::vec3(0, 4, 0));
    EXPECT_EQ(node->LocalScale(), glm::vec3(0, 0, 0));
    // The target is a half turn about y, which takes +z to -z. The turned vector is compared, so
    // the sign of the quaternion does not matter.
    ExpectNear(node->Rotation() * glm::vec3(0, 0, 1), {0, 0, -1});
    EXPECT_TRUE(node->ActiveSelf());
    Frames(96);
    EXPECT_FALSE(node->ActiveSelf());
}

TEST_F(MotionTest, AMotionDueToEndLandsOnItsTargetBeforeANewOneOfItsKindStarts) {
    // The sequence was started first, so in the frame its wait ends it runs before the glide
    // does; the second glide must still start from the first one's target.
    director->StartTask(director->TwoPhases(node));
    Frames(9);  // 0.15 s
    // At frame 8 the first glide stood at z = 8/9. Simply cutting it off there would leave about
    // 0.89 here, not 1.
    EXPECT_EQ(director->seen, glm::vec3(0, 0, 1));
    Frames(9);
    EXPECT_EQ(node->Position(), glm::vec3(0, 2, 1));
}

TEST_F(MotionTest, ALaterHideAfterReplacesAnEarlierOne) {
    director->StartTask(Motion::HideAfter(node, 0.1f));
    director->StartTask(Motion::HideAfter(node, 0.5f));
    // Frame 29 is far beyond the 0.1 s of the first call, so its hide must have been dropped and
    // not just joined by the second.
    Frames(29);
    EXPECT_TRUE(node->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(node->ActiveSelf());
}

TEST_F(MotionTest, DestroyAfterDestroysTheNodeOnceItsTimeHasPassed) {
    // The bare pointer dangles once the node is destroyed; the Ref can still be asked and then
    // turns false.
    Ref<SceneNode> moved = node;
    director->StartTask(Motion::DestroyAfter(node, 0.1f));
    Frames(5);
    EXPECT_TRUE(moved);
    Frames(1);
    EXPECT_FALSE(moved);
}

// Halfway from z = 1 to 2 is 1.5. A start value read when the motion was made, at z = 0, would
// give 1.
TEST_F(MotionTest, TheStartValueIsReadWhenTheMotionStartsNotWhenItIsMade) {
    FrameTask later = Motion::MoveTo(node, {0, 0, 2}, 0.5f);
    node->SetPosition({0, 0, 1});
    director->StartTask(std::move(later));
    Frames(15);
    ExpectNear(node->Position(), {0, 0, 1.5f});
}

}  // namespace
}  // namespace mf
