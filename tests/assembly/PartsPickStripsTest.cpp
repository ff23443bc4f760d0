/*
 * Checks the two part strips of the assembly screen: switching between them, marking new parts,
 * showing a store part to try, and leaving the screen at the game start. A rarity button swaps the
 * active strip, sets the racer's drag range and brings back the part last previewed there. The
 * strip's x is the negative of the centred record's target, which is how the tests tell what is in
 * the middle. The mode, the picks and the side limits are static, and picks have to be set before
 * the screen is opened.
 */
#include <gtest/gtest.h>

#include <limits>

#include "assembly/PickScreenTestKit.h"

namespace mf::test {
namespace {

// The largest finite float, not infinity. Its negative is the lowest float, so one constant serves
// both ends of the drag range.
constexpr float UNBOUNDED = std::numeric_limits<float>::max();

class PartsPickStripsTest : public PickScreenTest {
protected:
    // The level goes in before the build because the screen depends on it: level 1 comes up with
    // the side detectors disabled, level 2 with them in use.
    void Open(int level, std::vector<Part> partList = DefaultParts()) {
        game->currentLevel = level;
        BuildAssembly(partList);
        // A fatal failure here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_TRUE(Settle());
    }
    // An empty reference counts as inactive, so detectors that have been forgotten can be asked
    // about too.
    bool Active(const Ref<SideCheck>& d) { return d && d->Node().ActiveSelf(); }
    // The part must carry a NewIndicator node, because the result of the search is used directly.
    SpriteRenderer* NewSymbol(const std::string& pickName) {
        return PartNode(pickName)->FindDeep("NewIndicator")->GetComponent<SpriteRenderer>();
    }
};

TEST_F(PartsPickStripsTest, TheEpicButtonShowsTheEpicStripWithItsDetectorsAndNoBound) {
    Open(2);
    Press("EpicButton");
    EXPECT_EQ(PartsPick::mode, "epic");
    EXPECT_EQ(parts->scrollObject.get(), epic);
    EXPECT_TRUE(epic->ActiveSelf());
    EXPECT_FALSE(common->ActiveSelf());
    EXPECT_TRUE(Active(SideCheck::epicL));
    EXPECT_TRUE(Active(SideCheck::epicR));
    EXPECT_FALSE(Active(SideCheck::commonL));
    EXPECT_FALSE(Active(SideCheck::commonR));
    // With detectors in use the drag range is left open at both ends; compare the level 1 test
    // below, where the range itself holds the limits.
    EXPECT_EQ(racer->moveMin, -UNBOUNDED);
    EXPECT_EQ(racer->moveMax, UNBOUNDED);
    EXPECT_EQ(frame->previewProperty.get(), Record("PickHead4"));
    Press("CommonButton");
    EXPECT_EQ(PartsPick::mode, "common");
    EXPECT_TRUE(common->ActiveSelf());
    EXPECT_FALSE(epic->ActiveSelf());
    EXPECT_TRUE(Active(SideCheck::commonL));
    EXPECT_FALSE(Active(SideCheck::epicR));
}

TEST_F(PartsPickStripsTest, WithTheDetectorsOffOnlyTheDragRangeChanges) {
    Open(1);
    ASSERT_TRUE(SideCheck::disableSides);
    SideCheck::epicMin = -2.3f;
    SideCheck::epicMax = 4.6f;
    parts->ShowEpic();
    // The strip moves opposite to the part being looked for, so the limits are negated and change
    // places: epicMax 4.6 becomes the minimum -4.6, and epicMin -2.3 becomes the maximum 2.3.
    EXPECT_EQ(racer->moveMin, -4.6f);
    EXPECT_EQ(racer->moveMax, 2.3f);
    EXPECT_TRUE(epic->ActiveSelf());
    SceneNode* detector = assembly->FindDeep("SideCheck epicR");
    EXPECT_FALSE(detector->ActiveSelf()) << "forgotten detectors stay as they were";
    parts->ShowCommon();
    EXPECT_NEAR(racer->moveMin, -SideCheck::commonMax, 1e-6f);
    EXPECT_NEAR(racer->moveMax, -SideCheck::commonMin, 1e-6f);
}

TEST_F(PartsPickStripsTest, EachStripComesBackWithThePartLastPreviewedOnIt) {
    Open(2);
    // Moves the common strip away from its starting part, so that returning to PickBody2 cannot be
    // mistaken for a reset.
    frame->SetCurrentProperty(Record("PickBody2"));
    ASSERT_TRUE(Settle());
    Press("EpicButton");
    ASSERT_TRUE(Settle());
    Press("CommonButton");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(frame->previewProperty.get(), Record("PickBody2"));
    EXPECT_NEAR(StripX(), 4.6f * -1.0f, 1e-5f);
}

TEST_F(PartsPickStripsTest, ARarityButtonForTheStripAlreadyShownChangesNothing) {
    Open(2);
    frame->SetCurrentProperty(Record("PickBody1"));
    ASSERT_TRUE(Settle());
    PartProperties* epicStart = frame->epicStartProperty.get();
    ASSERT_EQ(epicStart, Record("PickHead4"));
    // Leaving a strip stores its previewed part. A repeated press must not count as leaving, or
    // PickBody1 would be stored as the epic strip's part.
    Press("CommonButton");
    EXPECT_EQ(frame->epicStartProperty.get(), epicStart) << "the epic strip keeps its part";
    EXPECT_EQ(frame->previewProperty.get(), Record("PickBody1"));
    EXPECT_NEAR(StripX(), -2.3f, 1e-5f);
    Press("EpicButton");
    // The same the other way round: the second press must not store the epic head as the common
    // strip's part.
    Press("EpicButton");
    EXPECT_EQ(frame->commonStartProperty.get(), Record("PickBody1"));
    Press("CommonButton");
    EXPECT_EQ(frame->previewProperty.get(), Record("PickBody1"));
}

struct NewSymbolCase {
    int level;
    bool centresFirst;
};
void PrintTo(const NewSymbolCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class NewSymbols : public PartsPickStripsTest,
                   public ::testing::WithParamInterface<NewSymbolCase> {};

TEST_P(NewSymbols, APacketsPartsGetTheNewSymbolAndAfterLevelOneTheFirstIsCentred) {
    Open(GetParam().level);
    // Puts one head and one body into packet 1. The head counts as the first, so it is the one
    // centred after level 1.
    Record("PickHead1")->packet = 1;
    Record("PickBody2")->packet = 1;
    parts->ShowNewSymbol(1);
    EXPECT_EQ(NewSymbol("PickHead1")->color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(NewSymbol("PickBody2")->color, glm::vec4(1, 1, 1, 1));
    // Alpha 0 is how a symbol is hidden; the node itself stays in place.
    EXPECT_EQ(NewSymbol("PickBody1")->color.a, 0.0f);
    if (GetParam().centresFirst) {
        EXPECT_EQ(frame->previewProperty.get(), Record("PickHead1"));
        EXPECT_NEAR(StripX(), -Record("PickHead1")->target, 1e-5f);
    } else {
        // On level 1 the symbols appear but the strip keeps its starting part, PickHead3, in the
        // middle.
        EXPECT_EQ(StripX(), 0.0f);
        EXPECT_EQ(frame->previewProperty.get(), Record("PickHead3"));
    }
}

INSTANTIATE_TEST_SUITE_P(PartsPick, NewSymbols,
                         ::testing::Values(NewSymbolCase{1, false}, NewSymbolCase{2, true}));

TEST_F(PartsPickStripsTest, APacketNoPartBelongsToChangesNothing) {
    Open(2);
    // Level 2 is used because a packet with parts would move the strip there, so an offset of 0
    // means something.
    parts->ShowNewSymbol(6);
    parts->ShowNewSymbol(6, false);
    for (const char* name : {"PickHead1", "PickHead2", "PickBody1", "PickBody2"})
        EXPECT_EQ(NewSymbol(name)->color.a, 0.0f) << name;
    EXPECT_EQ(StripX(), 0.0f);
}

TEST_F(PartsPickStripsTest, AShownNewSymbolFadesOutOnTheTapAndATransparentOneIsLeft) {
    Open(2);
    NewSymbol("PickBody1")->color = {1, 1, 1, 1};
    parts->HideNewSymbol(PartNode("PickBody1"));
    EXPECT_TRUE(NewSymbol("PickBody1")->Node().GetComponent<Animation>()->IsPlaying());
    // An alpha of 0.1 already counts as transparent, so the fade is not started for a faint symbol
    // either.
    NewSymbol("PickBody2")->color = {1, 1, 1, 0.1f};
    parts->HideNewSymbol(PartNode("PickBody2"));
    EXPECT_FALSE(NewSymbol("PickBody2")->Node().GetComponent<Animation>()->IsPlaying());
    // A null part has to be accepted; there is nothing to compare, the call just has to return.
    parts->HideNewSymbol(nullptr);
}

// The lucky wheel's store part 2 is the epic head 4; its try copy waits, inactive, on the
// common strip, and the special head marks the place where it is shown.
class TryPart : public PartsPickStripsTest {
protected:
    // Builds the screen itself instead of calling Open, because the store part has to be set up
    // from inside the build.
    void OpenWithTryPart(const std::string& copyName) {
        std::vector<Part> list = DefaultParts();
        list.push_back({"HeadSpecial", "PickHeadSpecial", "common"});
        game->currentLevel = 2;
        BuildAssembly(list, [&] {
            // The shared store index 2 ties the epic head to its try copy. Both use the pick name
            // PickHead4, so the copy gets the key "try" to be found by.
            Record("PickHead4")->storePartIndex = 2;
            // This local hides the member of the same name, which is filled in only after the
            // screen has settled.
            SceneNode* copy = AddPart({copyName, "PickHead4", "common", "try", false});
            Record("try")->storePartIndex = 2;
            copy->SetLocalPosition({0, -5, 0});
            copy->SetActive(false);
            // Six entries make 0 to 5 the valid store indices, which is why -1 and 6 are used
            // later as indices without a part.
            shopParts.resize(6);
            shopParts[2] = copy;
        });
        ASSERT_TRUE(Settle());
        special = PartNode("PickHeadSpecial");
        copy = PartNode("try");
        ASSERT_TRUE(special->ActiveSelf()) << "offered: a store part is not owned";
    }
    SceneNode* special = nullptr;
    SceneNode* copy = nullptr;
};

TEST_F(TryPart, TheWonStorePartStandsInTheSpecialHeadsPlacePreviewedAndWearable) {
    OpenWithTryPart("HeadScience4");
    // Read before the call, since the copy takes over this place and target.
    const float specialX = special->LocalPosition().x;
    const float specialTarget = Record("PickHeadSpecial")->target;
    const float y = copy->Position().y;
    parts->ShowTryPart(2);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_FALSE(special->ActiveSelf());
    EXPECT_EQ(Record("try")->target, specialTarget);
    EXPECT_NEAR(copy->LocalPosition().x, specialX, 1e-5f) << "in the special head's place";
    EXPECT_NEAR(copy->Position().y, y, 1e-5f);
    EXPECT_NEAR(copy->Position().x, frameNode->Position().x, 1e-5f) << "centred";
    EXPECT_EQ(frame->previewProperty.get(), Record("try"));
    EXPECT_NEAR(StripX(), -specialTarget, 1e-5f);
    // The slot entry bearing the copy's name now refers to the copy, so the tap below wears it as
    // head 4 and pickedParts[0] becomes 4.
    EXPECT_EQ(parts->heads[4].get(), copy);
    // Put on by a tap like any part of the common strip (once it stands in the row).
    copy->SetPosition({copy->Position().x, ROW.y, ROW.z});
    ASSERT_TRUE(Settle());
    Tap(ScreenPointOf(&Record("try")->Node()));
    RunFor(1.5);
    EXPECT_EQ(PartsPick::pickedParts[0], 4);
    EXPECT_EQ(copy->Parent(), holder);
}

TEST_F(TryPart, ATryPartWhoseNameNoSlotEntryBearsIsShownButCannotBePutOn) {
    OpenWithTryPart("HeadScience9");
    // Kept for comparison: no entry is called HeadScience9, so the whole list must stay as it was,
    // although the copy is still shown and previewed.
    const std::vector<Ref<SceneNode>> heads = parts->heads;
    parts->ShowTryPart(2);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(frame->previewProperty.get(), Record("try"));
    EXPECT_EQ(parts->heads, heads);
    for (int index : {-1, 6}) parts->ShowTryPart(index);  // no such store part: nothing
}

TEST_F(PartsPickStripsTest, TheGameStartHandsTheCharacterToTheCountdownAndSwitchesTheScreenOff) {
    PartsPick::pickedParts = {0, 2, 0, 0};
    Open(2);
    // The camera needs a clip of this name for the start to have something to play.
    HUDScene::Animated(&camera->Node(), "Default")->clips.push_back(HUDScene::Clip("CamGameStart"));
    parts->propertiesBody = Record("PickBody2");
    Record("PickBody2")->partFly = 1.0f;
    Press("TapToPlayButton");
    ASSERT_TRUE(parts->transforming);
    // The press has already run one frame, so the time of the click lies one frame back.
    const double start = engine.GameTime() - FRAME;  // the click's frame
    EXPECT_FALSE(frameNode->ActiveSelf());
    EXPECT_TRUE(holder->GetComponent<Animation>()->IsPlaying());
    EXPECT_TRUE(camera->Node().GetComponent<Animation>()->IsPlaying("CamGameStart"));
    EXPECT_FLOAT_EQ(powers->flyVal, 7.05f);
    for (const char* worn : {"PickHead0", "PickBody2", "PickHands0", "PickLegs0"})
        EXPECT_EQ(PartNode(worn)->Parent(), holder) << worn;
    // The countdown must not begin before 2 seconds have passed. The small tolerance keeps
    // rounding in the summed frame times from adding an extra frame.
    while (engine.GameTime() < start + 2.0 - 1e-6) {
        ASSERT_NE(racer->state, "countdown") << engine.GameTime() - start;
        Frame(FRAME);
    }
    EXPECT_EQ(racer->state, "countdown");
    EXPECT_TRUE(hudScene->Shown("Countdown"));
    const double shown = engine.GameTime();
    // The screen has to stay active for another 0.05 seconds after the countdown appears, and goes
    // off with the frame after that.
    while (engine.GameTime() < shown + 0.05 - 1e-6) {
        ASSERT_TRUE(assembly->ActiveSelf());
        Frame(FRAME);
    }
    Frame(FRAME);
    EXPECT_FALSE(assembly->ActiveSelf()) << "the assembly screen is gone for the level";
    // The flag stays set after the start, unlike a state that ends with the screen.
    EXPECT_TRUE(parts->transforming);
}

}  // namespace
}  // namespace mf::test
