#pragma once

namespace mf {

// What `marrowfen check` asks of the track's volumes, the racers' animation and the camera.
void RegisterRaceSceneChecks();

// Names of checks, for tests that look at one part of a level alone.
inline constexpr const char* RACER_ANIMATION_CHECK = "the racers' animators, packets and camera";

}  // namespace mf
