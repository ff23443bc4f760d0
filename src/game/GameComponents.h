#pragma once

namespace mf {

// Registers the game's component types (so that scene files can name them) and the work they
// hook into the game manager. Whoever makes an Engine for the game calls it once.
void RegisterGameComponents();

}  // namespace mf
