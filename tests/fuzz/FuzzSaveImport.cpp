// An imported save text: any text is refused with SaveText::Error or imported; an accepted text
// is the one form the game writes for what it holds (written again, it comes out the same), and
// importing it into a store leaves exactly its entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/app/SaveTransfer.h"

namespace {
std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Rejected values are logged as they are checked: not to the fuzzer's terminal.
    static const bool quiet = (engine::Log::SetConsoleLevel(engine::LogLevel::Error), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::MemoryKeyValueStore store;
    store.SetInt("chef_count", 3);
    try {
        const auto imported =
            game::SaveTransfer::Import(store, text, [] { return std::optional<std::filesystem::path>("-"); });
        if (imported.entries != store.Count()) std::abort();
        if (game::SaveTransfer::Export(store) != Trimmed(text)) std::abort();
    } catch (const game::SaveText::Error&) {
        if (store.Count() != 1 || store.GetInt("chef_count") != 3) std::abort();
    }
    return 0;
}
