/*
 * Loads real level scenes and plays their packets through touch input, stepping the game until the
 * racer's state or the packet's nodes show the result. The fixture puts a level into its opening
 * pose, projects nodes to screen points and performs taps and drags. One test checks the parts
 * that levels must contain, and the others follow a packet from the touch to the state after it.
 * The camera has to be in its packet pose before a screen point is taken, because the projection
 * uses the camera as it stands.
 */
#include "RaceRunTestKit.h"

#include <algorithm>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/core/Maths.h"
#include "platform/input/InputState.h"
#include "platform/looks/Camera.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/SkinnedRenderer.h"

// The packets of the real level scenes: the first level's three picks are hit by a tap where
// the camera shows them, and a finger dragged across the screen opens the packet and lifts
// its parts out.

namespace mf::test {
namespace {

// The pose is set by hand: state, visible nodes and field of view first, then a second of the
// camera clip so that the view has moved into place before a touch.
class PacketRun : public RaceRun {
protected:
    // The level opens with a packet as the HUD's set-up starts it: the camera's packet pose,
    // and on the first level the wide view over the three picks.
    void OpenWithPacket(bool choice) {
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        if (choice) {
            camera->fieldOfView = 105.0f;
            Racer()->state = "packPick";
            for (const Ref<SceneNode>& pick : Racer()->packetPicks) pick->SetActive(true);
            Racer()->packetPickBg->SetActive(true);
        } else {
            Racer()->state = "packet";
            Racer()->packet->SetActive(true);
        }
        camera->Node().GetComponent<Animation>()->Play("CamPacketStart");
        RunFor(1.0);
    }
    // A node without an Animation counts as lacking the clip, and empty clip entries are skipped
    // rather than read.
    static bool HasClip(const SceneNode& node, const std::string& name) {
        const Animation* a = node.GetComponent<Animation>();
        return a && std::any_of(a->clips.begin(), a->clips.end(),
                                [&](const auto& clip) { return clip && clip->name == name; });
    }
    glm::vec2 ScreenPointOf(const SceneNode& node) const {
        return glm::vec2(Camera::Main()->WorldToScreenPoint(node.Position()));
    }
    // The step between down and up lets the game see the press and the release in separate frames.
    void Tap(glm::vec2 at) {
        Touches().PointerDown(0, at);
        Step();
        Touches().PointerUp(0, at);
        Step();
    }
    // A finger across the screen, from a fifth to four fifths of its width in a second.
    void DragAcross() {
        const float w = float(Screen::width), y = float(Screen::height) * 0.4f;
        Touches().PointerDown(0, {0.2f * w, y});
        Step();
        // Sixty moves of 1% of the width: 0.2 + 0.01 × 60 = 0.8. Using fractions of the screen
        // keeps the gesture the same at any resolution.
        for (int i = 1; i <= 60; ++i) {
            Touches().PointerMove(0, {(0.2f + 0.01f * float(i)) * w, y});
            Step();
        }
        Touches().ReleaseAll();
        Step();
    }
};

// Takes four levels as samples. The packets start inactive, so the renderer searches pass true to
// include inactive nodes. The sizes are asserted before the elements are used, since the other
// tests index picks 0 to 2 and part 7 directly. The picks must also be in order, each name
// containing its own index.
TEST_F(PacketRun, EveryLevelHoldsAPacketWithFlapsAndThePartsOfEightPackets) {
    for (int n : {1, 2, 17, 30}) {
        ASSERT_TRUE(LoadLevel("Level" + std::to_string(n))) << n;
        MainCharacter& r = *Racer();
        ASSERT_NE(r.packet.get(), nullptr) << n;
        EXPECT_FALSE(r.packet->ActiveSelf()) << n;
        ASSERT_NE(r.packetHome.get(), nullptr) << n;
        EXPECT_FALSE(r.packetHome->ActiveSelf()) << n;
        EXPECT_NE(r.packet->GetComponentInChildren<MeshRenderer>(true), nullptr) << n;
        EXPECT_NE(r.packet->GetComponentInChildren<SkinnedRenderer>(true), nullptr) << n;
        EXPECT_TRUE(HasClip(*r.packet, "PacketEnd")) << n;
        EXPECT_TRUE(HasClip(*r.packetHome, "PacketHomeEnd")) << n;
        EXPECT_EQ(r.packetBones.size(), 4u) << n;
        EXPECT_EQ(r.packetHomeBones.size(), 4u) << n;
        for (const std::vector<Ref<SceneNode>>* parts : {&r.parts0, &r.parts1, &r.parts2}) {
            ASSERT_EQ(parts->size(), 8u) << n;
            for (const Ref<SceneNode>& part : *parts) {
                ASSERT_NE(part.get(), nullptr) << n;
                EXPECT_FALSE(part->ActiveSelf()) << n;
            }
        }
        ASSERT_EQ(r.packetPicks.size(), 3u) << n;
        for (int i = 0; i < 3; ++i) {
            const std::string name = r.packetPicks[std::size_t(i)]->Name();
            EXPECT_NE(name.find("PacketPick" + std::to_string(i)), std::string::npos) << name;
        }
    }
}

class PacketPickRun : public PacketRun, public ::testing::WithParamInterface<int> {};

TEST_P(PacketPickRun, ATapOnAPacketOfTheFirstLevelChoosesIt) {
    ASSERT_TRUE(LoadLevel("Level1"));
    OpenWithPacket(true);
    const int k = GetParam();
    SceneNode& chosen = *Racer()->packetPicks[std::size_t(k)];
    // The look is read before the tap, then compared by material name with the packet that opens:
    // the choice must carry over to it. The state passes through "null" on the way, and the field
    // of view has to return from the 105 set at the opening to 60.
    const std::string look = chosen.GetComponent<MeshRenderer>()->SharedMaterial()->name;
    Tap(ScreenPointOf(chosen));
    EXPECT_EQ(Racer()->state, "null");
    RunUntilState("packet", 3.0);
    ASSERT_EQ(Racer()->state, "packet");
    EXPECT_EQ(Racer()->packet->GetComponent<MeshRenderer>()->SharedMaterial()->name, look);
    EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, 60.0f);
    EXPECT_FALSE(Racer()->packetPickBg->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Picks, PacketPickRun, ::testing::Values(0, 1, 2));

TEST_F(PacketRun, AFingerAcrossTheScreenOpensTheLevelsPacketAndLiftsItsPartsOut) {
    ASSERT_TRUE(LoadLevel("Level5"));
    OpenWithPacket(false);
    DragAcross();
    EXPECT_EQ(Racer()->state, "newParts");
    // Euler angles may be reported as 0 to 360, so they are wrapped to signed values first; a flap
    // turned to -60 would otherwise read 300 and pass. The limit of 59.9 leaves room for rounding
    // below 60.
    for (const Ref<SceneNode>& flap : Racer()->packetBones)
        EXPECT_GE(WrapAngle(flap->LocalEulerAngles().z), 59.9f);
    // No game manager here, so every packet counts as unlocked: the last one's parts show.
    for (const std::vector<Ref<SceneNode>>* parts :
         {&Racer()->parts0, &Racer()->parts1, &Racer()->parts2})
        EXPECT_TRUE((*parts)[7]->ActiveSelf());
    // The reveal needs time to rise before its height is compared with the packet's.
    RunFor(1.2);
    SceneNode* reveal = Racer()->packet->FindDeep("Reveal");
    ASSERT_NE(reveal, nullptr);
    EXPECT_TRUE(reveal->ActiveInHierarchy());
    EXPECT_GT(reveal->Position().y, Racer()->packet->Position().y + 0.8f)
        << "lifted out of the box";
    // Six seconds is only an upper limit for the wait, so the state is checked again afterwards.
    RunUntilState("pick", 6.0);
    EXPECT_EQ(Racer()->state, "pick");
    EXPECT_FALSE(Racer()->packet->ActiveSelf());
}

// The home packet is shown by the racer's own call instead of the fixture's opening pose. The drag
// leads to "home" rather than "newParts", and the packet is still given two seconds to disappear.
TEST_F(PacketRun, TheHomeBasePacketOpensByTheSameDrag) {
    ASSERT_TRUE(LoadLevel("Level3"));
    Racer()->ShowHomePack();
    EXPECT_TRUE(Racer()->packetHome->ActiveSelf());
    DragAcross();
    EXPECT_EQ(Racer()->state, "home");
    RunFor(2.0);
    EXPECT_FALSE(Racer()->packetHome->ActiveSelf()) << "it goes once opened";
}

}  // namespace
}  // namespace mf::test
