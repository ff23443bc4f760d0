/*
 * Splits the text at the first x or X and keeps both numbers in locals until each half has passed
 * its check.
 */
#include "platform/window/WindowOptions.h"

#include <charconv>

namespace mf {

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view s, int& out) {
        if (s.empty()) return false;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // from_chars stops quietly at trailing characters: "540x960x2" leaves "960x2", which reads
        // as 960, and only the end test rejects it.
        return ec == std::errc() && end == s.data() + s.size() && out >= 1 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace mf
