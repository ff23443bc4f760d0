#include "screens/PickWindow.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// Missing: the pet offers behind the get buttons, the locks of owned pets, the close button.

namespace mf {

void PickWindow::Describe(FieldList& f) {
    f.Field("mode", &PickWindow::mode)
        .Field("getButtons", &PickWindow::getButtons)
        .Field("locked", &PickWindow::locked)
        .Field("closeButton", &PickWindow::closeButton);
}

void PickWindow::Start() {
    Node().SetActive(false);
}

}  // namespace mf
