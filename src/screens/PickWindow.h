#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class Button;
class Image;

// The HUD's pet window ("Pets") or pool-pet window (any other mode): one get button and one
// lock image per pet. Still a stub: it hides itself when it starts; binding its buttons to the
// pet offers is missing.
class PickWindow : public Component {
    MF_COMPONENT(PickWindow)
public:
    std::string mode = "Pets";
    std::vector<Ref<Button>> getButtons;
    std::vector<Ref<Image>> locked;
    Ref<Button> closeButton;

    static void Describe(FieldList& f);
    void Start() override;
};

}  // namespace mf
