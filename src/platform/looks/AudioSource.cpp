#include "platform/looks/AudioSource.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace mf {
namespace {
double Now() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GameTime() : 0.0;
}
}  // namespace

void AudioSource::Describe(FieldList& f) {
    f.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("length", &AudioSource::length)
        .Method("Play", &AudioSource::PlayMethod)
        .Method("Stop", &AudioSource::StopMethod);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    // Like a real source, nothing plays without a clip or on a hidden node.
    if (clip.empty() || !IsActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    startedAt_ = Now();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    paused_ = true;
    pausedAt_ = Now();
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    startedAt_ += Now() - pausedAt_;
    paused_ = false;
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || paused_) return false;
    if (loop) return true;
    // The clip's length stretches with a lower pitch, as a real source plays it slower.
    const double played = (Now() - startedAt_) * std::max(pitch, 0.01f);
    return played < double(length);
}

}  // namespace mf
