/*
 * Checks the bounds of the random draws and that the clock can be swapped out. A fixed seed comes
 * before the draws, so a run can be repeated, and small ranges are drawn from often enough to show
 * each of their values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/core/Application.h"

namespace mf {
namespace {

TEST(Random, WholeNumbersStayInTheHalfOpenRangeAndReachBothEnds) {
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its start";
    EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(Random, InclusiveWholeNumbersReachTheirLastValue) {
    Random::Seed(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::RangeInclusive(0, 8);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 9u) << "0 to 8 is nine values, 8 among them";
    std::set<int> coin;
    for (int i = 0; i < 200; ++i) coin.insert(Random::RangeInclusive(0, 1));
    EXPECT_EQ(coin, (std::set<int>{0, 1})) << "\"0 or 1\" draws both";
    EXPECT_EQ(Random::RangeInclusive(7, 7), 7);
    EXPECT_EQ(Random::RangeInclusive(5, 1), 5) << "a reversed range gives its first value";
    EXPECT_EQ(Random::RangeInclusive(INT_MIN, INT_MIN), INT_MIN);
    Random::Seed(4);
    for (int i = 0; i < 100; ++i) {
        // A version that draws below last + 1 would overflow here, as INT_MAX + 1 does not fit an
        // int.
        const int v = Random::RangeInclusive(INT_MAX - 1, INT_MAX);
        ASSERT_GE(v, INT_MAX - 1) << "the top of int does not overflow";
    }
}

TEST(Random, FractionsStayInTheClosedRange) {
    Random::Seed(2);
    for (int i = 0; i < 2000; ++i) {
        // The float arguments choose the overload whose upper bound may itself be drawn, unlike
        // the whole-number one.
        const float v = Random::Range(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 1.5f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameDraws) {
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(Random::Range(0, 1000));
        return out;
    };
    Random::Seed(42);
    const auto a = draws();
    // Seeding again must reset the generator completely, so that the 20 draws repeat in order.
    Random::Seed(42);
    EXPECT_EQ(draws(), a);
}

TEST(Clock, CanBeReplacedByTests) {
    // The clock is a static function shared by the whole program, so the real one is kept here and
    // put back before the test ends.
    const auto saved = Clock::now;
    const Clock::TimePoint fixed{std::chrono::seconds(1'700'000'000)};
    Clock::now = [fixed] { return fixed; };
    EXPECT_EQ(Clock::UtcNow(), fixed);
    Clock::now = saved;
    EXPECT_NE(Clock::UtcNow(), fixed);
}

}  // namespace
}  // namespace mf
