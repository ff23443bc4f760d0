/*
 * Turns keys into names and back through one table built from the enum's own list, so a key's
 * number is its index.
 */
#include "platform/input/KeyCode.h"

namespace mf {
namespace {
constexpr std::string_view NAMES[] = {
#define MF_KEY_NAME(name) #name,
    MF_KEY_CODES(MF_KEY_NAME)
#undef MF_KEY_NAME
};
static_assert(std::size(NAMES) == std::size_t(KEY_COUNT));
}  // namespace

std::string_view KeyName(KeyCode key) {
    const int i = int(key);
    return i >= 0 && i < KEY_COUNT ? NAMES[i] : std::string_view();
}

KeyCode KeyFromName(std::string_view name) {
    // Index 0 is None, the answer for a miss anyway.
    for (int i = 1; i < KEY_COUNT; ++i)
        if (NAMES[i] == name) return KeyCode(i);
    return KeyCode::None;
}

}  // namespace mf
