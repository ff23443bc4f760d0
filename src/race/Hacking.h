#pragma once

#include <array>

#include "platform/core/Component.h"

namespace mf {

// A hacking spot with up to three places; `sideObject` is the lane used when none is free.
class Hacking : public Component {
    MF_COMPONENT(Hacking)
public:
    std::array<Ref<SceneNode>, 3> places{};
    Ref<SceneNode> sideObject;
    std::array<bool, 3> availablePlaces{true, true, true};

    static void Describe(FieldList& f);

    // Takes place `index` when it exists and is free, else the first other free one of 0, 1,
    // 2; returns the place taken, or -1 when none is free (an index out of 0..2 prefers none).
    int GetAvailablePlace(int index);
};

}  // namespace mf
