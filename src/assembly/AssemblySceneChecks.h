#pragma once

namespace mf {

// What `marrowfen check` asks of a level's assembly screen.
void RegisterAssemblySceneChecks();

inline constexpr const char* CATALOGUE_CHECK = "the part catalogue's lists and pick nodes";
inline constexpr const char* PART_NODES_CHECK = "the nodes each part holds";
inline constexpr const char* SPECIAL_PARTS_CHECK = "the special head and the strips' start parts";

}  // namespace mf
