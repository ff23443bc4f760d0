#pragma once

#include <array>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class Animator;
class Camera;
class CharacterMover;
class Collider;
class Mesh;
class ParticleEffect;
class SkinnedRenderer;
class Wall;

// The player's racer. In the race it runs along its facing direction by itself and is steered
// sideways by a drag; contact volumes of the track switch its way of moving; after the finish
// it runs into the home base, where it walks with the on-screen joystick. Behaviour is chosen
// by the text `state`; a camera rig eases after it every frame.
class MainCharacter : public Component {
    MF_COMPONENT(MainCharacter)
public:
    static inline Ref<MainCharacter> Instance;

    static constexpr float BASE_SPEED = 5.5f;  // walking speed in the home base
    static constexpr float ANIM_FAST = 1.1f;
    static constexpr float ANIM_SLOW = 1.0f;
    static constexpr float PACKET_ROT_MIN = 0.0f;
    static constexpr float PACKET_ROT_MAX = 60.0f;
    // --- packet opening (MainCharacterPacket.cpp) ---------------------------------------
    static constexpr int PACKET_PICKS = 3;  // packets offered on the first level
    // The packets not chosen fly this far along z while the chosen one comes to the packet.
    static constexpr float PACKS_FLY_DISTANCE = 18.0f;
    static constexpr float PACKS_MOVE_TIME = 0.75f;  // the flight, then the camera's narrowing
    static constexpr float PACKET_OPEN_FIELD_OF_VIEW = 60.0f;
    static constexpr float FLAP_DRAG = 250.0f;  // drag value per screen width of finger travel
    static constexpr float FLAP_TURN = 150.0f;  // degrees a second per drag value
    // A flap read back this close to PACKET_ROT_MAX is open.
    static constexpr float FLAP_OPEN_TOLERANCE = 0.01f;
    // The opened packet's parts on show, the confetti, the camera's way back.
    static constexpr float PACKET_PARTS_TIME = 3.0f;
    static constexpr float PACKET_BURST_TIME = 2.0f;
    static constexpr float PACKET_CAMERA_TIME = 1.0f;
    // --- end of packet opening ----------------------------------------------------------
    // A lane target below this counts as none; NO_LANE is what "none" is written as.
    static constexpr float NO_LANE_BELOW = -1000.0f;
    static constexpr float NO_LANE = -2000.0f;

    bool once = true;
    bool autoMove = true;
    bool canBuild = true;
    bool onPlace = false;
    float moved = 0.0f;
    float touchPosition = 0.0f;
    Ref<Camera> cam;
    Ref<SceneNode> animObject;
    Ref<SceneNode> mesh;
    Ref<SkinnedRenderer> inGameCharacter;
    std::vector<Ref<SceneNode>> headItems;
    std::vector<Ref<SceneNode>> bodyItems;
    std::vector<Ref<SceneNode>> handsItemsR;
    std::vector<Ref<SceneNode>> handsItemsL;
    std::vector<Ref<SceneNode>> legsItemsR;
    std::vector<Ref<SceneNode>> legsItemsL;
    std::vector<Ref<SceneNode>> parts0;
    std::vector<Ref<SceneNode>> parts1;
    std::vector<Ref<SceneNode>> parts2;
    std::vector<std::shared_ptr<mf::Mesh>> meshes;  // [0] legs other than 1, [1] legs 1
    Ref<SceneNode> finishLine;
    Ref<SceneNode> cameraParent;
    Ref<SceneNode> rotObject;
    std::vector<Ref<SceneNode>> collectibleBricks;
    float walkSpeed = 0.0f;
    float flySpeed = 0.0f;
    float gravity = -0.25f;
    float fingerPosition = 0.0f;
    float distanceFromStart = 0.0f;
    float swipeSpeed = 0.0f;
    float add = 0.0f;
    float bridgePosition = NO_LANE;
    std::string state = "pick";
    std::string animState = "tPose";
    glm::vec3 cameraOffset{0.0f};
    glm::vec3 moveDirection{0.0f, -0.5f, 1.0f};
    glm::vec3 startTouch{0.0f};
    glm::vec3 newPosition{0.0f};
    float targetPosition = 0.0f;
    Ref<ParticleEffect> windEffect;
    Ref<ParticleEffect> cloudsEffect;
    Ref<Wall> curentWall;
    // Packet opening (MainCharacterPacket.cpp): the first level's three packets and their
    // background, the packet to open with its flaps in opening order, the home base's packet.
    Ref<SceneNode> packet;
    Ref<SceneNode> packetPickBg;
    std::vector<Ref<SceneNode>> packetPicks;
    std::vector<Ref<SceneNode>> packetBones;
    Ref<SceneNode> packetHome;
    std::vector<Ref<SceneNode>> packetHomeBones;
    int currentPacket = 0;
    float moveMin = std::numeric_limits<float>::lowest();
    float moveMax = std::numeric_limits<float>::max();
    Ref<SceneNode> currentPortal;
    std::vector<glm::vec3> brickStartPositions;

    MainCharacter();
    static void Describe(FieldList& f);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnContactEnter(Collider& other) override;
    void OnContactExit(Collider& other) override;
    void OnDestroy() override;

    // States switched from outside.
    void PickState();
    void BaseMove();
    void BaseIdle();
    void ResetOnce();
    void RaceStarted();

