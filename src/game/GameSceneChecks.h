#pragma once

namespace mf {

// Adds what the game manager needs from the scenes to the scene check: the start-up scene and
// Level1 … Level30 present, one Powers in every level scene, the ad manager on the game
// manager's node.
void RegisterGameSceneChecks();

}  // namespace mf
