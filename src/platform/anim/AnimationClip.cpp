/*
 * Builds checked clips from JSON and offers the two lookups that playing them needs: LocalTime
 * maps a play time into the clip, and Evaluate gives a track's value at such a time. An inline
 * clip in scene data goes from FieldTraits::Read to FromJson, which has ReadTrack parse each
 * track; that in turn uses ParseProperty for the target and ReadKeyValue for each key. Reading
 * stops at the first problem, and the callers put the track's name or index in front of the
 * message. Evaluate and FromJson rely on what ReadTrack leaves behind: at least one key, sorted by
 * time.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/resources/Resources.h"
#include "platform/resources/ResourceField.h"

#include <algorithm>
#include <cmath>

namespace mf {

glm::vec4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key later than `time`; the one before it is at or before `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The returns above leave only times strictly between the first and the last key, so `next` is
    // neither begin nor end. Where two keys share a time, the later one becomes `a`: with keys (0,
    // 0), (1, 0), (1, 5), (2, 5), time 1 finds the key at 2 and gives 5, while a time just below 1
    // gives 0.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (interpolation == Interpolation::STEP || b.time <= a.time) return a.value;
    float f = (time - a.time) / (b.time - a.time);
    // Eases in and out: an f of 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1 stay as
    // they are.
    if (interpolation == Interpolation::SMOOTH) f = f * f * (3.0f - 2.0f * f);
    return a.value + (b.value - a.value) * f;
}

float AnimationClip::LocalTime(double playTime) const {
    // A clip without length has only time 0; returning here also keeps a zero divisor out of fmod
    // below.
    if (length <= 0.0f || playTime <= 0.0) return 0.0f;
    const double len = length;
    switch (wrapMode) {
        case WrapMode::LOOP:
            // With length 2, play time 5 gives 1 and play time 2 gives 0, not 2: the end of one
            // pass is the start of the next.
            return float(std::fmod(playTime, len));
        case WrapMode::PING_PONG: {
            // A full cycle runs there and back, so it is twice the length. With length 2, play
            // time 3 is on the way back and gives 4 - 3 = 1; play time 5 wraps to 1, on the way
            // forward again.
            const double m = std::fmod(playTime, 2.0 * len);
            return float(m <= len ? m : 2.0 * len - m);
        }
        default:
            // ONCE and CLAMP_FOREVER both hold the end time. Whether the clip still counts as
            // playing there is not decided here.
            return float(std::min(playTime, len));
    }
}

namespace {

struct PropertyForm {
    TrackTarget target;
    std::string field;
    int channel;
};

int ChannelOf(std::string_view c) {
    static constexpr std::string_view NAMES[4][2] = {
        {"x", "r"}, {"y", "g"}, {"z", "b"}, {"w", "a"}};
    for (int i = 0; i < 4; ++i)
        if (c == NAMES[i][0] || c == NAMES[i][1]) return i;
    return -1;
}

// "field" or "field.c" with c one of x y z w / r g b a.
bool SplitChannel(const std::string& text, std::string& field, int& channel) {
    // Splits at the last dot, so "a.b.x" gives field "a.b" and channel 0. If no channel letter
    // follows that dot, the text is refused rather than taken whole as a field name.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos) {
        field = text;
        channel = -1;
        return !field.empty();
    }
    field = text.substr(0, dot);
    channel = ChannelOf(std::string_view(text).substr(dot + 1));
    return !field.empty() && channel >= 0;
}

// The fixed names are tested before component fields and win over them: "alpha" always means
// channel 3 of the field "color", and "scale" the node's own scale, even if a component has a
// field of that name.
bool ParseProperty(const std::string& p, PropertyForm& out, std::string& error) {
    if (p == "position" || p == "localPosition")
        out = {TrackTarget::POSITION, "", -1};
    else if (p == "rotation" || p == "localEulerAngles" || p == "eulerAngles")
        out = {TrackTarget::ROTATION, "", -1};
    else if (p == "scale" || p == "localScale")
        out = {TrackTarget::SCALE, "", -1};
    else if (p == "active" || p == "activeSelf")
        out = {TrackTarget::ACTIVE, "", -1};
    else if (p == "alpha")
        out = {TrackTarget::FIELD, "color", 3};
    else if (p.rfind("material.", 0) == 0) {
        // 9 is the length of "material.": "material.color.g" leaves "color.g", and substr(6) then
        // leaves "g", which is channel 1. Anything that is not a colour form is kept whole as the
        // property name, dots included, so "material._Arc1" gives "_Arc1".
        const std::string rest = p.substr(9);
        if (rest == "color")
            out = {TrackTarget::MATERIAL_COLOR, "", -1};
        else if (rest == "alpha")
            out = {TrackTarget::MATERIAL_COLOR, "", 3};
        else if (rest.rfind("color.", 0) == 0) {
            const int c = ChannelOf(std::string_view(rest).substr(6));
            if (c < 0) {
                error = "property \"" + p + "\" names no colour channel";
                return false;
            }
            out = {TrackTarget::MATERIAL_COLOR, "", c};
        } else if (!rest.empty()) {
            out = {TrackTarget::MATERIAL_PROPERTY, rest, -1};
        } else {
            error = "property \"material.\" names nothing";
            return false;
        }
    } else {
        out.target = TrackTarget::FIELD;
        if (!SplitChannel(p, out.field, out.channel)) {
            error = "property \"" + p + "\" is not a field or field.channel";
            return false;
        }
    }
    return true;
}

// The width a target needs, or 0 when any 1 to 4 will do (whole vector fields, checked when
// the track is bound to its component).
int NeededWidth(const PropertyForm& f) {
    switch (f.target) {
        case TrackTarget::POSITION:
        case TrackTarget::ROTATION:
        case TrackTarget::SCALE:
            return 3;
        case TrackTarget::ACTIVE:
        case TrackTarget::MATERIAL_PROPERTY:
            return 1;
        case TrackTarget::MATERIAL_COLOR:
            return f.channel >= 0 ? 1 : 0;
        case TrackTarget::FIELD:
            return f.channel >= 0 ? 1 : 0;
    }
    return 0;
}

// `boolean` is set for true/false but never cleared, so the caller must pass it in as false. A
// single number fills all four components of the value, while a list leaves those past its end as
// they were, 0 in a new Keyframe.
bool ReadKeyValue(const nlohmann::json& v, Keyframe& key, int& width, bool& boolean,
                  std::string& error) {
    if (v.is_boolean()) {
        key.value = glm::vec4(v.get<bool>() ? 1.0f : 0.0f);
        width = 1;
        boolean = true;
        return true;
    }
    if (v.is_number()) {
        key.value = glm::vec4(v.get<float>());
        width = 1;
        return true;
    }
    if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                error = "a key value holds a non-number";
                return false;
            }
            key.value[int(i)] = v[i].get<float>();
        }
        width = int(v.size());
        return true;
    }
    error = "a key value is a number, true/false or a list of 2 to 4 numbers";
    return false;
}

bool ReadTrack(const nlohmann::json& j, AnimationTrack& t, std::string& error) {
    if (!j.is_object()) {
        error = "a track is an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        if (k == "path" && v.is_string())
            t.path = v.get<std::string>();
        else if (k == "component" && v.is_string())
            t.component = v.get<std::string>();
        else if (k == "property" && v.is_string())
            t.property = v.get<std::string>();
        else if (k == "interpolation" && v.is_string()) {
            const std::string s = v.get<std::string>();
            if (s == "linear")
                t.interpolation = Interpolation::LINEAR;
            else if (s == "step")
                t.interpolation = Interpolation::STEP;
            else if (s == "smooth")
                t.interpolation = Interpolation::SMOOTH;
            else {
                error = "interpolation \"" + s + "\" is not linear, step or smooth";
                return false;
            }
        } else if (k != "keys") {
            // A known key whose value has the wrong type fails its own test above and lands here
            // too, so "path": 5 is an error and not silently skipped.
            error = "unknown or mistyped track key \"" + k + "\"";
            return false;
        }
    }
    if (t.property.empty()) {
        error = "a track needs \"property\"";
        return false;
    }
    if (!t.path.empty() && (t.path.front() == '/' || t.path.back() == '/')) {
        error = "track path \"" + t.path + "\" starts or ends with /";
        return false;
    }
    PropertyForm form;
    if (!ParseProperty(t.property, form, error)) return false;
    t.target = form.target;
    t.field = form.field;
    t.channel = form.channel;
    // Keys are read only after the loop, once the property is known, so that their errors can name
    // the track.
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        error = "track \"" + t.property + "\" needs a non-empty \"keys\" list";
        return false;
    }
    int width = -1;
    bool boolean = false;
    for (const nlohmann::json& kj : *keys) {
        Keyframe key;
        int w = 0;
        bool b = false;
        if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number()) {
            error = "track \"" + t.property + "\": a key is [time, value]";
            return false;
        }
        key.time = kj[0].get<float>();
        // The negated >= also refuses NaN, which fails every comparison; isfinite refuses
        // infinity.
        if (!(key.time >= 0.0f) || !std::isfinite(key.time)) {
            error = "track \"" + t.property + "\": key times must be 0 or more";
            return false;
        }
        if (!ReadKeyValue(kj[1], key, w, b, error)) {
            error = "track \"" + t.property + "\": " + error;
            return false;
        }
        // The first key sets the width (-1 means none yet) and the others must match it. A boolean
        // has width 1, so flags and single numbers may be mixed in one track.
        if (width >= 0 && w != width) {
            error = "track \"" + t.property + "\": keys of different sizes";
            return false;
        }
        width = w;
        // One boolean key is enough to make the whole track step, even when the data asks for
        // another interpolation.
        boolean = boolean || b;
        t.keys.push_back(key);
    }
    t.width = width;
    const int need = NeededWidth(form);
    if (need > 0 && width != need) {
        error =
            "track \"" + t.property + "\" needs " +
            (need == 1 ? std::string("single values") : std::to_string(need) + " numbers per key");
        return false;
    }
    // Flags jump; they have no in-between.
    if (boolean || t.target == TrackTarget::ACTIVE) t.interpolation = Interpolation::STEP;
    // The sort must be stable: two keys at the same time keep their order in the data, and that
    // order tells Evaluate which value a jump starts from and which it lands on.
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string name,
                                                       std::string& error) {
    if (!j.is_object()) {
        error = "a clip is an object, found " + detail::JsonKind(j);
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    bool lengthGiven = false;
    // nlohmann::json walks an object's keys in alphabetical order, whatever their order in the
    // text. "events" therefore comes before "length", so checks that need both wait until after
    // this loop, and "loop" comes before "wrap", so "wrap" decides when both are given.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        if (k == "name" && v.is_string()) {
            clip->name = v.get<std::string>();
        } else if (k == "length" && v.is_number()) {
            clip->length = v.get<float>();
            lengthGiven = true;
            if (!(clip->length >= 0.0f) || !std::isfinite(clip->length)) {
                error = "clip length must be 0 or more";
                return nullptr;
            }
        } else if (k == "loop" && v.is_boolean()) {
            // "loop": false changes nothing; the clip keeps its default, ONCE, unless "wrap" sets
            // another mode.
            if (v.get<bool>()) clip->wrapMode = WrapMode::LOOP;
        } else if (k == "wrap" && v.is_string()) {
            const std::string s = v.get<std::string>();
            if (s == "once")
                clip->wrapMode = WrapMode::ONCE;
            else if (s == "loop")
                clip->wrapMode = WrapMode::LOOP;
            else if (s == "pingPong")
                clip->wrapMode = WrapMode::PING_PONG;
            else if (s == "clampForever")
                clip->wrapMode = WrapMode::CLAMP_FOREVER;
            else {
                error = "wrap \"" + s + "\" is not once, loop, pingPong or clampForever";
                return nullptr;
            }
        } else if (k == "tracks" && v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                AnimationTrack t;
                if (!ReadTrack(v[i], t, error)) {
                    error = "track " + std::to_string(i) + ": " + error;
                    return nullptr;
                }
                clip->tracks.push_back(std::move(t));
            }
        } else if (k == "events" && v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                const nlohmann::json& e = v[i];
                AnimationEvent ev;
                // On a const object operator[] needs the key to be there, so each contains test
                // has to come before the lookup.
                bool ok = e.is_object() && e.contains("time") && e["time"].is_number() &&
                          e.contains("method") && e["method"].is_string();
                // Refuses members other than the three known ones. When the first test has failed
                // the walk starts at the end, so key() is never asked of something that is not an
                // object.
                for (auto f = ok ? e.begin() : e.end(); ok && f != e.end(); ++f)
                    ok = f.key() == "time" || f.key() == "method" ||
                         (f.key() == "component" && f.value().is_string());
                if (ok) {
                    ev.time = e["time"].get<float>();
                    ev.method = e["method"].get<std::string>();
                    if (e.contains("component")) ev.component = e["component"].get<std::string>();
                    ok = ev.time >= 0.0f && std::isfinite(ev.time) && !ev.method.empty();
                }
                if (!ok) {
                    error = "event " + std::to_string(i) +
                            " is not {\"time\": seconds, \"method\": name, \"component\"?: type}";
                    return nullptr;
                }
                clip->events.push_back(std::move(ev));
            }
        } else {
            error = "unknown or mistyped clip key \"" + k + "\"";
            return nullptr;
        }
    }
    float last = 0.0f;
    // back() is the latest key because ReadTrack has sorted the keys and refused an empty list.
    for (const AnimationTrack& t : clip->tracks) last = std::max(last, t.keys.back().time);
    for (const AnimationEvent& e : clip->events) {
        // LocalTime never goes past the length, so a later event is refused; one exactly at the
        // end is accepted. Keys may lie past a given length: with length 1 and linear keys at 0
        // and 2, the value gets only halfway to the second key.
        if (lengthGiven && e.time > clip->length) {
            error = "event \"" + e.method + "\" at " + std::to_string(e.time) +
                    " s lies past the clip's end";
            return nullptr;
        }
        last = std::max(last, e.time);
    }
    // Without "length" the clip ends at its last key or event: keys up to 1.5 and an event at 2
    // give length 2, with the last key's value held over the final half second. With neither keys
    // nor events the length is 0.
    if (!lengthGiven) clip->length = last;
    // Stable, so events at the same time stay in the order of the data.
    std::stable_sort(
        clip->events.begin(), clip->events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

bool FieldTraits<std::shared_ptr<AnimationClip>>::Read(const nlohmann::json& j,
                                                       std::shared_ptr<AnimationClip>& out,
                                                       FieldReader& r) {
    return ReadResourceField(
        j, out, r, ResourceKind::CLIP, [](const std::string& p) { return Resources::Clip(p); },
        [](const nlohmann::json& d, std::string& e) -> std::shared_ptr<AnimationClip> {
            // The empty name passed in shows whether the data brought its own. An unnamed inline
            // clip is refused, since Animation finds clips by name. When `made` is null, `e`
            // already holds the reason from FromJson and is left alone.
            auto made = AnimationClip::FromJson(d, "", e);
            if (made && made->name.empty()) {
                e = "an inline clip needs a \"name\"";
                return nullptr;
            }
            return made;
        });
}

}  // namespace mf
