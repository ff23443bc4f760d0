/*
 * Advances one clip over a node tree. A step moves the play time, writes the tracks' values at the
 * new time, calls the events passed on the way, and only then ends a clip that plays once or wraps
 * the time of a looping one. What a track's path, component and field lead to is kept in a
 * binding, which is looked up again when its target has gone. Node activation and events run
 * outside code that may start, stop or rewind this same playback, so the generation is noted
 * beforehand and compared after those calls.
 */
#include "platform/anim/ClipPlayback.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Renderer.h"
#include "platform/looks/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <typeindex>

namespace mf {
namespace {

// A frame step that spans more passes of a looping clip than this calls the events of the
// last passes only: a tiny clip after a long stall would otherwise call them thousands of times.
constexpr double MAX_PASSES_PER_STEP = 64;

// Data faults are reported once per run and place, not once per frame.
void WarnOnce(const std::string& key, const std::string& message) {
    static std::set<std::string> given;
    if (given.insert(key).second) std::cerr << "warning: " << message << "\n";
}

// Gives how many numbers a field holds; 0 marks a type that tracks cannot write, and Fits refuses
// it.
int Dimensions(const FieldInfo& f) {
    const std::type_index t = f.valueType;
    if (t == typeid(float) || t == typeid(int) || t == typeid(bool)) return 1;
    if (t == typeid(glm::vec2)) return 2;
    if (t == typeid(glm::vec3)) return 3;
    if (t == typeid(glm::vec4)) return 4;
    return 0;
}

bool Fits(const FieldInfo& f, const AnimationTrack& t) {
    const int dims = Dimensions(f);
    if (dims == 0) return false;
    // A track for a single channel needs a vector that has it: channel 2 fits a vec3 or vec4, but
    // not a vec2 or a float.
    if (t.channel >= 0) return dims >= 2 && t.channel < dims;
    if (dims == 1) return t.width == 1;
    // Three numbers on a colour set red, green and blue and leave alpha.
    return t.width == dims || (dims == 4 && t.width == 3);
}

bool IsMaterialTarget(TrackTarget t) {
    return t == TrackTarget::MATERIAL_COLOR || t == TrackTarget::MATERIAL_PROPERTY;
}

// Asked for at each write instead of being kept in the binding, so a material replaced between
// frames is picked up. A Renderer is animated through its material at index 0 only.
std::shared_ptr<Material> OwnMaterialOf(Component& c) {
    if (auto* r = dynamic_cast<Renderer*>(&c)) return r->OwnMaterial(0);
    if (auto* s = dynamic_cast<SpriteRenderer*>(&c)) return s->OwnMaterial();
    return nullptr;
}

void WriteField(const FieldInfo& f, Component& c, const AnimationTrack& t, const glm::vec4& v) {
    void* p = f.address(c);
    const std::type_index type = f.valueType;
    if (type == typeid(float))
        *static_cast<float*>(p) = v.x;
    else if (type == typeid(int))
        *static_cast<int*>(p) = int(std::lround(v.x));
    else if (type == typeid(bool))
        *static_cast<bool*>(p) = v.x > 0.5f;
    else {
        // Vector components lie one after another as floats, so one pointer serves all three
        // sizes. The last case can assume vec4 because Bind accepts only fields that passed Fits.
        float* out = type == typeid(glm::vec2)   ? &static_cast<glm::vec2*>(p)->x
                     : type == typeid(glm::vec3) ? &static_cast<glm::vec3*>(p)->x
                                                 : &static_cast<glm::vec4*>(p)->x;
        if (t.channel >= 0)
            out[t.channel] = v.x;
        else
            for (int i = 0; i < t.width; ++i) out[i] = v[i];
    }
    // The value went in through a raw address, so the component has to be told afterwards.
    c.OnFieldsWritten();
}

}  // namespace

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    // Bindings match the clip's tracks by index, so a new clip needs a fresh, empty set of the
    // same size.
    bindings_.assign(clip_ ? clip_->tracks.size() : 0, Binding{});
    time_ = 0.0;
    playing_ = clip_ != nullptr;
    fresh_ = true;
    ++generation_;
}

// The clip and its bindings are kept, so Sample still works afterwards and writes the pose at time
// 0.
void ClipPlayback::Stop() {
    playing_ = false;
    time_ = 0.0;
    ++generation_;
}

void ClipPlayback::Rewind() {
    time_ = 0.0;
    fresh_ = true;
    ++generation_;
}

void ClipPlayback::SetTime(double time) {
    time_ = std::max(0.0, time);
    // The next step advances from here at once, and an event exactly at this time counts as
    // already passed. The generation is left alone, so a step in progress carries on.
    fresh_ = false;
}

bool ClipPlayback::Interrupted(const Component& owner, std::uint64_t generation) const {
    return generation != generation_ || !owner.IsActiveAndEnabled();
}

