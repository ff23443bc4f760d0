/*
 * Puts a save error into words, with its byte offset when known.
 */
#include "game/save/SaveError.h"

namespace mf {

std::string SaveError::Describe() const {
    if (offset == NO_OFFSET) return reason;
    return "offset " + std::to_string(offset) + ": " + reason;
}

}  // namespace mf
