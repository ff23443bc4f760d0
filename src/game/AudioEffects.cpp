/*
 * Keeps one sound-effect player: the first to wake holds Instance, and a later one destroys its
 * own node and returns without touching it.
 */
#include "game/AudioEffects.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldList.h"

namespace mf {

void AudioEffects::Describe(FieldList& f) {
    f.Field("audioSources", &AudioEffects::audioSources)
        .Field("fallEnabled", &AudioEffects::fallEnabled)
        .Method("Tap", &AudioEffects::Tap)
        .Method("Firework", &AudioEffects::Firework);
}

void AudioEffects::Awake() {
    if (Instance && Instance.get() != this) {
        Engine::Current().Destroy(&Node());
        return;
    }
    Instance = this;
}

void AudioEffects::OnDestroy() {
    // A rejected duplicate must not clear the first player's entry.
    if (Instance.get() == this) Instance = nullptr;
}

}  // namespace mf
