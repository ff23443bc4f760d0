#include "game/save/DateTime.h"

#include <gtest/gtest.h>

namespace mf {
namespace {

struct Encoding {
    DateTime value;
    std::uint64_t bits;
};

class DateTimeEncoding : public testing::TestWithParam<Encoding> {};

TEST_P(DateTimeEncoding, ToAndFromTheFileForm) {
    EXPECT_EQ(GetParam().value.ToBinary(), GetParam().bits);
    EXPECT_EQ(DateTime::FromBinary(GetParam().bits), GetParam().value);
}

// Ticks in bits 0 to 61, kind in bits 62 and 63, never converted between zones.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DateTimeEncoding,
    testing::Values(Encoding{DateTime::Min(), 0}, Encoding{{1, DateTimeKind::Unspecified}, 1},
                    Encoding{{0, DateTimeKind::Utc}, 1ull << 62},
                    Encoding{{0, DateTimeKind::Local}, 2ull << 62},
                    Encoding{{639335322000000000, DateTimeKind::Utc},
                             639335322000000000 | 1ull << 62},
                    Encoding{{DateTime::MAX_TICKS, DateTimeKind::Local},
                             static_cast<std::uint64_t>(DateTime::MAX_TICKS) | 2ull << 62}));

TEST(DateTime, RefusesTicksBeyondTheYear9999) {
    EXPECT_FALSE(DateTime::FromBinary(static_cast<std::uint64_t>(DateTime::MAX_TICKS) + 1));
    EXPECT_FALSE(DateTime::FromBinary((1ull << 62) - 1));
}

// Kind bits 3 mark a local time that is ambiguous in daylight saving; it reads as local.
TEST(DateTime, AmbiguousLocalReadsAsLocal) {
    EXPECT_EQ(DateTime::FromBinary(3ull << 62 | 42), (DateTime{42, DateTimeKind::Local}));
}

TEST(DateTime, FromUnixUtc) {
    using namespace std::chrono;
    EXPECT_EQ(DateTime::FromUnixUtc(system_clock::time_point{}),
              (DateTime{DateTime::UNIX_EPOCH_TICKS, DateTimeKind::Utc}));
    // 2026-02-14 12:00:00 UTC, and sub-tick parts dropped towards the past.
    const auto noon = system_clock::time_point{seconds{1771070400}};
    EXPECT_EQ(DateTime::FromUnixUtc(noon).ticks, 639066672000000000);
    EXPECT_EQ(DateTime::FromUnixUtc(noon + nanoseconds{199}).ticks, 639066672000000001);
    EXPECT_EQ(DateTime::FromUnixUtc(noon - nanoseconds{1}).ticks, 639066671999999999);
}

}  // namespace
}  // namespace mf
