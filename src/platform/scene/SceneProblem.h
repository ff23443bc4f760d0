#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mf {

// One reason a scene or prefab file is refused (or fails a check): where it is, what is wrong.
struct SceneProblem {
    std::string file;       // as shown to the designer, e.g. "assets/scenes/Level3.json"
    std::string node;       // node path; "" when the file as a whole is at fault
    std::string component;  // component type; "" when the problem is not about a component
    std::string field;      // field or key; "" when not about one
    std::string message;
    // Where a prefab's problem showed: "prefab instance "Track/Racer1" in assets/scenes/L.json".
    std::string context;

    // assets/scenes/Level3.json: node "Track/Wall3", component BoxCollider, field "size": ...
    std::string Text() const;
};

// One problem per line.
std::string JoinProblems(const std::vector<SceneProblem>& problems);

// A file path as messages show it: relative to the working folder when it lies inside it.
std::string DisplayPath(const std::filesystem::path& path);

}  // namespace mf
