#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace mf {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A point in time as the save file stores it: 100-nanosecond ticks since 0001-01-01 00:00:00
// and a kind. No time-zone conversion ever happens; the kind is carried as it stands.
struct DateTime {
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    // 9999-12-31 23:59:59.9999999, the largest value the file format allows.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // The smallest date-time (ticks 0, unspecified): "at once" for people's rewards.
    static constexpr DateTime Min() { return {}; }

    // The 64-bit form of the file: ticks in bits 0 to 61, kind in bits 62 and 63.
    std::uint64_t ToBinary() const;
    // Refuses ticks beyond MAX_TICKS. Kind bits 3 (a local time flagged as ambiguous in
    // daylight saving) read as Local, as the reference runtime does.
    static std::optional<DateTime> FromBinary(std::uint64_t bits);

    // A UTC date-time from the system clock's time point (Unix epoch, UTC). Sub-tick precision
    // is dropped towards the past; points outside 0001..9999 are clamped to the range.
    static DateTime FromUnixUtc(std::chrono::system_clock::time_point point);

    bool operator==(const DateTime&) const = default;
};

}  // namespace mf
