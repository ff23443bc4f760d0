#pragma once

#include <cstdint>
#include <vector>

#include "game/save/Save.h"

namespace mf {

// Writes the save record as an MS-NRBF stream, byte for byte as the reference runtime's
// serialiser writes the same record: the same records, the same object ids (gaps included),
// the same declarations, list arrays as long as the lists' capacities.
std::vector<std::uint8_t> WriteNrbf(const Save& save);

// The same into a buffer the caller keeps, so that repeated saves reuse its memory.
void WriteNrbf(const Save& save, std::vector<std::uint8_t>& out);

}  // namespace mf
