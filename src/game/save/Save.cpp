/*
 * Compares two saves member by member through SAVE_MEMBERS, stopping at the first difference.
 */
#include "game/save/Save.h"

namespace mf {

namespace {

template <class T>
bool SameEntries(const T& a, const T& b) {
    return a == b;
}

// Partial ordering picks this overload for lists; the general one would also compare capacity and
// version. An absent list differs from a present list with no entries.
template <class T>
bool SameEntries(const std::optional<SaveList<T>>& a, const std::optional<SaveList<T>>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || a->Values() == b->Values();
}

}  // namespace

bool SameValues(const Save& a, const Save& b) {
    for (const SaveMember& member : SAVE_MEMBERS) {
        const bool same =
            std::visit([&](auto field) { return SameEntries(a.*field, b.*field); }, member.field);
        if (!same) return false;
    }
    return true;
}

}  // namespace mf
