/*
 * Checks SideCheck, the detectors at the ends of the part strips that make a strip endless: a part
 * that reaches one is moved to just beyond the part at the opposite end. A detector registers
 * itself in one of four static slots chosen by its node's name, and each strip's lowest and
 * highest part positions are static too. The detectors thus share their state, and a call on one
 * can show or hide all four. The tests build trigger volumes, slide a strip until they meet and
 * read the statics, which OpenLevel resets.
 */
#include "assembly/SideCheck.h"

#include <gtest/gtest.h>

#include "assembly/PartProperties.h"
#include "platform/physics/BoxCollider.h"
#include "race/RaceTestSupport.h"

namespace mf::test {
namespace {

class SideCheckTest : public RaceTest {
protected:
    // A trigger reports an overlap without pushing, so parts and detectors can pass through each
    // other. The size of 1 means that two boxes overlap when they are less than 1 apart on every
    // axis.
    static SceneNode* Box(const std::string& name, SceneNode* parent, glm::vec3 at) {
        SceneNode* n = SceneNode::Create(name, parent);
        n->SetPosition(at);
        BoxCollider* box = n->AddComponent<BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetTrigger(true);
        return n;
    }
    // The name is given when the node is created, before the component is added, because the
    // component registers by that name. The default place lies far from strips built near the
    // origin.
    SideCheck* Detector(const std::string& name, glm::vec3 at = {50, 0, 0}) {
        return Box(name, nullptr, at)->AddComponent<SideCheck>();
    }
    // A part node on a strip at local x, its pick node carrying the record and the volume.
    PartProperties* Part(SceneNode* strip, float x) {
        SceneNode* part = SceneNode::Create("BodyStrong1", strip);
        part->SetLocalPosition({x, 0, 0});
        return Box("PickBody1", part, part->Position())->AddComponent<PartProperties>();
    }
    // Moves the strip so that the part's volume meets the detector at the next fixed step.
    void MeetDetector(SceneNode* strip, PartProperties* p, SceneNode& detector) {
        // Only x is aligned, so the caller must already have the two near enough in y and z to
        // overlap.
        const float dx = detector.Position().x - p->Node().Position().x;
        strip->Translate({dx, 0, 0});
        Frames(3);
    }
};

struct RegistrationCase {
    std::string name;
    Ref<SideCheck>* registered;  // null: none
    std::string side;
};

void PrintTo(const RegistrationCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class Registration : public SideCheckTest,
                     public ::testing::WithParamInterface<RegistrationCase> {};

// All four slots are compared, so a detector that registered twice or in the wrong slot would
// fail. The match is case-sensitive: "CommonR" fills no slot and has no side.
TEST_P(Registration, ADetectorRegistersByTheFirstWordItsNameContains) {
    SideCheck* d = Detector(GetParam().name);
    Ref<SideCheck>* all[] = {&SideCheck::commonR, &SideCheck::commonL, &SideCheck::epicR,
                             &SideCheck::epicL};
    for (Ref<SideCheck>* slot : all) EXPECT_EQ(slot->get() == d, slot == GetParam().registered);
    EXPECT_EQ(d->Side(), GetParam().side);
}

INSTANTIATE_TEST_SUITE_P(
    SideCheck, Registration,
    ::testing::Values(RegistrationCase{"SideCheck commonR", &SideCheck::commonR, "R"},
                      RegistrationCase{"commonL", &SideCheck::commonL, "L"},
                      RegistrationCase{"epicR end", &SideCheck::epicR, "R"},
                      RegistrationCase{"epicL", &SideCheck::epicL, "L"},
                      // "commonR" is tested first
                      RegistrationCase{"epicL commonR", &SideCheck::commonR, "R"},
                      RegistrationCase{"CommonR", nullptr, ""}));

struct WrapCase {
    std::string detector;
    float partX;
    float min, max;  // of the detector's strip before
    float newX, newMin, newMax;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.detector << " at " << c.partX;
}

class Wrap : public SideCheckTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrap, APartReachingAnEndIsPutOneStepBeyondThePartAtTheOtherEnd) {
    const WrapCase& c = GetParam();
    // Picks which pair of static bounds the case sets and later reads; the name's last letter
    // picks the end where the detector stands.
    const bool common = c.detector.find("common") != std::string::npos;
    (common ? SideCheck::commonMin : SideCheck::epicMin) = c.min;
    (common ? SideCheck::commonMax : SideCheck::epicMax) = c.max;
    SceneNode* detector = &Detector(c.detector)->Node();
    SceneNode* strip = SceneNode::Create("Strip");
    strip->SetPosition({0, 3, 0});
    detector->SetPosition({c.detector.back() == 'R' ? 9.2f : -9.2f, 3, 0});
    PartProperties* p = Part(strip, c.partX);
    // Offsets other than zero show that wrapping changes x alone. They are small enough for the
    // unit boxes to overlap still: 0.5 in y and 0.25 in z.
    p->Node().Parent()->SetLocalPosition({c.partX, 0.5f, 0.25f});
    // Lets the volumes exist apart for a while before the strip moves, so the meeting is a fresh
    // entry.
    Frames(2);
    MeetDetector(strip, p, *detector);
    const glm::vec3 local = p->Node().Parent()->LocalPosition();
    EXPECT_NEAR(local.x, c.newX, 1e-5f);
    EXPECT_FLOAT_EQ(local.y, 0.5f);
    EXPECT_FLOAT_EQ(local.z, 0.25f);
    // The target must follow the part, since it is what the strip is later centred by.
    EXPECT_NEAR(p->target, c.newX, 1e-5f);
    EXPECT_NEAR(common ? SideCheck::commonMin : SideCheck::epicMin, c.newMin, 1e-5f);
    EXPECT_NEAR(common ? SideCheck::commonMax : SideCheck::epicMax, c.newMax, 1e-5f);
    // The other strip's bounds are not touched.
    EXPECT_EQ(common ? SideCheck::epicMin : SideCheck::commonMin, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    SideCheck, Wrap,
    ::testing::Values(WrapCase{"commonR", 4.6f, -4.6f, 4.6f, -6.9f, -6.9f, 2.3f},
                      WrapCase{"commonL", -4.6f, -4.6f, 4.6f, 6.9f, -2.3f, 6.9f},
                      WrapCase{"epicR", 2.3f, -2.3f, 2.3f, -4.6f, -4.6f, 0.0f},
                      WrapCase{"epicL", -2.3f, -2.3f, 2.3f, 4.6f, 0.0f, 4.6f}));

TEST_F(SideCheckTest, AVolumeWithoutAPartRecordIsLeftWhereItIs) {
    SideCheck::commonMin = -4.6f;
    SceneNode* detector = &Detector("commonR", {9.2f, 0, 0})->Node();
    // Starts 9.2 away from the detector and has no PartProperties. Both its position and the
    // strip's lower bound must survive the meeting.
    SceneNode* stray = Box("Stray", nullptr, {0, 0, 0});
    Frames(2);
    stray->SetPosition(detector->Position());
    Frames(3);
    EXPECT_FLOAT_EQ(stray->Position().x, 9.2f);
    EXPECT_FLOAT_EQ(SideCheck::commonMin, -4.6f);
}

struct SwitchCase {
    bool disabled;
    bool epicShown;  // OnEpic, else OnCommon
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << (c.disabled ? "off, " : "on, ") << (c.epicShown ? "epic" : "common");
}

class Switching : public SideCheckTest, public ::testing::WithParamInterface<SwitchCase> {};

// Both calls are made on the first detector yet change all four, as they work through the static
// slots. With the switch off neither call hides anything, so all four stay active.
TEST_P(Switching, OneStripsDetectorsShowAndTheOthersHideUnlessTheyAreOff) {
    SideCheck* d[] = {Detector("commonR"), Detector("commonL"), Detector("epicR"),
                      Detector("epicL")};
    // Sets the flag alone. DisableSides would also hide the detectors and empty the slots, leaving
    // nothing for the calls to act on.
    SideCheck::disableSides = GetParam().disabled;
    if (GetParam().epicShown)
        d[0]->OnEpic();
    else
        d[0]->OnCommon();
    const bool commonShown = GetParam().disabled || !GetParam().epicShown;
    const bool epicShown = GetParam().disabled || GetParam().epicShown;
    EXPECT_EQ(d[0]->Node().ActiveSelf(), commonShown);
    EXPECT_EQ(d[1]->Node().ActiveSelf(), commonShown);
    EXPECT_EQ(d[2]->Node().ActiveSelf(), epicShown);
    EXPECT_EQ(d[3]->Node().ActiveSelf(), epicShown);
}

INSTANTIATE_TEST_SUITE_P(SideCheck, Switching,
                         ::testing::Values(SwitchCase{false, true}, SwitchCase{false, false},
                                           SwitchCase{true, true}, SwitchCase{true, false}));

TEST_F(SideCheckTest, SwitchedOffDetectorsAreHiddenAndForgotten) {
    SideCheck* d[] = {Detector("commonR"), Detector("commonL"), Detector("epicR"),
                      Detector("epicL")};
    SideCheck::DisableSides();
    EXPECT_TRUE(SideCheck::disableSides);
    for (SideCheck* detector : d) EXPECT_FALSE(detector->Node().ActiveSelf());
    EXPECT_FALSE(SideCheck::commonR);
    EXPECT_FALSE(SideCheck::commonL);
    EXPECT_FALSE(SideCheck::epicR);
    EXPECT_FALSE(SideCheck::epicL);
    // Switching strips later touches no detector.
    d[0]->Node().SetActive(true);
    // Clears the switch, so that only the emptied slots can explain why OnEpic leaves this common
    // detector visible.
    SideCheck::EnableSides();
    d[0]->OnEpic();
    EXPECT_TRUE(d[0]->Node().ActiveSelf());
}

TEST_F(SideCheckTest, OpeningALevelResetsTheDetectorsTheSwitchAndTheBounds) {
    Detector("commonR");
    Detector("epicL");
    SideCheck::DisableSides();
    // Made after DisableSides, which empties the slots, so that OpenLevel has a registered
    // detector to forget.
    Detector("commonL");
    // The bounds are moved away from zero first, otherwise the zeros checked below would prove
    // nothing.
    SideCheck::commonMin = -9.2f;
    SideCheck::epicMax = 4.6f;
    game->OpenLevel();
    EXPECT_FALSE(SideCheck::disableSides);
    EXPECT_FALSE(SideCheck::commonL);
    EXPECT_EQ(SideCheck::commonMin, 0.0f);
    EXPECT_EQ(SideCheck::epicMax, 0.0f);
    // The step is the distance between neighbouring parts, and unlike the bounds it does not
    // become zero.
    EXPECT_FLOAT_EQ(SideCheck::step, 2.3f);
}

}  // namespace
}  // namespace mf::test
