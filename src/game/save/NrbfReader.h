#pragma once

#include <cstdint>
#include <span>

#include "game/save/Save.h"
#include "game/save/SaveError.h"

namespace mf {

// Reads a save record from an MS-NRBF stream: the reference runtime's files and any other
// well-formed stream of the same object graph (any id numbering, forward references, list
// records with or without their own declaration, shared element arrays, arrays longer than
// the lists, absent lists). Anything else is refused with the byte offset and the reason;
// the reader never reads outside `bytes` and allocates no more than the input justifies.
SaveResult<Save> ReadNrbf(std::span<const std::uint8_t> bytes);

}  // namespace mf
