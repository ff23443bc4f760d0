#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class Material;
class Pin;
class TextLabel3D;

// The home base: 6 houses, 25 attractions and 36 sidewalks built one brick per "Part" piece,
// people, pets, pool pets and cars. It keeps nothing of its own: at its start it rebuilds its
// whole look from the game manager's progress and ownership lists, then hides itself until
// the racer reaches the finish. The number of completed houses is its upgrade level, which
// picks its environment, opens build places and is presented by a camera tour.
//
// PlayerBase.cpp: creation, the start-up, environments, places, previews, pins, the camera
// tour, the tutorial of the first level, pets and cars. PlayerBaseBuild.cpp: laying bricks,
// the end-of-brick sequence, bringing buildings alive, the analytics and the timed motions.
class PlayerBase : public Component {
    MF_COMPONENT(PlayerBase)
public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;

    static constexpr int HOUSES = 6;
    static constexpr int ATTRACTIONS = 25;
    static constexpr int SIDEWALKS = 36;
    // The bricks the rewarded offer near the end of a house gives.
    static constexpr int RV_BRICK_COUNT = 25;
    // The offer of 25 bricks shows when fewer than this many parts of the house are missing.
    static constexpr int RV_OFFER_MISSING = 10;
    // Each brick locks the base for this share of the end sequence's delay, in seconds.
    static constexpr float BRICK_LOCK_TIME = 0.2f;
    // The flight of a brick: rise, grow, shrink, turn, and how long the brick stays shown.
    static constexpr float BRICK_RISE_TIME = 0.4f;
    static constexpr float PART_GROW_TIME = 0.25f;
    static constexpr float BRICK_SHRINK_TIME = 0.15f;
    static constexpr float PART_TURN_TIME = 0.25f;
    static constexpr float BRICK_HIDE_AFTER = 2.0f;
    static constexpr float RISE_HEIGHT = 2.0f;
    // The camera tour: each leg and each stay.
    static constexpr float TOUR_MOVE_TIME = 0.5f;
    static constexpr float TOUR_WAIT = 0.5f;
    // A person woken by its attraction keeps its off-screen arrow hidden this long.
    static constexpr float ARROW_PAUSE = 1.5f;
    static constexpr float PACK_OPENED_WAIT = 1.5f;
    // The places the first level's tutorial points at.
    static constexpr int TUTORIAL_ATTRACTION = 5;
    static constexpr int TUTORIAL_HOUSE = 3;
    static constexpr int TUTORIAL_SIDEWALK = 4;
    static inline const glm::vec4 CLOSED_PIN_TINT{0.5f, 0.5f, 0.5f, 1.0f};
    static inline const glm::vec4 OPEN_PIN_TINT{1.0f, 1.0f, 1.0f, 1.0f};

    std::vector<Ref<SceneNode>> houses;
    std::vector<std::vector<Ref<SceneNode>>> houseParts;
    std::vector<std::vector<Ref<SceneNode>>> attractionParts;
    std::vector<std::vector<Ref<SceneNode>>> sidewalkParts;
    std::vector<std::vector<MaterialList>> houseMats;
    std::vector<std::vector<MaterialList>> attMats;
    std::vector<MaterialList> carMats;
    // Set while the pool area is locked (fewer than two houses at start-up).
    std::vector<MaterialList> petsPoolMats;
    Ref<SceneNode> gate;
    bool canAddBrick = true;
    std::vector<int> BASE_UPGRADE_NEED;
    std::vector<int> ATTRACTION_NEED;
    std::vector<int> SIDEWALK_NEED;
    int currentHouse = 0;
    std::vector<bool> housesCompleted;
    std::vector<bool> atCompleted;
    std::vector<bool> sidewalkCompleted;
    std::vector<Ref<TextLabel3D>> buildPlaces;
    std::vector<Ref<TextLabel3D>> atPlaces;
    std::vector<Ref<TextLabel3D>> sidewalkPlaces;
    static inline Ref<PlayerBase> Instance;  // the base of the current scene
    std::vector<Ref<SceneNode>> pets;
    std::vector<Ref<SceneNode>> poolPets;
    std::vector<Ref<SceneNode>> cars;
    std::vector<Ref<SceneNode>> attractions;
    std::vector<Ref<SceneNode>> sidewalks;
    std::vector<Ref<SceneNode>> placeCars;
    std::vector<Ref<SceneNode>> environments;
    std::vector<Ref<SceneNode>> bases;  // scene data that nothing reads
    std::vector<Ref<SceneNode>> cameraPositions1;
    std::vector<Ref<SceneNode>> cameraPositions2;
    std::vector<Ref<SceneNode>> cameraPositions3;
    std::vector<Ref<SceneNode>> cameraPositions4;
    std::vector<Ref<SceneNode>> cameraPositions5;
    int upgradeLevel = 0;
    std::vector<Ref<Pin>> pins;
    std::shared_ptr<Material> previewMat;
    bool houseFinished = false;
    std::string claimState;  // "continue" or "finish" after a completed building, else empty
    std::array<int, HOUSES> houseIndices{3, 2, 5, 4, 0, 1};

