#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

// What the process holds after a level, for the soak's curve of memory from level to level.
struct MemoryUse {
    std::int64_t rssKb = -1;      // resident pages, from /proc/self/statm
    // Bytes allocated and not yet freed. Under AddressSanitizer the sanitizer's own count: its
    // allocator keeps freed blocks in quarantine, which the resident figure includes.
    std::int64_t heapBytes = -1;
    // Who counted the heap: "asan" (whose resident size is mostly its quarantine and shadow
    // memory, no measure of the game's) or "malloc".
    const char* counter = "malloc";
};

MemoryUse MeasureMemory();

// The game's progress as the game manager would save it now, against the save file in the
// data folder as it reads back.
struct SaveCheck {
    nlohmann::ordered_json state;  // the manager's fields, in the JSON `save dump` prints
    bool readable = false;
    bool matches = false;  // the file holds exactly `state`
    std::string problem;   // why the file did not read
};

SaveCheck CheckSave(const std::string& dataDir);

// Copies the save file to `folder`/level-NNNN.save (NNNN: `index`, from 1); false with the
// reason in `error` when it cannot.
bool KeepSaveCopy(const std::string& dataDir, const std::string& folder, int index,
                  std::string& error);

}  // namespace mf
