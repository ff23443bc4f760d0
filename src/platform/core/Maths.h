#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mf {

// Maths in the conventions of the world (see SceneNode): left-handed, y up, z forward, x right
// when looking along +z; angles in degrees; Euler angles applied z, then x, then y. A rotation
// of +90 about y turns +z into +x. Colours are linear RGBA in [0, 1].
//
// None of these returns NaN for a degenerate input: a vector too short to have a direction
// normalises to zero, a rotation without a direction is the identity (or the fallback given).

// Shorter than this, a vector has no direction.
inline constexpr float DIRECTION_EPSILON = 1e-5f;

// `v` scaled to length 1, or the zero vector when `v` is (nearly) zero.
glm::vec3 Normalized(const glm::vec3& v);
glm::vec2 Normalized(const glm::vec2& v);
// `v` shortened to `maxLength` when longer (a negative limit counts as 0).
glm::vec3 ClampLength(const glm::vec3& v, float maxLength);
glm::vec2 ClampLength(const glm::vec2& v, float maxLength);

// The rotation whose +z points along `forward` and whose +y leans as close to `up` as it can.
// A zero `forward` gives the identity; an `up` along `forward` (or zero) gives the shortest
// turn that takes +z to `forward`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// The turn about y alone that faces a node at `from` towards `to`, as a look-at followed by
// keeping only its yaw. When `to` is straight above, below or at `from` there is no such turn
// and the yaw of `current` is kept.
glm::quat LookAtYaw(const glm::vec3& from, const glm::vec3& to,
                    const glm::quat& current = glm::quat(1, 0, 0, 0));

// `v` with its part along `normal` removed (the normal need not be of length 1); `v` itself
// for a zero normal.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal);

// `current` moved towards `target` by at most `maxStep`, never past it (a step of 0 or less
// leaves it where it is).
float MoveTowards(float current, float target, float maxStep);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxStep);

// `degrees` brought into (-180, 180].
float WrapAngle(float degrees);
// The shortest signed turn from `current` to `target`, in (-180, 180]: DeltaAngle(350, 10) = 20.
float DeltaAngle(float current, float target);

float Clamp(float value, float low, float high);
float Clamp01(float value);
int Clamp(int value, int low, int high);
// a + (b - a) × t, with t clamped to [0, 1]; the Unclamped forms extrapolate.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t);
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float value);
// The component-wise blend of two rotations at t (clamped to [0, 1]), normalised. `b` is first
// flipped to the sign nearer `a` (q and -q are the same rotation), so the blend takes the short
// way and never passes through the zero quaternion.
glm::quat LerpRotation(const glm::quat& a, const glm::quat& b, float t);

// Colour conversions with hue, saturation and value in [0, 1] (a hue of 1 is red again, as 0).
// Hues outside [0, 1] wrap around; saturation and value are clamped.
glm::vec3 HsvToRgb(float hue, float saturation, float value);
glm::vec3 HsvToRgb(const glm::vec3& hsv);
// (h, s, v) of an RGB colour; the hue of a grey is 0.
glm::vec3 RgbToHsv(const glm::vec3& rgb);

}  // namespace mf
