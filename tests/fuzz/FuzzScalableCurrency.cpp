// Amounts are read from saved text and from tables: any text either parses or is refused, and
// an amount written back as text reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/common/ScalableCurrency.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = game::ScalableCurrency::TryParse(text);
    bool thrown = false;
    try {
        (void)game::ScalableCurrency::Parse(text);
    } catch (const game::ScalableCurrency::FormatException&) {
        thrown = true;
    }
    // Both forms agree on what is an amount.
    if (value.has_value() == thrown) std::abort();
    if (value) {
        const auto back = game::ScalableCurrency::TryParse(value->ToString());
        if (!back) std::abort();
        (void)(*value + *back);
        (void)(*value * 1.5f);
        (void)value->ToDisplayString();
    }
    return 0;
}
