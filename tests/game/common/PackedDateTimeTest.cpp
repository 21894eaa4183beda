/*
 * Checks the packing of a date into one 64-bit number: 100 ns ticks of the UTC moment, with bit 63
 * set for a date taken as local. Known moments pin the numbers, round trips cover the text form,
 * and a virtual clock shows how a stored date reads after the device's offset changes. The last
 * test covers which foreign or broken input is accepted.
 */
#include "game/common/PackedDateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/DeviceClock.h"

namespace {

using game::PackedDateTime;
using namespace std::chrono;
using namespace std::chrono_literals;

constexpr std::int64_t kLocal = std::numeric_limits<std::int64_t>::min();  // bit 63 alone

// Builds a time from calendar parts. It applies no offset, so it serves for UTC moments and for
// local wall-clock readings alike.
sys_time<system_clock::duration> At(int y, unsigned m, unsigned d, hours h = 0h, minutes min = 0min) {
    return sys_days{year{y} / month{m} / day{d}} + h + min;
}

TEST(PackedDateTimeTest, KnownMomentsPackToTheirTicks) {
    struct Case {
        const char* what;
        engine::SystemTimePoint utc;
        std::int64_t ticks;
    };
    // The last case lies 50 ns before 1970 and packs to one tick below the epoch's number:
    // rounding goes down, not towards zero.
    const Case cases[] = {
        {"the system clock's epoch", At(1970, 1, 1), 621'355'968'000'000'000},
        {"2000-01-01", At(2000, 1, 1), 630'822'816'000'000'000},
        {"one tick after 2024-03-01 12:30", At(2024, 3, 1, 12h, 30min) + 100ns, 638'448'930'000'000'001},
        {"before 1970", At(1969, 12, 31, 23h, 59min) + 59s + 999'999'950ns, 621'355'967'999'999'999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackedDateTime utc = PackedDateTime::FromUtc(c.utc);
        EXPECT_FALSE(utc.isLocal());
        EXPECT_EQ(utc.utcTicks(), c.ticks);
        EXPECT_EQ(utc.ToBinary(), c.ticks);
        EXPECT_EQ(utc.ToString(), std::to_string(c.ticks));

        // A local date keeps its UTC moment and sets bit 63 only.
        const PackedDateTime local = PackedDateTime::FromLocal(c.utc + 3h, 3h);
        EXPECT_TRUE(local.isLocal());
        EXPECT_EQ(local.utcTicks(), c.ticks);
        // Bit 63 is the sign bit, so setting it leaves the ticks below it intact and makes the
        // number negative.
        EXPECT_EQ(local.ToBinary(), c.ticks | kLocal);
        EXPECT_LT(local.ToBinary(), 0) << "written as a negative decimal";
    }
}

TEST(PackedDateTimeTest, RoundTripsThroughItsTextWithTheLocalFlag) {
    // 123'456'700 ns is a whole number of ticks, so the round trip may be compared exactly.
    const engine::SystemTimePoint moment = At(2026, 12, 22, 19h, 41min) + 38s + 123'456'700ns;
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "UTC");
        const PackedDateTime packed =
            local ? PackedDateTime::FromLocal(moment - 5h, -5h) : PackedDateTime::FromUtc(moment);
        const std::optional<PackedDateTime> back = PackedDateTime::Parse(packed.ToString());
        // Ends the test if parsing fails, because the lines below dereference the result.
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, packed);
        EXPECT_EQ(back->isLocal(), local);
        EXPECT_EQ(back->utc(), moment);
        EXPECT_EQ(back->ToLocal(-5h), moment - 5h);
    }
    // Below a tick is dropped, towards the past.
    EXPECT_EQ(PackedDateTime::FromUtc(moment + 99ns).utc(), moment);
}

TEST(PackedDateTimeTest, ALocalDateReadsAsTheSameMomentAfterTheDeviceMoved) {
    engine::VirtualClock clock(At(2025, 6, 1, 10h), 2h);
    const PackedDateTime installed = PackedDateTime::LocalNow(clock);
    EXPECT_EQ(installed.utc(), At(2025, 6, 1, 10h));
    EXPECT_EQ(installed.InForce(clock), At(2025, 6, 1, 12h));
    // The stored 10:00 UTC read as 12:00 at +2 h and must read as 3:00 at -7 h.
    clock.SetUtcOffset(-7h);
    EXPECT_EQ(installed.InForce(clock), At(2025, 6, 1, 3h)) << "the local wall-clock time where the device is now";
    const PackedDateTime quit = PackedDateTime::UtcNow(clock);
    EXPECT_EQ(quit.InForce(clock), At(2025, 6, 1, 10h)) << "a UTC date ignores the offset";
}

TEST(PackedDateTimeTest, ReadsWhatOtherWritersMarkAsUtcAndRefusesWhatIsNoDate) {
    // Bit 62 marks a UTC date in other writers' form: the moment is the same.
    const std::int64_t ticks = 630'822'816'000'000'000;
    // The ticks are far below 2^62, so the mark does not overlap them and can be removed without
    // loss.
    const std::optional<PackedDateTime> marked = PackedDateTime::FromBinary(ticks | (std::int64_t{1} << 62));
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->utc(), At(2000, 1, 1));
    EXPECT_FALSE(marked->isLocal());

    // Parse must use up the whole text: blanks, letters, fractions and doubled signs are refused,
    // and so is a number too large for 64 bits.
    for (const char* text : {"", " 1", "12a", "0x10", "1.5", "99999999999999999999", "+-1", "630822816000000000 "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(PackedDateTime::Parse(text));
    }
    // Far outside what the system clock can hold (year 1 and year 9999).
    EXPECT_FALSE(PackedDateTime::Parse("0"));
    EXPECT_FALSE(PackedDateTime::FromBinary(3'155'378'975'999'999'999));
    // The plain number from above still parses, so the refusals do not come from Parse rejecting
    // everything.
    EXPECT_TRUE(PackedDateTime::Parse(std::to_string(ticks)));
}

}  // namespace