    // Looks (MainCharacterLooks.cpp).
    void ShowCharacter();
    void SetCharacterParts();
    void SetAnimationState(const std::string& name);
    void PlayWindEffect();
    void CloudsEffects(bool start);

    // The end of the race and the base's portal (MainCharacterContacts.cpp).
    void GameOver();
    void ShowPortal();
    void HidePortal();
    SceneNode* GetCurrentPortal() const;

    // The brick stack (MainCharacterBricks.cpp).
    void ShowExtraPickedBricks();
    void ShowExtraPickedBricks25();
    void OnExtraBricksClaimed(int val);
    void ShowPickedBricks();
    void HideBrick();

    // Packet opening (MainCharacterPacket.cpp). PartPick(k) takes the first level's packet k
    // (0 to 2) once; ShowHomePack() opens the home base's packet.
    void PartPick(int index);
    void ShowHomePack();

    // Index of a place from digits in a volume's name: sidewalks and attractions try
    // `count` - 1 down to 0, houses 0 up to `count` - 1; 0 when none is contained.
    static int IndexDownward(std::string_view name, int count);
    static int IndexUpward(std::string_view name, int count);

    // The contact words in the order they are tested; the first one a name contains decides.
    static const std::array<std::string_view, 25>& ContactWords();

    bool HasLaneTarget() const { return bridgePosition >= NO_LANE_BELOW; }

private:
    // Which building a build place adds to.
    enum BuildKind { HOUSE, ATTRACTION, SIDEWALK };
    struct ContactKind;
    static const std::array<ContactKind, 25>& ContactTable();

    // MainCharacter.cpp
    void RaceMovement(float dt);
    float SteeringTerm();
    void AlignToSurface();
    void ReportProgress();
    void RunOut(float dt);
    void BaseWalking(float dt);
    void BaseWalkingByTouch(float dt);
    void BaseWalkingByMouse(float dt);
    void FollowWithCamera(float dt);
    void ShowJoystick(bool shown);

    // MainCharacterContacts.cpp
    void BackToRace();
    void WindOff();
    void Bridge();
    FrameTask Punch(Ref<SceneNode> wall);
    FrameTask Hack(Ref<SceneNode> hackingSpot);
    FrameTask JumpEnd();
    void Finished();
    FrameTask BuildSequence(int kind, int index, float delay);
    void StartBuildSequence(int kind, int index);
    FrameTask OfferSequence(std::string mode);
    FrameTask PortalShrink();
    void UpdatePortal(SceneNode& place);
    void EnterBridge(SceneNode& v);
    void EnterMonkeyBars(SceneNode& v);
    void EnterHurdle(SceneNode& v);
    void EnterClimb(SceneNode& v);
    void EnterPool(SceneNode& v);
    void EnterWall(SceneNode& v);
    void EnterFinish(SceneNode& v);
    void EnterMove(SceneNode& v);
    void EnterResetM(SceneNode& v);
    void EnterGate(SceneNode& v);
    void EnterHackingSpot(SceneNode& v);
    void EnterChair(SceneNode& v);
    void EnterClaimDiamonds(SceneNode& v);
    void EnterClaimBricks(SceneNode& v);
    void EnterDiamond(SceneNode& v);
    void EnterBaseStart(SceneNode& v);
    void EnterWalkPlace(SceneNode& v);
    void EnterAtPlace(SceneNode& v);
    void EnterBuildPlace(SceneNode& v);
    void EnterGetBricks(SceneNode& v);
    void EnterGetPetsWater(SceneNode& v);
    void EnterGetPets(SceneNode& v);
    void EnterGetCar(SceneNode& v);
    void EnterBotPos(SceneNode& v);
    void EnterPortal(SceneNode& v);
    void EnterOffer(SceneNode& v, std::string mode);
    void EnterBuildKind(SceneNode& v, int kind);

    // MainCharacterLooks.cpp
    FrameTask HideWindLater();

    // MainCharacterPick.cpp: the assembly screen's drag and tap input in the state "pick".
    void PickInput(float dt);
    // A touch that ends having dragged less than a tap's worth, or a desktop click.
    bool PickTapped(glm::vec2& pointer) const;
    void PickTap(glm::vec2 pointer);
    void HidePickTutorialOnce();

    // MainCharacterBricks.cpp
    FrameTask StackDisplay();
    FrameTask BrickGrant(int amount, bool reward);
    FrameTask PileGrant();
    FrameTask GrowBricksFrom(int first);
    FrameTask ShrinkBrick();

    // MainCharacterPacket.cpp
    void PacketPickInput(float dt);
    void PacketOpening(float dt);
    void HomePacketOpening(float dt);
    float PacketDrag(bool hint);
    void TurnFlap(const std::vector<Ref<SceneNode>>& bones, float h, float dt);
    FrameTask MovePacks(int chosen);
    FrameTask OpenPacket();
    void OnHomePackOpened();

    Ref<CharacterMover> controller_;
    Ref<Animator> animator_;
    bool lost_ = false;       // GameOver() ran
    bool finished_ = false;   // Finished() ran
    TaskHandle buildTask_{};  // the one build sequence that runs
    TaskHandle offerTask_{};  // the one offer sequence that runs
};

}  // namespace mf
