#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

namespace mf {

class SceneNode;
class Sprite;

// One slice of a spin wheel: its picture and its whole-number weight in the wheel's choice.
struct SpinWheelItem {
    std::shared_ptr<Sprite> sprite;
    int weight = 1;
};

// A wheel of items that turns onto one chosen by weight, on a node with a RectTransform (the
// wheel's box; an Image there draws the wheel's face).
//
// Layout: item i's slice is centred at i × 360/n degrees clockwise from the top, item 0 at the
// top; its picture (a child node "WheelItem<i>" made or reused by the wheel, upright when its
// slice is at the top) sits `itemDistance` units from the centre. The pointer is fixed at the
// top of the wheel. The wheel turns by its node's local rotation about z, and its pictures
// turn with it; WheelAngle() reads that turn, counter-clockwise in [0, 360).
//
// Spin() chooses an item (ChooseIndex) and turns the wheel clockwise over game time: at full
// speed for `spinTime` seconds, then slowing down evenly to a stop for `slowdownTime` seconds
// (`isFinalSlowdown`), with at least `fullTurns` whole turns in all, landing exactly on the
// chosen item's ItemAngle. Then `resultIndex` is set and OnFinishedSpin runs, once. A spin
// asked for while the wheel turns is ignored. The wheel turns in Update, so it pauses while
// its node is inactive or the game time stands still.
//
// The choice: each item with probability weight / sum of weights; a negative weight counts as
// 0. When every weight is 0 (or below) the wheel chooses evenly among all its items, so that a
// game whose every prize is already won still gets a result (it decides what that means).
//
// Set-up: SetUp() runs at Start (every component of the scene is awake by then, so a derived
// class may read other components' instances there); a derived class calls SpinWheel::SetUp()
// first, then sets its weights. The pictures are placed at Awake and again by SetUp; after
// changing the items' pictures later, call PlaceItems().
class SpinWheel : public Component {
    MF_COMPONENT(SpinWheel)
public:
    // Scene data.
    std::vector<SpinWheelItem> items;
    int fullTurns = 5;
    float spinTime = 2.5f;
    float slowdownTime = 2.0f;
    // Where the pictures are, in the wheel's own units: centre distance and size.
    float itemDistance = 120.0f;
    glm::vec2 itemSize{80.0f, 80.0f};

    // State.
    bool isSpinning = false;
    bool isFinalSlowdown = false;
    // The item the running (or last) spin goes to, from its start; -1 before the first spin.
    int chosenIndex = -1;
    // The item the wheel landed on, set when it stops; -1 until the first spin has ended.
    int resultIndex = -1;

    static constexpr const char* ITEM_NODE_PREFIX = "WheelItem";

    static void Describe(FieldList& f);
    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void SetUp();
    // The stop notice: runs once when a spin has ended, `resultIndex` already set and the wheel
    // no longer turning (a new Spin() from here starts at once).
    virtual void OnFinishedSpin() {}

    // Starts a spin; false (and nothing changes) while the wheel turns or has no items.
    bool Spin();
    // One draw of the weighted choice from the engine's random source; -1 without items.
    int ChooseIndex() const;

    // The wheel's turn that puts item `index` under the pointer, in [0, 360).
    float ItemAngle(int index) const;
    float WheelAngle() const;
    // The item whose slice is under the pointer now; -1 without items.
    int ItemUnderPointer() const;
    // The node of item `index`'s picture, or null.
    SceneNode* ItemNode(int index) const;
    // Makes or updates the picture nodes from `items`; pictures beyond the items are hidden.
    void PlaceItems();

private:
    void SpinMethod() { Spin(); }
    void TurnTo(float degrees);

    float startAngle_ = 0.0f;
    float distance_ = 0.0f;  // degrees, clockwise, from startAngle_
    float speed_ = 0.0f;     // degrees a second at full speed
    float elapsed_ = 0.0f;
};

template <>
struct FieldTraits<SpinWheelItem> : PlainFieldTraits<SpinWheelItem> {
    static constexpr const char* NAME = "SpinWheelItem";
    // {"sprite": sprite, "weight": whole number}, both optional.
    static bool Read(const nlohmann::json& j, SpinWheelItem& out, FieldReader& r);
};

}  // namespace mf
