// Saved dates ("quit_time", "installationTime", ...): any text is read or refused, and a date
// read is written back as text that reads as the same date.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/common/PackedDateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto date = game::PackedDateTime::Parse(text);
    if (!date) return 0;
    const auto back = game::PackedDateTime::Parse(date->ToString());
    if (!back || !(*back == *date)) std::abort();
    (void)date->utc();
    (void)date->ToLocal(std::chrono::hours(14));
    if (const auto binary = game::PackedDateTime::FromBinary(date->ToBinary()); !binary || !(*binary == *date))
        std::abort();
    return 0;
}
