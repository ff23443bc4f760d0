#include "screens/GetWindow.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// Missing: binding the get, close and diamond buttons to the offers, and the reward amount.

namespace mf {

void GetWindow::Describe(FieldList& f) {
    f.Field("getButton", &GetWindow::getButton)
        .Field("closeButton", &GetWindow::closeButton)
        .Field("rewardAmountText", &GetWindow::rewardAmountText)
        .Field("rewardAmount", &GetWindow::rewardAmount)
        .Field("mode", &GetWindow::mode)
        .Field("getDiamondButton", &GetWindow::getDiamondButton);
}

void GetWindow::Start() {
    Node().SetActive(false);
}

}  // namespace mf
