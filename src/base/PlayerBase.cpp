#include "base/PlayerBase.h"

#include <algorithm>

#include "base/BaseCollectables.h"
#include "base/PeopleController.h"
#include "base/Pin.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/FieldList.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/ui/Text.h"
#include "race/BaseLevel.h"
#include "race/BrickPile.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

namespace mf {

namespace {

Singleton* Game() {
    return Singleton::Instance.get();
}

// The place of a building: its label's grandparent.
SceneNode* PlaceOf(const TextLabel3D* label) {
    if (!label) return nullptr;
    SceneNode* holder = label->Node().Parent();
    return holder ? holder->Parent() : nullptr;
}

void SetActive(SceneNode* node, bool active) {
    if (node) node->SetActive(active);
}

template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < int(list.size()) ? list[std::size_t(i)].get() : nullptr;
}

// A saved progress entry, read within the list and never below 0.
int Progress(const SaveList<std::int32_t>& list, int i) {
    return std::max(0, int(list[i]));
}

void GiveEverySlot(MeshRenderer& renderer, const std::shared_ptr<Material>& mat) {
    auto list = renderer.materials;
    for (auto& slot : list) slot = mat;
    renderer.SetMaterials(std::move(list));
}

std::string ProgressText(int progress, int need) {
    return std::to_string(progress) + "/" + std::to_string(need);
}

}  // namespace

void PlayerBase::Describe(FieldList& f) {
    f.Field("houses", &PlayerBase::houses)
        .Field("houseParts", &PlayerBase::houseParts)
        .Field("attractionParts", &PlayerBase::attractionParts)
        .Field("sidewalkParts", &PlayerBase::sidewalkParts)
        .Field("houseMats", &PlayerBase::houseMats)
        .Field("attMats", &PlayerBase::attMats)
        .Field("carMats", &PlayerBase::carMats)
        .Field("petsPoolMats", &PlayerBase::petsPoolMats)
        .Field("gate", &PlayerBase::gate)
        .Field("canAddBrick", &PlayerBase::canAddBrick)
        .Field("BASE_UPGRADE_NEED", &PlayerBase::BASE_UPGRADE_NEED)
        .Field("ATTRACTION_NEED", &PlayerBase::ATTRACTION_NEED)
        .Field("SIDEWALK_NEED", &PlayerBase::SIDEWALK_NEED)
        .Field("currentHouse", &PlayerBase::currentHouse)
        // housesCompleted, atCompleted, sidewalkCompleted: worked out at start-up, and bit
        // lists have no field description.
        .Field("buildPlaces", &PlayerBase::buildPlaces)
        .Field("atPlaces", &PlayerBase::atPlaces)
        .Field("sidewalkPlaces", &PlayerBase::sidewalkPlaces)
        .Field("pets", &PlayerBase::pets)
        .Field("poolPets", &PlayerBase::poolPets)
        .Field("cars", &PlayerBase::cars)
        .Field("attractions", &PlayerBase::attractions)
        .Field("sidewalks", &PlayerBase::sidewalks)
        .Field("placeCars", &PlayerBase::placeCars)
        .Field("environments", &PlayerBase::environments)
        .Field("bases", &PlayerBase::bases)
        .Field("cameraPositions1", &PlayerBase::cameraPositions1)
        .Field("cameraPositions2", &PlayerBase::cameraPositions2)
        .Field("cameraPositions3", &PlayerBase::cameraPositions3)
        .Field("cameraPositions4", &PlayerBase::cameraPositions4)
        .Field("cameraPositions5", &PlayerBase::cameraPositions5)
        .Field("upgradeLevel", &PlayerBase::upgradeLevel)
        .Field("pins", &PlayerBase::pins)
        .Field("previewMat", &PlayerBase::previewMat)
        .Field("houseFinished", &PlayerBase::houseFinished)
        .Field("claimState", &PlayerBase::claimState)
        .Field("houseIndices", &PlayerBase::houseIndices);
    f.Method("ShowBase", &PlayerBase::ShowBase)
        .Method("EnableCollisions", &PlayerBase::EnableCollisions)
        .Method("ShowUnlockedBases", &PlayerBase::ShowUnlockedBases)
        .Method("ShowPlaces", &PlayerBase::ShowPlaces)
        .Method("CallShowUnlockedArea", &PlayerBase::CallShowUnlockedArea)
        .Method("TryShowUpgradeUI", &PlayerBase::TryShowUpgradeUI)
        .Method("RotatePins", &PlayerBase::RotatePins)
        .Method("ShowNext", &PlayerBase::ShowNext)
        .Method("EnableAddbrick", &PlayerBase::EnableAddbrick)
        .Method("PackOpened", &PlayerBase::PackOpened);
}

