#pragma once

namespace mf {

// What `marrowfen check` asks of a level's assembly screen.
void RegisterAssemblySceneChecks();

inline constexpr const char* CATALOGUE_CHECK = "the part catalogue's lists and pick nodes";

}  // namespace mf
