/*
 * Keeps the one table that handles are resolved through. Construction takes the most recently
 * freed slot, or grows the table when none is free; destruction empties the slot and raises its
 * generation. Lookup gives an object only when the generations match.
 */
#include "platform/core/Object.h"

#include <vector>

namespace mf {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 stays empty so that a zero index means "none". Single-threaded, like the frame loop.
struct ObjectTable {
    std::vector<Slot> slots{1};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

ObjectTable& Table() {
    // Built on first use, so objects constructed during static initialisation find it ready.
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& table = Table();
    if (!table.freeSlots.empty()) {
        index_ = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index_ = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index_];
    slot.object = this;
    generation_ = slot.generation;
    ++table.live;
}

Object::~Object() {
    ObjectTable& table = Table();
    Slot& slot = table.slots[index_];
    slot.object = nullptr;
    // A handle made at generation 1 stops matching here, even once a new object occupies the slot
    // at generation 2.
    ++slot.generation;
    table.freeSlots.push_back(index_);
    --table.live;
}

namespace detail {

Object* LookupObject(std::uint32_t index, std::uint32_t generation) {
    ObjectTable& table = Table();
    if (index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

std::size_t LiveObjectCount() { return Table().live; }

}  // namespace detail
}  // namespace mf