void PlayerBase::Awake() {
    Instance = this;
}

void PlayerBase::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// --- start-up -------------------------------------------------------------------------------

void PlayerBase::CollectParts(SceneNode* building, std::vector<Ref<SceneNode>>& parts,
                              std::vector<MaterialList>* mats) {
    parts.clear();
    if (mats) mats->clear();
    if (!building) return;
    for (MeshRenderer* r : building->FindAllInChildrenWithWord<MeshRenderer>("Part", true)) {
        parts.emplace_back(&r->Node());
        if (mats) mats->push_back(r->materials);
    }
}

void PlayerBase::Start() {
    Instance = this;
    Singleton* game = Game();
    BASE_UPGRADE_NEED.assign(HOUSES, 0);
    ATTRACTION_NEED.assign(ATTRACTIONS, 0);
    SIDEWALK_NEED.assign(SIDEWALKS, 0);
    housesCompleted.clear();
    atCompleted.clear();
    sidewalkCompleted.clear();

    sidewalkPlaces.clear();
    for (const auto& walk : sidewalks)
        sidewalkPlaces.emplace_back(walk ? walk->GetComponentInChildren<TextLabel3D>(true)
                                         : nullptr);

    // Houses. The need arrays hold 6, 25 and 36 entries; a scene with more buildings than
    // that builds only those, so that nothing is read past the arrays.
    const int houseCount = std::min<int>(int(houses.size()), HOUSES);
    houseParts.assign(std::size_t(houseCount), {});
    houseMats.assign(std::size_t(houseCount), {});
    for (int j = 0; j < houseCount; ++j) {
        CollectParts(houses[std::size_t(j)].get(), houseParts[std::size_t(j)],
                     &houseMats[std::size_t(j)]);
        const int need = int(houseParts[std::size_t(j)].size());
        BASE_UPGRADE_NEED[std::size_t(j)] = need;
        const int progress = game ? Progress(game->baseUpgradeProgress, j) : 0;
        TextLabel3D* label = At(buildPlaces, j);
        Pin* pin = At(pins, j);
        if (progress < need) {
            if (label) label->text = ProgressText(progress, need);
            housesCompleted.push_back(false);
            if (pin) pin->SetPercent(float(progress) / float(need));
        } else {
            SetActive(PlaceOf(label), false);
            housesCompleted.push_back(true);
            TryMakeAlive(houses[std::size_t(j)].get(), false);
            if (pin) pin->Node().SetActive(false);
        }
        ShowPartsGhost(HOUSE, j, true, true);
    }

    ShowUnlockedBases();

    for (int j = 0; j < houseCount; ++j)
        if (!housesCompleted[std::size_t(j)])
            OpenPlaceByLevel(At(buildPlaces, j), At(pins, j), false);

    const int attCount = std::min<int>(int(attractions.size()), ATTRACTIONS);
    attractionParts.assign(std::size_t(attCount), {});
    attMats.assign(std::size_t(attCount), {});
    for (int j = 0; j < attCount; ++j) {
        CollectParts(attractions[std::size_t(j)].get(), attractionParts[std::size_t(j)],
                     &attMats[std::size_t(j)]);
        const int need = int(attractionParts[std::size_t(j)].size());
        ATTRACTION_NEED[std::size_t(j)] = need;
        const int progress = game ? Progress(game->attractionProgress, j) : 0;
        TextLabel3D* label = At(atPlaces, j);
        if (progress < need) {
            if (label) label->text = ProgressText(progress, need);
            atCompleted.push_back(false);
            OpenPlaceByLevel(label, nullptr, false);
        } else {
            SetActive(PlaceOf(label), false);
            atCompleted.push_back(true);
            TryMakeAlive(attractions[std::size_t(j)].get(), false);
        }
        ShowPartsGhost(ATTRACTION, j, true, true);
    }

    // Every sidewalk is laid from the start, whatever its stored progress.
    const int walkCount = std::min<int>(int(sidewalks.size()), SIDEWALKS);
    sidewalkParts.assign(std::size_t(walkCount), {});
    for (int j = 0; j < walkCount; ++j) {
        CollectParts(sidewalks[std::size_t(j)].get(), sidewalkParts[std::size_t(j)], nullptr);
        SIDEWALK_NEED[std::size_t(j)] = int(sidewalkParts[std::size_t(j)].size());
        SetActive(PlaceOf(At(sidewalkPlaces, j)), false);
        sidewalkCompleted.push_back(true);
        TryMakeAlive(sidewalks[std::size_t(j)].get(), false);
    }

    const SaveList<bool> none;
    BaseCollectables::ShowOwned(pets, game ? game->petsOwned : none);
    BaseCollectables::ShowOwned(poolPets, game ? game->petsPoolOwned : none);
    carMats = BaseCollectables::DressCars(cars, placeCars, game ? game->carsOwned : none, previewMat);
    petsPoolMats = BaseCollectables::LockPool(poolPets, upgradeLevel, previewMat);
    poolLocked_ = BaseCollectables::PoolLocked(upgradeLevel) && PoolArea();

    if (BrickPile* pile = BrickPile::Instance.get()) pile->SetPosition(upgradeLevel);

    if (game && game->currentLevel == 1) BaseTutorial("start");

    Node().SetActive(false);
}

