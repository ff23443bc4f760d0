#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class TextLabel3D;

// The home base. Still a stub: each build operation places one brick (one fewer carried, saved);
// the buildings, previews, pins, portals' arrows and the base's layout are missing.
class PlayerBase : public Component {
    MF_COMPONENT(PlayerBase)
public:
    static inline Ref<PlayerBase> Instance;

    std::vector<Ref<SceneNode>> houses;
    Ref<SceneNode> gate;
    bool canAddBrick = true;
    int currentHouse = 0;
    std::vector<Ref<TextLabel3D>> buildPlaces;
    std::vector<Ref<TextLabel3D>> atPlaces;
    std::vector<Ref<TextLabel3D>> sidewalkPlaces;
    std::vector<Ref<SceneNode>> cars;

    // What the stub was asked, in order ("Build 2", "ShowPreview 12 walk", ...).
    std::vector<std::string> calls;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    void ShowBase();
    void EnableCollisions();
    void HidePreview(int index, std::string mode);
    void ShowPreview(int index, std::string mode);
    void Build(int houseIndex);
    void BuildAttraction(int attIndex);
    void BuildWalk(int walkIndex);
    void SetPortalArrowVisibility(bool visible);
    void RotatePins();
    void EnableAddbrick();
    void PackOpened();
    // Called by the offers and part unlocks; recorded only until the base is written.
    void ShowCar(int index);
    void ShowPet(int index);
    void ShowPetPool(int index);
    void ShowUnlockedBases();
    void CallShowUnlockedArea();
    void ShowPlaces();
    // The part-unlocked panel was claimed: the base stops taking bricks and the city-upgrade
    // window opens.
    void TryShowUpgradeUI();

private:
    void PlaceBrick(const char* what, int index);
};

}  // namespace mf
