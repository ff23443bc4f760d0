// The power bars of the assembly and the start warning: the icons of the powers the level
// needs, the bar of each power (the worn parts' value, the preview of the part under the
// frame, red where the preview is weaker), the picked and low icons, and the warning that may
// stop the first start of a level when too many needed powers are weak.

#include "screens/HUD.h"

#include "assembly/PartsPick.h"
#include "assembly/PreviewFrame.h"
#include "game/Powers.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "race/MainCharacter.h"
#include "screens/GetWindow.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace mf {
namespace {

// The lower-case power words of the flying icons, in power order.
constexpr std::string_view ICON_POWER_NAMES[HUD::POWERS] = {"run", "swim",   "climb",
                                                            "fly", "strong", "smart"};

bool ValidPower(int index) {
    return index >= 0 && index < HUD::POWERS;
}

// A fill is a fraction of its bar: values past either end show as an empty or a full bar.
void SetFill(const Ref<Image>& image, float fill) {
    if (Image* i = image.get()) i->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

float FillOf(const Ref<Image>& image) {
    const Image* i = image.get();
    return i ? i->fillAmount : 0.0f;
}

void SetAlpha(const Ref<Image>& image, float alpha) {
    if (Image* i = image.get()) i->color = {1.0f, 1.0f, 1.0f, alpha};
}

// The powers the level's track needs, in power order; none without the level's Powers.
std::array<bool, HUD::POWERS> UsedPowers() {
    const Powers* p = Powers::Instance.get();
    if (!p) return {};
    return {p->usedSpeed, p->usedSwim, p->usedClimb, p->usedFly, p->usedStrong, p->usedScience};
}

}  // namespace

void HUD::PreparePowersUI() {
    if (!Powers::Instance) return;
    const auto used = UsedPowers();
    for (int i = 0; i < POWERS; ++i)
        if (Image* icon = obstacleIcons[i].get()) icon->Node().SetActive(used[i]);
}

void HUD::SetPowersVisibility() {
    Singleton* game = Singleton::Instance.get();
    if (!game) return;
    // The whole bar of a power is the grandparent of its fill.
    auto showBar = [this](int i, bool shown) {
        if (Image* fill = properties[i].get())
            if (SceneNode* holder = fill->Node().Parent())
                if (SceneNode* bar = holder->Parent()) bar->SetActive(shown);
    };
    if (game->currentLevel == 1) {
        for (int i : {1, 2, 3, 5}) showBar(i, false);
        // The first-level tutorial shows the play button once both parts are on.
        ShowButton("TapToPlayButton", false);
        if (SceneNode* slider = raritySlider.get()) slider->SetActive(false);
        return;
    }
    showBar(1, game->packetsUnlocked[2]);
    showBar(2, game->packetsUnlocked[2]);
    showBar(3, game->packetsUnlocked[1]);
    showBar(5, game->packetsUnlocked[4]);
}

// --- the bars -----------------------------------------------------------------------------

void HUD::CallUpdateProperties(int index, float newValue) {
    if (!ValidPower(index)) return;
    StartTask(UpdateProperties(index, newValue));
}

void HUD::CallUpdatePreviewProperties(int index, float newValue) {
    if (!ValidPower(index)) return;
    StartTask(UpdatePreviewProperties(index, newValue));
}

// Several glides of one bar may run at once (two parts changed in one frame): each runs from
// its own start to its own end, the last to end sets the fill, and the value holds the sum.
FrameTask HUD::UpdateProperties(int index, float newValue) {
    previousValues[index] = FillOf(properties[index]);
    const float from = propertyValuesReal[index];
    propertyValuesReal[index] = from + newValue / BAR_PER_POWER;
    const float to = std::clamp(propertyValuesReal[index], 0.0f, 1.0f);
    for (float elapsed = 0.0f; elapsed < PROPERTIES_TIME;) {
        SetFill(properties[index], from + (to - from) * elapsed / PROPERTIES_TIME);
        ApplyBarColours(index);
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    SetFill(properties[index], to);
    ApplyBarColours(index);
    UpdatePowersUI(index);
    if (PreviewFrame* frame = PreviewFrame::Instance.get()) frame->SetProperties();
}

FrameTask HUD::UpdatePreviewProperties(int index, float newValue) {
    const float from = propertyValuesGreen[index];
    propertyValuesGreen[index] = newValue / BAR_PER_POWER + BAR_START;
    const float to = std::clamp(propertyValuesGreen[index], 0.0f, 1.0f);
    for (float elapsed = 0.0f; elapsed < PREVIEW_TIME;) {
        const float fill = from + (to - from) * elapsed / PREVIEW_TIME;
        SetFill(propertiesGreen[index], fill);
        SetFill(propertiesRed[index], fill);
        ApplyBarColours(index);
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    // The overlay ends with the preview too: one frame's step short of it, a full bar
    // previewing a part that also fills it would show a sliver of red, as if it were weaker.
    SetFill(propertiesGreen[index], to);
    SetFill(propertiesRed[index], to);
    ApplyBarColours(index);
}

void HUD::ApplyBarColours(int index) {
    Image* bar = properties[index].get();
    Image* overlay = propertiesRed[index].get();
    if (!bar || !overlay) return;
    if (overlay->fillAmount < bar->fillAmount) {
        bar->color = redColor;
        overlay->color = blueColor;
    } else {
        bar->color = blueColor;
        overlay->color = transparentColor;
    }
}

void HUD::UpdatePowersUI(int index) {
    if (!ValidPower(index) || !properties[index]) return;
    const float fill = FillOf(properties[index]);
    const float before = previousValues[index];
    bool pop = false;
    if (fill < LOW_FILL) {
        SetAlpha(obstaclePickedIcons[index], 0.0f);
        SetAlpha(obstacleLowIcons[index], 1.0f);
    } else if (fill < PICKED_FILL) {
        SetAlpha(obstaclePickedIcons[index], 0.0f);
        SetAlpha(obstacleLowIcons[index], 0.0f);
        pop = before < LOW_FILL;
    } else {
        SetAlpha(obstaclePickedIcons[index], 1.0f);
        SetAlpha(obstacleLowIcons[index], 0.0f);
        pop = before < WEAK_FILL;
    }
    if (!pop) return;
    if (Image* icon = obstaclePickedIcons[index].get())
        if (Animation* a = icon->Node().GetComponent<Animation>()) a->Play();
}

glm::vec3 HUD::GetPowerIconPosition(const std::string& powerName) const {
    for (int i = 0; i < POWERS; ++i) {
        if (ICON_POWER_NAMES[i] != powerName) continue;
        const Image* icon = obstaclePickedIcons[i].get();
        return icon ? icon->Node().Position() : glm::vec3(0.0f);
    }
    return glm::vec3(0.0f);
}

// --- the start warning --------------------------------------------------------------------

bool HUD::CanStart() {
    if (askedOnStart || !abShowWarning) return true;
    askedOnStart = true;
    if (ArePowersInGreen()) return true;
    GetWindow* window = warning.get();
    // A level without its warning window has nothing to stop the start with.
    if (!window) return true;
    window->Node().SetActive(true);
    // The racer ignores the strip while the window is up.
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->state = "";
    return false;
}

bool HUD::ArePowersInGreen() {
    HorizontalLayout* row = nullptr;
    if (GetWindow* window = warning.get())
        row = window->Node().GetComponentInChildren<HorizontalLayout>(true);
    std::map<std::string, Image*> icons;
    if (row)
        for (Image* image : row->Node().GetComponentsInChildren<Image>(true))
            if (Contains(image->Node().Name(), "Obstacle"))
                icons.emplace(image->Node().Name(), image);

    const auto needed = UsedPowers();
    int used = 0;
    int weak = 0;
    for (int i = 0; i < POWERS; ++i) {
        const bool isWeak = needed[i] && FillOf(properties[i]) < WEAK_FILL;
        used += needed[i] ? 1 : 0;
        weak += isWeak ? 1 : 0;
        if (auto it = icons.find(WARNING_ICONS[i]); it != icons.end())
            it->second->Node().SetActive(isWeak);
    }
    if (row) {
        const float margin = WARNING_PADDING + WARNING_PADDING_PER_HIDDEN * float(POWERS - weak);
        row->padding.left = margin;
        row->padding.right = margin;
    }
    return float(weak) + 0.05f < float(used) * 0.5f;
}

void HUD::OnAutoEquipButtonPressed() {
    StartTask(OnAutoEquip());
}

void HUD::OnWarningStartPressed() {
    OnTapToPlayPressed();
}

void HUD::UpdateShowWarningParam(bool val) {
    abShowWarning = val;
}

FrameTask HUD::OnAutoEquip() {
    if (PartsPick* parts = PartsPick::Instance.get()) parts->AutoEquip();
    if (GetWindow* window = warning.get()) window->Node().SetActive(false);
    SetPlayButtonInteractivity(false, true);
    co_await Wait(AUTO_EQUIP_WAIT);
    SetPlayButtonInteractivity(false, true);
    OnTapToPlayPressed();
    co_await Wait(AUTO_EQUIP_WAIT);
    SetPlayButtonInteractivity(true, true);
}

}  // namespace mf
