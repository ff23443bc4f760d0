#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PowerAnimation.h"
#include "assembly/PreviewFrame.h"
#include "assembly/SideCheck.h"
#include "platform/anim/Animation.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "race/RaceTestSupport.h"

namespace mf::test {

// A level with its assembly screen built in code as a level scene holds it: the controller's
// node with the character holder "MoveObject" (part 0 of each slot), the common and the epic
// strip, the preview frame at the centre of the row and the four end detectors. A part node is
// named by its slot word and power word; its pick node ("PickHead3") carries the record and a
// 1-unit contact volume, the frame marker and a power icon. The controller lays the strips out
// itself when the level starts.
class PickScreenTest : public RaceTest {
protected:
    // The row of parts stands here, ahead of the race camera of RaceTest (at (0, 7, -12)
    // looking along +z), in the upper part of the screen, clear of the HUD's buttons.
    static constexpr glm::vec3 ROW{0.0f, 9.8f, 0.0f};
    static constexpr float STEP = 2.3f;
    static constexpr float WORN_HEIGHT = 3.0f;

    struct Part {
        std::string name;      // the part node's name, e.g. "HeadFast3"
        std::string pickName;  // e.g. "PickHead3"
        std::string strip;     // "common", "epic" or "holder"
        std::string key = "";  // of `records`; the pick name when empty
        bool listed = true;    // an entry of its slot list
    };

    void SetUp() override {
        RaceTest::SetUp();
        game->currentLevel = 2;
        // These tests are about the screen's input: the play button starts without a warning.
        HUD::abShowWarning = false;
    }

    // The common strip of these tests: head 3 in the centre, heads 1 and 2 to the left, bodies
    // 1 and 2 to the right; one head on the epic strip; part 0 of every slot worn.
    static std::vector<Part> DefaultParts() {
        return {
            {"HeadFast0", "PickHead0", "holder"},   {"BodyFast0", "PickBody0", "holder"},
            {"HandsFast0", "PickHands0", "holder"}, {"LegsFast0", "PickLegs0", "holder"},
            {"HeadFast3", "PickHead3", "common"},   {"HeadSwim1", "PickHead1", "common"},
            {"HeadClimb2", "PickHead2", "common"},  {"BodyStrong1", "PickBody1", "common"},
            {"BodyFly2", "PickBody2", "common"},    {"HeadScience4", "PickHead4", "epic"},
        };
    }

    // Builds the level and the assembly screen and runs the first frames (the set-up).
    // `beforeLive` may change the screen before it wakes, as level data would have it.
    void BuildAssembly(const std::vector<Part>& partList = DefaultParts(),
                       const std::function<void()>& beforeLive = {}) {
        BuildLevel();
        // Built apart and brought to life whole, as scene loading does it: the controller
        // takes the strip's start position when it wakes.
        auto root = std::make_unique<SceneNode>("PartsPick");
        assembly = root.get();
        // The holder stands in the row's plane (centring a part puts the strip at its height
        // and depth); the worn parts sit above the frame.
        holder = SceneNode::Create("MoveObject", assembly);
        holder->SetPosition(ROW);
        HUDScene::Animated(holder);
        common = SceneNode::Create("ScrollCommon", assembly);
        common->SetPosition(ROW);
        epic = SceneNode::Create("ScrollEpic", assembly);
        epic->SetPosition(ROW);
        BuildFrame();
        for (const char* name :
             {"SideCheck commonR", "SideCheck commonL", "SideCheck epicR", "SideCheck epicL"})
            Detector(name);
        for (const Part& p : partList) AddPart(p);
        parts = assembly->AddComponent<PartsPick>();
        parts->moveObject = holder;
        parts->scrollObject = common;
        parts->scrollObjectCommon = common;
        parts->scrollObjectEpic = epic;
        parts->previewFrame = frameNode;
        parts->heads = slotLists[0];
        parts->bodies = slotLists[1];
        parts->hands = slotLists[2];
        parts->legs = slotLists[3];
        if (beforeLive) beforeLive();
        parts->shopParts = shopParts;
        engine.AttachRoot(std::move(root));
        powerAnimation = BuildPowerAnimation();
        // The HUD's picked icons, where flying power icons land.
        for (int i = 0; i < HUD::POWERS; ++i)
            hud->obstaclePickedIcons[i] =
                HUDScene::Box("Picked" + std::to_string(i), hudScene->root,
                              {40.0f + 80.0f * float(i), 700.0f}, {40, 40})
                    ->AddComponent<Image>();
        Frames(3);
    }

    void BuildFrame() {
        frameNode = SceneNode::Create("PreviewFrame", assembly);
        frameNode->SetPosition(ROW);
        frameNode->SetLayer(Layers::IGNORE_RAYCAST);  // taps go through to the part
        BoxCollider* box = frameNode->AddComponent<BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetTrigger(true);
        frameSprite = frameNode->AddComponent<SpriteRenderer>();
        Animation* a = HUDScene::Animated(frameNode);
        a->clips.push_back(HUDScene::Clip("HideFrame"));
        frame = frameNode->AddComponent<PreviewFrame>();
    }

    SceneNode* Detector(const std::string& name) {
        // Placed by the set-up; until then far from the row.
        SceneNode* d = SceneNode::Create(name, assembly);
        d->SetPosition(ROW + glm::vec3(name.find('R') != std::string::npos ? 50 : -50, 0, 0));
        d->SetLayer(Layers::IGNORE_RAYCAST);
        BoxCollider* box = d->AddComponent<BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetTrigger(true);
        d->AddComponent<SideCheck>();
        return d;
    }