void ClipPlayback::Step(SceneNode& root, const Component& owner, double dt) {
    if (!playing_ || !clip_) return;
    // Held here: an event may replace the owner's clips while this one is still being played.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    const std::uint64_t generation = generation_;
    // Read before fresh_ is cleared. On a first step `from` equals `to`, and only a range that
    // includes its start can hold an event at time 0.
    const bool inclusive = fresh_;
    const double from = time_;
    double to = fresh_ ? time_ : time_ + std::max(dt, 0.0);
    fresh_ = false;
    // Holding the time at the length makes the final frame and an event on it reachable: with
    // length 1, time 0.9 and dt 0.3, `to` is 1.0 and not 1.2.
    if (!clip->Loops() || clip->length <= 0.0f) to = std::min(to, double(clip->length));
    time_ = to;
    // The pose is written first, so events find the nodes already at the new time.
    if (!Write(root, owner, clip->LocalTime(to)) || Interrupted(owner, generation)) return;
    Fire(root, owner, from, to, inclusive);
    // After a restart, time_ and playing_ belong to the new run, and this step must neither end
    // nor wrap it.
    if (Interrupted(owner, generation)) return;
    if (clip->wrapMode == WrapMode::ONCE && to >= double(clip->length)) {
        playing_ = false;  // the last frame stays
        return;
    }
    if (clip->Loops() && clip->length > 0.0f) {
        // Whole periods only, so that the pass count (and ping-pong direction) stays right.
        const double period =
            clip->wrapMode == WrapMode::PING_PONG ? 2.0 * clip->length : clip->length;
        // Done after Fire, which needs the unwrapped range. In ping-pong with length 1 the period
        // is 2: time 2.3 becomes 0.3, still forwards, while 1.3 stays, on its way back.
        time_ -= std::floor(time_ / period) * period;
    }
}

void ClipPlayback::Sample(SceneNode& root, const Component& owner) {
    if (clip_) Write(root, owner, clip_->LocalTime(time_));
}

bool ClipPlayback::Bind(SceneNode& root, std::size_t index) {
    const AnimationTrack& t = clip_->tracks[index];
    Binding& b = bindings_[index];
    SceneNode* node = t.path.empty() ? &root : root.Find(t.path);
    if (!node) {
        // The key holds the track's index and the root's path, so the same fault under another
        // root is reported separately.
        WarnOnce(clip_->name + "#" + std::to_string(index) + "@" + root.Path(),
                 "animation clip \"" + clip_->name + "\": no node \"" + t.path + "\" under \"" +
                     root.Path() + "\"");
        return false;
    }
    b.node = node;
    // The remaining targets are set on the node itself and need no component.
    if (t.target != TrackTarget::FIELD && !IsMaterialTarget(t.target)) return true;
    const ComponentType* wanted = nullptr;
    if (!t.component.empty()) {
        wanted = ComponentRegistry::Get().Find(t.component);
        if (!wanted) {
            WarnOnce(clip_->name + "#" + std::to_string(index) + "type",
                     "animation clip \"" + clip_->name + "\": no component type \"" + t.component +
                         "\"");
            return false;
        }
    }
    // The first component that can take the track wins. With no type named, the order on the node
    // decides, and a field of the right name but an unsuitable size is passed over.
    for (std::size_t i = 0; i < node->Components().size(); ++i) {
        Component& c = *node->Components()[i];
        if (wanted && !wanted->isInstance(&c)) continue;
        if (IsMaterialTarget(t.target)) {
            if (!dynamic_cast<Renderer*>(&c) && !dynamic_cast<SpriteRenderer*>(&c)) continue;
            b.component = &c;
            return true;
        }
        const FieldInfo* f = c.Type() ? c.Type()->fields.FindField(t.field) : nullptr;
        if (!f || !Fits(*f, t)) continue;
        b.component = &c;
        b.field = f;
        return true;
    }
    WarnOnce(clip_->name + "#" + std::to_string(index) + "@" + node->Path(),
             "animation clip \"" + clip_->name + "\": \"" + node->Path() + "\" has no " +
                 (t.component.empty() ? std::string("component") : t.component) + " with \"" +
                 t.property + "\" of " + std::to_string(t.width) + " number(s)");
    return false;
}

