/*
 * Checks how a spot gives out its three places: the preferred one first if it can be had, then the
 * lowest free index, then -1 once nothing is left. A case builds the spot's node, fills in its
 * places and flags, and puts its requests to the same component, so an answer depends on the
 * requests before it.
 */
#include "race/Hacking.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"

namespace mf {
namespace {

// A spot's places: which exist, which are taken, and the places handed out to successive
// requests for `preferred`.
struct PlaceCase {
    const char* name;
    std::array<bool, 3> exists;
    std::array<bool, 3> taken;
    int preferred;
    std::vector<int> handedOut;
};

class HackingPlaces : public ::testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override { RegisterGameComponents(); }
    Engine engine;
};

TEST_P(HackingPlaces, PreferTheNamedPlaceThenTheFirstFreeOne) {
    SceneNode* node = SceneNode::Create("Spot");
    Hacking* spot = node->AddComponent<Hacking>();
    for (std::size_t i = 0; i < 3; ++i) {
        if (GetParam().exists[i])
            spot->places[i] = SceneNode::Create("P" + std::to_string(i), node);
        // The flag is set even where no place node was made, so a free flag alone is not enough to
        // be given out. In MissingPlacesAreNeverGiven the three flags are true, yet with only node
        // 1 present the answers are 1, then -1.
        spot->availablePlaces[i] = !GetParam().taken[i];
    }
    for (std::size_t r = 0; r < GetParam().handedOut.size(); ++r)
        EXPECT_EQ(spot->GetAvailablePlace(GetParam().preferred), GetParam().handedOut[r])
            << "request " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Spots, HackingPlaces,
    ::testing::Values(
        // Two starts naming 1: the first racer gets 1, the second 0.
        PlaceCase{"TwoForOne", {true, true, true}, {false, false, false}, 1, {1, 0, 2, -1}},
        PlaceCase{
            "MissingPlacesAreNeverGiven", {false, true, false}, {false, false, false}, 0, {1, -1}},
        PlaceCase{"TakenAlready", {true, true, true}, {true, false, true}, 2, {1, -1}},
        PlaceCase{"NoPlaces", {false, false, false}, {false, false, false}, 1, {-1}},
        // An index outside 0..2 prefers none.
        PlaceCase{"PreferredTooHigh", {true, true, true}, {false, false, false}, 5, {0, 1, 2, -1}},
        PlaceCase{"PreferredNegative", {true, true, true}, {false, true, false}, -1, {0, 2, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf
