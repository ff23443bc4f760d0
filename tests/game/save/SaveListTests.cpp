/*
 * Pins down how SaveList keeps its count, capacity, version and backing array, including slots
 * past the count that still hold old values.
 */
#include "game/save/SaveList.h"

#include <gtest/gtest.h>

namespace mf {
namespace {

struct Growth {
    int added;
    int capacity;
};

class SaveListGrowth : public testing::TestWithParam<Growth> {};

// The capacity the reference runtime's list reaches after that many additions.
TEST_P(SaveListGrowth, CapacityAfterAdding) {
    // Each Add raises the version by one, whether or not the array grows.
    SaveList<std::int32_t> list;
    for (int i = 0; i < GetParam().added; ++i) list.Add(i);
    EXPECT_EQ(list.Count(), GetParam().added);
    EXPECT_EQ(list.Capacity(), GetParam().capacity);
    EXPECT_EQ(list.Version(), GetParam().added);
}

// Capacity starts at 0, goes to 4 and then doubles when full: 10 additions pass through 4 and 8 to
// reach 16.
INSTANTIATE_TEST_SUITE_P(Adds, SaveListGrowth,
                         testing::Values(Growth{0, 0}, Growth{1, 4}, Growth{4, 4}, Growth{5, 8},
                                         Growth{8, 8}, Growth{10, 16}, Growth{26, 32},
                                         Growth{27, 32}, Growth{38, 64}, Growth{65, 128}));

TEST(SaveList, SettingCountsAsAModification) {
    SaveList<bool> list{false, false, false};
    list.Set(1, true);
    EXPECT_EQ(list.Values(), (std::vector<bool>{false, true, false}));
    // Three for the initial values, one for Set.
    EXPECT_EQ(list.Version(), 4);
}

TEST(SaveList, OutsideTheCountNothingIsReadOrWritten) {
    // Four slots but a count of 2: slot 2 holds 3, yet reading it gives 0.
    SaveList<std::int32_t> list = SaveList<std::int32_t>::FromStorage({1, 2, 3, 4}, 2, 0);
    EXPECT_EQ(list[2], 0);
    EXPECT_EQ(list[-1], 0);
    list.Set(3, 9);
    EXPECT_EQ(list.Storage(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(list.Version(), 0);
}

TEST(SaveList, ClearKeepsTheArrayAndItsStaleEntries) {
    SaveList<std::int32_t> list{1, 2, 3};
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 4);
    // Three additions and the Clear.
    EXPECT_EQ(list.Version(), 4);
    EXPECT_EQ(list.Storage(), (std::vector<std::int32_t>{1, 2, 3, 0}));
    list.Add(7);
    EXPECT_EQ(list.Storage(), (std::vector<std::int32_t>{7, 2, 3, 0}));
}

}  // namespace
}  // namespace mf
