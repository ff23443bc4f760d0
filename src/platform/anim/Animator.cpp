/*
 * Turns named parameters into a playing clip. Setting a parameter changes nothing by itself:
 * Evaluate, run by each animation step or by hand, scans the rules in order and hands the chosen
 * clip to the playback. It touches the playback only when the state changes, so evaluating again
 * does not restart a running clip. The step then advances the playback by the frame time scaled by
 * Rate. The two readers at the end build rules and parameters from JSON and assign their output
 * only on success.
 */
#include "platform/anim/Animator.h"

#include "platform/core/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace mf {

const AnimatorParameters::Entry* AnimatorParameters::Find(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

void AnimatorParameters::Set(std::string_view name, Kind kind, float value) {
    // Updating in place keeps one entry per name; a later set may also change the kind, for
    // instance from INT to FLOAT.
    for (Entry& e : entries)
        if (e.name == name) {
            e.kind = kind;
            e.value = value;
            return;
        }
    entries.push_back({std::string(name), kind, value});
}

void Animator::Describe(FieldList& f) {
    f.Field("clips", &Animator::clips)
        .Field("rules", &Animator::rules)
        .Field("defaultClip", &Animator::defaultClip)
        .Field("parameters", &Animator::parameters)
        .Field("speedParameter", &Animator::speedParameter)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::OnEnable() {
    JoinAnimationSystem();
}

void Animator::OnDisable() {
    LeaveAnimationSystem();
}

void Animator::SetBool(std::string_view name, bool value) {
    parameters.Set(name, AnimatorParameters::Kind::BOOL, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    const auto* e = parameters.Find(name);
    // The kind is not checked, so a float parameter of 0.5 reads as true.
    return e && e->value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    parameters.Set(name, AnimatorParameters::Kind::FLOAT, value);
}

float Animator::GetFloat(std::string_view name) const {
    const auto* e = parameters.Find(name);
    return e ? e->value : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    parameters.Set(name, AnimatorParameters::Kind::INT, float(value));
}

int Animator::GetInteger(std::string_view name) const {
    const auto* e = parameters.Find(name);
    // Rounds to the nearest integer instead of cutting off: 2.6 reads as 3 and -2.6 as -3.
    return e ? int(std::lround(e->value)) : 0;
}

float Animator::Rate() const {
    float rate = speed;
    if (!speedParameter.empty())
        if (const auto* e = parameters.Find(speedParameter)) rate *= e->value;
    // Playback does not run backwards, so a negative product becomes 0: speed 2 with a parameter
    // of 1.5 gives 3, with -1 it gives 0 and the clip stands still.
    return std::max(rate, 0.0f);
}

std::shared_ptr<AnimationClip> Animator::Find(std::string_view name) const {
    for (const auto& c : clips)
        if (c && c->name == name) return c;
    return nullptr;
}

void Animator::Evaluate() {
    const AnimatorRule* chosen = nullptr;
    // The first match wins, so a narrow rule must come before a wider one; a rule without flags
    // matches every time and shuts out those after it.
    for (const AnimatorRule& rule : rules) {
        bool match = true;
        // A flag that was never set reads as false, so a rule asking for false matches it.
        for (const auto& [flag, value] : rule.when)
            if (GetBool(flag) != value) {
                match = false;
                break;
            }
        if (match) {
            chosen = &rule;
            break;
        }
    }
    const std::string state = chosen ? chosen->state : defaultClip;
    const std::string clipName = chosen ? chosen->clip : defaultClip;
    // States are compared, not clips: moving between two rules that share a state name keeps the
    // running clip, even if their clips differ. The evaluated_ flag lets the first evaluation
    // through, when state_ is still empty and an empty default would look like no change.
    if (evaluated_ && state == state_) return;
    evaluated_ = true;
    state_ = state;
    if (std::shared_ptr<AnimationClip> c = clipName.empty() ? nullptr : Find(clipName))
        playback_.Start(std::move(c));
    else
        playback_.Stop();
}

void Animator::AnimationStep(float dt, float unscaledDt) {
    // Runs before the playback check because it may start a clip, whose first frame is then
    // written in this same step.
    Evaluate();
    if (!playback_.Playing()) return;
    playback_.Step(Node(), *this, double(unscaledTime ? unscaledDt : dt) * Rate());
}

bool FieldTraits<AnimatorRule>::Read(const nlohmann::json& j, AnimatorRule& out, FieldReader& r) {
    if (!j.is_object()) {
        r.Fail("a rule is {\"when\": {flag: true/false}, \"clip\": name, \"state\"?: name}");
        return false;
    }
    AnimatorRule rule;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        if (k == "clip" && v.is_string()) {
            rule.clip = v.get<std::string>();
        } else if (k == "state" && v.is_string()) {
            rule.state = v.get<std::string>();
        } else if (k == "when" && v.is_object()) {
            for (auto w = v.begin(); w != v.end(); ++w) {
                if (!w.value().is_boolean()) {
                    r.Fail("rule flag \"" + w.key() + "\" must be true or false");
                    return false;
                }
                rule.when.emplace_back(w.key(), w.value().get<bool>());
            }
        } else {
            r.Fail("unknown or mistyped rule key \"" + k + "\"");
            return false;
        }
    }
    if (rule.clip.empty() && rule.state.empty()) {
        r.Fail("a rule needs a \"clip\" or a \"state\"");
        return false;
    }
    // Each name stands in for the other: a rule with only clip "run" reports the state "run", and
    // one with only state "idle" plays the clip "idle".
    if (rule.state.empty()) rule.state = rule.clip;
    if (rule.clip.empty()) rule.clip = rule.state;
    out = std::move(rule);
    return true;
}

bool FieldTraits<AnimatorParameters>::Read(const nlohmann::json& j, AnimatorParameters& out,
                                           FieldReader& r) {
    if (!j.is_object()) {
        r.Fail("parameters are {name: true/false or a number}");
        return false;
    }
    AnimatorParameters read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        // Integers are tested before numbers in general, since is_number() accepts both: 3 is read
        // as INT and 3.0 as FLOAT.
        if (v.is_boolean())
            read.Set(it.key(), AnimatorParameters::Kind::BOOL, v.get<bool>() ? 1.0f : 0.0f);
        else if (v.is_number_integer())
            read.Set(it.key(), AnimatorParameters::Kind::INT, v.get<float>());
        else if (v.is_number())
            read.Set(it.key(), AnimatorParameters::Kind::FLOAT, v.get<float>());
        else {
            r.Fail("parameter \"" + it.key() + "\" must be true/false or a number");
            return false;
        }
    }
    out = std::move(read);
    return true;
}

}  // namespace mf