    static void Describe(FieldList& f);
    void Awake() override;
    // The start-up: the whole look rebuilt from the saved progress.
    void Start() override;
    void OnDestroy() override;

    // Layout (PlayerBase.cpp).
    void ShowBase();
    void EnableCollisions();
    // Mode "house" or "attraction": the ghost of the unbuilt parts of building `index`.
    void ShowPreview(int index, std::string mode);
    void HidePreview(int index, std::string mode);
    void ShowUnlockedBases();
    void ShowPlaces();
    void CallShowUnlockedArea();
    void TryShowUpgradeUI();
    bool CanUpgrade() const;
    void RotatePins();
    void SetPortalArrowVisibility(bool visible);
    void ShowNext();
    // The first level's arrows: "start", "walk", "garden", "done".
    void BaseTutorial(std::string phase);
    // The arrow of the place that holds `label` (the label's grandparent).
    void SetArrowVisibility(TextLabel3D* label, bool visible);

    // Pets, pool pets and cars.
    void ShowPet(int index);
    void ShowPetPool(int index);
    void ShowCar(int index);

    // Building (PlayerBaseBuild.cpp).
    void Build(int houseIndex);
    void BuildAttraction(int attIndex);
    void BuildWalk(int walkIndex);
    void EnableAddbrick();
    void PackOpened();
    void TryMakeAlive(SceneNode* obj, bool onAttCompleted);
    void MoveBrick(SceneNode* brick, SceneNode* part);
    FrameTask WaitForBricksToEndScale(float delay, std::string mode);
    void HouseCompleted(int index);
    void AttractionCompleted(int index);

    // Timed motions.
    FrameTask TransformObjectToPositionUp(Ref<SceneNode> node, glm::vec3 target, float time);
    FrameTask ScaleObject(float time, Ref<SceneNode> node, glm::vec3 finalScale);
    FrameTask ChangeObjectRotation(Ref<SceneNode> node, glm::quat newRot, float time);
    FrameTask DeactivateAfterTime(Ref<SceneNode> node, float time);

    // The upgrade level whose places and environment are shown (housesCompleted counted).
    int CompletedHouses() const;

private:
    enum Kind { HOUSE, ATTRACTION, SIDEWALK };
    struct BuildKind;
    static const BuildKind& KindOf(Kind kind);
    // One brick on building `index` of `kind`; nothing out of range or on a complete one.
    void LayBrick(Kind kind, int index);
    void CollectParts(SceneNode* building, std::vector<Ref<SceneNode>>& parts,
                      std::vector<MaterialList>* mats);
    void ShowPartsGhost(Kind kind, int index, bool shown, bool ghostLook = false);
    void OpenPlaceByLevel(TextLabel3D* label, Pin* pin, bool tintWhenShown);
    SceneNode* PoolArea() const;
    FrameTask CameraTour();
    FrameTask MoveCameraFlat(glm::vec3 target);
    FrameTask WaitThen(float time);

    TaskHandle endTask_{};     // the one end-of-brick sequence that runs
    bool poolLocked_ = false;  // the pool area wears the ghost look since start-up
};

}  // namespace mf
