#pragma once

namespace mf {

// Adds what the home base needs from its scene data to the scene check: every building the
// base lists has "Part" meshes (none inside another), every house and attraction label sits
// two levels below a place that carries its contact volume, every sidewalk holds a label with
// its place, every pin names a store part and has a mask, every place leads to a hidden exit
// portal, the brick pile has places for each environment and what a building shows when built
// is named.
void RegisterBaseSceneChecks();

inline constexpr const char* BASE_COUNTS_CHECK =
    "a level's base holds the game's count of each building, pet and car";
inline constexpr const char* BASE_PORTALS_CHECK =
    "the base's exit portals, brick pile places and living buildings";
inline constexpr const char* BASE_TOURS_CHECK = "the base tours' camera stops";

}  // namespace mf
