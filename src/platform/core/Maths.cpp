/*
 * Stateless vector, angle, interpolation and colour helpers. Where a direction is needed, its
 * length is measured first and a near-zero one takes a fallback instead of a division. The look
 * functions fall back in turn: LookRotation to the shortest turn when `up` gives no side axis,
 * LookAtYaw to the yaw of `current`. The clamped blends pass their factor through Clamp01 before
 * applying the same formula as the unclamped ones.
 */
#include "platform/core/Maths.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneNode.h"

namespace mf {

glm::vec3 Normalized(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > DIRECTION_EPSILON ? v / length : glm::vec3(0.0f);
}

glm::vec2 Normalized(const glm::vec2& v) {
    const float length = glm::length(v);
    return length > DIRECTION_EPSILON ? v / length : glm::vec2(0.0f);
}

glm::vec3 ClampLength(const glm::vec3& v, float maxLength) {
    maxLength = std::max(maxLength, 0.0f);
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

glm::vec2 ClampLength(const glm::vec2& v, float maxLength) {
    maxLength = std::max(maxLength, 0.0f);
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

namespace {

// The shortest turn taking +z to the unit vector `to`.
glm::quat TurnFromForward(const glm::vec3& to) {
    const glm::vec3 from(0, 0, 1);
    const float cosine = glm::dot(from, to);
    // Facing straight back: any half turn about an axis across +z will do; y keeps "up" up.
    if (cosine < -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    const glm::vec3 axis = glm::cross(from, to);
    // (1 + cos, sin × axis) is the half-angle quaternion times a positive factor, so normalising
    // yields the turn without trigonometry. For `to` = +x the cosine is 0 and the axis (0, 1, 0):
    // (1, 0, 1, 0) normalises to 90 degrees about y.
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

}  // namespace

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = Normalized(forward);
    if (f == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    // Left-handed with x right of y up and z forward: right = up × forward.
    const glm::vec3 right = Normalized(glm::cross(up, f));
    if (right == glm::vec3(0.0f)) return TurnFromForward(f);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat LookAtYaw(const glm::vec3& from, const glm::vec3& to, const glm::quat& current) {
    const glm::vec2 flat(to.x - from.x, to.z - from.z);
    // x comes first in atan2, so yaw runs from +z towards +x: an offset of 3 along x alone gives
    // atan2(3, 0), 90 degrees.
    const float yaw = glm::length(flat) > DIRECTION_EPSILON
                          ? glm::degrees(std::atan2(flat.x, flat.y))
                          : EulerFromQuat(current).y;
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal) {
    const float lengthSquared = glm::dot(normal, normal);
    if (lengthSquared < DIRECTION_EPSILON * DIRECTION_EPSILON) return v;
    // Dividing by the squared length saves normalising: v (1, 2, 3) with normal (0, 2, 0) loses
    // (0, 2, 0) and leaves (1, 0, 3).
    return v - normal * (glm::dot(v, normal) / lengthSquared);
}

float MoveTowards(float current, float target, float maxStep) {
    if (!(maxStep > 0.0f)) return current;
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxStep) {
    if (!(maxStep > 0.0f)) return current;
    const glm::vec3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    // Also catches a distance of 0, since maxStep is positive here, so the division below is
    // defined.
    if (distance <= maxStep) return target;
    return current + toTarget * (maxStep / distance);
}

float WrapAngle(float degrees) {
    // fmod keeps the sign of its input and stays within (-360, 360), so a single correction is
    // enough: 350 becomes -10, -190 becomes 170, and -180 becomes 180.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180.0f) wrapped -= 360.0f;
    if (wrapped <= -180.0f) wrapped += 360.0f;
    return wrapped;
}

float DeltaAngle(float current, float target) {
    return WrapAngle(target - current);
}

float Clamp(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
int Clamp(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

glm::quat LerpRotation(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    const glm::quat c = glm::dot(a, b) < 0.0f ? -b : b;
    const glm::quat blend(a.w + (c.w - a.w) * t, a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t,
                          a.z + (c.z - a.z) * t);
    // The straight blend cuts inside the unit sphere: the identity and a half turn about y at t =
    // 0.5 give a length of about 0.71, hence the division.
    const float length = glm::length(blend);
    // Only two zero quaternions blend to zero; a rotation has length 1.
    if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
    return blend / length;
}

glm::vec3 HsvToRgb(float hue, float saturation, float value) {
    float h = hue - std::floor(hue);
    if (!std::isfinite(h)) h = 0.0f;
    const float s = Clamp01(saturation);
    const float v = Clamp01(value);
    // Six sectors of 60 degrees: the colour runs red, yellow, green, cyan, blue, magenta.
    const float sector = h * 6.0f;
    // A tiny negative hue can round to h = 1 and so to sector 6. Held at 5, it gets f = 1, which
    // makes q equal p and the result red.
    const int i = std::min(int(sector), 5);
    const float f = sector - float(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float r = v * (1.0f - s * (1.0f - f));
    // Hue 0.25 at full saturation and value is sector 1.5: i = 1, f = 0.5, q = 0.5, giving (0.5,
    // 1, 0).
    switch (i) {
        case 0:
            return {v, r, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, r};
        case 3:
            return {p, q, v};
        case 4:
            return {r, p, v};
        default:
            return {v, p, q};
    }
}

glm::vec3 HsvToRgb(const glm::vec3& hsv) {
    return HsvToRgb(hsv.x, hsv.y, hsv.z);
}

glm::vec3 RgbToHsv(const glm::vec3& rgb) {
    const float high = std::max({rgb.r, rgb.g, rgb.b});
    const float low = std::min({rgb.r, rgb.g, rgb.b});
    const float range = high - low;
    const float value = high;
    const float saturation = high > 0.0f ? range / high : 0.0f;
    float hue = 0.0f;
    if (range > 0.0f) {
        if (high == rgb.r)
            hue = (rgb.g - rgb.b) / range;  // between magenta (-1) and yellow (1)
        else if (high == rgb.g)
            hue = 2.0f + (rgb.b - rgb.r) / range;
        else
            hue = 4.0f + (rgb.r - rgb.g) / range;
        // From sectors to [0, 1): (1, 0, 0.5) has hue -0.5, which becomes -0.083 here and wraps to
        // 0.917 below.
        hue /= 6.0f;
        if (hue < 0.0f) hue += 1.0f;
    }
    return {hue, saturation, value};
}

}  // namespace mf
