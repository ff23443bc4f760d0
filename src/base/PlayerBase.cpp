/*
 * Answers requests to the home base by appending a line to `calls`, in the order they come. A few
 * requests also act: the three build operations share PlaceBrick, which spends a carried brick and
 * saves, while others show the gate, a car or the upgrade window. Callers reach the base through
 * Instance, which is set in Awake and given up in OnDestroy.
 */
#include "base/PlayerBase.h"

#include "game/Singleton.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/TextLabel3D.h"
#include "screens/HUD.h"

// Missing: the base's layout, buildings and previews, pins, portal arrows, pets and cars.

namespace mf {

void PlayerBase::Describe(FieldList& f) {
    f.Field("houses", &PlayerBase::houses)
        .Field("gate", &PlayerBase::gate)
        .Field("canAddBrick", &PlayerBase::canAddBrick)
        .Field("currentHouse", &PlayerBase::currentHouse)
        .Field("buildPlaces", &PlayerBase::buildPlaces)
        .Field("atPlaces", &PlayerBase::atPlaces)
        .Field("sidewalkPlaces", &PlayerBase::sidewalkPlaces)
        .Field("cars", &PlayerBase::cars);
    f.Method("ShowBase", &PlayerBase::ShowBase)
        .Method("EnableCollisions", &PlayerBase::EnableCollisions)
        .Method("RotatePins", &PlayerBase::RotatePins)
        .Method("EnableAddbrick", &PlayerBase::EnableAddbrick)
        .Method("PackOpened", &PlayerBase::PackOpened);
}

void PlayerBase::Awake() {
    Instance = this;
}

// Clears Instance only while it still names this base, so a base destroyed after another has
// awoken does not wipe the newer one's entry.
void PlayerBase::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void PlayerBase::ShowBase() {
    calls.push_back("ShowBase");
}

void PlayerBase::EnableCollisions() {
    calls.push_back("EnableCollisions");
    if (SceneNode* g = gate.get()) g->SetActive(true);
}

void PlayerBase::HidePreview(int index, std::string mode) {
    calls.push_back("HidePreview " + std::to_string(index) + " " + mode);
}

void PlayerBase::ShowPreview(int index, std::string mode) {
    calls.push_back("ShowPreview " + std::to_string(index) + " " + mode);
}

// The house becomes current even when no brick could be paid, since PlaceBrick reports nothing
// back.
void PlayerBase::Build(int houseIndex) {
    PlaceBrick("Build", houseIndex);
    currentHouse = houseIndex;
}

void PlayerBase::BuildAttraction(int attIndex) {
    PlaceBrick("BuildAttraction", attIndex);
}

void PlayerBase::BuildWalk(int walkIndex) {
    PlaceBrick("BuildWalk", walkIndex);
}

// Records the call before looking at the coins, so an entry does not prove that a brick was spent.
// With 3 coins, 2 are left and saved; with 0, or with no game, nothing changes and nothing is
// saved.
void PlayerBase::PlaceBrick(const char* what, int index) {
    calls.push_back(std::string(what) + " " + std::to_string(index));
    Singleton* game = Singleton::Instance.get();
    if (!game || game->coins <= 0) return;
    game->coins -= 1;
    game->SaveGame();
}

void PlayerBase::SetPortalArrowVisibility(bool visible) {
    calls.push_back(std::string("SetPortalArrowVisibility ") + (visible ? "true" : "false"));
}

void PlayerBase::RotatePins() {}

void PlayerBase::EnableAddbrick() {
    canAddBrick = true;
}

void PlayerBase::PackOpened() {
    calls.push_back("PackOpened");
}

// An index outside `cars` is still recorded but shows nothing; the test for negatives has to come
// before the cast to an unsigned size.
void PlayerBase::ShowCar(int index) {
    calls.push_back("ShowCar " + std::to_string(index));
    if (index >= 0 && index < static_cast<int>(cars.size()))
        if (SceneNode* car = cars[static_cast<std::size_t>(index)].get()) car->SetActive(true);
}

void PlayerBase::ShowPet(int index) {
    calls.push_back("ShowPet " + std::to_string(index));
}

void PlayerBase::ShowPetPool(int index) {
    calls.push_back("ShowPetPool " + std::to_string(index));
}

void PlayerBase::ShowUnlockedBases() {
    calls.push_back("ShowUnlockedBases");
}

void PlayerBase::CallShowUnlockedArea() {
    calls.push_back("CallShowUnlockedArea");
}

void PlayerBase::ShowPlaces() {
    calls.push_back("ShowPlaces");
}

// Bricks stay locked after this until EnableAddbrick is called.
void PlayerBase::TryShowUpgradeUI() {
    calls.push_back("TryShowUpgradeUI");
    canAddBrick = false;
    if (HUD* hud = HUD::Instance.get()) hud->ShowBaseUpgradeUI();
}

}  // namespace mf
