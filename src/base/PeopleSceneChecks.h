#pragma once

namespace mf {

// Adds what the people of the base need from the scenes to the scene check: each person's
// name gives an index of its own and holds no other digits, and the sign of its reward holds
// the claim volume the racer walks into.
void RegisterPeopleSceneChecks();

inline constexpr const char* PEOPLE_TIMER_CHECK = "a person's timer arc and its three labels";

}  // namespace mf
