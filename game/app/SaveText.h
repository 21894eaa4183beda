#pragma once
// The whole saved game as one line of text, for moving it to another device or keeping it:
//
//   bistro-save:1:<the store's entries, KeyValueEncoding, in base64url without padding>:<crc>
//
// where <crc> is the CRC-32 of the encoded bytes as eight lowercase hex digits. Only letters,
// digits, '-', '_' and ':' appear, so the text survives mail, chat and the clipboard. Reading
// checks the prefix, the version, the characters, the checksum and the structure, and says
// which of them is wrong; it knows nothing of what the values mean (SaveTransfer checks those).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/KeyValueEncoding.h"

namespace game {

class SaveText {
public:
    using Entries = engine::KeyValueEncoding::Entries;

    // A text that cannot be imported; the message is one sentence for the player.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr std::string_view kPrefix = "bistro-save";
    // The form this build writes and the newest it reads.
    static constexpr int kVersion = 1;
    // Longer texts are refused before anything is decoded.
    static constexpr std::size_t kMaxLength = 4'000'000;

    static std::string Write(const Entries& entries);
    // Spaces and line breaks around the text (as a clipboard or a terminal adds them) are
    // ignored. Throws Error.
    static Entries Read(std::string_view text);

    static std::string ToBase64Url(std::string_view bytes);
    // Throws Error naming the position of the first character that does not belong.
    static std::string FromBase64Url(std::string_view text);
};

}  // namespace game