// Shows or hides the place of `label` by its BaseLevel; a place without one stays as the
// scene has it. `tintWhenShown` tints the pin white when the place shows (ShowPlaces);
// at start-up a hidden place tints it grey.
void PlayerBase::OpenPlaceByLevel(TextLabel3D* label, Pin* pin, bool tintWhenShown) {
    SceneNode* place = PlaceOf(label);
    BaseLevel* marker = place ? place->GetComponent<BaseLevel>() : nullptr;
    if (!marker) return;
    const bool open = upgradeLevel >= marker->level;
    place->SetActive(open);
    if (!pin) return;
    if (open && tintWhenShown) pin->SetColor(OPEN_PIN_TINT);
    if (!open && !tintWhenShown) pin->SetColor(CLOSED_PIN_TINT);
}

SceneNode* PlayerBase::PoolArea() const {
    return BaseCollectables::PoolArea(poolPets);
}

int PlayerBase::CompletedHouses() const {
    return int(std::count(housesCompleted.begin(), housesCompleted.end(), true));
}

void PlayerBase::ShowUnlockedBases() {
    upgradeLevel = CompletedHouses();
    const int count = int(environments.size());
    const int shown = std::min(upgradeLevel, count - 1);
    for (int i = 0; i < count; ++i) SetActive(environments[std::size_t(i)].get(), i == shown);
    canAddBrick = true;
}

void PlayerBase::ShowPlaces() {
    for (int j = 0; j < int(housesCompleted.size()); ++j)
        if (!housesCompleted[std::size_t(j)])
            OpenPlaceByLevel(At(buildPlaces, j), At(pins, j), true);
    for (int j = 0; j < int(atCompleted.size()); ++j)
        if (!atCompleted[std::size_t(j)]) OpenPlaceByLevel(At(atPlaces, j), nullptr, true);
    if (poolLocked_ && !BaseCollectables::PoolLocked(upgradeLevel)) {
        BaseCollectables::UnlockPool(poolPets, upgradeLevel, petsPoolMats);
        poolLocked_ = false;
    }
}

