#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace mf {

// The window of an offer in the base (bricks, pets, pool pets, cars). Still a stub: only the
// car it offers; the window itself is missing.
class GetWindow : public Component {
    MF_COMPONENT(GetWindow)
public:
    static inline std::int32_t currentCar = 0;  // set by the racer before the car window opens

    static void Describe(FieldList& f);
};

}  // namespace mf
