#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "assembly/PartLock.h"
#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PreviewFrame.h"
#include "assembly/SideCheck.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/SpriteRenderer.h"
#include "race/RaceTestSupport.h"

namespace mf::test {

// One part of a test catalogue: its node names, its six values in power order, the packet that
// unlocks it and its store index.
struct PartSpec {
    std::string name;  // the part node's name ("HeadFast3")
    std::string pick;  // the pick node's name ("PickHead3")
    std::array<float, 6> values{};
    int packet = 0;
    int store = -1;
};

// A level with an assembly screen built in code as a level scene holds it: the controller's
// node with the character holder, the common and the epic strip, the four end detectors and
// the preview frame, around the racer and the HUD of RaceTest. Parts are added before the
// screen goes live (`Open`), so every component wakes with its fields wired, as after a scene
// load. The strips and the holder stand at the world origin; the holder's parts stand at
// z = HOLDER_Z, the strips' parts at z = 0, all at the resting height.
class AssemblyTest : public RaceTest {
protected:
    static constexpr float HOLDER_Z = -3.0f;
    static constexpr float REST_Y = PartsPick::POS_Y_IDLE;

    void SetUp() override {
        RaceTest::SetUp();
        game->currentLevel = 2;
        BuildLevel();
        auto node = std::make_unique<SceneNode>("PartsPick");
        root = std::move(node);
        screen = root.get();
        parts = screen->AddComponent<PartsPick>();
        holder = SceneNode::Create("MoveObject", screen);
        HUDScene::Animated(holder);
        common = SceneNode::Create("CommonStrip", screen);
        epic = SceneNode::Create("EpicStrip", screen);
        parts->moveObject = holder;
        parts->scrollObject = common;
        parts->scrollObjectCommon = common;
        parts->scrollObjectEpic = epic;
        for (const char* name : {"commonL", "commonR", "epicL", "epicR"}) {
            SceneNode* d = SceneNode::Create(name, screen);
            d->SetLocalPosition({0, 1, 0});
            detectors.push_back(d);
            d->AddComponent<SideCheck>();
        }
        SceneNode* frameNode = SceneNode::Create("PreviewFrame", screen);
        frameNode->AddComponent<SpriteRenderer>();
        HUDScene::Animated(frameNode, "Appear")->clips.push_back(HUDScene::Clip("HideFrame"));
        frame = frameNode->AddComponent<PreviewFrame>();
        parts->previewFrame = frameNode;
        parts->darkMaterial = std::make_shared<Material>();
        parts->darkMaterial->name = "Dark";
    }


    // A part node under `parent` at local x, entered into its slot list at `index`; with
    // `index` -1 it is on the strip but in no list.
    SceneNode* AddPart(SceneNode* parent, int slot, int index, const PartSpec& spec,
                       float x = 0.0f) {
        SceneNode* part = SceneNode::Create(spec.name, parent);
        part->SetLocalPosition({x, REST_Y, parent == holder ? HOLDER_Z : 0.0f});
        SceneNode* pick = SceneNode::Create(spec.pick, part);
        PartProperties* r = pick->AddComponent<PartProperties>();
        r->partSpeed = spec.values[0];
        r->partSwim = spec.values[1];
        r->partClimb = spec.values[2];
        r->partFly = spec.values[3];
        r->partStrong = spec.values[4];
        r->partScience = spec.values[5];
        r->packet = spec.packet;
        r->storePartIndex = spec.store;
        SceneNode::Create("PreviewFrameMarker", pick)->AddComponent<SpriteRenderer>();
        SceneNode* icon = SceneNode::Create("PowerIcon", part);
        icon->SetLocalPosition({0, 1, 0});
        icon->AddComponent<SpriteRenderer>();
        Animation* clips = HUDScene::Animated(icon, "ShowPowerIcon");
        clips->clips.push_back(HUDScene::Clip("HidePowerIcon"));
        SceneNode* symbol = SceneNode::Create("NewIndicator", part);
        symbol->AddComponent<SpriteRenderer>()->color = {1, 1, 1, 0};
        HUDScene::Animated(symbol, "Fade");
        SceneNode* lock = SceneNode::Create("Lock", part);
        lock->AddComponent<PartLock>();
        lock->AddComponent<SpriteRenderer>()->color = {1, 1, 1, 0};
        SceneNode* mesh = SceneNode::Create("Mesh", part);
        auto own = std::make_shared<Material>();
        own->name = "Own";
        mesh->AddComponent<MeshRenderer>()->materials = {own, own};
        if (slot == 2) {
            SceneNode::Create("Arm_Left", part)->SetLocalPosition({-0.5f, 0, 0});
            SceneNode::Create("Arm_Right", part)->SetLocalPosition({0.5f, 0, 0});
        }
        if ((slot == 1 || slot == 3) && index == 1) {
            SceneNode* arrow = SceneNode::Create("Arrow", part);
            HUDScene::Animated(arrow);
            arrow->SetActive(false);
        }
        if (index >= 0) {
            std::vector<Ref<SceneNode>>& list = *parts->SlotList(slot);
            if (list.size() <= std::size_t(index)) list.resize(std::size_t(index) + 1);
            list[std::size_t(index)] = part;
        }
        return part;
    }

    // Part 0 of every slot on the holder, values 0, of packet 0.
    void StartingParts() {
        AddPart(holder, 0, 0, {"HeadFast0", "PickHead0"});
        AddPart(holder, 1, 0, {"BodyFast0", "PickBody0"});
        AddPart(holder, 2, 0, {"HandFast0", "PickHands0"});
        AddPart(holder, 3, 0, {"LegsFast0", "PickLegs0"});
    }

    // The screen goes live; its Start (the set-up) runs in the next frame.
    void Open() {
        engine.AttachRoot(std::move(root));
        Frame(FRAME);
    }
    // And the HUD's buttons are registered (in its first frame), so the play button shows
    // what the set-up made of it.
    void OpenAndSettle() {
        Open();
        RunFor(0.2);
    }

    static PartProperties* RecordOf(const SceneNode* part) { return PartsPick::RecordOf(part); }
    Button* Play() const { return hud->RegisteredButton("TapToPlayButton"); }
    Button* Rarity() const { return hud->RegisteredButton("EpicButton"); }
    SideCheck* Detector(int i) const {
        return detectors[std::size_t(i)]->GetComponent<SideCheck>();
    }

    std::unique_ptr<SceneNode> root;
    SceneNode* screen = nullptr;
    PartsPick* parts = nullptr;
    SceneNode* holder = nullptr;
    SceneNode* common = nullptr;
    SceneNode* epic = nullptr;
    std::vector<SceneNode*> detectors;  // commonL, commonR, epicL, epicR
    PreviewFrame* frame = nullptr;
};

}  // namespace mf::test
