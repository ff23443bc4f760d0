#pragma once

#include <string_view>

namespace mf {

// Whether `name` is one of the level scenes, "Level1" … "Level30".
bool IsLevelScene(std::string_view name);

// Adds what the game manager needs from the scenes to the scene check: the start-up scene and
// Level1 … Level30 present, one Powers in every level scene, the ad manager on the game
// manager's node, one of each component a level keeps as its only one.
void RegisterGameSceneChecks();

// Names of checks, for tests that look at one part of a level alone.
inline constexpr const char* ONE_OF_EACH_CHECK = "level scenes hold one of each of their singles";

}  // namespace mf
