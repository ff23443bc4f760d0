/*
 * Spins a prize wheel frame by frame and checks where it lands, how it moves, how often each item
 * wins and when its stop notice runs. A fixture builds the wheel on a test screen, and a test then
 * calls Spin, which picks an item by weight and fixes the turn that ends on it, and steps frames
 * until isSpinning goes false and resultIndex holds the item. Small subclasses record the notice
 * or change the weights at set-up. The statistical tests seed the shared random generator first,
 * so their counts repeat from run to run. The last tests build wheels from scene data.
 */
#include "platform/ui/SpinWheel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/looks/Sprite.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"
#include "platform/ui/UiTestSupport.h"

namespace mf {
namespace {

// Frames of 1/8 s: sums of them are exact, so a spin ends on the frame its time says.
constexpr float FRAME = 0.125f;

// How far apart two angles are, in degrees, the short way round.
float AngleGap(float a, float b) {
    // Whole turns are dropped first, then the shorter side is taken: 350 and 10 differ by 340,
    // which gives 20. This keeps an angle of 359.99 close to 0, so landing at the top can be
    // checked with a small tolerance.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// A sprite with a colour and no image, enough for the wheel to count the item as having a picture.
std::shared_ptr<Sprite> Plain(glm::vec4 color) {
    auto s = std::make_shared<Sprite>();
    s->color = color;
    return s;
}

// A wheel 300 units wide in the middle of the 540×960 screen (its centre at (270, 480)),
// pictures 120 units from the centre.
class WheelWorld : public ::testing::Test, protected test::UiWorld {
protected:
    // The type is a parameter so that tests can put in a subclass of SpinWheel. The wheel starts
    // with three whole turns and one second each at full speed and slowing down, which is 16
    // frames in all.
    template <class W = SpinWheel>
    W* MakeWheel(const std::vector<int>& weights) {
        node = SceneNode::Create("Wheel", canvas);
        node->AddComponent<RectTransform>()->sizeDelta = {300, 300};
        W* w = node->AddComponent<W>();
        for (int weight : weights) w->items.push_back({Plain({1, 1, 1, 1}), weight});
        // The items are added after the component, so their pictures have to be placed by hand.
        // This lets a test look at them before the first frame.
        w->PlaceItems();
        w->fullTurns = 3;
        w->spinTime = 1.0f;
        w->slowdownTime = 1.0f;
        return w;
    }
    // Frames until the wheel stops (at most a minute of game time).
    void UntilStopped(const SpinWheel& w) {
        // 480 frames of 1/8 s are 60 s. The limit lets a wheel that never stops show up as a
        // failed check in the caller instead of hanging the run.
        for (int i = 0; i < 480 && w.isSpinning; ++i) Steps(1, FRAME);
    }
    // Spins `count` times with spins that end within one frame; counts each result.
    std::vector<int> CountResults(SpinWheel& w, int count) {
        // The two parts last 0.1 s together, less than one frame of 0.125 s, so a single step
        // finishes each spin. The short times stay on the wheel afterwards.
        w.spinTime = w.slowdownTime = 0.05f;
        std::vector<int> counts(w.items.size(), 0);
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(w.Spin());
            Steps(1, FRAME);
            EXPECT_FALSE(w.isSpinning);
            // resultIndex is -1 while a wheel turns, so it is read only after the step that ends
            // the spin.
            ++counts[std::size_t(w.resultIndex)];
        }
        return counts;
    }

    SceneNode* node = nullptr;
};

// Pearson's statistic of counts against expected shares (items expected never are skipped).
double ChiSquare(const std::vector<int>& counts, const std::vector<double>& shares, int total) {
    double chi = 0.0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // An expected count of 0 would divide by zero. A caller that has such an item checks its
        // count separately.
        if (shares[i] == 0.0) continue;
        const double expected = shares[i] * total;
        chi += (counts[i] - expected) * (counts[i] - expected) / expected;
    }
    return chi;
}

// --- landing ---------------------------------------------------------------------------------

struct LandingCase {
    const char* name;
    int items;
    int weighted;  // the one item of weight 1; the others weigh 0
    float angle;   // its landing angle: weighted × 360 / items
};

class WheelLanding : public WheelWorld, public ::testing::WithParamInterface<LandingCase> {};

// Item i rests i × 360 / n degrees clockwise from the top, so turning the wheel counter-clockwise
// by the same angle brings it under the pointer. For item 4 of 6 that is 240.
TEST_P(WheelLanding, AnItemOfWeightOneAmongZerosIsAlwaysWhereTheWheelLands) {
    const LandingCase& c = GetParam();
    std::vector<int> weights(std::size_t(c.items), 0);
    weights[std::size_t(c.weighted)] = 1;
    SpinWheel* w = MakeWheel(weights);
    EXPECT_NEAR(w->ItemAngle(c.weighted), c.angle, 1e-3f);
    // From the second spin on, the wheel starts with the winning item already on top, so it also
    // has to land correctly when nothing is left over beyond the whole turns.
    for (int spin = 0; spin < 5; ++spin) {
        SCOPED_TRACE(spin);
        ASSERT_TRUE(w->Spin());
        // The item is chosen when the spin starts. resultIndex gets the same value only once the
        // wheel has stopped.
        EXPECT_EQ(w->chosenIndex, c.weighted);
        UntilStopped(*w);
        EXPECT_EQ(w->resultIndex, c.weighted);
        EXPECT_LT(AngleGap(w->WheelAngle(), c.angle), 1e-2f);
        // Works back from the angle to an item, so it checks the landing independently of the
        // stored result.
        EXPECT_EQ(w->ItemUnderPointer(), c.weighted);
        // The picture is straight above the centre, under the pointer, and upright: the 80×80
        // box centred at (270, 600) has its top-left corner at (230, 640).
        const glm::vec3 at = w->ItemNode(c.weighted)->Position();
        EXPECT_NEAR(at.x, 270.0f, 1e-2f);
        EXPECT_NEAR(at.y, 600.0f, 1e-2f);
        const auto corners =
            w->ItemNode(c.weighted)->GetComponent<RectTransform>()->ScreenCorners();
        // Corner 1 is the top-left one. The centre alone would look right even if the picture lay
        // on its side, but then this corner would be elsewhere.
        EXPECT_NEAR(corners[1].x, 230.0f, 1e-2f);
        EXPECT_NEAR(corners[1].y, 640.0f, 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(SpinWheel, WheelLanding,
                         ::testing::Values(LandingCase{"SecondOfTwo", 2, 1, 180},
                                           LandingCase{"FirstOfThree", 3, 0, 0},
                                           LandingCase{"FifthOfSix", 6, 4, 240},
                                           LandingCase{"LastOfSix", 6, 5, 300},
                                           LandingCase{"LastOfEight", 8, 7, 315}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three whole turns, then what is left to the item: from 0 to item 1 of 4 (at 90) clockwise
// is 270 more, 1350 in all. At full speed v for 1 s and slowing evenly for 1 s, v × 1.5 = 1350:
// 900 degrees a second.
TEST_F(WheelWorld, TheWheelTurnsAtFullSpeedThenSlowsDownAndStopsOnTheItem) {
    SpinWheel* w = MakeWheel({0, 1, 0, 0});
    ASSERT_TRUE(w->Spin());
    // The large first lastStep lets any real step count as smaller.
    float previous = w->WheelAngle(), turned = 0.0f, lastStep = 1e9f;
    struct Check {
        int frame;
        float angle;  // -travelled, wrapped
        bool slowdown;
    };
    // 0.5 s: 450 travelled; 1.5 s: 900 + 450 - 900 × 0.25 / 2 = 1237.5 travelled.
    const Check checks[] = {{4, 270.0f, false}, {12, 202.5f, true}};
    for (int frame = 1; frame <= 16; ++frame) {
        Steps(1, FRAME);
        // Clockwise turning lowers the angle. Adding 720 keeps the value positive before the wrap,
        // and since a frame covers at most 900 × 0.125 = 112.5 degrees, no whole turn can be lost.
        const float step = std::fmod(previous - w->WheelAngle() + 720.0f, 360.0f);  // clockwise
        turned += step;
        // Full speed ends with frame 8, so frame 9 is the first slower one, and from frame 10 both
        // steps compared lie in the slow-down. There each step is about 14 degrees shorter than
        // the one before.
        if (frame > 9) {
            EXPECT_LT(step, lastStep) << "slower every frame of the slow-down";
        }
        lastStep = step;
        previous = w->WheelAngle();
        for (const Check& c : checks)
            if (c.frame == frame) {
                EXPECT_LT(AngleGap(w->WheelAngle(), c.angle), 1e-2f) << frame;
                EXPECT_TRUE(w->isSpinning);
                EXPECT_EQ(w->isFinalSlowdown, c.slowdown) << frame;
            }
        // The two seconds end exactly on frame 16. Stopping a frame early would fail here, and a
        // frame late would fail after the loop.
        if (frame < 16) {
            EXPECT_TRUE(w->isSpinning) << frame;
        }
    }
    EXPECT_FALSE(w->isSpinning);
    EXPECT_FALSE(w->isFinalSlowdown);
    // The sum of the steps shows that the whole turns were really made, which the final angle
    // can't tell.
    EXPECT_NEAR(turned, 1350.0f, 0.1f);
    EXPECT_LT(AngleGap(w->WheelAngle(), 90.0f), 1e-2f);
    EXPECT_EQ(w->resultIndex, 1);
}

TEST_F(WheelWorld, ThePicturesSitOnTheirSlicesAndTurnWithTheWheel) {
    SpinWheel* w = MakeWheel({1, 0, 0, 0});
    // Clockwise from the top: item 1 on the right, 2 below, 3 on the left.
    const glm::vec2 rest[] = {{270, 600}, {390, 480}, {270, 360}, {150, 480}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(w->ItemNode(i)->Position().x, rest[i].x, 1e-2f) << i;
        EXPECT_NEAR(w->ItemNode(i)->Position().y, rest[i].y, 1e-2f) << i;
    }
    // The weights are changed after the wheel is built, so Spin has to read them as they are when
    // it is called.
    w->items[0].weight = 0;
    w->items[3].weight = 1;
    w->Spin();
    UntilStopped(*w);
    // Turned 270 counter-clockwise (a quarter clockwise): item 3 on top, item 0 on the right.
    const glm::vec2 turned[] = {{390, 480}, {270, 360}, {150, 480}, {270, 600}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(w->ItemNode(i)->Position().x, turned[i].x, 1e-2f) << i;
        EXPECT_NEAR(w->ItemNode(i)->Position().y, turned[i].y, 1e-2f) << i;
    }
}

// PlaceItems may be called again after the items change. It keeps the picture nodes it has and
// switches off those it doesn't need, so an index past the last item can still have a node, but a
// hidden one.
TEST_F(WheelWorld, PicturesAreMadeOnceAndThoseWithoutAPictureOrAnItemAreHidden) {
    SpinWheel* w = MakeWheel({1, 1, 1});
    EXPECT_EQ(node->ChildCount(), 3u);
    w->items[1].sprite = nullptr;
    w->items.pop_back();
    w->PlaceItems();
    EXPECT_EQ(node->ChildCount(), 3u) << "pictures are reused";
    EXPECT_TRUE(w->ItemNode(0)->ActiveSelf());
    EXPECT_FALSE(w->ItemNode(1)->ActiveSelf()) << "no picture: no white box";
    EXPECT_FALSE(w->ItemNode(2)->ActiveSelf()) << "no item";
    // Pictures must not take taps meant for what lies under them.
    EXPECT_FALSE(w->ItemNode(0)->GetComponent<Image>()->raycastTarget);
}

// --- the choice ------------------------------------------------------------------------------

// Weights 1, 2, 3, 4, 0, 10 (sum 20) over 2000 spins: expected 100, 200, 300, 400, 0, 1000.
// Five items can come up: 4 degrees of freedom, whose 0.999 point is 18.47.
TEST_F(WheelWorld, ASeededRunOfManySpinsFollowsTheWeights) {
    Random::Seed(20261224);
    SpinWheel* w = MakeWheel({1, 2, 3, 4, 0, 10});
    const std::vector<int> counts = CountResults(*w, 2000);
    // Checked directly, because ChiSquare leaves out items with no expected share.
    EXPECT_EQ(counts[4], 0) << "weight 0 never comes up";
    EXPECT_LT(ChiSquare(counts, {0.05, 0.10, 0.15, 0.20, 0.0, 0.50}, 2000), 18.47)
        << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3] << " "
        << counts[5];
}

struct EvenCase {
    const char* name;
    std::vector<int> weights;
};

// When no weight is above zero, each item gets the same chance, including those whose weight is
// negative.
class WheelWithoutWeights : public WheelWorld, public ::testing::WithParamInterface<EvenCase> {};

// 4000 spins over 4 items: 1000 each expected; 3 degrees of freedom, 0.999 point 16.27.
TEST_P(WheelWithoutWeights, ChoosesEvenlyAmongAllItems) {
    Random::Seed(7);
    SpinWheel* w = MakeWheel(GetParam().weights);
    const std::vector<int> counts = CountResults(*w, 4000);
    // Makes sure that no item is shut out. In the second row this covers items 0 and 2, which have
    // negative weights.
    for (int c : counts) EXPECT_GT(c, 0);
    EXPECT_LT(ChiSquare(counts, {0.25, 0.25, 0.25, 0.25}, 4000), 16.27)
        << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3];
}

INSTANTIATE_TEST_SUITE_P(SpinWheel, WheelWithoutWeights,
                         ::testing::Values(EvenCase{"AllZero", {0, 0, 0, 0}},
                                           EvenCase{"ZeroAndNegative", {-1, 0, -30, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// One positive weight is enough to end the even choice. Added up as they stand, these weights
// would give -3, but with negatives taken as 0 the sum is 3 and all of it belongs to item 1.
TEST_F(WheelWorld, NegativeWeightsCountAsZero) {
    SpinWheel* w = MakeWheel({-5, 3, -1});
    const std::vector<int> counts = CountResults(*w, 200);
    EXPECT_EQ(counts[1], 200);
}

// Two weights of the largest whole number: their sum is beyond one draw. Each comes up half
// of the time: 1000 of 2000, standard deviation √(2000 × ¼) ≈ 22, so within 100.
TEST_F(WheelWorld, WeightsSummingPastTheLargestWholeNumberStillFollowTheWeights) {
    Random::Seed(99);
    // The sum is 4294967294, twice what an int holds. The 0 between the two shows that the draw
    // still respects the borders between items at this size.
    SpinWheel* w = MakeWheel({INT_MAX, 0, INT_MAX});
    const std::vector<int> counts = CountResults(*w, 2000);
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[0], 1000, 100);
    EXPECT_NEAR(counts[2], 1000, 100);
}

// --- spinning and the stop notice ------------------------------------------------------------

class CountingWheel : public SpinWheel {
    MF_COMPONENT(TestCountingWheel)
public:
    int notices = 0;
    // Starts at -2 because -1 already means that there is no result, so a notice that never ran
    // can be told from one that ran too early.
    int resultAtNotice = -2;
    // Starts true, so the check for false passes only if the notice ran and found the wheel at
    // rest.
    bool spinningAtNotice = true;
    bool spinAgain = false;
    void OnFinishedSpin() override {
        ++notices;
        resultAtNotice = resultIndex;
        spinningAtNotice = isSpinning || isFinalSlowdown;
        if (spinAgain) {
            // Cleared before Spin, so the next notice doesn't start yet another spin and the wheel
            // comes to rest after two.
            spinAgain = false;
            Spin();
        }
    }
};

TEST_F(WheelWorld, TheStopNoticeRunsOnceWithTheResultSet) {
    auto* w = MakeWheel<CountingWheel>({0, 0, 1});
    w->Spin();
    // 15 frames are 1.875 s, one short of the end. Until then the result stays at -1, though the
    // item was chosen at the start.
    Steps(15, FRAME);
    EXPECT_EQ(w->notices, 0) << "still turning";
    EXPECT_EQ(w->resultIndex, -1);
    Steps(1, FRAME);
    EXPECT_EQ(w->notices, 1);
    EXPECT_EQ(w->resultAtNotice, 2);
    EXPECT_FALSE(w->spinningAtNotice);
    // Five idle seconds show that a wheel at rest doesn't repeat the notice.
    Steps(40, FRAME);
    EXPECT_EQ(w->notices, 1) << "once per spin";
    w->Spin();
    UntilStopped(*w);
    EXPECT_EQ(w->notices, 2);
}

// A refused Spin returns false and must leave the running one alone: same chosen item, same end,
// one notice. The equal weights mean that a second choice would probably differ.
TEST_F(WheelWorld, ASpinWhileTheWheelTurnsIsIgnored) {
    Random::Seed(3);
    auto* w = MakeWheel<CountingWheel>({1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(w->Spin());
    const int chosen = w->chosenIndex;
    Steps(4, FRAME);
    EXPECT_FALSE(w->Spin()) << "at full speed";
    // Ten frames in all are 1.25 s, past the full-speed second and before the stop at 2 s.
    Steps(6, FRAME);
    ASSERT_TRUE(w->isFinalSlowdown);
    EXPECT_FALSE(w->Spin()) << "in the final slow-down";
    EXPECT_EQ(w->chosenIndex, chosen);
    UntilStopped(*w);
    EXPECT_EQ(w->notices, 1);
    EXPECT_EQ(w->resultIndex, chosen);
    EXPECT_LT(AngleGap(w->WheelAngle(), w->ItemAngle(chosen)), 1e-2f);
}

// This works only if the wheel clears its spinning state before it gives the notice. Otherwise the
// Spin inside the notice would be refused, and the second count would never come.
TEST_F(WheelWorld, TheStopNoticeMayStartTheNextSpin) {
    auto* w = MakeWheel<CountingWheel>({1, 0});
    w->spinAgain = true;
    w->Spin();
    Steps(16, FRAME);  // two seconds: the first spin's end
    EXPECT_EQ(w->notices, 1);
    EXPECT_TRUE(w->isSpinning) << "the second spin runs";
    UntilStopped(*w);
    EXPECT_EQ(w->notices, 2);
}

// With nothing to land on, Spin returns false before any state changes, and ChooseIndex gives -1
// instead of an index.
TEST_F(WheelWorld, AWheelWithoutItemsDoesNotSpin) {
    auto* w = MakeWheel<CountingWheel>({});
    EXPECT_FALSE(w->Spin());
    EXPECT_FALSE(w->isSpinning);
    EXPECT_EQ(w->ChooseIndex(), -1);
    Steps(3, FRAME);
    EXPECT_EQ(w->notices, 0);
}

struct DurationCase {
    const char* name;
    float spinTime, slowdownTime;
};

class WheelWithBadTimes : public WheelWorld, public ::testing::WithParamInterface<DurationCase> {};

// Times that are zero, negative, NaN or infinite count as no time at all. The spin is still
// accepted, still lands on the chosen item, here 1 × 360 / 3 = 120, and still gives its notice
// once.
TEST_P(WheelWithBadTimes, StopsOnTheItemInTheNextFrame) {
    auto* w = MakeWheel<CountingWheel>({0, 1, 0});
    w->spinTime = GetParam().spinTime;
    w->slowdownTime = GetParam().slowdownTime;
    ASSERT_TRUE(w->Spin());
    Steps(1, FRAME);
    EXPECT_FALSE(w->isSpinning);
    EXPECT_EQ(w->notices, 1);
    EXPECT_LT(AngleGap(w->WheelAngle(), 120.0f), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(SpinWheel, WheelWithBadTimes,
                         ::testing::Values(DurationCase{"Zero", 0.0f, 0.0f},
                                           DurationCase{"Negative", -1.0f, -2.0f},
                                           DurationCase{"NotANumber", std::nanf(""), std::nanf("")},
                                           DurationCase{"Endless", INFINITY, INFINITY}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- set-up ----------------------------------------------------------------------------------

// A game's wheel that rigs its weights in its set-up, after the wheel's own.
class RiggedWheel : public SpinWheel {
    MF_COMPONENT(TestRiggedWheel)
public:
    int setUps = 0;
    void SetUp() override {
        SpinWheel::SetUp();
        ++setUps;
        // Runs after the base set-up, so these weights are the last word. Only item 2 can win from
        // here on.
        for (std::size_t i = 0; i < items.size(); ++i) items[i].weight = i == 2 ? 1 : 0;
    }
};

TEST_F(WheelWorld, ADerivedSetUpRunsOnceAtStartAndItsWeightsDecide) {
    // Item 2 starts with weight 0 and the others with 5, so without the override it could never be
    // the result.
    auto* w = MakeWheel<RiggedWheel>({5, 5, 0, 5});
    EXPECT_EQ(w->setUps, 0);
    EXPECT_NE(w->ItemNode(3), nullptr) << "pictures are placed from Awake on";
    // SetUp waits for the first frame, not for the component being added. A spin before this step
    // would use the original weights.
    Steps(1, FRAME);
    EXPECT_EQ(w->setUps, 1);
    for (int spin = 0; spin < 10; ++spin) {
        w->Spin();
        UntilStopped(*w);
        EXPECT_EQ(w->resultIndex, 2);
    }
    // Ten spins later the count is unchanged, so set-up belongs to the start of the component and
    // not to each spin.
    EXPECT_EQ(w->setUps, 1);
}

// --- scene data ------------------------------------------------------------------------------

TEST(SpinWheelData, ItemsAreReadFromSceneDataAndBadOnesAreRefused) {
    // The registry is filled by this call, and the lookups below go through it by name, as scene
    // data does.
    RegisterEngineComponents();
    const ComponentType* type = ComponentRegistry::Get().Find("SpinWheel");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->fields.FindMethod("Spin"), nullptr);
    const FieldInfo* field = type->fields.FindField("items");
    ASSERT_NE(field, nullptr);

    test::UiWorld world;
    auto* w = SceneNode::Create("Wheel", world.canvas)->AddComponent<SpinWheel>();
    test::DirectReader reader;
    // The field is read alone, without a scene around it. Three items cover both values given, the
    // sprite left out, and both left out.
    EXPECT_TRUE(
        field->read(nlohmann::json::parse(R"([{"sprite": {"color": [1, 0, 0, 1]}, "weight": 3},
                                                     {"weight": 0}, {}])"),
                    *w, reader));
    EXPECT_TRUE(reader.failures.empty());
    ASSERT_EQ(w->items.size(), 3u);
    ASSERT_NE(w->items[0].sprite, nullptr);
    EXPECT_EQ(w->items[0].sprite->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(w->items[0].weight, 3);
    EXPECT_EQ(w->items[1].weight, 0);
    EXPECT_EQ(w->items[2].weight, 1) << "weight 1 unless given";

    // The first has a weight that is not a whole number, the second an unknown key, the third an
    // item that is not an object. Each must return false and also report a failure, so a misspelt
    // key is not passed over in silence.
    for (const char* bad : {R"([{"weight": 1.5}])", R"([{"wieght": 2}])", R"([3])"}) {
        // A new reader each time, so a failure reported for one text can't make the next one pass.
        test::DirectReader r;
        EXPECT_FALSE(field->read(nlohmann::json::parse(bad), *w, r)) << bad;
        EXPECT_FALSE(r.failures.empty()) << bad;
    }
}

// Uses a bare engine and a real scene load, so the pictures come from the wheel's own start-up and
// not from a call to PlaceItems in the test.
TEST(SpinWheelData, AWheelInASceneIsBuiltWithItsPicturesAndACopyReusesThem) {
    test::TempAssets assets;
    assets.Scene("Wheel", R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Wheel", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 300]},
            {"type": "SpinWheel", "fullTurns": 2, "spinTime": 0.5, "slowdownTime": 0.5,
             "itemDistance": 100, "itemSize": [50, 50],
             "items": [{"sprite": {"color": [1, 0, 0]}, "weight": 0},
                       {"sprite": {"color": [0, 1, 0]}, "weight": 4}]}]}]}]})");
    Engine engine;
    InstallSceneLoader(engine, assets.Dir());
    ASSERT_EQ(engine.LoadSceneNow("Wheel"), "");
    SceneNode* node = engine.FindPath("Canvas/Wheel");
    ASSERT_NE(node, nullptr);
    auto* w = node->GetComponent<SpinWheel>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->fullTurns, 2);
    ASSERT_EQ(w->items.size(), 2u);
    EXPECT_EQ(w->items[1].weight, 4);
    EXPECT_EQ(node->ChildCount(), 2u);

    // The children are copied along with the node, so the copy begins with two pictures. The step
    // lets its start-up run, and if that made new ones there would be four.
    SceneNode* copy = engine.Instantiate(*node, node->Parent());
    engine.Step(FRAME);
    EXPECT_EQ(copy->ChildCount(), 2u) << "the copied pictures are reused, not doubled";
    auto* copied = copy->GetComponent<SpinWheel>();
    ASSERT_TRUE(copied->Spin());
    // The spin takes 0.5 + 0.5 s, which is 8 frames, so the limit of 16 leaves room and still ends
    // the loop. Item 1 is the only one with a weight above zero.
    for (int i = 0; i < 16 && copied->isSpinning; ++i) engine.Step(FRAME);
    EXPECT_EQ(copied->resultIndex, 1);
}

}  // namespace
}  // namespace mf
