/*
 * Runs the two pet shop windows with one class: `mode` decides which ownership list and which HUD
 * offers a slot index refers to. Start settles each slot once, hiding it if owned or binding its
 * button if not. A press changes nothing here; it passes the slot index to the HUD, which runs the
 * offer.
 */
#include "screens/PickWindow.h"

#include "game/Singleton.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

namespace mf {

void PickWindow::Describe(FieldList& f) {
    f.Field("mode", &PickWindow::mode)
        .Field("getButtons", &PickWindow::getButtons)
        .Field("locked", &PickWindow::locked)
        .Field("closeButton", &PickWindow::closeButton);
}

void PickWindow::Start() {
    Singleton* game = Singleton::Instance.get();
    const bool pets = mode == "Pets";
    Ref<PickWindow> self(this);
    // The position in getButtons is the pet's index in the ownership list, so the scene must keep
    // both in the same order. Without a Singleton no pet counts as owned.
    for (int i = 0; i < static_cast<int>(getButtons.size()); ++i) {
        const bool owned = game && (pets ? game->petsOwned[i] : game->petsPoolOwned[i]);
        if (owned) {
            HideGetButton(i);
            continue;
        }
        Button* b = getButtons[i].get();
        if (!b) continue;
        // The node's name picks the payment, so renaming a button in the scene can turn a diamond
        // offer into a video offer.
        if (Contains(b->Node().Name(), "Diamonds"))
            b->onClick.AddListener([self, i] { self->OnDiamondsPressed(i); }, this);
        else
            b->onClick.AddListener([self, i] { self->OnAdPressed(i); }, this);
    }
    if (Button* b = closeButton.get())
        b->onClick.AddListener([self] { self->OnClosePressed(); }, this);
    Node().SetActive(false);
}

void PickWindow::OnAdPressed(int index) {
    HUD* hud = HUD::Instance.get();
    if (!hud) return;
    if (mode == "Pets")
        hud->OnGetPetPressed(index);
    else
        hud->OnGetPetPoolPressed(index);
}

void PickWindow::OnDiamondsPressed(int index) {
    HUD* hud = HUD::Instance.get();
    if (!hud) return;
    if (mode == "Pets")
        hud->OnGetPetDiamondsPressed(index);
    else
        hud->OnGetPetPoolDiamondsPressed(index);
}

void PickWindow::HideGetButton(int index) {
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i < getButtons.size())
        if (Button* b = getButtons[i].get()) b->Node().SetActive(false);
    // Checked apart from getButtons, so a shorter lock list does not keep the button from being
    // hidden.
    if (i < locked.size())
        if (Image* lock = locked[i].get()) lock->Node().SetActive(false);
}

void PickWindow::OnClosePressed() {
    Node().SetActive(false);
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->BaseMove();
}

}  // namespace mf
