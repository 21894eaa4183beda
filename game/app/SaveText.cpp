/*
 * Turns the store's entries into one line of text and back. Write encodes the entries to bytes,
 * then joins prefix, version, base64url payload and a CRC-32 of those bytes with colons. Read
 * undoes this in stages, from the cheap checks on the text to the decoding of the entries, and
 * each stage relies on the ones before it. Failures found here leave as Error, and entries are
 * returned only once every stage has passed.
 */
#include "game/app/SaveText.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kChecksumDigits = 8;

constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    for (int& v : table) v = -1;
    // Stops at 64 so that the string's terminating zero keeps -1 and a NUL in the text is refused
    // like other foreign characters.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> kDecode = MakeDecodeTable();

std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool IsLowerHex(std::string_view text) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string SaveText::ToBase64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Goes through unsigned char because a plain char may be signed: a byte such as 0xFF would
    // otherwise widen to 0xFFFFFFFF and spill over its neighbours in the group.
    auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(n >> shift) & 63]);
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        // One leftover byte becomes two characters and two become three, with the missing bits
        // zero. The single byte 0x4D gives n = 0x4D0000, whose top two groups of six bits are 19
        // and 16, written as "TQ".
        const std::uint32_t n = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        if (rest == 2) out.push_back(kAlphabet[(n >> 6) & 63]);
    }
    return out;
}

std::string SaveText::FromBase64Url(std::string_view text) {
    // One character left over holds no whole byte: the text lost its end.
    if (text.size() % 4 == 1) throw Error("The saved game text is cut short.");
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = kDecode[static_cast<unsigned char>(text[i])];
        // The position counts from 1 in the trimmed full text, not in the payload: the 11
        // characters of the prefix and the 3 of ":1:" come first, so i = 0 is reported as 15. The
        // sum assumes a one-digit version.
        if (v < 0)
            throw Error("The saved game text has a character that does not belong in it at position " +
                        std::to_string(kPrefix.size() + 3 + i + 1) + ".");
        bits = bits << 6 | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xff));
            out.push_back(static_cast<char>((bits >> 8) & 0xff));
            out.push_back(static_cast<char>(bits & 0xff));
            bits = 0;
            count = 0;
        }
    }
    // The unused low bits of the last character are zero in the one form Write makes.
    if (count == 2) {
        // Two characters carry 12 bits for one byte, so 4 are left over. "TQ" gives 19 * 64 + 16 =
        // 1232, whose low four bits are zero, and 1232 >> 4 is 0x4D again. "TR" would yield the
        // same byte, so it is refused to keep one text per content.
        if ((bits & 0xf) != 0)
            throw Error("The saved game text is damaged: it does not end as one written by the game.");
        out.push_back(static_cast<char>((bits >> 4) & 0xff));
    } else if (count == 3) {
        if ((bits & 0x3) != 0)
            throw Error("The saved game text is damaged: it does not end as one written by the game.");
        out.push_back(static_cast<char>((bits >> 10) & 0xff));
        out.push_back(static_cast<char>((bits >> 2) & 0xff));
    }
    return out;
}

std::string SaveText::Write(const Entries& entries) {
    const std::string bytes = engine::KeyValueEncoding::Encode(entries);
    return std::string(kPrefix) + ":" + std::to_string(kVersion) + ":" + ToBase64Url(bytes) + ":" +
           engine::KeyValueEncoding::Hex(engine::KeyValueEncoding::Crc32(bytes));
}

SaveText::Entries SaveText::Read(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) throw Error("There is no saved game text to import.");
    if (text.size() > kMaxLength) throw Error("The text is far too long to be a saved game.");
    if (!text.starts_with(std::string(kPrefix) + ":"))
        throw Error("This is not a saved game of Corner Bistro: it does not start with \"" + std::string(kPrefix) +
                    ":\".");
    std::vector<std::string_view> parts;
    // Empty parts are kept, so a trailing colon after the checksum counts as a fifth part and is
    // refused below.
    for (std::size_t from = 0;;) {
        const std::size_t colon = text.find(':', from);
        parts.push_back(text.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
        if (colon == std::string_view::npos) break;
        from = colon + 1;
    }
    const std::string_view version = parts.size() > 1 ? parts[1] : std::string_view{};
    // At most nine digits keeps the value within even a 32-bit long, so stol below cannot throw.
    // Refusing a leading zero leaves one spelling per version and also rules out version 0.
    if (version.empty() || version.size() > 9 || version.find_first_not_of("0123456789") != std::string_view::npos ||
        version.front() == '0')
        throw Error("The saved game text has no version number after \"" + std::string(kPrefix) + ":\".");
    // Judged before the number of parts, so a text from a later version laid out differently is
    // reported as newer rather than as cut short.
    if (const long number = std::stol(std::string(version)); number != kVersion) {
        if (number > kVersion)
            throw Error("The saved game was written by a newer version of the game (save version " +
                        std::string(version) + "; this one reads version " + std::to_string(kVersion) + ").");
        throw Error("The saved game has an unknown version " + std::string(version) + ".");
    }
    if (parts.size() < 4) throw Error("The saved game text is cut short: its checksum is missing.");
    if (parts.size() > 4) throw Error("The saved game text has more parts than a saved game has.");
    const std::string_view checksum = parts[3];
    if (checksum.size() != kChecksumDigits || !IsLowerHex(checksum))
        throw Error("The saved game text is cut short or damaged: its checksum is not eight hex digits.");
    const std::string bytes = FromBase64Url(parts[2]);
    // The checksum covers the decoded bytes, so it can be compared only after the payload has been
    // decoded. Both sides are compared as text, which is why uppercase digits were refused above.
    if (engine::KeyValueEncoding::Hex(engine::KeyValueEncoding::Crc32(bytes)) != checksum)
        throw Error("The saved game text is damaged or incomplete: its checksum does not match.");
    try {
        return engine::KeyValueEncoding::Decode(bytes);
    } catch (const engine::KeyValueEncoding::Error& e) {
        // A matching checksum over bad structure: written by something other than the game.
        throw Error(std::string("The saved game text is damaged: ") + e.what() + ".");
    }
}

}  // namespace game
