#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayback.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mf {

// One row of an animator's table: when every listed flag has its value, `state` plays `clip`.
struct AnimatorRule {
    std::vector<std::pair<std::string, bool>> when;
    std::string clip;
    std::string state;  // the name reported; the clip's name when not given
};

// Named numbers of an animator. Booleans and integers are kept as their float value; each
// parameter remembers which kind it was declared or last set as.
struct AnimatorParameters {
    enum class Kind { BOOL, FLOAT, INT };
    struct Entry {
        std::string name;
        Kind kind = Kind::FLOAT;
        float value = 0.0f;
    };
    std::vector<Entry> entries;

    const Entry* Find(std::string_view name) const;
    void Set(std::string_view name, Kind kind, float value);
};

// Chooses a clip from named parameters, the way the racers are driven: the game sets flags
// ("Run", "Swim", ...) and the float "Speed"; each frame the first rule whose flags all match
// picks the state (else `defaultClip`), whose clip plays at the rate speed × "Speed" (when the
// parameter exists). A new state starts its clip from the first frame; the same state goes on.
// Events of the clips call operations of this node's components, as with Animation.
// Parameters keep their values while the node is hidden.
class Animator : public AnimatedComponent {
    MF_COMPONENT(Animator)
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::vector<AnimatorRule> rules;
    std::string defaultClip;  // played when no rule matches; "" plays nothing
    AnimatorParameters parameters;
    std::string speedParameter = "Speed";
    float speed = 1.0f;
    bool unscaledTime = false;

    static void Describe(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;
    void AnimationStep(float dt, float unscaledDt) override;

    // Setting a parameter that was not declared declares it. Reading one that does not exist
    // gives false / 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return parameters.Find(name) != nullptr; }

    // The state chosen at the last evaluation ("" before the first, or when nothing matched
    // and there is no default).
    const std::string& CurrentState() const { return state_; }
    bool IsInState(std::string_view name) const { return state_ == name; }
    const AnimationClip* CurrentClip() const { return playback_.Clip(); }
    bool IsPlaying() const { return playback_.Playing(); }
    // The rate the current clip plays at.
    float Rate() const;
    // Chooses the state now from the parameters (the animation step does it every frame).
    void Evaluate();

private:
    std::shared_ptr<AnimationClip> Find(std::string_view name) const;

    ClipPlayback playback_;
    std::string state_;
    bool evaluated_ = false;
};

template <>
struct FieldTraits<AnimatorRule> : PlainFieldTraits<AnimatorRule> {
    static constexpr const char* NAME = "rule";
    static bool Read(const nlohmann::json& j, AnimatorRule& out, FieldReader& r);
};

template <>
struct FieldTraits<AnimatorParameters> : PlainFieldTraits<AnimatorParameters> {
    static constexpr const char* NAME = "parameters";
    static bool Read(const nlohmann::json& j, AnimatorParameters& out, FieldReader& r);
};

}  // namespace mf
