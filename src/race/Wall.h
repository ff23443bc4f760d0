#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace mf {

class ParticleEffect;

// A breakable wall on the track. Its lane is claimed by the first racer that takes it; the
// other lanes of its row (`sides`) are handed out in order of preference.
class Wall : public Component {
    MF_COMPONENT(Wall)
public:
    Ref<ParticleEffect> effectHitR;
    Ref<ParticleEffect> effectHitL;
    Ref<ParticleEffect> effectDestroyed;
    bool available = true;
    std::vector<Ref<SceneNode>> sides;  // each another wall's node or a free lane

    static void Describe(FieldList& f);

    // The x of the lane handed out: this wall's own while it is free, else the first side that
    // is a free lane or a free wall, else this wall's own again.
    float GetAvailablePlace();
    void MakeUnavailable();
    void PlayEffectHitR();
    void PlayEffectHitL();
    // Leaves the effect's holder where it is in the world (the wall is hidden next) and plays.
    void PlayEffectDestroyed();
};

}  // namespace mf
