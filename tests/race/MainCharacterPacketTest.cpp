/*
 * Drives the opening of packets from touch, mouse or key input to the racer's resulting state. On
 * level 1 the states run from "packPick" through "null", while the chosen packet flies in, to
 * "packet"; the later level tested here starts at "packet". Opening the flaps leads to "newParts"
 * and, after a delay, to "pick". The home base's packet uses the same flap dragging and the same
 * currentPacket counter, but goes from "packetHome" to "home". SetUp runs no frame itself, so a
 * test can still change the level's data before the first update reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Maths.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/SkinnedRenderer.h"
#include "race/RaceTestSupport.h"

// Packet opening: the first level's choice of three packets by a tap, the flaps dragged open by
// a finger, the reveal of the packet unlocked last, and the home base's packet. Touches go in
// at screen points through the input state.

namespace mf::test {
namespace {

// A level with the packets of packet opening: three picks in front of the camera (each with its
// own material and a box a tap's ray hits), their backdrop, the packet with four flaps and the
// parts of eight packets, the home base's packet with four flaps, a confetti effect under the
// camera and the clips the opening plays.
class PacketTest : public RaceTest {
protected:
    // The length of the three part lists, so the highest part index is 7.
    static constexpr int PACKETS = 8;

    void SetUp() override {
        RaceTest::SetUp();
        BuildLevel();
        cameraClips = camera->Node().AddComponent<Animation>();
        AddClip(*cameraClips, "CamPacketEnd");
        SceneNode* confetti = SceneNode::Create("Confetti", &camera->Node());
        confetti->SetLocalPosition({0, 0, 4});
        confetti->AddComponent<ParticleEffect>();

        // The picks stand at x -3, 0 and 3 with boxes 2 wide, which leaves a gap of 1 between
        // neighbours, so a tap on one centre cannot also hit the next. Their materials carry the
        // index in the name, which lets a test tell later which one the packet took over.
        for (int i = 0; i < 3; ++i) {
            SceneNode* pick = SceneNode::Create("PacketPick" + std::to_string(i));
            pick->SetPosition({float(i - 1) * 3.0f, 7.0f, 0.0f});
            pick->SetEulerAngles({-20, 0, 0});
            auto look = std::make_shared<Material>();
            look->name = "Packet" + std::to_string(i);
            pick->AddComponent<MeshRenderer>()->materials = {look};
            pick->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
            pick->SetActive(false);
            racer->packetPicks.push_back(pick);
        }
        racer->packetPickBg = SceneNode::Create("PacketPickBg");
        racer->packetPickBg->SetActive(false);

        packetNode = SceneNode::Create("Packet");
        // This is where the chosen pick has to end its flight. The packet itself is created
        // without a tilt, unlike the picks.
        packetNode->SetPosition({0, 7, 4});
        packetNode->AddComponent<MeshRenderer>();
        // A second renderer, on a child, because the chosen material has to reach the packet's
        // trim as well as its own mesh.
        SceneNode::Create("Trim", packetNode)->AddComponent<SkinnedRenderer>();
        packetClips = packetNode->AddComponent<Animation>();
        AddClip(*packetClips, "PacketEnd");
        racer->packetBones = Flaps(packetNode, 4);
        for (std::vector<Ref<SceneNode>>* parts : {&racer->parts0, &racer->parts1, &racer->parts2})
            for (int i = 0; i < PACKETS; ++i) {
                SceneNode* part = SceneNode::Create("Part" + std::to_string(i), packetNode);
                // Part 0 starts visible in all three lists, and the reveal tests expect it to stay
                // so beside the newly shown part.
                part->SetActive(i == 0);
                parts->push_back(part);
            }
        packetNode->SetActive(false);
        racer->packet = packetNode;

        home = SceneNode::Create("PacketHome");
        homeClips = home->AddComponent<Animation>();
        AddClip(*homeClips, "Appear");
        AddClip(*homeClips, "PacketHomeEnd");
        racer->packetHomeBones = Flaps(home, 4);
        home->SetActive(false);
        racer->packetHome = home;
    }

    // Flaps in opening order, each turned into place by its x and y angles.
    static std::vector<Ref<SceneNode>> Flaps(SceneNode* parent, int count) {
        std::vector<Ref<SceneNode>> flaps;
        for (int i = 0; i < count; ++i) {
            SceneNode* flap = SceneNode::Create("Flap" + std::to_string(i), parent);
            flap->SetLocalEulerAngles({0, float(i) * 90.0f, 0});
            flaps.push_back(flap);
        }
        return flaps;
    }

    // The level opens with a packet, as the HUD's set-up starts it.
    void OpenLevelWithPacket(int level) {
        game->currentLevel = level;
        game->showPacket = true;
        Frame(FRAME);
    }

    glm::vec2 ScreenPointOf(const SceneNode* node) const {
        return glm::vec2(camera->WorldToScreenPoint(node->Position()));
    }
    // Press and release each get a frame of their own, so the racer sees the finger down before it
    // sees it gone. A tap therefore moves the game on by two frames.
    void Tap(glm::vec2 at) {
        Input().PointerDown(0, at);
        Frame(FRAME);
        Input().PointerUp(0, at);
        Frame(FRAME);
    }
    // A finger down at `fromX` (a fraction of the screen width) that moves `perFrame` of the
    // width in each of `frames` frames, and stays down.
    void Drag(float fromX, float perFrame, int frames) {
        const float w = float(Screen::width);
        Input().PointerDown(0, {fromX * w, 300});
        Frame(FRAME);
        for (int i = 1; i <= frames; ++i) {
            Input().PointerMove(0, {(fromX + perFrame * float(i)) * w, 300});
            Frame(FRAME);
        }
    }
    void Lift() {
        Input().ReleaseAll();
        Frame(FRAME);
    }
    // Only z tells how far a flap is open. Euler angles may read back in the range up to 360, as
    // the packet's tilt of -20 reads 340, so the angle is wrapped before it is compared with 0 or
    // 60.
    static float Angle(const Ref<SceneNode>& flap) { return WrapAngle(flap->LocalEulerAngles().z); }

    // Reads each part's own flag, not its visibility in the scene, so the result does not depend
    // on whether the packet above it is active.
    std::vector<int> ShownParts(const std::vector<Ref<SceneNode>>& parts) const {
        std::vector<int> shown;
        for (int i = 0; i < int(parts.size()); ++i)
            if (parts[std::size_t(i)]->ActiveSelf()) shown.push_back(i);
        return shown;
    }

    Animation* cameraClips = nullptr;
    Animation* packetClips = nullptr;
    Animation* homeClips = nullptr;
    SceneNode* packetNode = nullptr;
    SceneNode* home = nullptr;
};

// --- the first level's choice -------------------------------------------------------------------

TEST_F(PacketTest, AFirstLevelWithAPacketOffersThreePacketsToTap) {
    OpenLevelWithPacket(1);
    EXPECT_EQ(racer->state, "packPick");
    for (const Ref<SceneNode>& pick : racer->packetPicks) EXPECT_TRUE(pick->ActiveSelf());
    EXPECT_TRUE(racer->packetPickBg->ActiveSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 105.0f);
}

TEST_F(PacketTest, TheTappedPacketBecomesThePacketToOpen) {
    OpenLevelWithPacket(1);
    SceneNode* chosen = racer->packetPicks[1].get();
    // The starting positions are copied before the tap, because the flight moves these same nodes.
    const glm::vec3 awayFrom = racer->packetPicks[0]->Position();
    const glm::vec3 pastFrom = racer->packetPicks[2]->Position();
    Tap(ScreenPointOf(chosen));
    EXPECT_EQ(racer->state, "null");
    EXPECT_FALSE(hudScene->Shown("ChoosePacketText"));

    // 1.6 seconds is enough for the flight to finish. The state is "null" until then, which keeps
    // further taps from choosing again.
    RunFor(1.6);
    EXPECT_EQ(racer->state, "packet");
    // Picking 1, packet 0 flies away from the camera and packet 2 past it.
    EXPECT_NEAR(racer->packetPicks[0]->Position().z, awayFrom.z + 18.0f, 1e-4f);
    EXPECT_NEAR(racer->packetPicks[2]->Position().z, pastFrom.z - 18.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(chosen->Position(), packetNode->Position()), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_TRUE(packetNode->ActiveSelf());
    EXPECT_EQ(packetNode->GetComponent<MeshRenderer>()->SharedMaterial()->name, "Packet1");
    EXPECT_EQ(packetNode->GetComponentInChildren<SkinnedRenderer>()->SharedMaterial()->name,
              "Packet1");
    // The packet has taken on the picks' tilt: -20 degrees reads back as 340.
    EXPECT_NEAR(packetNode->EulerAngles().x, 340.0f, 1e-3f);
    for (const Ref<SceneNode>& pick : racer->packetPicks) EXPECT_FALSE(pick->ActiveSelf());
    EXPECT_FALSE(racer->packetPickBg->ActiveSelf());
    EXPECT_TRUE(hudScene->Shown("OpenPacketText"));
}

TEST_F(PacketTest, ASecondTapWhileThePacketsMoveStartsNoSecondFlight) {
    OpenLevelWithPacket(1);
    const glm::vec3 awayFrom = racer->packetPicks[2]->Position();
    Tap(ScreenPointOf(racer->packetPicks[0].get()));
    // The screen point is worked out again after the first tap's two frames, so this tap aims at
    // where the packet has moved to. The direct PartPick(1) that follows tries the same without
    // input. A second choice would show as another distance than 18 or as material Packet1.
    Tap(ScreenPointOf(racer->packetPicks[0].get()));
    racer->PartPick(1);
    RunFor(1.6);
    EXPECT_NEAR(racer->packetPicks[2]->Position().z, awayFrom.z + 18.0f, 1e-4f);
    EXPECT_EQ(packetNode->GetComponent<MeshRenderer>()->SharedMaterial()->name, "Packet0");
}

TEST_F(PacketTest, ATapBesideThePacketsPicksNone) {
    OpenLevelWithPacket(1);
    Tap({270, 40});
    EXPECT_EQ(racer->state, "packPick");
}

class PacketIndexOutOfRange : public PacketTest, public ::testing::WithParamInterface<int> {};

// An index without a pick must leave the state at "packPick", so that a valid tap can still
// follow. 3 is the first index past the three picks, and 8 the first past the part lists.
TEST_P(PacketIndexOutOfRange, NamesNoPacketAndLeavesTheChoiceOpen) {
    OpenLevelWithPacket(1);
    racer->PartPick(GetParam());
    RunFor(1.6);
    EXPECT_EQ(racer->state, "packPick");
    EXPECT_FALSE(packetNode->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Indices, PacketIndexOutOfRange, ::testing::Values(-1, 3, 8));

TEST_F(PacketTest, AFirstLevelPacketWithTwoPicksStillFliesTheOtherOff) {
    OpenLevelWithPacket(1);
    // The list is shortened only after the choice is on offer, so PartPick(1) has no entry 2 to
    // send away. It must still move packet 0 and finish the flight.
    racer->packetPicks.resize(2);
    const glm::vec3 from = racer->packetPicks[0]->Position();
    racer->PartPick(1);
    RunFor(1.6);
    EXPECT_EQ(racer->state, "packet");
    EXPECT_NEAR(racer->packetPicks[0]->Position().z, from.z + 18.0f, 1e-4f);
}

TEST_F(PacketTest, OnWindowsAMousePressPicksAPacket) {
    SystemInfo::operatingSystem = "Windows 11";
    // Without this the press could arrive as a touch, and the test would not show that the mouse
    // is read by itself. The state changes in the frame of the press, before the button is
    // released.
    Input().mouseActsAsTouch = false;
    OpenLevelWithPacket(1);
    const glm::vec2 at = ScreenPointOf(racer->packetPicks[2].get());
    Input().MouseButton(0, true, at);
    Frame(FRAME);
    EXPECT_EQ(racer->state, "null");
    Input().MouseButton(0, false, at);
    RunFor(1.6);
    EXPECT_EQ(packetNode->GetComponent<MeshRenderer>()->SharedMaterial()->name, "Packet2");
}

// --- the flaps -----------------------------------------------------------------------------------

TEST_F(PacketTest, ALaterLevelOpensWithThePacketAtOnce) {
    OpenLevelWithPacket(4);
    EXPECT_EQ(racer->state, "packet");
    EXPECT_TRUE(packetNode->ActiveSelf());
}

TEST_F(PacketTest, OnWindowsTheRightArrowTurnsTheFlapAndHidesTheHint) {
    SystemInfo::operatingSystem = "Windows 11";
    OpenLevelWithPacket(4);
    Input().Key(KeyCode::RightArrow, true);
    Frames(30);
    EXPECT_GT(Angle(racer->packetBones[0]), 0.0f);
    EXPECT_FALSE(hud->packTutorial->ActiveSelf());
    Input().Key(KeyCode::RightArrow, false);
}

TEST_F(PacketTest, AwayFromWindowsTheArrowKeysTurnNoFlap) {
    OpenLevelWithPacket(4);
    Input().Key(KeyCode::RightArrow, true);
    Frames(30);
    EXPECT_NEAR(Angle(racer->packetBones[0]), 0.0f, 1e-4f);
    EXPECT_TRUE(hud->packTutorial->ActiveSelf());
    Input().Key(KeyCode::RightArrow, false);
}

TEST_F(PacketTest, AFingerMovingOnePercentOfTheWidthAFrameTurnsAFlapSixAndAQuarterDegrees) {
    OpenLevelWithPacket(4);
    // The turn follows the share of the screen width, not pixels: 0.01 of the width gives 6.25
    // degrees, so four moves give 25. That is short of 60, which is why currentPacket stays 0.
    Drag(0.2f, 0.01f, 4);
    EXPECT_NEAR(Angle(racer->packetBones[0]), 4 * 6.25f, 1e-3f);
    // The flap's own x and y stay.
    EXPECT_NEAR(racer->packetBones[1]->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(racer->currentPacket, 0);
}

TEST_F(PacketTest, AFirstMoveHidesThePacketHint) {
    OpenLevelWithPacket(4);
    ASSERT_TRUE(hud->packTutorial->ActiveSelf());
    Drag(0.2f, 0.01f, 1);
    EXPECT_FALSE(hud->packTutorial->ActiveSelf());
}

TEST_F(PacketTest, ADragToTheLeftOnTheFirstFlapLeavesItClosed) {
    OpenLevelWithPacket(4);
    // Flap 0 has no flap before it, so moving back must neither turn it below zero nor take
    // currentPacket below 0.
    Drag(0.8f, -0.02f, 10);
    EXPECT_EQ(racer->currentPacket, 0);
    EXPECT_NEAR(Angle(racer->packetBones[0]), 0.0f, 1e-4f);
}

TEST_F(PacketTest, AFlapOpensFullyOnlyUpToSixtyDegreesAndTheNextOneTakesOver) {
    OpenLevelWithPacket(4);
    // Four moves give 50 degrees and the fifth would give 62.5, which is held at 60. The sixth
    // frame only hands over to flap 1, so that flap has not turned yet.
    Drag(0.1f, 0.02f, 6);  // 12.5 degrees a frame: 60 is reached in the fifth move
    EXPECT_NEAR(Angle(racer->packetBones[0]), 60.0f, 1e-3f);
    EXPECT_EQ(racer->currentPacket, 1);
    EXPECT_NEAR(Angle(racer->packetBones[1]), 0.0f, 1e-4f);
}

TEST_F(PacketTest, DraggingBackPastAClosedFlapReturnsToTheOneBefore) {
    OpenLevelWithPacket(4);
    // Moves 1 to 5 open flap 0, move 6 hands over, and move 7 turns flap 1 by 12.5 degrees.
    // Dragging back first has to use up those 12.5 degrees before the remaining moves reach flap 0
    // and start closing it.
    Drag(0.1f, 0.02f, 7);
    ASSERT_EQ(racer->currentPacket, 1);
    Lift();
    Drag(0.9f, -0.02f, 6);
    EXPECT_EQ(racer->currentPacket, 0);
    EXPECT_LT(Angle(racer->packetBones[0]), 60.0f);
}

// An angle read back from a rotation can fall a hair short of 60: the flap is still open.
class FlapNearlyOpen : public PacketTest, public ::testing::WithParamInterface<float> {};

// The angle is set directly and no finger is down, so the frame's own check has to move on to flap
// 1. The accepted shortfall is at least 0.005 degrees; the test with 59.9 shows that it is smaller
// than 0.1.
TEST_P(FlapNearlyOpen, CountsAsOpen) {
    OpenLevelWithPacket(4);
    racer->packetBones[0]->SetLocalEulerAngles({0, 0, GetParam()});
    Frame(FRAME);
    EXPECT_EQ(racer->currentPacket, 1);
}

INSTANTIATE_TEST_SUITE_P(Angles, FlapNearlyOpen, ::testing::Values(60.0f, 59.99998f, 59.995f));

TEST_F(PacketTest, AFlapWellShortOfSixtyIsNotOpen) {
    OpenLevelWithPacket(4);
    racer->packetBones[0]->SetLocalEulerAngles({0, 0, 59.9f});
    Frame(FRAME);
    EXPECT_EQ(racer->currentPacket, 0);
}

TEST_F(PacketTest, APacketOfFourFlapsOpensAfterTheThirdHasReachedSixty) {
    OpenLevelWithPacket(4);
    // Each flap takes six moves at 12.5 degrees: five to reach 60 and one to hand over. After
    // twelve moves flap 2 is current, and the last four bring it to 50 degrees.
    Drag(0.1f, 0.02f, 16);
    EXPECT_EQ(racer->state, "packet");
    EXPECT_EQ(racer->currentPacket, 2);
    Lift();
    // The first move brings flap 2 from 50 to 60 and the second makes flap 3 current. The packet
    // opens one frame later, when the last flap is found to be the current one, so the state is
    // checked before and after that frame.
    Drag(0.43f, 0.02f, 2);
    EXPECT_EQ(racer->currentPacket, 3);
    EXPECT_EQ(racer->state, "packet");
    Frame(FRAME);
    EXPECT_EQ(racer->state, "newParts");
    EXPECT_NEAR(Angle(racer->packetBones[3]), 0.0f, 1e-4f);  // the last is never turned
    EXPECT_TRUE(packetClips->IsPlaying("PacketEnd"));
    EXPECT_FALSE(hudScene->Shown("OpenPacketText"));
}

// --- the opened packet -----------------------------------------------------------------------

TEST_F(PacketTest, TheOpenedPacketHandsOverToTheAssemblyAfterSixSeconds) {
    OpenLevelWithPacket(4);
    // At 18.75 degrees a move, a flap needs four moves to reach 60 and one to hand over. Flap 3 is
    // current after 15 moves and the packet opens on the 16th, so 20 moves leave some to spare.
    Drag(0.1f, 0.03f, 20);
    Lift();
    ASSERT_EQ(racer->state, "newParts");
    // A few frames of the delay have already passed during the drag and the lift. The checks
    // therefore fall a little after 3, 5 and 6 seconds from the opening, at the burst, the camera
    // clip and the hand-over.
    RunFor(3.05);
    SceneNode* burst = Engine::Current().FindRoot("Confetti(Clone)");
    ASSERT_NE(burst, nullptr);  // a copy of the camera's effect, without a parent
    EXPECT_TRUE(burst->GetComponent<ParticleEffect>()->IsPlaying());
    RunFor(2.0);
    EXPECT_TRUE(cameraClips->IsPlaying("CamPacketEnd"));
    EXPECT_EQ(racer->state, "newParts");
    RunFor(1.0);
    EXPECT_EQ(racer->state, "pick");
    EXPECT_TRUE(racer->once);
    EXPECT_FALSE(packetNode->ActiveSelf());
    EXPECT_TRUE(hudScene->Shown("TapToPlayButton"));
    // The confetti copy is looked for only after one more frame, as its removal need not take
    // effect within the frame of the hand-over.
    Frame(FRAME);
    EXPECT_EQ(Engine::Current().FindRoot("Confetti(Clone)"), nullptr);
}

// The part shown is the highest unlocked index, so `unlocked` has to be at least 2: with 1 the
// shown part would be entry 0 itself, and the list would hold one entry instead of two.
struct Reveal {
    int unlocked;  // packets 0 to unlocked - 1 are unlocked
    int shown;
};

class PacketReveal : public PacketTest, public ::testing::WithParamInterface<Reveal> {};

TEST_P(PacketReveal, ShowsThePartsOfThePacketUnlockedLast) {
    // Writes each flag, the locked ones as well, so the outcome does not depend on what the
    // fixture had unlocked.
    for (int i = 0; i < Singleton::PACKETS_COUNT; ++i)
        game->packetsUnlocked.Set(i, i < GetParam().unlocked);
    OpenLevelWithPacket(4);
    Drag(0.1f, 0.03f, 20);
    ASSERT_EQ(racer->state, "newParts");
    // Entry 0 is left as the level has it.
    const std::vector<int> expected = {0, GetParam().shown};
    EXPECT_EQ(ShownParts(racer->parts0), expected);
    EXPECT_EQ(ShownParts(racer->parts1), expected);
    EXPECT_EQ(ShownParts(racer->parts2), expected);
}

INSTANTIATE_TEST_SUITE_P(Unlocked, PacketReveal,
                         ::testing::Values(Reveal{2, 1}, Reveal{4, 3}, Reveal{8, 7}));

TEST_F(PacketTest, PartListsOfUnequalLengthsAreEachReadWithinTheirOwn) {
    // Seven unlocked packets make index 6 the one to show. Only parts0 reaches that far: parts1,
    // cut to three entries, keeps showing just entry 0, and parts2 has nothing to show.
    for (int i = 0; i < Singleton::PACKETS_COUNT; ++i) game->packetsUnlocked.Set(i, i < 7);
    racer->parts1.resize(3);
    racer->parts2.clear();
    OpenLevelWithPacket(4);
    Drag(0.1f, 0.03f, 20);
    ASSERT_EQ(racer->state, "newParts");
    EXPECT_EQ(ShownParts(racer->parts0), (std::vector<int>{0, 6}));
    EXPECT_EQ(ShownParts(racer->parts1), (std::vector<int>{0}));
}

TEST_F(PacketTest, APacketWithoutFlapsOpensAtOnce) {
    // With no flaps there is no last one to wait for, so the packet opens without a touch on the
    // frame after the level starts.
    racer->packetBones.clear();
    OpenLevelWithPacket(4);
    Frame(FRAME);
    EXPECT_EQ(racer->state, "newParts");
}

TEST_F(PacketTest, AFlapMissingFromTheLevelCountsAsOpen) {
    racer->packetBones[1] = nullptr;
    OpenLevelWithPacket(4);
    // Flap 0 takes five moves to open and one to hand over. The missing flap 1 is passed in the
    // seventh frame, and the eighth move already turns flap 2.
    Drag(0.1f, 0.02f, 8);
    EXPECT_EQ(racer->currentPacket, 2);
}

// --- the home base's packet ----------------------------------------------------------------------

TEST_F(PacketTest, TheHomePacketShowsWithEveryFlapClosed) {
    Frame(FRAME);
    // Leaves traces of an earlier opening: a flap half turned, a counter at 2 and a hidden label.
    // ShowHomePack has to reset them, clearing the flap's z angle while its y angle of 180 stays.
    racer->packetHomeBones[2]->SetLocalEulerAngles({0, 180, 45});
    racer->currentPacket = 2;
    hudScene->LabelNamed("OpenPacketText")->Node().SetActive(false);
    racer->ShowHomePack();
    EXPECT_EQ(racer->state, "packetHome");
    EXPECT_EQ(racer->currentPacket, 0);
    EXPECT_TRUE(home->ActiveSelf());
    EXPECT_TRUE(homeClips->IsPlaying("Appear"));
    EXPECT_TRUE(hudScene->Shown("OpenPacketText"));
    EXPECT_NEAR(Angle(racer->packetHomeBones[2]), 0.0f, 1e-4f);
    EXPECT_NEAR(racer->packetHomeBones[2]->LocalEulerAngles().y, 180.0f, 1e-3f);
}

TEST_F(PacketTest, TheHomePacketOpensWhenItsLastFlapIsReached) {
    Frame(FRAME);
    racer->ShowHomePack();
    // The same count as for the level's packet: after 16 moves flap 2 stands at 50 degrees. Of the
    // three moves that follow, one opens it, one makes flap 3 current and one opens the packet.
    Drag(0.1f, 0.02f, 16);
    ASSERT_EQ(racer->currentPacket, 2);
    Lift();
    Drag(0.43f, 0.02f, 3);
    EXPECT_EQ(racer->state, "home");
    EXPECT_TRUE(homeClips->IsPlaying("PacketHomeEnd"));
    EXPECT_FALSE(hudScene->Shown("OpenPacketText"));
    EXPECT_TRUE(hud->packTutorial->ActiveSelf());  // the packet hint is not the base's
}

TEST_F(PacketTest, AHomePacketWithoutFlapsOpensAtTheFirstFrame) {
    Frame(FRAME);
    // The flaps are removed before the packet is shown, so the following frame already finds
    // nothing left to open.
    racer->packetHomeBones.clear();
    racer->ShowHomePack();
    Frame(FRAME);
    EXPECT_EQ(racer->state, "home");
}

}  // namespace
}  // namespace mf::test
