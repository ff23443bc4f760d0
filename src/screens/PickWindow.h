#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class Button;
class Image;

// The HUD's pet window ("Pets") or pool-pet window (any other mode): one get button and one
// lock image per pet. When it starts it binds each button of a pet not yet owned to its offer
// (a button whose name holds "Diamonds" pays 10 diamonds, any other shows a video), hides the
// button and lock of every owned one, and hides itself.
class PickWindow : public Component {
    MF_COMPONENT(PickWindow)
public:
    std::string mode = "Pets";
    std::vector<Ref<Button>> getButtons;
    std::vector<Ref<Image>> locked;
    Ref<Button> closeButton;

    static void Describe(FieldList& f);
    void Start() override;

    // Pet `index` is owned: its button and lock go.
    void HideGetButton(int index);
    void OnAdPressed(int index);
    void OnDiamondsPressed(int index);
    void OnClosePressed();
};

}  // namespace mf
