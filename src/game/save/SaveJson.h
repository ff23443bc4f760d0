#pragma once

#include <string>
#include <string_view>

#include "game/save/Save.h"
#include "game/save/SaveError.h"

namespace mf {

// The save record as JSON text for people and tools: members in file order, one a line, lists
// as arrays or null, date-times as {"ticks": N, "kind": "Utc"|"Local"|"Unspecified"}. Only the
// entries in use are shown; capacity, version and stale entries are the binary file's business.
std::string SaveToJson(const Save& save);

// Reads that text back. Every member must be present exactly once, with the right type and in
// range; lists come out as if their values had been added one by one to a new list.
SaveResult<Save> SaveFromJson(std::string_view text);

}  // namespace mf
