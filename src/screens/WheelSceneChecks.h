#pragma once

namespace mf {

// Adds what the lucky wheel and the ad-loading window need from the level scenes to the scene
// check: at most one AdLoading, active in the data (it registers itself at creation), and a
// wheel window whose controller holds the six store parts and whose win animations can play.
void RegisterWheelSceneChecks();

}  // namespace mf
