#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayback.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// Named clips played on this node and its children, one at a time. Tracks name child paths
// relative to this node; events call operations of this node's components.
//
// Play() starts the default clip (`clip`, or the first one when that is empty), Play(name) a
// named one; a clip that is already playing goes on where it is (Stop or Rewind first to
// start it over). A clip that plays once holds its last frame when it ends and no longer
// counts as playing. Hiding the node stops the clip; with `playAutomatically` showing it
// plays the default clip from the start.
class Animation : public AnimatedComponent {
    MF_COMPONENT(Animation)
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::string clip;  // the default clip's name; "" for the first clip
    bool playAutomatically = false;
    float speed = 1.0f;         // play rate; 0 holds still (negative counts as 0)
    bool unscaledTime = false;  // runs while the game's time scale is 0

    static void Describe(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;
    void AnimationStep(float dt, float unscaledDt) override;

    // False (and nothing changes) when there is no such clip or the node is not active.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    // Stops only when `name` is the clip playing.
    void Stop(std::string_view name);
    // Starts the playing clip over from its first frame.
    void Rewind();

    bool IsPlaying() const { return playback_.Playing(); }
    bool IsPlaying(std::string_view name) const;
    // The clip playing, or the one whose last frame is held; null when none was played.
    const AnimationClip* CurrentClip() const { return playback_.Clip(); }
    const AnimationClip* DefaultClip() const;
    const AnimationClip* GetClip(std::string_view name) const;
    void AddClip(std::shared_ptr<AnimationClip> added);
    // Seconds since the current clip started (within the current pass for loops).
    float Time() const { return float(playback_.Time()); }
    void SetTime(float seconds) { playback_.SetTime(seconds); }
    // Writes the current clip's pose now instead of at the next animation step.
    void Sample();

private:
    std::shared_ptr<AnimationClip> Find(std::string_view name) const;
    void PlayMethod() { Play(); }
    void StopMethod() { Stop(); }

    ClipPlayback playback_;
};

}  // namespace mf
