#include "screens/LuckyWheel.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"

// Missing: the spin by video and by diamonds, the wheel's result and the part it wins.

namespace mf {

void LuckyWheel::Describe(FieldList& f) {
    f.Field("spinButton", &LuckyWheel::spinButton)
        .Field("spinDiamondButton", &LuckyWheel::spinDiamondButton)
        .Field("closeButton", &LuckyWheel::closeButton)
        .Field("winAnimations", &LuckyWheel::winAnimations);
}

void LuckyWheel::Start() {
    Node().SetActive(false);
}

}  // namespace mf
