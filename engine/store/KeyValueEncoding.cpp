/*
 * Writes a store's entries as bytes and reads them back strictly. Encode relies on the map's order
 * for its key order, and Decode pulls each field through a Reader that throws at the first thing
 * wrong, so no partly read map is ever returned. Digest chains Encode, Crc32 and Hex, so a change
 * to the byte form changes every digest.
 */
#include "engine/store/KeyValueEncoding.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02. The loop tests at its end so that 0 still writes one byte.
void PutUnsigned(std::string& out, std::uint64_t value) {
    do {
        auto byte = static_cast<unsigned char>(value & 0x7f);
        value >>= 7;
        if (value != 0) byte |= 0x80;
        out.push_back(static_cast<char>(byte));
    } while (value != 0);
}

void PutBytes(std::string& out, std::string_view bytes) {
    PutUnsigned(out, bytes.size());
    out.append(bytes);
}

// A cursor over bytes it does not own: the input must outlive it and the views Bytes returns.
// Failed checks throw instead of returning a status, so Decode tests no results.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    bool AtEnd() const { return _at == _bytes.size(); }
    std::size_t At() const { return _at; }

    [[noreturn]] void Fail(const std::string& what) const {
        throw KeyValueEncoding::Error(what + " at byte " + std::to_string(_at));
    }

    unsigned char Byte(const char* what) {
        if (AtEnd()) Fail(std::string("cut short in ") + what);
        return static_cast<unsigned char>(_bytes[_at++]);
    }

    // Only the shortest form: a trailing zero group would give a second form of one number.
    std::uint64_t Unsigned(const char* what) {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char byte = Byte(what);
            // The tenth byte starts at bit 63, so only its lowest bit fits in 64; the others would
            // be shifted out unnoticed.
            if (shift == 63 && (byte & 0x7e) != 0) Fail(std::string("too large a number in ") + what);
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                // 0x80 0x00 would be a second way to write 0, while a lone 0x00 is its proper
                // form, hence the test on `shift`.
                if (byte == 0 && shift > 0) Fail(std::string("a number not in its shortest form in ") + what);
                return value;
            }
            if (shift == 63) Fail(std::string("too long a number in ") + what);
        }
    }

    std::size_t Length(const char* what, std::size_t max) {
        const std::uint64_t length = Unsigned(what);
        if (length > max) Fail(std::string(what) + " longer than " + std::to_string(max));
        if (length > _bytes.size() - _at) Fail(std::string("cut short in ") + what);
        return static_cast<std::size_t>(length);
    }

    // `length` must come from Length, which checked it against the bytes left. A larger one would
    // be clipped by substr while `_at` ran past the end, and AtEnd would then miss it.
    std::string_view Bytes(std::size_t length) {
        const std::string_view piece = _bytes.substr(_at, length);
        _at += length;
        return piece;
    }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
};

// Entry i is the byte i taken through eight single-bit steps, so Crc32 needs one lookup per byte.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::string KeyValueEncoding::Encode(const Entries& entries) {
    std::string out;
    PutUnsigned(out, entries.size());
    for (const auto& [key, value] : entries) {
        PutBytes(out, key);
        // The variant index is the type byte itself, so reordering the alternatives of Value would
        // change the format.
        out.push_back(static_cast<char>(value.index()));
        if (const int* i = std::get_if<int>(&value)) {
            const auto wide = static_cast<std::int64_t>(*i);
            // Zigzag keeps small negatives short: 3 becomes 6 and -3 becomes 5. The right shift by
            // 63 gives all ones for a negative number and zero otherwise.
            PutUnsigned(out, (static_cast<std::uint64_t>(wide) << 1) ^ static_cast<std::uint64_t>(wide >> 63));
        } else if (const float* f = std::get_if<float>(&value)) {
            // Working on the bit pattern keeps values such as -0.0 exact, and the shifts give the
            // same byte order on any machine.
            const auto bits = std::bit_cast<std::uint32_t>(*f);
            for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xff));
        } else {
            PutBytes(out, std::get<std::string>(value));
        }
    }
    return out;
}

KeyValueEncoding::Entries KeyValueEncoding::Decode(std::string_view bytes) {
    Reader in(bytes);
    const std::uint64_t count = in.Unsigned("the count of entries");
    if (count > kMaxEntries) in.Fail("more than " + std::to_string(kMaxEntries) + " entries");
    Entries entries;
    for (std::uint64_t n = 0; n < count; ++n) {
        const std::string_view key = in.Bytes(in.Length("a key", kMaxKeyLength));
        // Each key has to be greater than the last one stored, which rules out both disorder and
        // repeats with one comparison.
        if (!entries.empty() && !(entries.rbegin()->first < key))
            in.Fail("key \"" + std::string(key) + "\" out of order or repeated");
        KeyValueStore::Value value;
        switch (in.Byte("a type")) {
            case 0: {
                const std::uint64_t zigzag = in.Unsigned("an int");
                // Undoes the zigzag: 5 gives 2 ^ -1, which is -3. The result stays 64 bits wide so
                // the range check below sees it before it is narrowed.
                const auto wide = static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
                if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
                    in.Fail("an int out of range");
                value.emplace<int>(static_cast<int>(wide));
                break;
            }
            case 1: {
                std::uint32_t bits = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    bits |= static_cast<std::uint32_t>(in.Byte("a float")) << shift;
                value.emplace<float>(std::bit_cast<float>(bits));
                break;
            }
            case 2: value.emplace<std::string>(in.Bytes(in.Length("a text", kMaxTextLength))); break;
            default: in.Fail("an unknown type");
        }
        // Keys arrive in increasing order, so the end is always the right hint and no search is
        // needed.
        entries.emplace_hint(entries.end(), std::string(key), std::move(value));
    }
    if (!in.AtEnd()) in.Fail("bytes left after the last entry");
    return entries;
}

std::uint32_t KeyValueEncoding::Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(b)) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Filled from the last digit backwards; eight fixed digits keep leading zeros, so 0x1a2b gives
// "00001a2b".
std::string KeyValueEncoding::Hex(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xf];
    return out;
}

std::string KeyValueEncoding::Digest(const Entries& entries) { return Hex(Crc32(Encode(entries))); }

}  // namespace engine
