#include "platform/core/Object.h"

#include <version>

// Where the standard library's vector is constexpr, the tables below are constant-initialised
// (empty), there for objects made during static initialisation; an older library (the browser
// build's) initialises them before main instead.
#if defined(__cpp_lib_constexpr_vector)
#define MF_CONSTINIT constinit
#else
#define MF_CONSTINIT
#endif

namespace mf {

namespace detail {
MF_CONSTINIT std::vector<ObjectSlot> objectSlots;
}  // namespace detail

namespace {

struct SlotUse {
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};
MF_CONSTINIT SlotUse use;

}  // namespace

Object::Object() {
    std::vector<detail::ObjectSlot>& slots = detail::objectSlots;
    if (slots.empty()) slots.emplace_back();  // slot 0, never used
    if (!use.freeSlots.empty()) {
        index_ = use.freeSlots.back();
        use.freeSlots.pop_back();
    } else {
        index_ = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    detail::ObjectSlot& slot = slots[index_];
    slot.object = this;
    generation_ = slot.generation;
    ++use.live;
}

Object::~Object() {
    detail::ObjectSlot& slot = detail::objectSlots[index_];
    slot.object = nullptr;
    ++slot.generation;
    use.freeSlots.push_back(index_);
    --use.live;
}

namespace detail {

std::size_t LiveObjectCount() { return use.live; }

}  // namespace detail
}  // namespace mf
