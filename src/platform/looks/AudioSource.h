#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

#include <string>

namespace mf {

// A sound source that makes no sound: the game has no audio, but its effect player keeps
// sources and starts and stops them. It keeps the state a real source would have: a clip that
// does not loop stops counting as playing `length` seconds of game time after Play.
class AudioSource : public Component {
    MF_COMPONENT(AudioSource)
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float length = 1.0f;  // seconds the silent clip lasts

    static void Describe(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;

private:
    void PlayMethod() { Play(); }
    void StopMethod() { Stop(); }

    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0.0;
    double pausedAt_ = 0.0;
};

}  // namespace mf
