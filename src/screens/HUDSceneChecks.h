#pragma once

namespace mf {

// Adds what the HUD needs from the level scenes to the scene check: one HUD in every level
// scene, and every label and button it looks up there once among the ones it registers, with
// no registered name twice.
void RegisterHUDSceneChecks();

}  // namespace mf
