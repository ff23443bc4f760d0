/*
 * Switches wind and cloud effects on and off through their scene nodes, doing nothing for a null
 * effect.
 */
#include "race/RacerEffects.h"

#include "platform/core/SceneNode.h"
#include "platform/looks/ParticleEffect.h"

namespace mf::RacerEffects {

bool ShowWind(ParticleEffect* wind) {
    // False keeps PlayWindEffect from starting a hide task.
    if (!wind) return false;
    wind->Node().SetActive(true);
    wind->Play();
    return true;
}

void HideWind(ParticleEffect* wind) {
    if (wind) wind->Node().SetActive(false);
}

void SetClouds(ParticleEffect* clouds, bool start) {
    if (!clouds) return;
    if (start) {
        clouds->Node().SetActive(true);
        clouds->Play();
    } else {
        clouds->Stop();
        clouds->Node().SetActive(false);
    }
}

}  // namespace mf::RacerEffects
