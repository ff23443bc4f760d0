/*
 * Sets up the race screen and serves as the place other screens reach through Instance. Awake
 * collects the labels by node name and Start the buttons, after which the rest of the code finds
 * both by name and skips those that are absent. Start then chooses between opening a packet and
 * assembling parts, fills the counters and activates the offer windows so that they can bind
 * themselves. Presses come in through the table of button roles, and play button requests that
 * arrive before registration are retried by a task.
 */
#include "screens/HUD.h"

#include "assembly/PartsPick.h"
#include "base/PlayerBase.h"
#include "game/AudioEffects.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/MainCharacter.h"
#include "screens/GetWindow.h"
#include "screens/PickWindow.h"

#include <algorithm>
#include <string_view>

namespace mf {
namespace {

// The buttons the HUD binds: every registered button gets the tap sound, these also their
// handler, and those marked hidden are hidden right after binding.
struct ButtonRole {
    // Compared with the name of the button's node, so renaming the node in the scene unbinds its
    // handler.
    std::string_view name;
    void (HUD::*handler)();
    bool hiddenAtStart;
};

constexpr ButtonRole BUTTON_ROLES[] = {
    {"TapToPlayButton", &HUD::OnTapToPlayPressed, false},
    {"CloseButton", &HUD::OnCloseButtonPressed, true},
    {"DoneButton", &HUD::OnDoneButtonPressed, true},
    {"ClaimButton", &HUD::OnClaimButtonPressed, false},
    {"GetPacket", &HUD::OnGetPacketPressed, true},
    {"ClosePacket", &HUD::OnClosePacketPressed, true},
    {"CommonButton", &HUD::OnCommonPartsPressed, false},
    {"EpicButton", &HUD::OnEpicPartsPressed, false},
};

// Null is accepted, so callers can pass optional nodes unchecked.
void SetActive(SceneNode* node, bool active) {
    if (node) node->SetActive(active);
}

// Switches the node that carries the component, not the component alone.
template <class T>
void SetActive(const Ref<T>& component, bool active) {
    if (T* c = component.get()) c->Node().SetActive(active);
}

void PlayDefault(SceneNode* node) {
    if (!node) return;
    if (Animation* a = node->GetComponent<Animation>()) a->Play();
}

}  // namespace

// --- creation and set-up ------------------------------------------------------------------

void HUD::Awake() {
    Instance = this;
    // Registration keeps the first entry of a name, so old entries would win over new ones if they
    // stayed.
    textDict.clear();
    // The bar's and the reward panel's labels count only while they are shown.
    ShowProgressBar(true);
    SetActive(reward.get(), true);
    RegisterLabels();
    ShowProgressBar(false);
    SetActive(reward.get(), false);
}

void HUD::Start() {
    Instance = this;
    // Creates the empty map. Until this point RegisteredButton returns null, which
    // SetPlayButtonInteractivity takes as a sign to try later.
    buttonDict.emplace();
    // The search for buttons passes over hidden nodes, so these three panels are shown while it
    // runs and hidden again after it. The slider has to be hidden before the opening is chosen
    // below, because BeginWithAssembly may show it again.
    SetActive(reward.get(), true);
    SetActive(partUnlocked.get(), true);
    SetActive(raritySlider.get(), true);
    RegisterButtons();
    SetActive(reward.get(), false);
    SetActive(partUnlocked.get(), false);
    SetActive(raritySlider.get(), false);

    Singleton* game = Singleton::Instance.get();
    const int level = game ? game->currentLevel : 0;
    // Level 4 shows 4 and 5 at the two ends; without a game object they show 0 and 1.
    if (Text* t = Label("CurrentLevelText")) t->text = std::to_string(level);
    if (Text* t = Label("NextLevelText")) t->text = std::to_string(level + 1);
    ShowLabel("Countdown", false);
    ShowLabelParent("MoneyText", false);
    ShowLabelParent("DiamondsText", false);

    if (game && game->showPacket)
        BeginWithPacket();
    else
        BeginWithAssembly();

    PreparePowersUI();
    UpdateCoins();
    StartTask(PlayPickTutorial());

    // Each window binds its own buttons and hides itself when it starts.
    SetActive(animals, true);
    SetActive(animalsPool, true);
    SetActive(getBricks, true);
    SetActive(getBricks25, true);
    SetActive(getCar, true);
    SetActive(luckyWheel.get(), true);
    SetActive(cityUpgrade, true);
    SetActive(diamondReward, true);
    SetActive(brickReward, true);
    SetActive(warning, true);

    SendDesignEvent(0);
}

// Cleared only while it still points here, so a HUD that has already taken over stays registered.
void HUD::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// Needs a live Singleton, which Start has checked. Level 1 offers up to three packets to choose
// from, while later levels show a single one to open. It also needs the buttons registered, or the
// play button could not be hidden.
void HUD::BeginWithPacket() {
    Singleton* game = Singleton::Instance.get();
    MainCharacter* racer = MainCharacter::Instance.get();
    PartsPick* parts = PartsPick::Instance.get();
    Camera* camera = Camera::Main();
    if (game->currentLevel == 1) {
        if (camera) camera->fieldOfView = PACKET_FIELD_OF_VIEW;
        if (racer) {
            racer->state = "packPick";
            for (std::size_t i = 0; i < racer->packetPicks.size() && i < 3; ++i)
                SetActive(racer->packetPicks[i].get(), true);
            SetActive(racer->packetPickBg.get(), true);
        }
        ShowLabel("OpenPacketText", false);
        ShowLabel("ChoosePacketText", true);
        if (parts) {
            SetActive(parts->scrollObject.get(), false);
            SetActive(parts->moveObject.get(), false);
            SetActive(parts->previewFrame.get(), false);
        }
    } else {
        if (racer) {
            racer->state = "packet";
            SetActive(racer->packet.get(), true);
        }
        ShowLabel("ChoosePacketText", false);
    }
    ShowButton("TapToPlayButton", false);
    ShowPowerIcons(false);
    if (camera)
        if (Animation* clips = camera->Node().GetComponent<Animation>())
            clips->Play("CamPacketStart");
    SetActive(pickTutorial.get(), false);
    SetActive(propertiesObj.get(), false);
    // Cleared and saved at once, so the next start goes to the assembly unless the flag is set
    // again.
    game->showPacket = false;
    game->SaveGame();
}

void HUD::BeginWithAssembly() {
    ShowLabel("OpenPacketText", false);
    ShowLabel("ChoosePacketText", false);
    SetActive(propertiesObj.get(), true);
    SetActive(pickTutorial.get(), true);
    SetPowersVisibility();
    Singleton* game = Singleton::Instance.get();
    // On level 1 the slider stays hidden until ShowPartSlider is called.
    if (game && game->currentLevel != 1) SetActive(raritySlider.get(), true);
}

FrameTask HUD::PlayPickTutorial() {
    co_await Wait(1.0f);
    PlayDefault(pickTutorial.get());
}

// --- registration -------------------------------------------------------------------------

void HUD::RegisterLabels() {
    // A second label of a name is a fault of the scene; the first keeps the name.
    for (Text* t : Node().GetComponentsInChildren<Text>(false))
        textDict.emplace(t->Node().Name(), t);
}

// Each button gets the tap sound first and then its handler, so the sound is requested before the
// handler changes the screen. If two buttons share a name, both react to presses, but only the
// first can be found by name.
void HUD::RegisterButtons() {
    Ref<HUD> self(this);
    for (Button* b : Node().GetComponentsInChildren<Button>(false)) {
        const std::string& name = b->Node().Name();
        b->onClick.AddListener([] {
            if (AudioEffects* sound = AudioEffects::Instance.get()) sound->Tap();
        });
        buttonDict->emplace(name, b);
        for (const ButtonRole& role : BUTTON_ROLES) {
            if (role.name != name) continue;
            b->onClick.AddListener([self, h = role.handler] { ((*self).*h)(); }, this);
            // Hiding comes after the lookup has listed the button, so it stays bound and can be
            // shown later by name.
            if (role.hiddenAtStart) b->Node().SetActive(false);
        }
    }
}

Text* HUD::Label(const std::string& name) const {
    auto it = textDict.find(name);
    return it == textDict.end() ? nullptr : it->second.get();
}

Button* HUD::RegisteredButton(const std::string& name) const {
    if (!buttonDict) return nullptr;
    auto it = buttonDict->find(name);
    return it == buttonDict->end() ? nullptr : it->second.get();
}

void HUD::ShowLabel(const std::string& name, bool shown) {
    if (Text* t = Label(name)) t->Node().SetActive(shown);
}

void HUD::ShowButton(const std::string& name, bool shown) {
    if (Button* b = RegisteredButton(name)) b->Node().SetActive(shown);
}

// Switches the node above the label, so whatever else sits under that parent appears and vanishes
// with it.
void HUD::ShowLabelParent(const std::string& name, bool shown) {
    if (Text* t = Label(name)) SetActive(t->Node().Parent(), shown);
}

void HUD::ShowProgressBar(bool shown) {
    if (Image* fill = progress.get()) SetActive(fill->Node().Parent(), shown);
}

// The first icon stands for the whole group, since it is their parent that is switched; if that
// icon is missing, nothing changes.
void HUD::ShowPowerIcons(bool shown) {
    if (Image* icon = obstacleIcons[0].get()) SetActive(icon->Node().Parent(), shown);
}

void HUD::SetCaption(const std::string& text) {
    if (Text* t = Label("TapToPlayText")) {
        t->text = text;
        t->fontSize = CAPTION_FONT_SIZE;
    }
}

// Builds names such as level_start:3:0 for step 0 of level 3; the level is 0 when there is no game
// object.
void HUD::SendDesignEvent(int step) {
    const int level = Singleton::Instance ? Singleton::Instance->currentLevel : 0;
    ServiceHub::Current().Analytics().NewDesignEvent("level_start:" + std::to_string(level) + ":" +
                                                     std::to_string(step));
}

// --- counters and buttons -----------------------------------------------------------------

void HUD::UpdateCoins() {
    Singleton* game = Singleton::Instance.get();
    if (!game) return;
    if (Text* t = Label("MoneyText")) t->text = std::to_string(game->coins);
    if (Text* t = Label("DiamondsText")) t->text = std::to_string(game->diamonds);
}

// Each call takes a new version number, which makes any retry still waiting out of date. If true
// is asked for as version 1 and false as version 2 before the buttons exist, the first retry finds
// 2 and does nothing, while the second applies false.
void HUD::SetPlayButtonInteractivity(bool val, bool rarity) {
    const std::uint64_t version = ++playButtonVersion_;
    Button* play = RegisteredButton("TapToPlayButton");
    if (!play) {
        // Called before the buttons are registered: tried again until they are.
        StartTask(RetryPlayButton(val, rarity, version));
        return;
    }
    play->interactable = val;
    // An unset sprite leaves the current picture in place.
    if (Image* look = play->Node().GetComponent<Image>())
        if (const auto& sprite = val ? greenButton : greyButton) look->sprite = sprite;
    // Without `rarity` the two rarity buttons keep the state they had.
    if (!rarity) return;
    if (Button* b = RegisteredButton("CommonButton")) b->interactable = val;
    if (Button* b = RegisteredButton("EpicButton")) b->interactable = val;
}

FrameTask HUD::RetryPlayButton(bool val, bool rarity, std::uint64_t version) {
    co_await Wait(PLAY_BUTTON_RETRY);
    // A call made since this retry was scheduled holds the newer wish.
    if (version == playButtonVersion_) SetPlayButtonInteractivity(val, rarity);
}

// Unlike the play button, a call made before registration is dropped, not retried.
void HUD::SetDoneButtonInteractability(bool val) {
    Button* done = RegisteredButton("DoneButton");
    if (!done) return;
    done->interactable = val;
    if (Image* look = done->Node().GetComponent<Image>())
        if (const auto& sprite = val ? greenButton : greyButton) look->sprite = sprite;
}

void HUD::OnCloseButtonPressed() {
    SetActive(pick.get(), false);
    ShowButton("CloseButton", false);
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->state = "pick";
}

// The chosen tab's image becomes opaque and the other's fully transparent, while both nodes stay
// active. The mode is static, so it is recorded even when no PartsPick exists. OnEpicPartsPressed
// mirrors this, and the two must change together.
void HUD::OnCommonPartsPressed() {
    if (PartsPick* parts = PartsPick::Instance.get()) parts->ShowCommon();
    if (Button* b = RegisteredButton("CommonButton"))
        if (Image* i = b->Node().GetComponent<Image>()) i->color = {1, 1, 1, 1};
    if (Button* b = RegisteredButton("EpicButton"))
        if (Image* i = b->Node().GetComponent<Image>()) i->color = {1, 1, 1, 0};
    PartsPick::mode = "common";
}

void HUD::OnEpicPartsPressed() {
    if (PartsPick* parts = PartsPick::Instance.get()) parts->ShowEpic();
    if (Button* b = RegisteredButton("CommonButton"))
        if (Image* i = b->Node().GetComponent<Image>()) i->color = {1, 1, 1, 0};
    if (Button* b = RegisteredButton("EpicButton"))
        if (Image* i = b->Node().GetComponent<Image>()) i->color = {1, 1, 1, 1};
    PartsPick::mode = "epic";
}

void HUD::ShowPartSlider() {
    SetActive(raritySlider.get(), true);
}

// The lucky wheel: HUDWheel.cpp; offers and rewards: HUDOffers.cpp; part unlocks and the
// reward bar: HUDUnlocks.cpp.

}  // namespace mf
