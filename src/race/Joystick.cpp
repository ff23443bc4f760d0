/*
 * Registers the joystick for the racer's base walking and hides it until a touch there shows it
 * through `Instance`.
 */
#include "race/Joystick.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Image.h"

namespace mf {

void Joystick::Describe(FieldList& f) {
    f.Field("joystick", &Joystick::joystick).Field("handle", &Joystick::handle);
}

void Joystick::Awake() {
    Instance = this;
    Node().SetActive(false);
}

void Joystick::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

}  // namespace mf
