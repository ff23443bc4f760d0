/*
 * Checks the maths helpers against results worked out by hand: look rotations, vectors, angles,
 * interpolation, rotation blends and colour conversion. Most tables pair a small struct of inputs
 * and expected values with a parameterised test that runs once per row. Rotations are judged by
 * where they take the unit axes and not by their components, because q and -q are the same
 * rotation. Results that involve rounding are compared within a tolerance, while exact comparison
 * is kept for values that must come back unchanged or be exactly zero. Degenerate input, such as
 * zero vectors and empty ranges, has a defined result and must not yield NaN.
 */
#include "platform/core/Maths.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneNode.h"

namespace mf {
namespace {

// An absolute margin, suited to the values compared here, which are mostly around 1. Angles in
// degrees use the same margin.
constexpr float TOLERANCE = 1e-4f;
// The sine and cosine of 45 degrees. It is each component of a unit vector halfway between two
// axes, and also the w and axis part of a quaternion for a 90 degree turn.
constexpr float HALF_ROOT_2 = 0.70710678f;

// Compares each component separately, so a failure shows which one is off; the label tells apart
// several checks made in one test.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}

// False if any component is NaN or infinite, which is what normalising a zero-length quaternion
// would produce.
bool Finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// --- look rotations --------------------------------------------------------------------------

struct LookCase {
    // Becomes the last part of the test's name, so it must be unique within the table and use only
    // letters, digits and underscores.
    const char* name;
    glm::vec3 forward, up;
    // Where the rotation takes the node's own axes, worked out by hand.
    glm::vec3 z, y, x;
};

class LookRotationCases : public ::testing::TestWithParam<LookCase> {};

// Turning all three axes pins the rotation down completely; checking forward alone would let any
// roll about it pass. The length check comes first because a quaternion that is not of unit length
// could scale the axes as well as turn them.
TEST_P(LookRotationCases, TurnsTheNodesAxesWhereTheConventionSays) {
    const LookCase c = GetParam();
    const glm::quat q = LookRotation(c.forward, c.up);
    EXPECT_NEAR(glm::length(q), 1.0f, TOLERANCE);
    ExpectNear(q * glm::vec3(0, 0, 1), c.z, "forward");
    ExpectNear(q * glm::vec3(0, 1, 0), c.y, "up");
    ExpectNear(q * glm::vec3(1, 0, 0), c.x, "right");
}

// The expected right axis can be checked as up × forward. For the diagonal row, (0, 1, 0) ×
// (0.7071, 0, 0.7071) = (0.7071, 0, -0.7071). The last two rows have forward and up on one line,
// where that product is zero and gives no right axis, so the rotation needs a fallback.
INSTANTIATE_TEST_SUITE_P(
    Maths, LookRotationCases,
    ::testing::Values(
        // Looking along +z changes nothing, whatever the lengths.
        LookCase{"along_z", {0, 0, 2}, {0, 5, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        // A quarter turn about y: +z goes to +x and +x to -z.
        LookCase{"along_x", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        LookCase{"back", {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
        LookCase{"diagonal",
                 {1, 0, 1},
                 {0, 1, 0},
                 {HALF_ROOT_2, 0, HALF_ROOT_2},
                 {0, 1, 0},
                 {HALF_ROOT_2, 0, -HALF_ROOT_2}},
        // Up leaning towards +z while looking along +x: up stays as given, right = up × forward.
        LookCase{"leaning_up",
                 {1, 0, 0},
                 {0, 1, 1},
                 {1, 0, 0},
                 {0, HALF_ROOT_2, HALF_ROOT_2},
                 {0, HALF_ROOT_2, -HALF_ROOT_2}},
        // Looking straight up with -z as up: a pitch of -90 about x.
        LookCase{"up_with_back_as_up", {0, 1, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
        // Forward along up: the shortest turn from +z, here a pitch of -90 about x.
        LookCase{"up_along_up", {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
        // Straight back with up along it: a half turn about y.
        LookCase{"back_along_up", {0, 0, -1}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a direction to look in the result is exactly the identity, hence the comparison without
// tolerance. For a zero up vector only finite components are required here, not a particular roll.
TEST(Maths, LookRotationOfAZeroForwardIsTheIdentity) {
    const glm::quat q = LookRotation(glm::vec3(0.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(glm::vec3(q.x, q.y, q.z), glm::vec3(0.0f));
    EXPECT_TRUE(Finite(LookRotation(glm::vec3(1, 0, 0), glm::vec3(0.0f))));
}

// Pitching up is a negative turn about x, and the angles are read back as positive values, so -90
// appears as 270.
TEST(Maths, LookingUpReadsAsAnXAngleOf270) {
    const glm::vec3 euler = EulerFromQuat(LookRotation({0, 1, 0}, {0, 0, -1}));
    ExpectNear(euler, {270, 0, 0});
}

struct YawCase {
    const char* name;
    glm::vec3 from, to;
    glm::vec3 z;  // where +z ends up
};

class LookAtYawCases : public ::testing::TestWithParam<YawCase> {};

// The up axis must stay on y, which rules out pitch and roll however far apart the heights are. In
// "behind_left" the offset is (-1, -3, -1); dropping y and normalising leaves (-0.7071, 0,
// -0.7071).
TEST_P(LookAtYawCases, TurnsOnlyAboutY) {
    const YawCase c = GetParam();
    const glm::quat q = LookAtYaw(c.from, c.to);
    ExpectNear(q * glm::vec3(0, 0, 1), c.z, "forward");
    ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0}, "up stays up");
}

INSTANTIATE_TEST_SUITE_P(
    Maths, LookAtYawCases,
    ::testing::Values(YawCase{"higher_target_along_x", {0, 0, 0}, {1, 5, 0}, {1, 0, 0}},
                      YawCase{
                          "behind_left", {2, 0, 2}, {1, -3, 1}, {-HALF_ROOT_2, 0, -HALF_ROOT_2}},
                      YawCase{"along_minus_x", {4, 1, 4}, {0, 1, 4}, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A target straight above leaves no horizontal direction to turn to, so the yaw is taken from the
// rotation passed as third argument. Its pitch of 20 must not show, which is why the expected y is
// 0.
TEST(Maths, LookAtYawStraightUpKeepsTheCurrentYawAndDropsThePitch) {
    const glm::quat current = QuatFromEuler({20, 30, 0});
    const glm::quat q = LookAtYaw({0, 0, 0}, {0, 3, 0}, current);
    // Yaw 30: +z goes to (sin 30, 0, cos 30).
    ExpectNear(q * glm::vec3(0, 0, 1), {0.5f, 0.0f, 0.8660254f});
}

// --- vectors ---------------------------------------------------------------------------------

TEST(Maths, AZeroVectorNormalisesToZero) {
    EXPECT_EQ(Normalized(glm::vec3(0.0f)), glm::vec3(0.0f));
    // So short a vector counts as zero too. Dividing by its tiny length would turn rounding noise
    // into a full-size direction.
    EXPECT_EQ(Normalized(glm::vec3(1e-7f, 0.0f, 0.0f)), glm::vec3(0.0f));
    EXPECT_EQ(Normalized(glm::vec2(0.0f)), glm::vec2(0.0f));
    ExpectNear(Normalized(glm::vec3(3, 4, 0)), {0.6f, 0.8f, 0.0f});
}

TEST(Maths, ClampLengthShortensOnlyWhatIsTooLong) {
    // (30, 40) is 50 long; at 18.5 it keeps its direction (0.6, 0.8).
    const glm::vec2 knob = ClampLength(glm::vec2(30, 40), 18.5f);
    EXPECT_NEAR(knob.x, 11.1f, TOLERANCE);
    EXPECT_NEAR(knob.y, 14.8f, TOLERANCE);
    // A vector within the limit is returned untouched, so the comparison can be exact. A negative
    // limit gives zero; scaling by it would turn the vector round.
    EXPECT_EQ(ClampLength(glm::vec2(3, 4), 18.5f), glm::vec2(3, 4));
    EXPECT_EQ(ClampLength(glm::vec3(3, 4, 0), -1.0f), glm::vec3(0.0f));
}

struct PlaneCase {
    glm::vec3 v, normal, expected;
};

class ProjectOnPlaneCases : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(ProjectOnPlaneCases, RemovesThePartAlongTheNormal) {
    const PlaneCase c = GetParam();
    ExpectNear(ProjectOnPlane(c.v, c.normal), c.expected);
}

// In the last row the normal is zero. The formula would divide by |n|² = 0 there, so the vector is
// expected back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Maths, ProjectOnPlaneCases,
    ::testing::Values(PlaneCase{{1, 2, 3}, {0, 1, 0}, {1, 0, 3}},
                      PlaneCase{{1, 2, 3}, {0, 2, 0}, {1, 0, 3}},  // the normal's length is free
                      // (1,2,3)·(1,1,0) = 3 over |n|² = 2: take away 1.5 n.
                      PlaneCase{{1, 2, 3}, {1, 1, 0}, {-0.5f, 0.5f, 3}},
                      PlaneCase{{1, 2, 3}, {0, 0, 0}, {1, 2, 3}}));

struct TowardsCase {
    float current, target, step, expected;
};

class MoveTowardsCases : public ::testing::TestWithParam<TowardsCase> {};

TEST_P(MoveTowardsCases, StepsAtMostTheStepAndNeverPast) {
    const TowardsCase c = GetParam();
    EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.step), c.expected);
}

// The step counts as a distance whichever way the target lies: from 5 towards 1 by 1 gives 4. A
// step of 20 stops at the target 10, and a negative step stays put instead of moving away.
INSTANTIATE_TEST_SUITE_P(Maths, MoveTowardsCases,
                         ::testing::Values(TowardsCase{0, 10, 3, 3}, TowardsCase{0, 10, 20, 10},
                                           TowardsCase{5, 1, 1, 4}, TowardsCase{5, 5, 1, 5},
                                           TowardsCase{0, 10, 0, 0}, TowardsCase{0, 10, -1, 0}));

TEST(Maths, MoveTowardsAPointGoesStraightAndStopsOnIt) {
    // (3, 4, 0) is 5 away: a step of 1 covers a fifth of it.
    ExpectNear(MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 1.0f), {0.6f, 0.8f, 0.0f});
    // A step that reaches the target must return it exactly, so callers can test for arrival with
    // ==. Starting on the target has a distance of zero, which must not be divided by.
    EXPECT_EQ(MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 5.0f), glm::vec3(3, 4, 0));
    EXPECT_EQ(MoveTowards(glm::vec3(1), glm::vec3(1), 0.5f), glm::vec3(1));
}

// --- angles and numbers ----------------------------------------------------------------------

struct AngleCase {
    float current, target, delta;
};

class DeltaAngleCases : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DeltaAngleCases, IsTheShortestSignedTurn) {
    const AngleCase c = GetParam();
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, TOLERANCE);
}

// The difference is brought into the range above -180 up to and including 180. From 0 to 181 is
// 181 - 360 = -179, the shorter way round. A half turn is equally long both ways and is reported
// as +180, also when the target is -180.
INSTANTIATE_TEST_SUITE_P(Maths, DeltaAngleCases,
                         ::testing::Values(AngleCase{350, 10, 20}, AngleCase{10, 350, -20},
                                           AngleCase{0, 180, 180}, AngleCase{0, -180, 180},
                                           AngleCase{0, 540, 180}, AngleCase{0, 181, -179},
                                           AngleCase{720, 45, 45}, AngleCase{90, -270, 0}));

// 270 - 360 = -90 and -190 + 360 = 170. Only the upper end belongs to the range, so -180 comes out
// as 180.
TEST(Maths, WrapAngleBringsAnglesIntoTheHalfOpenHalfTurns) {
    EXPECT_FLOAT_EQ(WrapAngle(270), -90);
    EXPECT_FLOAT_EQ(WrapAngle(-190), 170);
    EXPECT_FLOAT_EQ(WrapAngle(180), 180);
    EXPECT_FLOAT_EQ(WrapAngle(-180), 180);
}

// Beyond the ends the two forms part: at 1.5 the unclamped one gives 2 + 2 * 1.5 = 5, while Lerp
// stops at 4. The vector forms clamp their fraction in the same way.
TEST(Maths, LerpClampsItsFractionAndTheUnclampedFormExtrapolates) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, -1), 0);
    EXPECT_EQ(Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 2.0f), glm::vec3(2, 4, 6));
    EXPECT_EQ(Lerp(glm::vec4(0), glm::vec4(1), 0.5f), glm::vec4(0.5f));
}

// The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25. If both ends are equal the division
// would be 0 / 0, and the result is 0 instead. Values outside the range are clamped to 0 or 1.
TEST(Maths, InverseLerpSaysWhereAValueLies) {
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 5), 1);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 1), 0);
    EXPECT_FLOAT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(InverseLerp(3, 3, 3), 0);
}

TEST(Maths, ClampKeepsValuesInTheirRange) {
    EXPECT_FLOAT_EQ(Clamp01(1.5f), 1);
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0);
    EXPECT_FLOAT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3);
    EXPECT_EQ(Clamp(-2, 0, 3), 0);
    EXPECT_EQ(Clamp(2, 0, 3), 2);
}

