#pragma once

namespace mf {

// Adds what the game manager's Part of the game needs from the scenes to the scene check:
// one Powers in every level scene, the ad manager on the game manager's node.
void RegisterGameSceneChecks();

}  // namespace mf
