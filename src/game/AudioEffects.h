#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/AudioSource.h"

namespace mf {

// The sound-effect player. The game has no sounds: the operations exist for the controls that
// call them and do nothing.
class AudioEffects : public Component {
    MF_COMPONENT(AudioEffects)
public:
    static inline Ref<AudioEffects> Instance;

    // The sources an effect would play on.
    std::vector<Ref<AudioSource>> audioSources;
    bool fallEnabled = true;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    void Tap() {}
    void Firework() {}
    void PlayEffect(const std::string& /*path*/, int /*sourceIndex*/) {}
};

}  // namespace mf