// --- showing the base -----------------------------------------------------------------------

void PlayerBase::ShowBase() {
    if (Animation* a = Node().GetComponentInChildren<Animation>(true)) a->Play();
}

void PlayerBase::EnableCollisions() {
    SetActive(gate.get(), true);
}

// The unbuilt parts of a house or attraction: shown or hidden, or (`ghostLook`, at start-up)
// given the preview material.
void PlayerBase::ShowPartsGhost(Kind kind, int index, bool shown, bool ghostLook) {
    Singleton* game = Game();
    const std::vector<std::vector<Ref<SceneNode>>>& parts =
        kind == HOUSE ? houseParts : attractionParts;
    if (index < 0 || index >= int(parts.size())) return;
    const int from = !game           ? 0
                     : kind == HOUSE ? Progress(game->baseUpgradeProgress, index)
                                     : Progress(game->attractionProgress, index);
    const auto& list = parts[std::size_t(index)];
    for (int p = from; p < int(list.size()); ++p) {
        SceneNode* part = list[std::size_t(p)].get();
        if (!part) continue;
        if (ghostLook) {
            if (MeshRenderer* r = part->GetComponent<MeshRenderer>(); r && previewMat)
                GiveEverySlot(*r, previewMat);
        } else {
            part->SetActive(shown);
        }
    }
}

void PlayerBase::ShowPreview(int index, std::string mode) {
    if (mode == "house") ShowPartsGhost(HOUSE, index, true);
    if (mode == "attraction") ShowPartsGhost(ATTRACTION, index, true);
}

void PlayerBase::HidePreview(int index, std::string mode) {
    if (mode == "house") ShowPartsGhost(HOUSE, index, false);
    if (mode == "attraction") ShowPartsGhost(ATTRACTION, index, false);
}

// --- upgrade and the camera tour ------------------------------------------------------------

void PlayerBase::TryShowUpgradeUI() {
    canAddBrick = false;
    if (HUD* hud = HUD::Instance.get()) hud->ShowBaseUpgradeUI();
}

bool PlayerBase::CanUpgrade() const {
    return true;
}

void PlayerBase::CallShowUnlockedArea() {
    if (upgradeLevel >= int(houses.size())) {
        if (MainCharacter* racer = MainCharacter::Instance.get()) racer->BaseMove();
        return;
    }
    StartTask(CameraTour());
}

FrameTask PlayerBase::MoveCameraFlat(glm::vec3 target) {
    Camera* cam = Camera::Main();
    if (!cam) co_return;
    Ref<SceneNode> node = &cam->Node();
    const glm::vec3 from = node->Position();
    float elapsed = 0.0f;
    while (elapsed < TOUR_MOVE_TIME) {
        co_await NextFrame();
        if (!node) co_return;
        elapsed += Time::deltaTime;
        const float t = std::clamp(elapsed / TOUR_MOVE_TIME, 0.0f, 1.0f);
        node->SetPosition(from + (target - from) * t);
        RotatePins();
    }
    node->SetPosition(target);
}