// Returns false only when the step was interrupted. A track whose target cannot be found is
// skipped and tried again at the next write, while the others go on.
bool ClipPlayback::Write(SceneNode& root, const Component& owner, float localTime) {
    // Activating a node may lead to Start, which replaces clip_; this copy keeps the tracks in use
    // alive.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    const std::uint64_t generation = generation_;
    for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimationTrack& t = clip->tracks[i];
        const bool needsComponent = t.target == TrackTarget::FIELD || IsMaterialTarget(t.target);
        {
            const Binding& b = bindings_[i];
            // Unbound, or its node or component is gone: look again (nodes may come later).
            if ((!b.node || (needsComponent && !b.component)) && !Bind(root, i)) continue;
        }
        Binding& b = bindings_[i];
        SceneNode* node = b.node.get();
        const glm::vec4 v = t.Evaluate(localTime);
        switch (t.target) {
            case TrackTarget::POSITION:
                node->SetLocalPosition(glm::vec3(v));
                break;
            case TrackTarget::ROTATION:
                node->SetLocalEulerAngles(glm::vec3(v));
                break;
            case TrackTarget::SCALE:
                node->SetLocalScale(glm::vec3(v));
                break;
            case TrackTarget::ACTIVE: {
                const bool active = v.x > 0.5f;
                // Acting only on a change keeps lifecycle code from being set off every frame
                // while the value holds.
                if (node->ActiveSelf() == active) break;
                // Showing or hiding runs lifecycle code, which may stop or restart this clip.
                node->SetActive(active);
                // Start also refills bindings_, so `b` and the track index may no longer belong
                // together.
                if (Interrupted(owner, generation)) return false;
                break;
            }
            case TrackTarget::FIELD:
                WriteField(*b.field, *b.component, t, v);
                break;
            case TrackTarget::MATERIAL_COLOR:
            case TrackTarget::MATERIAL_PROPERTY: {
                std::shared_ptr<Material> m = OwnMaterialOf(*b.component);
                if (!m) break;
                if (t.target == TrackTarget::MATERIAL_PROPERTY) {
                    // The material decides the type: a name already among its ints is rounded and
                    // stays an int, and other names are set as floats.
                    if (m->ints.count(t.field))
                        m->SetInt(t.field, int(std::lround(v.x)));
                    else
                        m->SetFloat(t.field, v.x);
                } else if (t.channel >= 0) {
                    m->color[t.channel] = v.x;
                } else {
                    for (int c = 0; c < std::min(t.width, 4); ++c) m->color[c] = v[c];
                }
                break;
            }
        }
    }
    return true;
}

void ClipPlayback::Fire(SceneNode& root, const Component& owner, double from, double to,
                        bool inclusive) {
    const std::shared_ptr<const AnimationClip> clip = clip_;
    if (clip->events.empty()) return;
    const std::uint64_t generation = generation_;
    struct Due {
        double at;
        const AnimationEvent* event;
    };
    // Gathered in full before the first call. The pointers into the clip's events stay valid
    // because `clip` holds it, even if a called operation starts another one.
    std::vector<Due> due;
    // The start is left out so that an event on the border of two steps is called once: 0.5 lies
    // in (0.4, 0.5] but not in (0.5, 0.6].
    auto within = [&](double at) { return (at > from || (inclusive && at >= from)) && at <= to; };
    const double len = clip->length;
    if (!clip->Loops() || len <= 0.0) {
        for (const AnimationEvent& e : clip->events)
            if (within(e.time)) due.push_back({e.time, &e});
    } else {
        // Passes count whole lengths from time 0. With length 2 and a step from 1.5 to 4.5 they
        // run from 0 to 2; an event at 1 falls at 1, 3 and 5, and only 3 is in range.
        double first = std::floor(from / len);
        const double last = std::floor(to / len);
        if (last - first > MAX_PASSES_PER_STEP) first = last - MAX_PASSES_PER_STEP;
        const bool pingPong = clip->wrapMode == WrapMode::PING_PONG;
        for (double pass = first; pass <= last; pass += 1.0) {
            const bool backwards = pingPong && std::fmod(pass, 2.0) != 0.0;
            for (const AnimationEvent& e : clip->events) {
                // Odd ping-pong passes mirror the event: with length 2, one at 0.5 is met at 0.5
                // and, on the way back, at 2 + 1.5 = 3.5.
                const double at = pass * len + (backwards ? len - e.time : e.time);
                if (within(at)) due.push_back({at, &e});
            }
        }
        // A backward pass meets later events first, so list order is not time order; the stable
        // sort keeps list order for events at the same time.
        std::stable_sort(due.begin(), due.end(),
                         [](const Due& a, const Due& b) { return a.at < b.at; });
    }
    for (const Due& d : due) {
        const AnimationEvent& e = *d.event;
        const ComponentType* only =
            e.component.empty() ? nullptr : ComponentRegistry::Get().Find(e.component);
        bool received = false;
        // By index: a called operation may add components to the node.
        for (std::size_t i = 0; i < root.Components().size(); ++i) {
            Component& c = *root.Components()[i];
            // A named type that is not registered matches no component, so the event ends in the
            // warning. Without a name each component is tried, and several may receive the call.
            if (!e.component.empty() && (!only || !only->isInstance(&c))) continue;
            if (c.CallMethod(e.method)) received = true;
            // An interruption drops the remaining components and events of this step.
            if (Interrupted(owner, generation)) return;
        }
        if (!received)
            WarnOnce(clip->name + ":" + e.method + "@" + root.Path(),
                     "animation clip \"" + clip->name + "\": no component on \"" + root.Path() +
                         "\" has the operation \"" + e.method + "\"");
    }
}

}  // namespace mf
