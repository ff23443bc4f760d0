#pragma once

namespace mf {

class ParticleEffect;

// The wind and cloud effects every racer wears: the player's racer and the rivals switch them
// the same way, from their contacts and animation states.
namespace RacerEffects {

// How long the running wind shows after it was played.
constexpr float WIND_TIME = 2.0f;

// Shows and plays the wind; false when there is none (the caller hides it WIND_TIME later).
bool ShowWind(ParticleEffect* wind);
// Hides the wind's node, if there is a wind.
void HideWind(ParticleEffect* wind);
// True shows and plays the clouds; false stops them and hides their node.
void SetClouds(ParticleEffect* clouds, bool start);

}  // namespace RacerEffects
}  // namespace mf