FrameTask PlayerBase::CameraTour() {
    if (HUD* hud = HUD::Instance.get()) hud->SetDoneButtonInteractability(false);
    Camera* cam = Camera::Main();
    const glm::vec3 home = cam ? cam->Node().Position() : glm::vec3(0.0f);
    const std::vector<Ref<SceneNode>>* stops[] = {&cameraPositions1, &cameraPositions2,
                                                  &cameraPositions3, &cameraPositions4};
    // Copied: the list may change while the tour waits.
    const std::vector<Ref<SceneNode>> tour =
        upgradeLevel >= 1 && upgradeLevel <= 4 ? *stops[upgradeLevel - 1] : cameraPositions5;
    co_await Wait(TOUR_WAIT);
    for (const Ref<SceneNode>& stop : tour) {
        Camera* c = Camera::Main();
        if (!c || !stop) continue;
        const glm::vec3 at = c->Node().Position();
        co_await MoveCameraFlat({stop->Position().x, at.y, stop->Position().z});
        co_await Wait(TOUR_WAIT);
    }
    if (cam) co_await MoveCameraFlat(home);
    if (HUD* hud = HUD::Instance.get()) hud->SetDoneButtonInteractability(true);
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->BaseMove();
}

// --- pins, arrows and the tutorial ----------------------------------------------------------

void PlayerBase::RotatePins() {
    Camera* cam = Camera::Main();
    if (!cam) return;
    const glm::vec3 eye = cam->Node().Position();
    auto face = [&eye](SceneNode& node) {
        node.SetRotation(LookRotation(eye - node.Position(), glm::vec3(0, 1, 0)));
    };
    for (const auto& pin : pins)
        if (Pin* p = pin.get()) face(p->Node());
    for (const auto& obj : PeopleController::rotObjects)
        if (SceneNode* n = obj.get()) face(*n);
}

namespace {

// The first node with a default animation whose name holds "Arrow", at or below `root`.
SceneNode* ArrowUnder(SceneNode* root, bool includeInactive) {
    if (!root) return nullptr;
    for (Animation* a : root->FindAllInChildrenWithWord<Animation>("Arrow", includeInactive))
        if (a->DefaultClip()) return &a->Node();
    return nullptr;
}

void ShowArrow(SceneNode* root, bool visible) {
    if (SceneNode* arrow = ArrowUnder(root, visible)) arrow->SetActive(visible);
}

}  // namespace

void PlayerBase::SetArrowVisibility(TextLabel3D* label, bool visible) {
    ShowArrow(PlaceOf(label), visible);
}

void PlayerBase::SetPortalArrowVisibility(bool visible) {
    MainCharacter* racer = MainCharacter::Instance.get();
    if (!racer) return;
    ShowArrow(racer->GetCurrentPortal(), visible);
}

void PlayerBase::BaseTutorial(std::string phase) {
    TextLabel3D* attraction = At(atPlaces, TUTORIAL_ATTRACTION);
    TextLabel3D* house = At(buildPlaces, TUTORIAL_HOUSE);
    if (phase == "start") {
        SetArrowVisibility(attraction, true);
    } else if (phase == "walk") {
        SetArrowVisibility(At(sidewalkPlaces, TUTORIAL_SIDEWALK), false);
        const bool attractionDone =
            TUTORIAL_ATTRACTION < int(atCompleted.size()) && atCompleted[TUTORIAL_ATTRACTION];
        SetArrowVisibility(attractionDone ? house : attraction, true);
    } else if (phase == "garden") {
        SetArrowVisibility(attraction, false);
        SetArrowVisibility(house, true);
    } else if (phase == "done") {
        SetArrowVisibility(attraction, false);
        SetArrowVisibility(house, false);
        SetPortalArrowVisibility(true);
    }
}

void PlayerBase::ShowNext() {
    if (HUD* hud = HUD::Instance.get()) {
        SetActive(hud->home.get(), false);
        if (Text* money = hud->Label("MoneyText"))
            if (SceneNode* holder = money->Node().Parent()) holder->SetActive(false);
    }
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->ShowHomePack();
}

// --- pets, pool pets and cars ---------------------------------------------------------------

void PlayerBase::ShowPet(int index) {
    BaseCollectables::ShowItem(pets, index);
}

void PlayerBase::ShowPetPool(int index) {
    BaseCollectables::ShowItem(poolPets, index);
}

void PlayerBase::ShowCar(int index) {
    BaseCollectables::ShowCar(cars, placeCars, carMats, index);
}

}  // namespace mf