// --- rotation blend --------------------------------------------------------------------------

TEST(Maths, TheRotationBlendIsComponentWiseNotSpherical) {
    // The constructor takes w first, then x, y and z.
    const glm::quat identity(1, 0, 0, 0);
    const glm::quat quarter(HALF_ROOT_2, 0, HALF_ROOT_2, 0);  // 90 about y
    // At a quarter: w = 1 + (0.70711 - 1) / 4 = 0.92678 and y = 0.70711 / 4 = 0.17678, so the
    // turn is 2 atan(0.17678 / 0.92678) = 21.598 degrees (a spherical blend gives 22.5).
    const glm::quat q = LerpRotation(identity, quarter, 0.25f);
    EXPECT_NEAR(glm::length(q), 1.0f, TOLERANCE);
    ExpectNear(q * glm::vec3(0, 0, 1), {0.3680947f, 0.0f, 0.9297883f});
    // Halfway both blends agree: 45 degrees.
    ExpectNear(LerpRotation(identity, quarter, 0.5f) * glm::vec3(0, 0, 1),
               {HALF_ROOT_2, 0, HALF_ROOT_2});
}

// Negating a quaternion leaves its rotation the same but puts it on the far side of the blend. The
// target's sign has to be flipped when the two point away from each other, or the blend would go
// the long way round.
TEST(Maths, TheRotationBlendTakesTheShortWayWhateverTheSignOfTheTarget) {
    const glm::quat identity(1, 0, 0, 0);
    const glm::quat quarter(HALF_ROOT_2, 0, HALF_ROOT_2, 0);
    ExpectNear(LerpRotation(identity, -quarter, 0.5f) * glm::vec3(0, 0, 1),
               {HALF_ROOT_2, 0, HALF_ROOT_2});
    // -identity is the same rotation: the blend stays put instead of passing through zero.
    const glm::quat same = LerpRotation(identity, glm::quat(-1, 0, 0, 0), 0.5f);
    // A plain halfway blend of 1 and -1 has length zero, and normalising that would give NaN.
    EXPECT_TRUE(Finite(same));
    ExpectNear(same * glm::vec3(0, 0, 1), {0, 0, 1});
}

