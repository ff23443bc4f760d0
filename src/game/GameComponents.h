#pragma once

namespace mf {

// Registers the game's component types (so that scene files can name them) and the work they
// hook into the game manager. Whoever makes an Engine for the game calls it once.
void RegisterGameComponents();

// Adds every check `marrowfen check` runs for the game; again, it puts back any check taken out
// (a check added under its name replaces itself).
void RegisterGameSceneCheckSet();

}  // namespace mf
