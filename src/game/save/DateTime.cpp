/*
 * Packs a tick count and its kind into one 64-bit word and back, and turns system clock times into
 * UTC ticks held within the file's range.
 */
#include "game/save/DateTime.h"

namespace mf {

namespace {
constexpr std::uint64_t TICKS_MASK = (std::uint64_t{1} << 62) - 1;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::TICKS_PER_SECOND>>;
}  // namespace

std::uint64_t DateTime::ToBinary() const {
    return (static_cast<std::uint64_t>(ticks) & TICKS_MASK) |
           (static_cast<std::uint64_t>(kind) << 62);
}

std::optional<DateTime> DateTime::FromBinary(std::uint64_t bits) {
    const auto rawTicks = static_cast<std::int64_t>(bits & TICKS_MASK);
    // Bits 62 and 63 are already masked off, so the count cannot be negative and one upper bound
    // is enough.
    if (rawTicks > MAX_TICKS) return std::nullopt;
    const auto kindBits = static_cast<unsigned>(bits >> 62);
    const DateTimeKind kind = kindBits == 0   ? DateTimeKind::Unspecified
                              : kindBits == 1 ? DateTimeKind::Utc
                                              : DateTimeKind::Local;
    return DateTime{rawTicks, kind};
}

DateTime DateTime::FromUnixUtc(std::chrono::system_clock::time_point point) {
    // Floor so that a time just before a tick boundary never rounds into the future.
    const auto sinceEpoch = std::chrono::floor<Ticks>(point.time_since_epoch()).count();
    std::int64_t result = 0;
    // Both limits are tested before the epoch is added, so the sum cannot overflow; one tick after
    // 1970 gives 621355968000000001.
    if (sinceEpoch < -UNIX_EPOCH_TICKS) {
        result = 0;
    } else if (sinceEpoch > MAX_TICKS - UNIX_EPOCH_TICKS) {
        result = MAX_TICKS;
    } else {
        result = sinceEpoch + UNIX_EPOCH_TICKS;
    }
    return DateTime{result, DateTimeKind::Utc};
}

}  // namespace mf