    // Slot number of a pick-node name.
    static int SlotOf(const std::string& pickName) {
        const char* words[] = {"PickHead", "PickBody", "PickHands", "PickLegs"};
        for (int s = 0; s < 4; ++s)
            if (pickName.find(words[s]) != std::string::npos) return s;
        return 0;
    }

    SceneNode* AddPart(const Part& p) {
        SceneNode* parent = p.strip == "holder" ? holder : p.strip == "epic" ? epic : common;
        SceneNode* part = SceneNode::Create(p.name, parent);
        part->SetLocalPosition({0, parent == holder ? WORN_HEIGHT : 0.0f, 0});
        SceneNode* pick = SceneNode::Create(p.pickName, part);
        BoxCollider* box = pick->AddComponent<BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetTrigger(true);
        PartProperties* record = pick->AddComponent<PartProperties>();
        SceneNode* marker = SceneNode::Create("PreviewFrameMarker", pick);
        marker->AddComponent<SpriteRenderer>();
        SceneNode* icon = SceneNode::Create("PowerIcon", part);
        icon->SetLocalPosition({0, 1, 0});
        icon->AddComponent<SpriteRenderer>();
        SceneNode* symbol = SceneNode::Create("NewIndicator", part);
        symbol->AddComponent<SpriteRenderer>()->color = {1, 1, 1, 0};
        HUDScene::Animated(symbol);
        records[p.key.empty() ? p.pickName : p.key] = record;
        // The part number ends the pick node's name; the special head has none.
        const char last = p.pickName.back();
        if (!p.listed || last < '0' || last > '9') return part;
        auto& list = slotLists[SlotOf(p.pickName)];
        const std::size_t index = std::size_t(last - '0');
        if (list.size() <= index) list.resize(index + 1);
        list[index] = part;
        return part;
    }

    PowerAnimation* BuildPowerAnimation() {
        PowerAnimation* pa =
            SceneNode::Create("PowerAnimation", hudScene->canvas)->AddComponent<PowerAnimation>();
        Ref<SceneNode> PowerAnimation::*icons[] = {&PowerAnimation::run,    &PowerAnimation::swim,
                                                   &PowerAnimation::climb,  &PowerAnimation::fly,
                                                   &PowerAnimation::strong, &PowerAnimation::smart};
        const char* names[] = {"RunIcon", "SwimIcon",   "ClimbIcon",
                               "FlyIcon", "StrongIcon", "SmartIcon"};
        for (int i = 0; i < 6; ++i) {
            SceneNode* icon = HUDScene::Box(names[i], &pa->Node(), {0, 0}, {40, 40});
            icon->AddComponent<Image>();
            HUDScene::Animated(icon);
            icon->SetActive(false);
            pa->*icons[i] = icon;
        }
        return pa;
    }

    // The part node and the record of a pick node.
    SceneNode* PartNode(const std::string& pickName) {
        return records.at(pickName)->Node().Parent();
    }
    PartProperties* Record(const std::string& pickName) { return records.at(pickName); }

    // The strip on show and where it stands.
    SceneNode* Strip() { return parts->scrollObject.get(); }
    float StripX() { return Strip()->Position().x; }

    // A finger dragged across the screen from `fromX` by `dx` pixels in `frames` equal moves,
    // then lifted, all at the screen's middle height, one move a frame of `dt`.
    void Drag(float fromX, float dx, int frames, float dt = FRAME) {
        const float y = 480.0f;
        Input().PointerDown(1, {fromX, y});
        Frame(dt);
        for (int i = 1; i <= frames; ++i) {
            Input().PointerMove(1, {fromX + dx * float(i) / float(frames), y});
            Frame(dt);
        }
        Input().PointerUp(1, {fromX + dx, y});
        Frame(dt);
    }
    // A finger down and up at a screen point.
    void Tap(glm::vec2 at) {
        Input().PointerDown(1, at);
        Frame(FRAME);
        Input().PointerUp(1, at);
        Frame(FRAME);
    }
    // A finger down and up on a HUD button; the click comes in the frame after the lift. The
    // play button is made pressable first (the set-up enables it only once a part was picked).
    void Press(const std::string& button) {
        if (button == "TapToPlayButton") hud->SetPlayButtonInteractivity(true, false);
        Input().PointerDown(0, HUDScene::Middle(button));
        Frame(FRAME);
        Input().PointerUp(0, HUDScene::Middle(button));
        Frame(FRAME);
        Frame(FRAME);
    }
    // The screen point of a node through the main camera.
    glm::vec2 ScreenPointOf(const SceneNode* node) {
        return glm::vec2(camera->WorldToScreenPoint(node->Position()));
    }
    // Frames until the strip stands still for `still` frames in a row; false after `limit`.
    bool Settle(float dt = FRAME, int limit = 600, int still = 5) {
        int quiet = 0;
        float last = StripX();
        for (int i = 0; i < limit; ++i) {
            Frame(dt);
            const float x = StripX();
            quiet = x == last ? quiet + 1 : 0;
            last = x;
            if (quiet >= still) return true;
        }
        return false;
    }

    SceneNode* assembly = nullptr;
    SceneNode* holder = nullptr;
    SceneNode* common = nullptr;
    SceneNode* epic = nullptr;
    SceneNode* frameNode = nullptr;
    SpriteRenderer* frameSprite = nullptr;
    PreviewFrame* frame = nullptr;
    PartsPick* parts = nullptr;
    PowerAnimation* powerAnimation = nullptr;
    std::vector<Ref<SceneNode>> slotLists[4];
    std::vector<Ref<SceneNode>> shopParts;
    std::map<std::string, PartProperties*> records;
};

}  // namespace mf::test
