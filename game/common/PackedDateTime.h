#pragma once
// The saved form of every date the game keeps ("installationTime", "quit_time",
// "daily_reward_time", "nextNotification"): one signed 64-bit integer written as decimal text.
//   bit 63      set when the date stands for a local date-time of the device
//   bits 0..61  the moment in UTC, in 100-nanosecond ticks since 0001-01-01 00:00
// A local date-time is kept as the UTC moment it happened at, so it reads back as the same
// moment wherever the device has moved since; the local wall-clock time is that moment plus
// the offset in force when it is read.
//   auto installed = PackedDateTime::LocalNow(engine().clock());
//   store.SetString("installationTime", installed.ToString());
//   std::optional<PackedDateTime> back = PackedDateTime::Parse(store.GetString("installationTime"));
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DeviceClock.h"

namespace game {

class PackedDateTime {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr std::uint64_t kLocalFlag = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
    // 0001-01-01 00:00 to 1970-01-01 00:00 (the system clock's epoch), in ticks.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // 0001-01-01 00:00 UTC.
    PackedDateTime() = default;

    // A UTC moment (DeviceClock::UtcNow), packed without the local flag.
    static PackedDateTime FromUtc(engine::SystemTimePoint utc);
    // A local wall-clock time (DeviceClock::LocalNow) and the offset from UTC it was read with
    // (DeviceClock::UtcOffset), packed with the local flag.
    static PackedDateTime FromLocal(engine::SystemTimePoint local, std::chrono::seconds utcOffset);
    static PackedDateTime UtcNow(const engine::DeviceClock& clock) { return FromUtc(clock.UtcNow()); }
    static PackedDateTime LocalNow(const engine::DeviceClock& clock) {
        return FromLocal(clock.LocalNow(), clock.UtcOffset());
    }

    // The packed integer. Bit 62 is ignored when reading (other writers use it to mark UTC).
    // Nothing for a moment the system clock cannot represent.
    static std::optional<PackedDateTime> FromBinary(std::int64_t packed);
    std::int64_t ToBinary() const;

    // The decimal text of ToBinary(), and back. Parse accepts only a whole decimal integer
    // (optional minus sign, no spaces) that FromBinary accepts.
    std::string ToString() const;
    static std::optional<PackedDateTime> Parse(std::string_view text);

    bool isLocal() const { return _local; }
    // UTC ticks since 0001-01-01 00:00.
    std::int64_t utcTicks() const { return _utcTicks; }
    // The moment in UTC, truncated to whole ticks.
    engine::SystemTimePoint utc() const;
    // The wall-clock time at a device whose local time is `utcOffset` ahead of UTC.
    engine::SystemTimePoint ToLocal(std::chrono::seconds utcOffset) const { return utc() + utcOffset; }
    // The wall-clock time on this device now, for a local date; the UTC moment otherwise.
    engine::SystemTimePoint InForce(const engine::DeviceClock& clock) const {
        return _local ? ToLocal(clock.UtcOffset()) : utc();
    }

    friend bool operator==(const PackedDateTime&, const PackedDateTime&) = default;

private:
    PackedDateTime(std::int64_t utcTicks, bool local) : _utcTicks(utcTicks), _local(local) {}
    static std::int64_t TicksOf(engine::SystemTimePoint utc);

    std::int64_t _utcTicks = 0;
    bool _local = false;
};

}  // namespace game
