#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mf {

class Component;
struct FieldInfo;
class SceneNode;

// Plays one clip on a node tree: keeps the play time, writes the tracks' values to the nodes
// and components they name, and calls the events whose time the play time passes. Animation
// and Animator each own one.
//
// Time runs from 0 when a clip starts; the first step after a start writes the clip's first
// frame without advancing, so the first frame drawn is the clip's start. Each step then covers
// the play time (before, after]; every event in it is called once for each pass of the clip
// that crosses it, loops included.
class ClipPlayback {
public:
    void Start(std::shared_ptr<const AnimationClip> clip);
    // Stops where it is: the nodes keep the last values written.
    void Stop();
    // Back to time 0; the next step writes the first frame and its events again.
    void Rewind();

    bool Playing() const { return playing_; }
    const AnimationClip* Clip() const { return clip_.get(); }
    double Time() const { return time_; }
    void SetTime(double time);
    // Bumped by every start, stop and rewind: a step that sees it change stops at once, as
    // an event or an activated node decided something else.
    std::uint64_t Generation() const { return generation_; }

    // Advances by `dt` seconds of clip time (rate applied) and writes the pose below `root`;
    // events go to the components of `root`. `owner` (the player component) must stay active
    // for the step to go on. A clip that plays once stops after its last frame.
    void Step(SceneNode& root, const Component& owner, double dt);
    // Writes the pose at the current time without advancing or calling events.
    void Sample(SceneNode& root, const Component& owner);

private:
    struct Binding {
        Ref<SceneNode> node;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        bool warned = false;
    };

    bool Write(SceneNode& root, const Component& owner, float localTime);
    bool Bind(SceneNode& root, std::size_t track);
    void Fire(SceneNode& root, const Component& owner, double from, double to, bool inclusive);
    bool Interrupted(const Component& owner, std::uint64_t generation) const;

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Binding> bindings_;
    double time_ = 0.0;
    bool playing_ = false;
    bool fresh_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace mf
