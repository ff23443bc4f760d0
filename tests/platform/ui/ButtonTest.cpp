/*
 * Drives buttons through scripted taps and drags, direct pointer and mouse input, and calls to
 * Click, then compares the recorded button names with the expected order. Input is queued first
 * and takes effect when Steps runs frames, so the checks sit between steps to tell a press from
 * its release. Further tests cover which graphic receives a pointer, the tints, the life of
 * listeners, and bindings read from scene JSON or carried along by a copy.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestSupport.h"

namespace mf {
namespace {

using test::Box;
using Clicks = std::vector<std::string>;

// UiWorld supplies the engine, the canvas and the input. Buttons from its MakeButton add their
// name to clicks when clicked, and that list is what most checks here read.
class ButtonClicks : public ::testing::Test, protected test::UiWorld {};

TEST_F(ButtonClicks, ScriptedTapClicksOnceOnRelease) {
    MakeButton("Play", {200, 400}, {140, 60});
    // The button covers x 200 to 340 and y 400 to 460, so (270, 430) is its centre.
    Play(R"({"events": [{"frame": 30, "tap": [270, 430]}]})");
    Steps(30);
    EXPECT_TRUE(clicks.empty()) << "nothing on the press";
    Steps(1);
    EXPECT_EQ(clicks, Clicks{"Play"});
    // Further frames without input must not repeat the click.
    Steps(20);
    EXPECT_EQ(clicks, Clicks{"Play"});
}

// A button that should not click, and how it got that way.
struct NoClickCase {
    const char* name;
    // Runs on the finished button before the tap is scripted. A plain function pointer is enough
    // because the lambdas below capture nothing.
    void (*spoil)(Button& button);
};

class ButtonThatCannotClick : public ::testing::TestWithParam<NoClickCase>, protected test::UiWorld {};

TEST_P(ButtonThatCannotClick, IgnoresATap) {
    Button* b = MakeButton("Play", {200, 400}, {140, 60});
    GetParam().spoil(*b);
    Play(R"({"events": [{"frame": 2, "tap": [270, 430]}]})");
    Steps(5);
    EXPECT_TRUE(clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Button, ButtonThatCannotClick,
    ::testing::Values(NoClickCase{"NotInteractable", [](Button& b) { b.interactable = false; }},
                      NoClickCase{"NodeInactive", [](Button& b) { b.Node().SetActive(false); }},
                      NoClickCase{"ParentInactive",
                                  [](Button& b) { b.Node().Parent()->SetActive(false); }},
                      NoClickCase{"ComponentDisabled", [](Button& b) { b.SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonClicks, BecomingNonInteractableDuringThePressPreventsTheClick) {
    Button* b = MakeButton("Play", {200, 400}, {140, 60});
    // The hold keeps the pointer down beyond the third step, so the flag changes between press and
    // release. Being interactable at the press is not enough.
    Play(R"({"events": [{"frame": 2, "tap": [270, 430], "hold": 0.1}]})");
    Steps(3);
    b->interactable = false;
    Steps(10);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonClicks, TopmostOfTwoOverlappingButtonsWins) {
    MakeButton("Lower", {100, 100}, {200, 100});
    MakeButton("Upper", {200, 150}, {200, 100});  // a later sibling draws on top
    // Lower covers (100, 100) to (300, 200) and Upper (200, 150) to (400, 250). The first tap lies
    // in both and goes to Upper; the second lies in Lower alone and the third in Upper alone.
    Play(R"({"events": [{"frame": 2, "tap": [250, 175]},
                        {"frame": 5, "tap": [120, 120]},
                        {"frame": 8, "tap": [380, 240]}]})");
    Steps(12);
    EXPECT_EQ(clicks, (Clicks{"Upper", "Lower", "Upper"}));
}

// Both buttons fill the same box, so the canvases alone decide. Popup comes first in the tree and
// would lose on equal order, but its 5 beats the default of the later canvas.
TEST_F(ButtonClicks, CanvasOfHigherSortOrderCoversOneLaterInTheTree) {
    SceneNode* popup = SceneNode::Create("Popup");
    popup->AddComponent<Canvas>()->sortOrder = 5;
    SceneNode* later = SceneNode::Create("Later");
    later->AddComponent<Canvas>();
    MakeButton("Front", {100, 100}, {200, 100}, popup);
    MakeButton("Behind", {100, 100}, {200, 100}, later);
    Play(R"({"events": [{"frame": 2, "tap": [150, 150]}]})");
    Steps(4);
    EXPECT_EQ(clicks, Clicks{"Front"});
    popup->GetComponent<Canvas>()->sortOrder = 0;  // equal order: the tree decides
    // Frame numbers count from the start of the world and not from this call: four frames have
    // run, so frame 6 falls within the next four.
    Play(R"({"events": [{"frame": 6, "tap": [150, 150]}]})");
    Steps(4);
    EXPECT_EQ(clicks, (Clicks{"Front", "Behind"}));
}

TEST_F(ButtonClicks, PressThatMovesOffBeforeReleaseDoesNotClick) {
    MakeButton("Play", {200, 400}, {140, 60});
    // The button's top edge is y = 460. The first drag ends above it at 600; the second passes
    // through 600 but is released at (260, 420), inside again. What counts is where the press
    // began and where it ended, not the way between.
    Play(R"({"events": [{"frame": 2, "drag": {"from": [270, 430], "to": [270, 600], "seconds": 0.1}},
                        {"frame": 20, "drag": {"from": [270, 430], "path": [[270, 600]],
                                               "to": [260, 420], "seconds": 0.1}}]})");
    Steps(15);
    EXPECT_TRUE(clicks.empty()) << "released off the button";
    Steps(15);
    EXPECT_EQ(clicks, Clicks{"Play"}) << "left the button and came back before release";
}

TEST_F(ButtonClicks, PressThatBeganElsewhereDoesNotClick) {
    MakeButton("Play", {200, 400}, {140, 60});
    // The reverse case: the release is on the button, but the press at (10, 10) was not.
    Play(R"({"events": [{"frame": 2, "drag": {"from": [10, 10], "to": [270, 430], "seconds": 0.1}}]})");
    Steps(15);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonClicks, CaptionOnTheButtonPassesThePressToIt) {
    Button* b = MakeButton("TapToPlayButton", {200, 400}, {140, 60});
    // The caption lies over the tap point and is itself hit first; the press then has to find the
    // button on its parent.
    SceneNode* caption = Box("TapToPlayText", &b->Node(), {10, 10}, {120, 40});
    caption->AddComponent<Text>()->text = "TRY AGAIN";
    Play(R"({"events": [{"frame": 2, "tap": [270, 430]}]})");
    Steps(4);
    EXPECT_EQ(clicks, Clicks{"TapToPlayButton"});
}

TEST_F(ButtonClicks, GraphicOnTopBlocksUnlessItIsNoRaycastTarget) {
    MakeButton("Play", {200, 400}, {140, 60});
    // Added after the button, so it is drawn above it, and large enough to cover both the tap
    // point and (10, 10).
    Image* veil = Box("Veil", canvas, {0, 0}, {540, 960})->AddComponent<Image>();
    veil->color = {0, 0, 0, 0};  // invisible, still in the way
    Play(R"({"events": [{"frame": 2, "tap": [270, 430]}, {"frame": 6, "tap": [270, 430]}]})");
    Steps(4);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(UiSystem::IsPointerOverUi({10, 10}));
    // Changed between the two scripted taps: the one at frame 2 was blocked, the one at frame 6
    // gets through.
    veil->raycastTarget = false;
    Steps(4);
    EXPECT_EQ(clicks, Clicks{"Play"});
    EXPECT_FALSE(UiSystem::IsPointerOverUi({10, 10}));
}

TEST_F(ButtonClicks, IsPointerOverUiOnlyOnTheInterface) {
    MakeButton("Play", {200, 400}, {140, 60});
    EXPECT_TRUE(UiSystem::IsPointerOverUi({270, 430}));
    EXPECT_TRUE(UiSystem::IsPointerOverUi({200, 400})) << "edges count";
    // Ten units above the top edge at y = 460.
    EXPECT_FALSE(UiSystem::IsPointerOverUi({270, 470}));
    // This disables the component and leaves its node active, which is already enough to take the
    // canvas's graphics out of the hit test.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(UiSystem::IsPointerOverUi({270, 430})) << "nothing without an active canvas";
}

// Mouse clicks, with the mouse as finger 0 and as a mouse of its own: one click either way.
class MouseClicks : public ::testing::TestWithParam<bool>, protected test::UiWorld {};

TEST_P(MouseClicks, ClickOnce) {
    MakeButton("Play", {200, 400}, {140, 60});
    // Set before any mouse event, so that press and release take the same route.
    Input().mouseActsAsTouch = GetParam();
    Input().MouseMove({270, 430});
    Input().MouseButton(0, true, {270, 430});
    Steps(1);
    EXPECT_TRUE(clicks.empty());
    // The release is slightly off the press point but still inside the button; a click does not
    // need the same point twice.
    Input().MouseButton(0, false, {272, 431});
    Steps(1);
    EXPECT_EQ(clicks, Clicks{"Play"});
    // Pressed on the button, released beside it.
    Input().MouseButton(0, true, {270, 430});
    Steps(1);
    Input().MouseButton(0, false, {100, 100});
    Steps(2);
    EXPECT_EQ(clicks, Clicks{"Play"});
}

INSTANTIATE_TEST_SUITE_P(Button, MouseClicks, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AsFingerZero" : "AsMouse"; });

TEST_F(ButtonClicks, TwoFingersOnTwoButtonsEachClickTheirOwn) {
    MakeButton("Left", {0, 0}, {100, 100});
    MakeButton("Right", {200, 0}, {100, 100});
    Input().PointerDown(1, {50, 50});
    Input().PointerDown(2, {250, 50});
    Steps(1);
    Input().PointerUp(2, {250, 50});
    Steps(1);
    EXPECT_EQ(clicks, Clicks{"Right"});
    // The press began on Left and ends on Right, so neither clicks. The earlier click on Right
    // came from finger 2, which shows that presses are tracked per finger.
    Input().PointerUp(1, {250, 50});  // finger 1 slid over to the other button
    Steps(1);
    EXPECT_EQ(clicks, Clicks{"Right"});
}

TEST_F(ButtonClicks, LooksFollowPressAndInteractable) {
    Button* b = MakeButton("Play", {200, 400}, {140, 60});
    Image* image = b->Node().GetComponent<Image>();
    image->color = {1, 1, 1, 0.5f};
    Steps(1);
    // The tint is brought up to date as frames run, so each change of state in this test is
    // followed by a step before its check.
    EXPECT_EQ(image->tint, b->normalColor);
    Input().PointerDown(1, {270, 430});
    Steps(1);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(image->tint, b->pressedColor);
    // The drawn colour is the product of tint and colour, component by component, so the half
    // alpha set above also halves the alpha of the pressed look.
    EXPECT_EQ(image->DrawColor(), b->pressedColor * glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(image->color, glm::vec4(1, 1, 1, 0.5f)) << "the game's colour is left alone";
    Input().PointerMove(1, {10, 10});
    Steps(1);
    // The finger is still down here: the pressed look needs the pointer to be over the button as
    // well as held.
    EXPECT_FALSE(b->IsPressed()) << "the pointer left the button";
    Input().PointerUp(1, {10, 10});
    b->interactable = false;
    Steps(1);
    EXPECT_EQ(image->tint, b->disabledColor);
    b->interactable = true;
    Steps(1);
    EXPECT_EQ(image->tint, b->normalColor);
}

TEST_F(ButtonClicks, ListenersAreCalledInOrderAndCanBeRemoved) {
    Button* b = MakeButton("Play", {200, 400}, {140, 60});
    b->onClick.AddListener([this, b] {
        clicks.push_back("second");
        b->onClick.RemoveAllListeners();  // safe while the listeners run
    });
    b->Click();
    EXPECT_EQ(clicks, (Clicks{"Play", "second"}));
    // The list is empty by now, so this call adds nothing, not even the entry that MakeButton's
    // listener made the first time.
    b->Click();
    EXPECT_EQ(clicks, (Clicks{"Play", "second"}));
    EXPECT_EQ(b->onClick.ListenerCount(), 0u);
}

TEST_F(ButtonClicks, ListenerOfADestroyedOwnerIsSkipped) {
    Button* b = MakeButton("Play", {200, 400}, {140, 60});
    SceneNode* owner = SceneNode::Create("Owner");
    // The second argument ties the listener to a node: once that node is destroyed the listener is
    // passed over, so it cannot run for an owner that is gone.
    b->onClick.AddListener([this] { clicks.push_back("owner"); }, owner);
    b->Click();
    engine.Destroy(owner);
    Steps(1);
    b->Click();
    EXPECT_EQ(clicks, (Clicks{"Play", "owner", "Play"}));
    // There were two listeners; the dead owner's entry has been removed and not merely skipped,
    // which leaves the one from MakeButton.
    EXPECT_EQ(b->onClick.ListenerCount(), 1u);
}

// A component with a named method, as a HUD handler would be.
class Handler : public Component {
    MF_COMPONENT(UiTestHandler)
public:
    int presses = 0;
    // Bindings find the method through this string, so it must match the "method" value in the
    // scene data. The "component" value is matched against the name given to MF_COMPONENT, not the
    // class name.
    static void Describe(FieldList& f) { f.Method("OnPlayPressed", &Handler::OnPlayPressed); }
    void OnPlayPressed() { ++presses; }
};

TEST_F(ButtonClicks, SceneBindingCallsTheNamedMethod) {
    Handler* handler = SceneNode::Create("HUD")->AddComponent<Handler>();
    Button* b = MakeButton("Play", {200, 400}, {140, 60});
    test::DirectReader reader;
    std::vector<ClickBinding> bindings;
    // The HUD node has to exist before this call, because an unknown node name is reported as a
    // failure while reading.
    ASSERT_TRUE(FieldTraits<std::vector<ClickBinding>>::Read(
        nlohmann::json::parse(R"([{"node": "HUD", "method": "OnPlayPressed"},
                                  {"node": "HUD", "component": "UiTestHandler", "method": "OnPlayPressed"}])"),
        bindings, reader));
    ASSERT_TRUE(reader.failures.empty()) << reader.failures[0];
    b->onClickBindings = bindings;
    Play(R"({"events": [{"frame": 2, "tap": [270, 430]}]})");
    Steps(4);
    // Two bindings, one finding the component by its method and one by its type name, reach the
    // same handler, so a single tap counts twice. The listener added in code runs as well.
    EXPECT_EQ(handler->presses, 2);
    EXPECT_EQ(clicks, Clicks{"Play"});
}

TEST_F(ButtonClicks, SceneBindingErrorsNameTheProblem) {
    SceneNode::Create("HUD")->AddComponent<Handler>();
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"node": "Nowhere", "method": "OnPlayPressed"})", "names no node"},
        {R"({"node": "HUD", "method": "OnPausePressed"})", "has no component with a method \"OnPausePressed\""},
        {R"({"node": "HUD", "component": "Camera", "method": "OnPlayPressed"})", "has no Camera"},
        {R"({"node": "HUD"})", "expected {\"node\""},
        {R"({"node": "HUD", "method": "OnPlayPressed", "target": 1})", "unknown field \"target\""},
    };
    for (const auto& [json, expected] : cases) {
        // A fresh reader for each case, so that exactly one failure can be expected and an earlier
        // case cannot satisfy a later one.
        test::DirectReader reader;
        ClickBinding binding;
        FieldTraits<ClickBinding>::Read(nlohmann::json::parse(json), binding, reader);
        ASSERT_EQ(reader.failures.size(), 1u) << json;
        EXPECT_NE(reader.failures[0].find(expected), std::string::npos) << reader.failures[0];
    }
}

TEST_F(ButtonClicks, InstantiatedButtonKeepsBindingsIntoTheCopy) {
    SceneNode* panel = SceneNode::Create("Panel", canvas);
    Handler* handler = SceneNode::Create("Handler", panel)->AddComponent<Handler>();
    Button* b = MakeButton("Play", {200, 400}, {140, 60}, panel);
    // Handler and button both sit under the panel that gets copied. The reference must therefore
    // be redirected to the copied Handler; if it kept pointing at the original, the original's
    // count would rise instead. The empty component name leaves the search to the method name.
    b->onClickBindings.push_back({Ref<SceneNode>(&handler->Node()), "", "OnPlayPressed"});
    SceneNode* copy = engine.Instantiate(*panel, canvas);
    copy->Find("Play")->GetComponent<Button>()->Click();
    EXPECT_EQ(copy->Find("Handler")->GetComponent<Handler>()->presses, 1);
    EXPECT_EQ(handler->presses, 0);
    EXPECT_TRUE(clicks.empty()) << "listeners added in code are not copied";
}

}  // namespace
}  // namespace mf
