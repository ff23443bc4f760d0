#pragma once

#include "platform/core/Component.h"

namespace mf {

class Image;

// The on-screen joystick of the home base: a ring and its knob. Hidden until the racer shows
// it under the finger.
class Joystick : public Component {
    MF_COMPONENT(Joystick)
public:
    static inline Ref<Joystick> Instance;

    Ref<Image> joystick;  // the ring
    Ref<Image> handle;    // the knob, a child of the ring

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mf
