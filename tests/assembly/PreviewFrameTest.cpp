/*
 * Checks PreviewFrame, the frame in the middle of the part picking screen: the part whose volume
 * lies alone under it becomes the preview, fills the HUD's preview bars and gives the racer the
 * position its strip glides to. The tests move part nodes or call SetCurrentProperty, then compare
 * the frame's preview, the strip's x, racer->targetPosition and hud->propertyValuesGreen. Two
 * strips, common and epic, share the one frame, which remembers a part for each while the other is
 * shown. Volumes are noticed in physics steps, so tests that move a part must let frames pass
 * before they look.
 */
#include "assembly/PreviewFrame.h"

#include <gtest/gtest.h>

#include "assembly/PickScreenTestKit.h"

namespace mf::test {
namespace {

// The preview value the HUD keeps for power k: a power value of v fills v / 3 + 0.33.
float Bar(float value) {
    // A sum of 1.5 gives 0.83 and a sum of 0 gives 0.33. Nothing is clamped, so -1 gives slightly
    // less than zero.
    return value / 3.0f + 0.33f;
}

class PreviewFrameTest : public PickScreenTest {
protected:
    // Tests start from a strip at rest. The assertion stops a test early if the strip never
    // settles, since later positions would then mean nothing.
    void SetUp() override {
        PickScreenTest::SetUp();
        BuildAssembly();
        ASSERT_TRUE(Settle());
    }
    // Values of the six powers, in power order.
    static void SetValues(PartProperties* p, std::array<float, 6> v) {
        p->partSpeed = v[0];
        p->partSwim = v[1];
        p->partClimb = v[2];
        p->partFly = v[3];
        p->partStrong = v[4];
        p->partScience = v[5];
    }
    // Moves a part node to a local x of its strip; its volume enters or leaves at the next
    // fixed step and stays from the one after.
    void PutAt(const std::string& pickName, float x) {
        SceneNode* part = PartNode(pickName);
        const glm::vec3 p = part->LocalPosition();
        // Only x changes; keeping y and z leaves the part at the height and depth of its row,
        // where the frame can meet it.
        part->SetLocalPosition({x, p.y, p.z});
        Frames(4);
    }
};

TEST_F(PreviewFrameTest, APartAloneUnderTheFrameIsPreviewedAndBecomesTheGlideTarget) {
    EXPECT_EQ(frame->previewProperty.get(), Record("PickHead3"));
    ASSERT_EQ(frame->PropertiesOver().size(), 1u);
    EXPECT_EQ(frame->PropertiesOver()[0].get(), Record("PickHead3"));
    // The sign flips because the strip moves, not the part: a part at local x 2.3 is centred when
    // the strip stands at -2.3.
    EXPECT_EQ(racer->targetPosition, -Record("PickHead3")->target);
}

// The preview is cleared first, so a null afterwards shows that neither of the two overlapping
// parts was chosen. Moving one of them 2.3 away leaves a single part, which is previewed without
// any further call.
TEST_F(PreviewFrameTest, TwoPartsUnderTheFrameAtOnceAreNeitherPreviewedUntilOneLeaves) {
    frame->previewProperty = nullptr;
    PutAt("PickHead1", 0.4f);
    Frames(5);
    EXPECT_EQ(frame->PropertiesOver().size(), 2u);
    EXPECT_EQ(frame->previewProperty.get(), nullptr);
    PutAt("PickHead1", -2.3f);
    EXPECT_EQ(frame->PropertiesOver().size(), 1u);
    EXPECT_EQ(frame->previewProperty.get(), Record("PickHead3"));
}

struct StayCase {
    bool canCollideP;  // the strip rests
    bool frameShown;   // canCollide
};
void PrintTo(const StayCase& c, std::ostream* os) {
    *os << (c.canCollideP ? "resting" : "gliding") << (c.frameShown ? ", shown" : ", hidden");
}

class Stay : public PreviewFrameTest, public ::testing::WithParamInterface<StayCase> {};

// The preview follows the part in all four cases. The new target needs both a resting strip and a
// shown frame, while the bars depend on the frame being shown and not on the strip.
TEST_P(Stay, APartUnderTheFrameIsPreviewedButRetargetsOnlyARestingStripWithTheFrameShown) {
    const StayCase& c = GetParam();
    racer->state = "";  // the frame alone: the racer's input would renew the target itself
    SetValues(Record("PickHead1"), {0, 3, 0, 0, 0, 0});
    if (!c.frameShown) frame->HideFrame();
    // Read after HideFrame, so whatever hiding does to the bars is not taken for a change made by
    // the preview. Head 1's swim value of 3 makes a real update visible.
    const float swimBefore = hud->propertyValuesGreen[1];
    frame->canCollideP = c.canCollideP;
    // A marker value: if it is still there at the end, the frame did not retarget.
    racer->targetPosition = 0.5f;
    // The centre head moves off and the head on its left comes under the frame.
    PutAt("PickHead3", 1.6f);
    // The centre head has to leave first; with both under the frame neither would be previewed.
    PutAt("PickHead1", 0.0f);
    EXPECT_EQ(frame->previewProperty.get(), Record("PickHead1"));
    const bool retargets = c.canCollideP && c.frameShown;
    EXPECT_EQ(racer->targetPosition, retargets ? -Record("PickHead1")->target : 0.5f);
    EXPECT_EQ(hud->propertyValuesGreen[1] != swimBefore, c.frameShown) << "preview bars";
}

INSTANTIATE_TEST_SUITE_P(PreviewFrame, Stay,
                         ::testing::Values(StayCase{true, true}, StayCase{false, true},
                                           StayCase{true, false}, StayCase{false, false}));

// Head, hands and the previewed body add up per power: speed is 1 + 0.5 = 1.5, strong is 0.5 + 2 =
// 2.5 and science is -1, so negative values count too. If the worn body were included, its nines
// would raise speed to 10.5.
TEST_F(PreviewFrameTest, ThePreviewSumsThePartWithTheWornPartsOfTheOtherSlotsOnly) {
    PartProperties* head = Record("PickHead0");
    PartProperties* body = Record("PickBody0");
    PartProperties* hands = Record("PickHands0");
    SetValues(head, {1, 0, 0, 0, 0.5f, 0});
    SetValues(body, {9, 9, 9, 9, 9, 9});  // the slot of the previewed part: left out
    SetValues(hands, {0, 0, 2, 0, 0, -1});
    parts->propertiesHead = head;
    parts->propertiesBody = body;
    parts->propertiesHand = hands;
    parts->propertiesLeg = nullptr;  // none is skipped
    SetValues(Record("PickBody1"), {0.5f, 1, 0, 0, 2, 0});
    frame->SetCurrentProperty(Record("PickBody1"));
    const float expected[6] = {1.5f, 1, 2, 0, 2.5f, -1};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(hud->propertyValuesGreen[k], Bar(expected[k]), 1e-5f) << k;
}

TEST_F(PreviewFrameTest, CentringOnAPartMovesTheShownStripAndTheTargetAtOnce) {
    frame->SetCurrentProperty(Record("PickBody2"));
    EXPECT_EQ(frame->previewProperty.get(), Record("PickBody2"));
    // No frame has run since the call, so the strip was placed directly and did not glide.
    EXPECT_NEAR(StripX(), -4.6f, 1e-5f);
    EXPECT_FLOAT_EQ(Strip()->Position().y, ROW.y);
    EXPECT_EQ(racer->targetPosition, StripX());
    // Settling again must not move the strip, which shows that its place and the racer's target
    // agree.
    ASSERT_TRUE(Settle());
    EXPECT_NEAR(StripX(), -4.6f, 1e-5f);
}

struct HideCase {
    float alpha;
    // The limit lies between the cases 0.1 and 0.11, and 0.1 itself still counts as nearly
    // transparent.
    bool clip;  // "HideFrame" plays; else the sprite turns transparent at once
};
void PrintTo(const HideCase& c, std::ostream* os) {
    *os << "alpha " << c.alpha;
}

class Hide : public PreviewFrameTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(Hide, AVisibleFrameFadesByItsClipAndANearlyTransparentOneIsClearedAtOnce) {
    frameSprite->color = {1, 1, 1, GetParam().alpha};
    frame->HideFrame();
    Animation* clips = frameNode->GetComponent<Animation>();
    EXPECT_FALSE(frame->CanCollide());
    EXPECT_EQ(clips->IsPlaying("HideFrame"), GetParam().clip);
    if (!GetParam().clip) {
        EXPECT_EQ(frameSprite->color, glm::vec4(1, 1, 1, 0));
    }
    // Showing must work after both ways of hiding, so it is checked in every case.
    frame->ShowFrame();
    EXPECT_TRUE(frame->CanCollide());
    EXPECT_TRUE(clips->IsPlaying("Default")) << "the appearance";
}

INSTANTIATE_TEST_SUITE_P(PreviewFrame, Hide,
                         ::testing::Values(HideCase{1.0f, true}, HideCase{0.11f, true},
                                           HideCase{0.1f, false}, HideCase{0.0f, false}));

// Switching by name stores the current preview as the remembered part of the strip being left,
// then centres on the one remembered for the strip being opened. The trip to epic and back
// therefore returns to PickBody1 at -2.3.
TEST_F(PreviewFrameTest, ASwitchedStripShowsItsRememberedPartAndTheOtherRemembersItsOwn) {
    frame->SetCurrentProperty(Record("PickBody1"));
    // The strip is switched before the call, as the frame is expected to move the one now shown.
    parts->scrollObject = epic;
    epic->SetActive(true);
    frame->SetCurrentProperty(std::string("epic"));
    EXPECT_EQ(frame->commonStartProperty.get(), Record("PickBody1"));
    EXPECT_EQ(frame->previewProperty.get(), Record("PickHead4"));
    EXPECT_NEAR(epic->Position().x, -Record("PickHead4")->target, 1e-5f);
    parts->scrollObject = common;
    frame->SetCurrentProperty(std::string("common"));
    EXPECT_EQ(frame->epicStartProperty.get(), Record("PickHead4"));
    EXPECT_EQ(frame->previewProperty.get(), Record("PickBody1"));
    EXPECT_NEAR(StripX(), -2.3f, 1e-5f);
}

TEST_F(PreviewFrameTest, ARememberedPartNowWornMovesTheStripToItsLastPlaceAndPreviewsNothing) {
    PartProperties* worn = Record("PickHead4");
    // A target set by hand, so the strip can reach -3 only by reading it from the record, not from
    // where the part's node is now.
    worn->target = 3.0f;
    // Taken off the strip, the part cannot come under the frame, so the strip moves but the
    // preview stays empty.
    PartNode("PickHead4")->SetParent(holder, true);
    parts->scrollObject = epic;
    epic->SetActive(true);
    frame->SetCurrentProperty(std::string("epic"));
    EXPECT_NEAR(epic->Position().x, -3.0f, 1e-5f);
    EXPECT_EQ(racer->targetPosition, -3.0f);
    EXPECT_EQ(frame->previewProperty.get(), nullptr);
    EXPECT_TRUE(frame->PropertiesOver().empty());
}

struct TrackCase {
    std::string mode;
    bool commonFollows;
    bool epicFollows;
};
void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << c.mode;
}

class Track : public PreviewFrameTest, public ::testing::WithParamInterface<TrackCase> {};

// Both strips remember the same old part, so PartsPick::mode alone decides which of the two is
// replaced. The second exchange involves parts that neither strip remembers and must change
// nothing.
TEST_P(Track, AnExchangeKeepsTheShownStripsRememberedPartInStep) {
    PartProperties* oldProp = Record("PickBody1");
    PartProperties* newProp = Record("PickBody0");
    frame->commonStartProperty = oldProp;
    frame->epicStartProperty = oldProp;
    PartsPick::mode = GetParam().mode;
    frame->TryChangePartProperty(oldProp, newProp);
    EXPECT_EQ(frame->commonStartProperty.get(), GetParam().commonFollows ? newProp : oldProp);
    EXPECT_EQ(frame->epicStartProperty.get(), GetParam().epicFollows ? newProp : oldProp);
    frame->TryChangePartProperty(Record("PickHead1"), Record("PickHead2"));  // not remembered
    EXPECT_EQ(frame->commonStartProperty.get(), GetParam().commonFollows ? newProp : oldProp);
}

INSTANTIATE_TEST_SUITE_P(PreviewFrame, Track,
                         ::testing::Values(TrackCase{"common", true, false},
                                           TrackCase{"epic", false, true},
                                           TrackCase{"", false, true}));

}  // namespace
}  // namespace mf::test
