#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class Animator;
class CharacterMover;
class Collider;
class Mesh;
class ParticleEffect;
class PartProperties;
class SkinnedRenderer;
class Wall;

// A rival racer. It draws four parts from the player's part lists when the game starts and
// takes its six power values from them; in the race it runs along its facing direction, never
// steered: the track's contact volumes give it a lane to be pulled onto, a way of moving, or a
// wall to punch and a hacking spot to hack. The first racer at the finish wins.
class Bot : public Component {
    MF_COMPONENT(Bot)
public:
    static constexpr float BASE_SPEED = 5.7f;
    static constexpr float MAX_SPEED = 7.6f;
    static constexpr float MIN_SPEED = 4.75f;
    static constexpr float MAX_WALK_SPEED = 7.2f;
    static constexpr float ANIM_FAST = 1.045f;
    static constexpr float ANIM_SLOW = 0.95f;
    // A lane target below this counts as none; NO_LANE is what "none" is written as.
    static constexpr float NO_LANE_BELOW = -1000.0f;
    static constexpr float NO_LANE = -2000.0f;
    // A part adding more than this to the speed power is not worn on a no-speed level.
    static constexpr float NO_SPEED_ABOVE = 1.0f;

    static inline std::vector<Ref<Bot>> Instances;

    float bridgePosition = NO_LANE;
    std::string state = "pick";
    float walkSpeed = 0.0f;
    float flySpeed = 0.0f;
    float gravity = -0.25f;
    bool dead = false;
    glm::vec3 moveDirection{0.0f, -0.5f, 1.0f};
    Ref<ParticleEffect> windEffect;
    Ref<ParticleEffect> cloudsEffect;
    std::vector<Ref<SceneNode>> headItems;
    std::vector<Ref<SceneNode>> bodyItems;
    std::vector<Ref<SceneNode>> handsItemsR;
    std::vector<Ref<SceneNode>> handsItemsL;
    std::vector<Ref<SceneNode>> legsItemsR;
    std::vector<Ref<SceneNode>> legsItemsL;
    Ref<PartProperties> propertiesHead;
    Ref<PartProperties> propertiesBody;
    Ref<PartProperties> propertiesHand;
    Ref<PartProperties> propertiesLeg;
    float speedVal = BASE_SPEED;
    float swimVal = BASE_SPEED;
    float climbVal = BASE_SPEED;
    float flyVal = BASE_SPEED;
    float strongVal = BASE_SPEED;
    float scienceVal = BASE_SPEED;
    Ref<SceneNode> mesh;
    Ref<SkinnedRenderer> inGameCharacter;
    std::vector<std::shared_ptr<mf::Mesh>> meshes;  // [0] the body of legs 2
    Ref<Wall> curentWall;
    // The rival owns a part of this power (from the chosen parts' names).
    bool speed = false;
    bool swim = false;
    bool climb = false;
    bool fly = false;
    bool strong = false;
    bool science = false;
    bool powersSet = false;

    static void Describe(FieldList& f);
    void Awake() override;
    void Update() override;
    void OnContactEnter(Collider& other) override;
    void OnDestroy() override;

    static void ShowBots();
    static void OnRaceStarted();
    static void BotsLose();
    static void BotsLose(Bot* winner);
    static void DisableBots();

    void ShowCharacter();
    void RaceStarted();
    void SetAnimationState(const std::string& name);
    // Another racer won.
    void GameOver();

    // The part numbers drawn for head, body, hands and legs on `level`, before the no-speed
    // rule: level 1 keeps one of head or hands, levels up to 9 reset some slots to 0.
    static std::array<int, 4> DrawParts(int level);
    // The part number worn from `list` on a no-speed level: `drawn` when its part adds at most
    // 1.0 to speed, else one drawn evenly among the first four that do; with none that does,
    // the one that adds the least. A missing part adds nothing.
    static int NoSpeedPart(const std::vector<Ref<SceneNode>>& list, int drawn);
    // The 0.1-second waits of a punch or hack at a power value: 33 at 4.75 down to 13 at 7.6.
    static int ActionWaits(float powerValue);
    static PartProperties* PropertiesOf(const std::vector<Ref<SceneNode>>& list, int index);

    bool HasLaneTarget() const { return bridgePosition >= NO_LANE_BELOW; }
    bool HasFinished() const { return finished_; }

    // Bot.cpp
    void SetCharacterParts();
    void SetPowers();
    // Wears parts by number (head, body, hands, legs): pieces, material slots, power flags,
    // the part records and the powers.
    void WearParts(const std::array<int, 4>& parts);
    void PlayWindEffect();
    void CloudsEffects(bool start);

private:
    struct ContactKind;
    static const std::array<ContactKind, 12>& ContactTable();

    // Bot.cpp
    void Movement(float dt);
    FrameTask DisableWindEffect();

    // BotContacts.cpp
    void BackToRace();
    void EndOfLaneSection();
    void WindOff();
    void Bridge();
    FrameTask Punch(Ref<SceneNode> wall);
    FrameTask Hack(Ref<SceneNode> hackingSpot);
    FrameTask JumpEnd();
    void Finished();
    void EnterBridge(SceneNode& v);
    void EnterMonkeyBars(SceneNode& v);
    void EnterHurdle(SceneNode& v);
    void EnterClimb(SceneNode& v);
    void EnterPool(SceneNode& v);
    void EnterWall(SceneNode& v);
    void EnterFinish(SceneNode& v);
    void EnterMove(SceneNode& v);
    void EnterResetM(SceneNode& v);
    void EnterHackingSpot(SceneNode& v);
    void EnterChair(SceneNode& v);
    void EnterBotPos(SceneNode& v);

    Ref<CharacterMover> controller_;
    Ref<Animator> animator_;
    bool finished_ = false;  // Finished() ran: this rival won
};

}  // namespace mf
