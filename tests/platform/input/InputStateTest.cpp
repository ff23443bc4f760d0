/*
 * Feeds raw pointer, mouse and key events into an InputState, closes the frame with BeginFrame,
 * and checks the touch phases, button and key edges and axis values that frame shows. Events that
 * arrive in one gap may need several frames to play out, so many tests call BeginFrame again
 * without feeding anything new. Two table-driven suites follow finger 1 and the horizontal axis
 * frame by frame. The single tests cover fingers side by side, the mouse standing in for a finger,
 * ReleaseAll and the static Input front end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputState.h"

namespace mf {
namespace {

using Feed = std::function<void(InputState&)>;

// These helpers capture their arguments by value, so a case table can keep the events and replay
// them later on whichever state it is given.
Feed Down(int id, float x, float y) { return [=](InputState& s) { s.PointerDown(id, {x, y}); }; }
Feed Move(int id, float x, float y) { return [=](InputState& s) { s.PointerMove(id, {x, y}); }; }
Feed Up(int id, float x, float y) { return [=](InputState& s) { s.PointerUp(id, {x, y}); }; }
Feed Cancel(int id) { return [=](InputState& s) { s.PointerCancel(id); }; }

// The phase of a finger, or none when it is not on the screen.
std::optional<TouchPhase> PhaseOf(const InputState& state, int finger) {
    const Touch* t = state.FindTouch(finger);
    // Gives an empty optional for a missing finger, so a comparison with a phase fails as an
    // ordinary expectation instead of reading through a null pointer.
    return t ? std::optional(t->phase) : std::nullopt;
}

// What finger 1 looks like in one frame; no phase means no touch.
struct Seen {
    std::optional<TouchPhase> phase;
    // A row that leaves out the position or delta expects zero: {B, {10, 10}} means the finger
    // began at (10, 10) and has not moved.
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

struct PhaseCase {
    const char* name;
    // An empty inner list is a frame in which no event arrived. The outer list must be as long as
    // `expected`.
    std::vector<std::vector<Feed>> framesOfEvents;  // events fed before each frame
    std::vector<Seen> expected;                      // finger 1 in each frame
};

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto S = TouchPhase::Stationary;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Canceled;

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, FollowTheRawEvents) {
    const PhaseCase& c = GetParam();
    InputState state;
    // The loop runs over `expected` and indexes both lists, so unequal lengths have to stop the
    // test here.
    ASSERT_EQ(c.framesOfEvents.size(), c.expected.size());
    for (std::size_t f = 0; f < c.expected.size(); ++f) {
        // The whole list goes in before the one BeginFrame, so its events compete for the same
        // frame.
        for (const Feed& feed : c.framesOfEvents[f]) feed(state);
        state.BeginFrame(1.0f / 60.0f);
        const Touch* t = state.FindTouch(1);
        const Seen& want = c.expected[f];
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        // Stops the test on a mismatch. Past this line a touch that was found also has an expected
        // phase, so both can be read below.
        ASSERT_EQ(t != nullptr, want.phase.has_value());
        if (!t) continue;
        EXPECT_EQ(t->phase, *want.phase);
        EXPECT_EQ(t->position, want.position);
        EXPECT_EQ(t->deltaPosition, want.delta);
    }
}

// In MovesAfterTheDownWaitForTheNextFrame the down at x 10, the move to 20 and the release at 30
// share one gap. Frame 1 shows Began at 10 and keeps the rest back; frame 2 shows Ended at 30 with
// a delta of 20, so Moved is never seen. Two taps in one gap take four frames in the same way. A
// move to the place where the finger already is reads as Stationary.
INSTANTIATE_TEST_SUITE_P(
    InputState, TouchPhases,
    ::testing::Values(
        PhaseCase{"PressHoldMoveRelease",
                  {{Down(1, 10, 10)}, {}, {Move(1, 15, 12)}, {Move(1, 15, 12)}, {Up(1, 16, 12)}, {}},
                  {{B, {10, 10}}, {S, {10, 10}}, {M, {15, 12}, {5, 2}}, {S, {15, 12}},
                   {E, {16, 12}, {1, 0}}, {}}},
        PhaseCase{"QuickTapBetweenFramesIsNotLost",
                  {{Down(1, 10, 10), Up(1, 10, 10)}, {}, {}},
                  {{B, {10, 10}}, {E, {10, 10}}, {}}},
        PhaseCase{"MovesAfterTheDownWaitForTheNextFrame",
                  {{Down(1, 10, 10), Move(1, 20, 10), Up(1, 30, 10)}, {}, {}},
                  {{B, {10, 10}}, {E, {30, 10}, {20, 0}}, {}}},
        PhaseCase{"TwoTapsInOneGapComeOneAfterTheOther",
                  {{Down(1, 1, 1), Up(1, 1, 1), Down(1, 5, 5), Up(1, 5, 5)}, {}, {}, {}, {}},
                  {{B, {1, 1}}, {E, {1, 1}}, {B, {5, 5}}, {E, {5, 5}}, {}}},
        PhaseCase{"CanceledTouch", {{Down(1, 3, 4)}, {Cancel(1)}, {}}, {{B, {3, 4}}, {C, {3, 4}}, {}}},
        PhaseCase{"StrayMoveAndReleaseAreDropped", {{Move(1, 3, 4), Up(1, 3, 4)}, {}}, {{}, {}}},
        PhaseCase{"SecondDownWithoutReleaseIsAMove",
                  {{Down(1, 0, 0)}, {Down(1, 4, 0)}, {Up(1, 4, 0)}},
                  {{B, {0, 0}}, {M, {4, 0}, {4, 0}}, {E, {4, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Finger 1 needs two frames for its tap, yet the press of finger 2, fed after the held-back
// release, still begins in the first frame.
TEST(InputState, OneFingerWaitingDoesNotHoldUpAnother) {
    InputState state;
    state.PointerDown(1, {0, 0});
    state.PointerUp(1, {0, 0});
    state.PointerDown(2, {9, 9});
    // This move also waits for the second frame. It ends where the finger went down, so that frame
    // reports Stationary and not Moved.
    state.PointerMove(2, {9, 9});
    state.BeginFrame(0.0f);
    ASSERT_EQ(state.Touches().size(), 2u);
    EXPECT_EQ(state.Touches()[0].fingerId, 1);
    EXPECT_EQ(state.Touches()[1].fingerId, 2);
    EXPECT_EQ(state.Touches()[1].phase, TouchPhase::Began);
    state.BeginFrame(0.0f);
    EXPECT_EQ(PhaseOf(state, 1), TouchPhase::Ended);
    EXPECT_EQ(PhaseOf(state, 2), TouchPhase::Stationary);
}

// Follows one drag through both views of the mouse, as touch and as button, which have to agree in
// each frame.
TEST(InputState, LeftMouseButtonActsAsFingerZero) {
    InputState state;
    state.MouseButton(MouseButtons::LEFT, true, {100, 200});
    state.BeginFrame(0.0f);
    ASSERT_EQ(state.Touches().size(), 1u);
    EXPECT_EQ(state.Touches()[0].fingerId, InputState::MOUSE_FINGER_ID);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(state.GetMouseButtonDown(0));
    EXPECT_TRUE(state.GetMouseButton(0));
    // No MouseMove was fed so far: the press itself carries the pointer position.
    EXPECT_EQ(state.MousePosition(), glm::vec2(100, 200));

    state.MouseMove({110, 190});
    state.BeginFrame(0.0f);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Moved);
    // From (100, 200) to (110, 190) is (10, -10).
    EXPECT_EQ(state.Touches()[0].deltaPosition, glm::vec2(10, -10));
    EXPECT_FALSE(state.GetMouseButtonDown(0));
    EXPECT_TRUE(state.GetMouseButton(0));

    state.BeginFrame(0.0f);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Stationary);

    state.MouseButton(MouseButtons::LEFT, false, {120, 190});
    state.BeginFrame(0.0f);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
    // The release brings its own position, so the ended touch is at (120, 190) although no move to
    // that point was fed.
    EXPECT_EQ(state.Touches()[0].position, glm::vec2(120, 190));
    EXPECT_TRUE(state.GetMouseButtonUp(0));
    EXPECT_FALSE(state.GetMouseButton(0));

    // Moving without the button is no touch.
    state.MouseMove({5, 5});
    // This frame also drops the ended touch, while the mouse position goes on following the
    // pointer.
    state.BeginFrame(0.0f);
    EXPECT_TRUE(state.Touches().empty());
    EXPECT_EQ(state.MousePosition(), glm::vec2(5, 5));
}

TEST(InputState, MouseIsNoTouchWhenSwitchedOffOrForOtherButtons) {
    InputState state;
    state.MouseButton(MouseButtons::RIGHT, true, {1, 1});
    state.BeginFrame(0.0f);
    EXPECT_TRUE(state.Touches().empty());
    EXPECT_TRUE(state.GetMouseButtonDown(MouseButtons::RIGHT));

    // Switched off before the left press, so that press makes no touch but still counts as a mouse
    // button. The right button is still held from above.
    state.mouseActsAsTouch = false;
    state.MouseButton(MouseButtons::LEFT, true, {1, 1});
    state.BeginFrame(0.0f);
    EXPECT_TRUE(state.Touches().empty());
    EXPECT_TRUE(state.GetMouseButtonDown(MouseButtons::LEFT));
}

// A press and release within one gap are spread over two frames, so code that polls once a frame
// sees both edges. In the first frame the button still counts as held; the third frame clears the
// release edge.
TEST(InputState, QuickClickShowsPressThenRelease) {
    InputState state;
    state.MouseButton(0, true, {5, 5});
    state.MouseButton(0, false, {5, 5});
    state.BeginFrame(0.0f);
    EXPECT_TRUE(state.GetMouseButtonDown(0));
    EXPECT_TRUE(state.GetMouseButton(0));
    EXPECT_FALSE(state.GetMouseButtonUp(0));
    // at() throws when there is no touch, which fails the test, where operator[] would read
    // outside the list.
    EXPECT_EQ(state.Touches().at(0).phase, TouchPhase::Began);
    state.BeginFrame(0.0f);
    EXPECT_FALSE(state.GetMouseButtonDown(0));
    EXPECT_FALSE(state.GetMouseButton(0));
    EXPECT_TRUE(state.GetMouseButtonUp(0));
    EXPECT_EQ(state.Touches().at(0).phase, TouchPhase::Ended);
    state.BeginFrame(0.0f);
    EXPECT_FALSE(state.GetMouseButtonUp(0));
    EXPECT_TRUE(state.Touches().empty());
}

TEST(InputState, ReleaseAllCancelsTouchesAndLiftsKeys) {
    InputState state;
    state.PointerDown(3, {1, 1});
    state.MouseButton(0, true, {2, 2});
    state.Key(KeyCode::D, true);
    state.BeginFrame(0.0f);
    // Called after a frame has shown everything as pressed; the cancelled touches and the lifted
    // button and key appear with the next BeginFrame.
    state.ReleaseAll();
    state.BeginFrame(0.0f);
    EXPECT_EQ(PhaseOf(state, 3), TouchPhase::Canceled);
    EXPECT_EQ(PhaseOf(state, InputState::MOUSE_FINGER_ID), TouchPhase::Canceled);
    EXPECT_TRUE(state.GetMouseButtonUp(0));
    EXPECT_TRUE(state.GetKeyUp(KeyCode::D));
    state.BeginFrame(0.0f);
    EXPECT_TRUE(state.Touches().empty());
    // The queue must be empty too, or a leftover event could turn up in a later frame.
    EXPECT_EQ(state.PendingEventCount(), 0u);
}

// Keys follow the same rule as clicks: the release waits one frame, so the key reads as held in
// the frame that shows its press.
TEST(InputState, QuickKeyPressShowsDownThenUp) {
    InputState state;
    state.Key(KeyCode::Space, true);
    state.Key(KeyCode::Space, false);
    state.BeginFrame(0.0f);
    EXPECT_TRUE(state.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(state.GetKey(KeyCode::Space));
    state.BeginFrame(0.0f);
    EXPECT_TRUE(state.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(state.GetKey(KeyCode::Space));
}

// Keys held per frame of 0.05 s, and the horizontal axis after each frame.
struct AxisCase {
    const char* name;
    // Each entry is the full set of keys held in that frame, not the change since the last one.
    std::vector<std::vector<KeyCode>> held;
    std::vector<float> smoothed;
    std::vector<float> raw;
};

class HorizontalAxis : public ::testing::TestWithParam<AxisCase> {};

// Turns the held sets into key events by comparing each set with the previous one, since
// InputState is fed presses and releases.
TEST_P(HorizontalAxis, FollowsTheKeys) {
    const AxisCase& c = GetParam();
    InputState state;
    std::vector<KeyCode> down;
    for (std::size_t f = 0; f < c.held.size(); ++f) {
        // Releases go in before presses, so changing from D to LeftArrow arrives as D up, then
        // LeftArrow down.
        for (KeyCode k : down)
            if (std::find(c.held[f].begin(), c.held[f].end(), k) == c.held[f].end()) state.Key(k, false);
        for (KeyCode k : c.held[f])
            if (std::find(down.begin(), down.end(), k) == down.end()) state.Key(k, true);
        down = c.held[f];
        state.BeginFrame(0.05f);
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        // The smoothed value builds up from float steps and needs a tolerance; the raw value is
        // compared exactly.
        EXPECT_NEAR(state.GetAxis("Horizontal"), c.smoothed[f], 1e-5f);
        EXPECT_EQ(state.GetAxisRaw("Horizontal"), c.raw[f]);
    }
}

using K = KeyCode;
// The expected values change by 0.15 per 0.05 s frame, which is 3 per second, both rising and
// falling. Seven frames of A would reach -1.05 and are held at -1. Changing direction drops the
// old value first: from 0.3 the next frame shows -0.15, not 0.15. Opposite keys held together give
// 0.
INSTANTIATE_TEST_SUITE_P(
    InputState, HorizontalAxis,
    ::testing::Values(
        AxisCase{"RightArrowRisesAndFalls",
                 {{K::RightArrow}, {K::RightArrow}, {}, {}, {}},
                 {0.15f, 0.3f, 0.15f, 0.0f, 0.0f},
                 {1, 1, 0, 0, 0}},
        AxisCase{"AIsLeftAndReachesMinusOne",
                 {{K::A}, {K::A}, {K::A}, {K::A}, {K::A}, {K::A}, {K::A}, {K::A}},
                 {-0.15f, -0.3f, -0.45f, -0.6f, -0.75f, -0.9f, -1.0f, -1.0f},
                 {-1, -1, -1, -1, -1, -1, -1, -1}},
        AxisCase{"OppositeDirectionSnapsThroughZero",
                 {{K::D}, {K::D}, {K::LeftArrow}},
                 {0.15f, 0.3f, -0.15f},
                 {1, 1, -1}},
        AxisCase{"BothDirectionsCancel", {{K::A, K::D}}, {0.0f}, {0}},
        AxisCase{"VerticalKeysLeaveItAlone", {{K::UpArrow, K::W}}, {0.0f}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputState, VerticalAxisAndUnknownAxis) {
    InputState state;
    state.Key(KeyCode::W, true);
    state.BeginFrame(0.1f);
    EXPECT_EQ(state.GetAxisRaw("Vertical"), 1.0f);
    // An axis name that is not known reads as 0 instead of failing.
    EXPECT_EQ(state.GetAxisRaw("Sideways"), 0.0f);
}

// The inner scope ends the life of the state, so the checks after it see what the static functions
// and values give with no state behind them.
TEST(Input, ReadsThePublishedStateAndNothingOnceItIsGone) {
    {
        InputState state;
        state.PointerDown(4, {7, 8});
        state.PointerDown(5, {1, 2});
        state.MouseMove({3, 3});
        state.BeginFrame(0.0f);
        EXPECT_EQ(Input::State(), &state);
        // The mouse move adds no touch because no button is down, so only fingers 4 and 5 count.
        EXPECT_EQ(Input::touchCount, 2);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
        EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(1, 2));
        EXPECT_EQ(Input::GetTouch(2).fingerId, -1) << "out of range reads as no finger";
        EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
        EXPECT_EQ(Input::mousePosition, glm::vec2(3, 3));
    }
    // The pointer has to be cleared when the state is destroyed, or the reads below would reach a
    // dead object. They give neutral values instead.
    EXPECT_EQ(Input::State(), nullptr);
    EXPECT_EQ(Input::touchCount, 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace mf
