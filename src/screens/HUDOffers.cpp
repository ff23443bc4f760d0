// The offers of the base: rewarded videos and diamond purchases for bricks, cars, pets, pool
// pets and a packet, the pending reward that joins a watched video to its grant, the free
// reward windows and the city upgrade.

#include "screens/HUD.h"

#include "ads/AdLoading.h"
#include "base/PlayerBase.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Text.h"
#include "race/BrickPile.h"
#include "race/MainCharacter.h"
#include "screens/DiamondAnimation.h"
#include "screens/GetWindow.h"
#include "screens/PickWindow.h"

#include <algorithm>
#include <utility>

namespace mf {
namespace {

// The first string of each offer must match a branch in OnRewardedAdSuccess and in CallRwButton,
// or a watched video grants nothing and a retry does nothing. The event strings ending in a colon
// expect a suffix: car 2 gives "rv:attempt:get_car:2". BRICKS_25 and PACKET are run with an empty
// suffix and so have no closing colon.
constexpr HUD::RewardedOffer BRICKS{
    "GetBricks", "rv:attempt:get_bricks:", "rv:show:get_bricks:", "rv:failure:get_bricks:"};
constexpr HUD::RewardedOffer BRICKS_25{"GetBricks25", "rv:attempt:get_bricks:building",
                                       "rv:show:get_bricks:building",
                                       "rv:failure:get_bricks:building"};
constexpr HUD::RewardedOffer CAR{"GetCar",
                                 "rv:attempt:get_car:", "rv:show:get_car:", "rv:failure:get_car:"};
constexpr HUD::RewardedOffer PET{"GetPet",
                                 "rv:attempt:get_pet:", "rv:show:get_pet:", "rv:failure:get_pet:"};
constexpr HUD::RewardedOffer PET_POOL{"GetPetPool", "rv:attempt:get_pet_water:",
                                      "rv:show:get_pet_water:", "rv:failure:get_pet_water:"};
constexpr HUD::RewardedOffer PACKET{"GetPacket", "rv:attempt:get_packet", "rv:show:get_packet",
                                    "rv:failure:get_packet"};

// Switches the node that carries the component, so a window appears or disappears as a whole. An
// empty reference is skipped.
template <class T>
void Show(const Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->Node().SetActive(shown);
}

void BaseMove() {
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->BaseMove();
}

// Sets again the flag that OnDoneButtonPressed clears.
void LetTheBaseTakeBricks() {
    if (PlayerBase* base = PlayerBase::Instance.get()) base->canAddBrick = true;
}

void SaveTheGame() {
    if (Singleton* game = Singleton::Instance.get()) game->SaveGame();
}

// The ownership list of an item kind; a set item shows in the base at once.
enum class Item { Car, Pet, PetPool };

// Marks the item as owned in memory and leaves saving to the caller. True means the index was
// valid, not that the item is new: an item already owned also returns true. The index is checked
// against the list's length as well as the fixed count, as the two can differ. The value -1, which
// stands for no pending item, is refused.
bool Own(Item kind, int index) {
    Singleton* game = Singleton::Instance.get();
    if (!game) return false;
    SaveList<bool>& list = kind == Item::Car   ? game->carsOwned
                           : kind == Item::Pet ? game->petsOwned
                                               : game->petsPoolOwned;
    const int count = kind == Item::Car   ? Singleton::CARS_COUNT
                      : kind == Item::Pet ? Singleton::PETS_COUNT
                                          : Singleton::PETS_POOL_COUNT;
    // An index from a stray report or a miswired button owns nothing.
    if (index < 0 || index >= count || index >= list.Count()) return false;
    list.Set(index, true);
    return true;
}

void ShowInBase(Item kind, int index) {
    PlayerBase* base = PlayerBase::Instance.get();
    if (!base) return;
    if (kind == Item::Car)
        base->ShowCar(index);
    else if (kind == Item::Pet)
        base->ShowPet(index);
    else
        base->ShowPetPool(index);
}

}  // namespace

// --- opening the offers -------------------------------------------------------------------

void HUD::ShowGetUI(std::string mode) {
    // These mode names are not the offer states: "GetPets" opens the window, while "GetPet" is the
    // state recorded when one pet in it is chosen. An unknown mode opens no window.
    if (mode == "GetBricks")
        Show(getBricks, true);
    else if (mode == "GetPets")
        Show(animals, true);
    else if (mode == "GetPetsPool")
        Show(animalsPool, true);
    else if (mode == "GetCar")
        Show(getCar, true);
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->BaseIdle();
}

// --- rewarded offers ----------------------------------------------------------------------

void HUD::RunRewardedOffer(const RewardedOffer& offer, const std::string& suffix) {
    // Recorded before the video is requested, because OnRewardedAdSuccess receives no arguments
    // and learns from this field what to grant. A later offer overwrites it, so one offer at a
    // time is pending. Offers for a numbered item must set adRewardedIndex before calling this.
    adRewardedState = offer.state;
    AnalyticsService& analytics = ServiceHub::Current().Analytics();
    analytics.NewDesignEvent(offer.attempt + suffix);
    AdMediation& ads = ServiceHub::Current().Ads();
    if (ads.IsRewardedVideoAvailable()) {
        // The show event goes first, so it precedes whatever the video's own reports bring.
        analytics.NewDesignEvent(offer.show + suffix);
        ads.ShowRewardedVideo();
        return;
    }
    if (AdLoading* loading = AdLoading::Instance.get()) {
        loading->Node().SetActive(true);
        // The loading window receives the same state string that CallRwButton accepts, which lets
        // its retry lead back to this offer.
        loading->ShowAdLoading(offer.state);
    }
    analytics.NewDesignEvent(offer.failure + suffix);
}

void HUD::OnGetBricksPressed() {
    const BrickPile* pile = BrickPile::Instance.get();
    // The count goes into the event names and does not set the reward. Without a pile it is
    // reported as 0.
    RunRewardedOffer(BRICKS, std::to_string(pile ? pile->brickRewardCount : 0));
}

void HUD::OnGetBricks25Pressed() {
    RunRewardedOffer(BRICKS_25, "");
}

void HUD::OnGetCarPressed(int index) {
    // Stored before the offer runs, so the index is in place whenever the success report arrives.
    adRewardedIndex = index;
    RunRewardedOffer(CAR, std::to_string(index));
}

void HUD::OnGetPetPressed(int index) {
    adRewardedIndex = index;
    RunRewardedOffer(PET, std::to_string(index));
}

void HUD::OnGetPetPoolPressed(int index) {
    adRewardedIndex = index;
    RunRewardedOffer(PET_POOL, std::to_string(index));
}

void HUD::OnGetPacketPressed() {
    RunRewardedOffer(PACKET, "");
}

void HUD::OnRewardedAdSuccess() {
    // The record is taken before the grant: a second report of the same video, or one that
    // comes late, finds nothing pending.
    const std::string pending = std::exchange(adRewardedState, std::string());
    // After OnGetCarPressed(2), the first report takes "GetCar" and 2 and leaves an empty state
    // and -1. A second report then matches no branch below and merely saves the game again.
    const int index = std::exchange(adRewardedIndex, -1);
    MainCharacter* racer = MainCharacter::Instance.get();
    if (pending == "GetCar") {
        // The car window closes and the racer moves on even if the index was refused, so the
        // player is not left standing in front of it.
        if (Own(Item::Car, index)) ShowInBase(Item::Car, index);
        Show(getCar, false);
        BaseMove();
    } else if (pending == "GetBricks25") {
        if (racer) racer->ShowExtraPickedBricks25();
        Show(getBricks25, false);
        BaseMove();
        if (racer) racer->HidePortal();
    } else if (pending == "GetSpin") {
        SpinLuckyWheel();
    } else if (pending == "GetPetPool") {
        // The pet windows stay open after a grant and lose just the get button of that item. A
        // refused index leaves the button where it was.
        if (Own(Item::PetPool, index)) {
            ShowInBase(Item::PetPool, index);
            if (PickWindow* w = animalsPool.get()) w->HideGetButton(index);
        }
    } else if (pending == "GetPet") {
        if (Own(Item::Pet, index)) {
            ShowInBase(Item::Pet, index);
            if (PickWindow* w = animals.get()) w->HideGetButton(index);
        }
    } else if (pending == "GetBricks") {
        if (racer) racer->ShowExtraPickedBricks();
        Show(getBricks, false);
        BaseMove();
        if (BrickPile* pile = BrickPile::Instance.get()) pile->Node().SetActive(false);
        if (racer) racer->HidePortal();
    } else if (pending == "GetPacket") {
        // The level opens again with a packet: the packet of the last unlocked one.
        if (Singleton* game = Singleton::Instance.get()) game->showPacket = true;
        // The reopening waits for the transition before it loads the level, so the save below,
        // made in this same call, comes first and includes showPacket.
        StartOpenLevel();
    }
    // One save covers every branch, since Own and the packet flag change the game in memory only.
    SaveTheGame();
}

void HUD::CallRwButton(std::string state) {
    // The retry re-runs the offer for the item recorded when it was first pressed.
    const int index = adRewardedIndex;
    // The parameter hides the member of the same name: it holds an offer state, not "Menu" or
    // "IG". The handlers record the state and index anew, so a retry is a complete new attempt
    // with its own attempt event. An unknown state does nothing.
    if (state == "GetPet")
        OnGetPetPressed(index);
    else if (state == "GetPetPool")
        OnGetPetPoolPressed(index);
    else if (state == "GetCar")
        OnGetCarPressed(index);
    else if (state == "GetBricks")
        OnGetBricksPressed();
    else if (state == "GetBricks25")
        OnGetBricks25Pressed();
    else if (state == "GetPacket")
        OnGetPacketPressed();
    else if (state == "GetSpin")
        OnGetSpinPressed();
}

// A failure leaves the pending state and index as they were, so a retry through CallRwButton still
// finds its item.
void HUD::RwFailed(std::string) {}

// --- diamond offers -----------------------------------------------------------------------

bool HUD::PayDiamonds() {
    Singleton* game = Singleton::Instance.get();
    // Exactly 10 diamonds are enough and leave 0; with 9 the balance is untouched. Saving and
    // refreshing the counter are up to the caller.
    if (!game || game->diamonds < DIAMOND_PRICE) return false;
    game->diamonds -= DIAMOND_PRICE;
    return true;
}

void HUD::OnGetCarDiamondsPressed(int index) {
    // The order of the tests matters: the index is checked before PayDiamonds runs, so a wrong
    // index costs no diamonds.
    if (index < 0 || index >= Singleton::CARS_COUNT || !PayDiamonds()) return;
    Own(Item::Car, index);
    // Saved after both the payment and the ownership change, so the stored game holds the two
    // together.
    SaveTheGame();
    ShowInBase(Item::Car, index);
    Show(getCar, false);
    BaseMove();
    UpdateCoins();
}

void HUD::OnGetPetDiamondsPressed(int index) {
    // Follows the order of the car purchase: index, payment, ownership, save, display. The window
    // stays open, so another pet can be bought straight away.
    if (index < 0 || index >= Singleton::PETS_COUNT || !PayDiamonds()) return;
    Own(Item::Pet, index);
    SaveTheGame();
    ShowInBase(Item::Pet, index);
    if (PickWindow* w = animals.get()) w->HideGetButton(index);
    UpdateCoins();
}

void HUD::OnGetPetPoolDiamondsPressed(int index) {
    if (index < 0 || index >= Singleton::PETS_POOL_COUNT || !PayDiamonds()) return;
    Own(Item::PetPool, index);
    SaveTheGame();
    ShowInBase(Item::PetPool, index);
    if (PickWindow* w = animalsPool.get()) w->HideGetButton(index);
    UpdateCoins();
}

// --- the city upgrade and the free rewards ------------------------------------------------

void HUD::ShowBaseUpgradeUI() {
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->BaseIdle();
    Show(cityUpgrade, true);
}

void HUD::OnUnlockBasePressed() {
    StartTask(BaseUnlocked());
}

// The city changes after the closing animation has had its second. The transition node is fetched
// again after the wait, and its default animation starts in the same step as the change. Without a
// transition node the base is still updated, after the same delay.
FrameTask HUD::BaseUnlocked() {
    if (SceneNode* fade = transition.get()) {
        fade->SetActive(true);
        if (Animation* a = fade->GetComponent<Animation>()) a->Play("EndTransition");
    }
    co_await Wait(TRANSITION_TIME);
    if (SceneNode* fade = transition.get())
        if (Animation* a = fade->GetComponent<Animation>()) a->Play();
    if (PlayerBase* base = PlayerBase::Instance.get()) {
        base->ShowUnlockedBases();
        base->CallShowUnlockedArea();
        base->ShowPlaces();
    }
}

void HUD::DiamondReward() {
    Show(diamondReward, true);
}

void HUD::ShowBrickReward(int val) {
    if (GetWindow* w = brickReward.get()) {
        // The amount is set before the window is shown, and OnGetBricksRewardPressed later reads
        // it back from the window.
        w->SetRewardAmount(val);
        w->Node().SetActive(true);
    }
}

void HUD::OnGetDiamondPressed() {
    Singleton* game = Singleton::Instance.get();
    GetWindow* w = diamondReward.get();
    // The window holds the amount, so without it nothing is credited, though the steps below still
    // run. The sum passes through CurrencyInRange before it is stored.
    if (game && w) game->diamonds = Singleton::CurrencyInRange(game->diamonds + w->rewardAmount);
    SaveTheGame();
    UpdateCoins();
    BaseMove();
    LetTheBaseTakeBricks();
    Show(diamondReward, false);
}

void HUD::OnGetBricksRewardPressed() {
    GetWindow* w = brickReward.get();
    // Both the racer and the window are needed: one receives the bricks, the other knows how many.
    if (MainCharacter* racer = MainCharacter::Instance.get(); racer && w)
        racer->OnExtraBricksClaimed(w->rewardAmount);
    SaveTheGame();
    UpdateCoins();
    BaseMove();
    LetTheBaseTakeBricks();
    Show(brickReward, false);
}

void HUD::ShowDiamondReward(int val) {
    Singleton* game = Singleton::Instance.get();
    if (game) {
        // A negative amount counts as 0, so this call cannot take diamonds away. The credit is
        // saved before the flight starts, so leaving the game during the animation does not lose
        // it.
        game->diamonds = Singleton::CurrencyInRange(game->diamonds + std::max(val, 0));
        game->SaveGame();
    }
    // The counter catches up when the diamonds land; without the flight, at once.
    if (DiamondAnimation* flight = DiamondAnimation::Instance.get())
        flight->CallPlay(val);
    else
        UpdateCoins();
    BaseMove();
    LetTheBaseTakeBricks();
}

void HUD::SetGetBricksCount(int val) {
    // Changes the text alone: 25 shows as "x25", while the offer's events take their count from
    // the pile.
    if (Text* t = getBricksCount.get()) t->text = "x" + std::to_string(val);
}

}  // namespace mf
