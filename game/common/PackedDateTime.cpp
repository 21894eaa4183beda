/*
 * Keeps a moment as UTC ticks plus a local flag, and packs both into one 64-bit integer. The text
 * form is that integer in decimal. Parse hands the number it reads to FromBinary, which rejects
 * ticks that utc() could not convert.
 */
#include "game/common/PackedDateTime.h"

#include <charconv>

namespace game {
namespace {

using Clock = std::chrono::system_clock;

// The tick range (relative to the system clock's epoch) that converts to a system time point
// without overflow.
constexpr std::int64_t kMinTicksFromEpoch = std::chrono::ceil<PackedDateTime::Ticks>(Clock::duration::min()).count();
// The lower limit rounds up and this one down, so both stay inside the clock's range.
constexpr std::int64_t kMaxTicksFromEpoch = std::chrono::floor<PackedDateTime::Ticks>(Clock::duration::max()).count();

}  // namespace

// Half a tick before 1970 gives kUnixEpochTicks - 1.
std::int64_t PackedDateTime::TicksOf(engine::SystemTimePoint utc) {
    // Floor, not truncation: a moment before 1970 must not round towards the epoch.
    return kUnixEpochTicks + std::chrono::floor<Ticks>(utc.time_since_epoch()).count();
}

PackedDateTime PackedDateTime::FromUtc(engine::SystemTimePoint utc) { return PackedDateTime(TicksOf(utc), false); }

// 15:00 local at an offset of +2 hours is kept as 13:00 UTC with the flag set.
PackedDateTime PackedDateTime::FromLocal(engine::SystemTimePoint local, std::chrono::seconds utcOffset) {
    return PackedDateTime(TicksOf(local - utcOffset), true);
}

std::optional<PackedDateTime> PackedDateTime::FromBinary(std::int64_t packed) {
    const auto bits = static_cast<std::uint64_t>(packed);
    // Masking keeps the local flag out of the tick count.
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    const std::int64_t fromEpoch = ticks - kUnixEpochTicks;
    if (fromEpoch < kMinTicksFromEpoch || fromEpoch > kMaxTicksFromEpoch) return std::nullopt;
    return PackedDateTime(ticks, (bits & kLocalFlag) != 0);
}

std::int64_t PackedDateTime::ToBinary() const {
    std::uint64_t bits = static_cast<std::uint64_t>(_utcTicks) & kTicksMask;
    if (_local) bits |= kLocalFlag;
    return static_cast<std::int64_t>(bits);
}

std::string PackedDateTime::ToString() const { return std::to_string(ToBinary()); }

std::optional<PackedDateTime> PackedDateTime::Parse(std::string_view text) {
    std::int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, packed);
    // from_chars stops at the first character that does not fit, so "12x" fails on stop != end; a
    // number too large for 64 bits fails on error.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return FromBinary(packed);
}

engine::SystemTimePoint PackedDateTime::utc() const {
    return engine::SystemTimePoint(std::chrono::duration_cast<Clock::duration>(Ticks(_utcTicks - kUnixEpochTicks)));
}

}  // namespace game
