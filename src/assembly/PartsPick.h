#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class Material;
class PartProperties;
class SpriteRenderer;

// The assembly screen's controller, one per level scene. At the start of a level it lays out
// the common and the epic strip (which parts are offered, locked or hidden, and where they
// stand), and puts on again the parts picked in earlier levels. While the screen is up it
// exchanges the worn part of a slot for the part tapped under the preview frame, in a short
// flight of both parts (1.1 s), and tells the HUD how the power bars change. At the game start
// it hands the worn parts to the racer.
//
// PartsPick.cpp: creation, the catalogue rules, the set-up and the level-1 tutorial;
// PartsPickExchange.cpp: taps, exchanges, equipping and the automatic choice;
// PartsPickPowers.cpp: the racer's powers and the flying power icons;
// PartsPickStrips.cpp: strip switching, new-part symbols, the try part and the game start.
class PartsPick : public Component {
    MF_COMPONENT(PartsPick)
public:
    // Parts per slot; the part number in a pick node's name runs from 0 to count - 1.
    static constexpr int HEADS_COUNT = 8;
    static constexpr int BODIES_COUNT = 9;
    static constexpr int HANDS_COUNT = 7;
    static constexpr int LEGS_COUNT = 7;
    static constexpr int SLOTS = 4;  // 0 head, 1 body, 2 hands, 3 legs

    // The long flight between the character and the strip, and every other exchange phase.
    static constexpr float TRANSITION_TIME = 0.5f;
    static constexpr float TRANSITION_SUB_TIME = 0.15f;
    // Height at which parts rest, and at which the outgoing part flies; the incoming part
    // flies PICKED_OFFSET higher (not so for hands).
    static constexpr float POS_Y_IDLE = -0.25f;
    static constexpr float POS_Y_TRASFORM = 2.0f;
    // Depth offset of the parts of a head or legs exchange, and sideways offset of the parts
    // that make room in a body or hands exchange.
    static constexpr float PICKED_OFFSET = 1.0f;

    // Set-up: the world depth the power icons of the parts are moved to when a scene gives
    // none (powerIconZ); the packet opening pulls the strip to its depth; the start background
    // goes after.
    static constexpr float POWER_ICON_Z = -18.22f;
    static constexpr float RESET_SCROLL_Z = -8.09f;
    static constexpr float HIDE_START_BG_DELAY = 1.0f;
    // More diamonds than this pay for a spin of the lucky wheel.
    static constexpr int SPIN_READY_ABOVE = 9;

    // The character's start animation before the countdown (1.8 s and 0.2 s), and the moment
    // after the countdown's start at which the assembly screen goes.
    static constexpr float PICKED_ANIMATION_TIME = 1.8f;
    static constexpr float PICKED_ANIMATION_END = 0.2f;
    static constexpr float ASSEMBLY_OFF_DELAY = 0.05f;

    bool transforming = false;  // an exchange runs (for good once the game started)
    bool powersSet = false;     // the racer's powers were set in this level
    // Outside level 1 locked parts are shown darkened with a lock; when false they are hidden
    // in every level.
    static inline bool abShowLocked = true;
    Ref<SceneNode> moveObject;    // the character holder on which the worn parts sit
    Ref<SceneNode> scrollObject;  // the strip on show
    Ref<SceneNode> scrollObjectCommon;
    Ref<SceneNode> scrollObjectEpic;

private:
    glm::vec3 scrollStart{0.0f};  // where the strips start: scrollObject's position at creation

public:
    Ref<SceneNode> floorStart;
    Ref<SceneNode> bgStart;
    Ref<SceneNode> previewFrame;
    Ref<SceneNode> spinReady;  // a spin of the lucky wheel is affordable
    // The part nodes of each slot, by part number; each carries its PartProperties on its
    // pick node. Part 0 is the starting part, on the holder.
    std::vector<Ref<SceneNode>> heads;
    std::vector<Ref<SceneNode>> bodies;
    std::vector<Ref<SceneNode>> hands;
    std::vector<Ref<SceneNode>> legs;
    // The record of the part worn in each slot as far as power sums go; may be none.
    Ref<PartProperties> propertiesHead;
    Ref<PartProperties> propertiesBody;
    Ref<PartProperties> propertiesHand;
    Ref<PartProperties> propertiesLeg;
    // The try copies of the six store parts, by store index.
    std::vector<Ref<SceneNode>> shopParts;
    std::vector<Ref<SpriteRenderer>> locks;  // level data; nothing reads them
    std::shared_ptr<Material> darkMaterial;  // the look of a locked part
    // The world z every power icon of a strip's parts is moved to by the set-up, where they
    // start their flight to the HUD. It must lie between the camera and the strip, or the
    // icons vanish behind the camera: a scene sets it for its own camera.
    float powerIconZ = POWER_ICON_Z;

private:
    // The frame-marker positions of the last strip laid out, as strip positions, smallest x
    // first; and the index in it of the common start part.
    std::vector<glm::vec3> partPositions;
    int currentPartPosition = 0;

public:
    // The part number worn in each slot. Never reset and not saved: the parts picked in one
    // level are put on again at the start of the next.
    static inline std::array<int, SLOTS> pickedParts{0, 0, 0, 0};
    // What each slot wore before the last automatic choice; all 0 at creation.
    std::array<int, SLOTS> previousParts{0, 0, 0, 0};

private:
    Ref<SceneNode> specialPart;  // the special head's part node: the entry to the lucky wheel

public:
    // Levels in which rivals wear no part that adds speed; the set-up adds 2, 3, 10 and 13.
    std::vector<int> noSpeedLevels;
    static inline std::string mode = "common";  // the strip on show: "common" or "epic"
    static inline Ref<PartsPick> Instance;

