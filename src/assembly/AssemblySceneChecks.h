#pragma once

namespace mf {

// What `marrowfen check` asks of a level's assembly screen.
void RegisterAssemblySceneChecks();

}  // namespace mf
