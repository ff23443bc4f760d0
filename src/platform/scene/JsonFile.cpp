#include "platform/scene/JsonFile.h"

#include <fstream>

namespace mf {
namespace {

// nlohmann reports the byte after which parsing failed; designers want a line and column.
std::string LineAndColumn(std::string_view text, std::size_t byte) {
    if (byte > text.size()) byte = text.size();
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." keeps
// only what follows the library's own prefix.
std::string Reason(const char* what) {
    std::string text = what;
    const std::size_t bracket = text.find("] ");
    if (bracket != std::string::npos) text = text.substr(bracket + 2);
    const std::size_t colon = text.find(": ");
    if (text.rfind("parse error", 0) == 0 && colon != std::string::npos) text = text.substr(colon + 2);
    return text;
}

}  // namespace

bool ParseJsonText(std::string_view text, const std::string& display, nlohmann::json& out,
                   std::vector<SceneProblem>& problems) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        problems.push_back({display, "", "", "", LineAndColumn(text, e.byte) + ": " + Reason(e.what()), ""});
    } catch (const nlohmann::json::exception& e) {
        // Numbers too large for a double end up here.
        problems.push_back({display, "", "", "", Reason(e.what()), ""});
    }
    return false;
}

bool ReadJsonFile(const std::filesystem::path& path, const std::string& display,
                  nlohmann::json& out, std::vector<SceneProblem>& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problems.push_back({display, "", "", "", "no such file", ""});
        return false;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    std::string text;
    if (size >= 0) {
        text.resize(std::size_t(size));
        in.seekg(0);
        in.read(text.data(), size);
    }
    if (size < 0 || !in) {
        problems.push_back({display, "", "", "", "cannot be read", ""});
        return false;
    }
    return ParseJsonText(text, display, out, problems);
}

}  // namespace mf
