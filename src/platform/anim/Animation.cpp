/*
 * Plays one clip at a time on a node, with playback_ holding the current clip and its time. Play()
 * picks the default clip and passes its name to Play(name), which looks it up through Find and
 * hands it to playback_; AnimationStep then advances it by the scaled frame time. OnEnable joins
 * the animation system, and OnDisable stops playback before leaving it.
 */
#include "platform/anim/Animation.h"

#include "platform/core/SceneNode.h"

#include <iostream>
#include <set>

namespace mf {

void Animation::Describe(FieldList& f) {
    f.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed)
        .Field("unscaledTime", &Animation::unscaledTime)
        .Method("Play", &Animation::PlayMethod)
        .Method("Stop", &Animation::StopMethod);
}

void Animation::OnEnable() {
    JoinAnimationSystem();
    if (playAutomatically) Play();
}

// The stop matters for the next OnEnable: Play(name) lets a clip that is still playing go on where
// it is, so without the stop the default clip would not start over.
void Animation::OnDisable() {
    playback_.Stop();
    LeaveAnimationSystem();
}

void Animation::AnimationStep(float dt, float unscaledDt) {
    if (!playback_.Playing()) return;
    playback_.Step(Node(), *this, double(unscaledTime ? unscaledDt : dt) * std::max(speed, 0.0f));
}

std::shared_ptr<AnimationClip> Animation::Find(std::string_view name) const {
    for (const auto& c : clips)
        if (c && c->name == name) return c;
    return nullptr;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    return Find(name).get();
}

// A non-empty `clip` that matches no entry gives null; there is no fall back to the first clip.
const AnimationClip* Animation::DefaultClip() const {
    if (!clip.empty()) return GetClip(clip);
    for (const auto& c : clips)
        if (c) return c.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip.empty()) return Play(clip);
    for (const auto& c : clips)
        if (c) return Play(c->name);
    return false;
}

bool Animation::Play(std::string_view name) {
    std::shared_ptr<AnimationClip> found = Find(name);
    if (!found) {
        static std::set<std::string> warned;
        const std::string key = Node().Path() + ":" + std::string(name);
        if (warned.insert(key).second)
            std::cerr << "warning: animation on \"" << Node().Path() << "\" has no clip \"" << name
                      << "\"\n";
        return false;
    }
    if (!IsActiveAndEnabled()) return false;
    // Compares the clip objects, not their names: after AddClip swaps in another clip under the
    // same name, playing that name starts the new one.
    if (playback_.Playing() && playback_.Clip() == found.get()) return true;
    playback_.Start(std::move(found));
    return true;
}

void Animation::Stop() {
    playback_.Stop();
}

void Animation::Stop(std::string_view name) {
    if (playback_.Clip() && playback_.Clip()->name == name) playback_.Stop();
}

void Animation::Rewind() {
    if (playback_.Playing()) playback_.Rewind();
}

bool Animation::IsPlaying(std::string_view name) const {
    return playback_.Playing() && playback_.Clip() && playback_.Clip()->name == name;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> added) {
    if (!added) return;
    for (auto& c : clips)
        if (c && c->name == added->name) {
            c = std::move(added);
            return;
        }
    clips.push_back(std::move(added));
}

void Animation::Sample() {
    playback_.Sample(Node(), *this);
}

}  // namespace mf
