#pragma once

#include "platform/core/FieldList.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace mf {

// What happens when a clip's time passes its length.
enum class WrapMode {
    ONCE,           // stops at the end, holding the last frame
    LOOP,           // starts again from 0
    PING_PONG,      // runs back to 0, then forward again
    CLAMP_FOREVER,  // holds the last frame and counts as playing until stopped
};

enum class Interpolation { LINEAR, STEP, SMOOTH };

// What a track writes.
enum class TrackTarget {
    POSITION,           // the node's local position
    ROTATION,           // the node's local Euler angles (degrees, interpolated per axis)
    SCALE,              // the node's local scale
    ACTIVE,             // the node's active flag
    FIELD,              // a described field of a component (colour, fillAmount, fieldOfView)
    MATERIAL_COLOR,     // the colour of a renderer's own material
    MATERIAL_PROPERTY,  // a numeric property of a renderer's own material ("_Arc1")
};

struct Keyframe {
    float time = 0.0f;
    glm::vec4 value{0.0f};  // the first `width` numbers are used; booleans are 0 or 1
};

// Keyframes for one property of one node below the animated node.
struct AnimationTrack {
    std::string path;       // child path from the animated node ("Arm/Hand"); "" is the node
    std::string component;  // type name of the target component; "" takes the first that fits
    std::string property;   // as written in the data
    TrackTarget target = TrackTarget::POSITION;
    std::string field;  // FIELD: the field; MATERIAL_PROPERTY: the property
    int channel = -1;   // one channel (x/r = 0 ... w/a = 3) of a vector, or -1 for all
    int width = 3;      // numbers per key
    Interpolation interpolation = Interpolation::LINEAR;
    std::vector<Keyframe> keys;  // sorted by time, never empty

    // The value at `time`: the first key before it, the last after it, interpolated between.
    glm::vec4 Evaluate(float time) const;
};

// A named operation called on the animated node's components when the clip's time passes.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    std::string component;  // only components of this type; "" for every one that has it
};

// Key-framed tracks and timed events, played by Animation and Animator. The data format is in
// docs/animation.md. A clip is read-only once loaded and may be shared by many players.
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::ONCE;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    bool Loops() const { return wrapMode == WrapMode::LOOP || wrapMode == WrapMode::PING_PONG; }
    // The time within the clip for a play time counted from the start.
    float LocalTime(double playTime) const;

    // Null with `error` set (naming the track or event) when the data is not a clip.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string name,
                                                   std::string& error);
};

// A clip field in scene data is a resource path ("Racer/Run", assets/animations/) or an
// inline clip object; null leaves it empty. Copies share the clip.
template <>
struct FieldTraits<std::shared_ptr<AnimationClip>> {
    static constexpr const char* NAME = "clip";
    static bool Read(const nlohmann::json& j, std::shared_ptr<AnimationClip>& out, FieldReader& r);
    static void Copy(const std::shared_ptr<AnimationClip>& src, std::shared_ptr<AnimationClip>& dst,
                     const RefRemap&) {
        dst = src;
    }
};

}  // namespace mf
