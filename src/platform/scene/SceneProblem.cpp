/*
 * Formats scene problems as text for people: each one becomes a line that narrows from file to
 * node, component and field, and file paths are shortened against the working folder.
 */
#include "platform/scene/SceneProblem.h"

#include <system_error>

namespace mf {

std::string SceneProblem::Text() const {
    std::string out = file;
    if (!node.empty()) out += ": node \"" + node + "\"";
    // The first part present after the file gets a colon, later ones a comma: "a.json: component
    // X" without a node, "a.json: node "N", component X" with one.
    if (!component.empty()) out += (node.empty() ? ": component " : ", component ") + component;
    if (!field.empty())
        out += std::string(node.empty() && component.empty() ? ": field \"" : ", field \"") + field +
               "\"";
    out += ": " + message;
    if (!context.empty()) out += " (" + context + ")";
    return out;
}

std::string JoinProblems(const std::vector<SceneProblem>& problems) {
    std::string out;
    for (const SceneProblem& p : problems) {
        if (!out.empty()) out += '\n';
        out += p.Text();
    }
    return out;
}

std::string DisplayPath(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
    if (ec) return path.string();
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return full.string();
    const std::filesystem::path rel = full.lexically_relative(cwd);
    // From /game, /game/assets/a.json shows as assets/a.json, while /other/a.json would start with
    // ".." and stays absolute. Empty means no relative form exists.
    if (rel.empty() || *rel.begin() == "..") return full.string();
    return rel.string();
}

}  // namespace mf