// --- colours ---------------------------------------------------------------------------------

struct ColourCase {
    const char* name;
    // All components run from 0 to 1, hue included: it is a fraction of the full circle, so 1/3 is
    // green.
    glm::vec3 rgb, hsv;
};

class HsvCases : public ::testing::TestWithParam<ColourCase> {};

// Every row must hold in both directions. Grey and black have no hue of their own, so their rows
// list 0, the value the conversion from rgb settles on.
TEST_P(HsvCases, ConvertBothWays) {
    const ColourCase c = GetParam();
    ExpectNear(RgbToHsv(c.rgb), c.hsv, "to hsv");
    ExpectNear(HsvToRgb(c.hsv), c.rgb, "to rgb");
}

// Orange (1, 0.5, 0) lies halfway between red at 0 and yellow at 1/6, hence 1/12. Pale green has a
// largest component of 1 and a smallest of 0.5, so its saturation is (1 - 0.5) / 1 = 0.5. Dark
// cyan keeps full saturation because its smallest component is 0; only its value drops to 0.4.
INSTANTIATE_TEST_SUITE_P(
    Maths, HsvCases,
    ::testing::Values(ColourCase{"red", {1, 0, 0}, {0, 1, 1}},
                      ColourCase{"yellow", {1, 1, 0}, {1.0f / 6, 1, 1}},
                      ColourCase{"green", {0, 1, 0}, {1.0f / 3, 1, 1}},
                      ColourCase{"blue", {0, 0, 1}, {2.0f / 3, 1, 1}},
                      ColourCase{"magenta", {1, 0, 1}, {5.0f / 6, 1, 1}},
                      ColourCase{"orange", {1, 0.5f, 0}, {1.0f / 12, 1, 1}},
                      ColourCase{"pale_green", {0.5f, 1, 0.5f}, {1.0f / 3, 0.5f, 1}},
                      ColourCase{"dark_cyan", {0, 0.4f, 0.4f}, {0.5f, 1, 0.4f}},
                      ColourCase{"grey", {0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
                      ColourCase{"black", {0, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole turns are dropped from the hue: 1.25 and -0.75 both become 0.25. Saturation 2 and value 3
// are each limited to 1, and a hue that is not a number is treated as 0, which is red.
TEST(Maths, HuesWrapAroundAndSaturationAndValueAreClamped) {
    ExpectNear(HsvToRgb(1.0f, 1, 1), {1, 0, 0});
    // A hue of 0.25 is half way from yellow to green.
    ExpectNear(HsvToRgb(1.25f, 1, 1), {0.5f, 1, 0});
    ExpectNear(HsvToRgb(-0.75f, 1, 1), {0.5f, 1, 0});
    ExpectNear(HsvToRgb(0.0f, 2, 3), {1, 0, 0});
    ExpectNear(HsvToRgb(NAN, 1, 1), {1, 0, 0});
}

}  // namespace
}  // namespace mf
