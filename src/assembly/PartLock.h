#pragma once

#include "platform/core/Component.h"

namespace mf {

// Marks the node of a part that carries its lock symbol: the sprite on the same node shows
// the lock when its colour is opaque white and hides it when transparent.
class PartLock : public Component {
    MF_COMPONENT(PartLock)
public:
    static void Describe(FieldList&) {}
};

}  // namespace mf