    static void Describe(FieldList& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- catalogue ----------------------------------------------------------------------
    // Whether the player may wear the part: an owned store part, or a part of an unlocked
    // packet. An index outside the store or packet lists is locked.
    static bool IsAvailable(const PartProperties* part);
    // Whether a part counts as not owned: a store part that is not owned, or an index outside
    // the store or packet lists. The epic strip shows these locked, and they are taken off at
    // the start of a level.
    static bool IsOwnershipLocked(const PartProperties* part);
    // The slot list by slot number (0 head ... 3 legs); null for any other number.
    std::vector<Ref<SceneNode>>* SlotList(int slot);
    // The part node of `index` in the slot's list; null when out of range or gone.
    SceneNode* SlotPart(int slot, int index);
    // The first part record under a part node (its pick node's), inactive ones included.
    static PartProperties* RecordOf(const SceneNode* part);

    // --- set-up (PartsPick.cpp) ---------------------------------------------------------
    // Lays out both strips. Called by Start and after the packet choice.
    void Init();
    // Pulls the shown strip to the packet opening's depth.
    void ResetScroll();
    FrameTask HideStartBg();

    // --- taps, exchanges and equipping (PartsPickExchange.cpp) ------------------------------
    // Start the exchange of the slot to part `index`; false when refused (an exchange runs, the
    // part is worn already or not the one under the preview frame).
    bool TryMoveHead(int index);
    bool TryMoveBody(int index);
    bool TryMoveHands(int index);
    bool TryMoveLegs(int index);
    // Send the HUD each power's change that the new part brings, and wear its record.
    void SetPropertiesHead(PartProperties* newProperties);
    void SetPropertiesBody(PartProperties* newProperties);
    void SetPropertiesHand(PartProperties* newProperties);
    void SetPropertiesLeg(PartProperties* newProperties);
    // The exchange sequences: 0.15 + 0.15 + 0.5 + 0.15 + 0.15 s.
    FrameTask MoveHead(int newIndex);
    FrameTask MoveBody(int newIndex);
    FrameTask MoveHands(int newIndex);
    FrameTask MoveLegs(int newIndex);
    // A straight glide of `node` to the world position over `time`; a new glide of a node
    // replaces the one it runs.
    FrameTask TransformObjectToPosition(Ref<SceneNode> node, glm::vec3 newPosition, float time);
    // Centres a part under the preview frame.
    void MoveToPart(PartProperties* partProperties);
    // Puts on the parts of pickedParts at once.
    void EquipParts();
    // The instant exchange: partA is the worn part, partB the part to wear.
    void SwapParts(SceneNode* partA, SceneNode* partB);
    // Chooses and puts on the best available parts for the powers the level uses.
    void AutoEquip();

    // --- powers and power icons (PartsPickPowers.cpp) ---------------------------------------
    // Adds the worn records' values to the racer's powers, once per level.
    void SetPowers();
    // Records the power word of the part worn in slot `partIndex`.
    void UpdatePartPower(int partIndex);
    // Flies the picked part's power icons to the HUD.
    void MovePowerIcon(SceneNode* part, bool epic);

    // --- strips, new-part symbols, try part, game start (PartsPickStrips.cpp) ------------
    void ShowCommon();
    void ShowEpic();
    // Marks the parts of a packet as new (and centres the first of them after level 1).
    void ShowNewSymbol(int packIndex);
    // Marks a store part's try copy as new; with `shop` false, the packet form.
    void ShowNewSymbol(int shopIndex, bool shop);
    // Fades a part's new-part symbol out.
    void HideNewSymbol(SceneNode* obj);
    // Puts the try copy of a store part on the common strip, in the special head's place.
    void ShowTryPart(int storeIndex);
    // The end of the assembly: the worn parts go onto the racer and its powers are fixed.
    void OnGameStarted();
    FrameTask WaitForPickedAnimationFinish();

private:
    // The level-1 tutorial: legs 1 under the frame, body 1's arrow shown.
    void PickTutorial();
    // Part of Init: one strip's ordered record list, placements and frame positions.
    void LayOutCommon(bool hideLocked);
    void LayOutEpic();
    // Records of a strip's active descendants, their power icons moved to powerIconZ, in
    // layout order: heads, legs, bodies, hands.
    std::vector<PartProperties*> OrderedRecords(SceneNode& strip);
    // The frame-marker positions of `records`, as strip positions, smallest x first; the
    // record's target is set to its marker's x. `start` receives the index of `startRecord`.
    std::vector<glm::vec3> FramePositions(const std::vector<PartProperties*>& records,
                                          const PartProperties* startRecord, int* start);

    // The first and last phase of every exchange.
    void BeginExchange(SceneNode& incoming);
    void EndExchange(int slot, int newIndex, Ref<SceneNode> worn, Ref<SceneNode> incoming);
    // One phase: the glides start together and the phase lasts `time`; each glide is at its
    // target when the phase ends.
    struct Glide {
        Ref<SceneNode> node;
        glm::vec3 target;
    };
    FrameTask Phase(std::vector<Glide> glides, float time);
    // The head and the legs fly the same way, at depth offsets of opposite sign.
    FrameTask MoveHeadOrLegs(int slot, int newIndex, float d);
    // The play button as the picks allow: never enabled while every slot wears part 0.
    void PlayButtonAsPicksAllow(bool rarity);
    bool TryMove(int slot, int index);
    void SetPropertiesOf(Ref<PartProperties>& worn, PartProperties* newProperties);
};

}  // namespace mf
