#pragma once

#include <array>

#include "platform/core/Component.h"

namespace mf {

// The assembly screen's controller. Still a stub: only the worn parts, which outlive levels;
// the strip, exchanges and set-up are missing.
class PartsPick : public Component {
    MF_COMPONENT(PartsPick)
public:
    // The part number worn in each slot: 0 head, 1 body, 2 hands, 3 legs. Never reset, not saved.
    static inline std::array<int, 4> pickedParts{0, 0, 0, 0};

    static void Describe(FieldList& f);
};

}  // namespace mf
