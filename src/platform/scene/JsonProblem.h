#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace mf {

// One line for what the JSON library threw while reading outside data (a save as JSON, an
// input script): header-only, so that the save tools, which stand apart from the engine, share
// it.
//
// "[json.exception.out_of_range.406] number overflow parsing '1e400'" ->
// "number out of range at line 3, column 12: '1e400'"; other errors keep their text without
// the bracketed tag. The parser gives no position for an overflow, so the number is looked
// up in `text`: the first place it stands as a whole value (not inside a text or a longer
// number) is where reading stopped, as everything before it parsed.
inline std::string JsonProblem(const nlohmann::json::exception& e, std::string_view text) {
    std::string what = e.what();
    if (const auto tag = what.find("] ");
        what.starts_with("[json.exception.") && tag != std::string::npos) {
        what = what.substr(tag + 2);
    }
    static constexpr std::string_view OVERFLOW_TEXT = "number overflow parsing ";
    if (!what.starts_with(OVERFLOW_TEXT)) return what;
    const std::string quoted = what.substr(OVERFLOW_TEXT.size());
    what = "number out of range";
    const std::string_view number =
        quoted.size() >= 2 ? std::string_view(quoted).substr(1, quoted.size() - 2) : "";
    constexpr std::string_view BEFORE = " \t\r\n,:[", AFTER = " \t\r\n,]}";
    for (std::size_t at = number.empty() ? text.npos : text.find(number); at != text.npos;
         at = text.find(number, at + 1)) {
        const std::size_t end = at + number.size();
        if ((at > 0 && BEFORE.find(text[at - 1]) == BEFORE.npos) ||
            (end < text.size() && AFTER.find(text[end]) == AFTER.npos))
            continue;
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                ++column;  // characters, not the bytes of one
            }
        }
        what += " at line " + std::to_string(line) + ", column " + std::to_string(column);
        break;
    }
    return what + ": " + quoted;
}

}  // namespace mf
