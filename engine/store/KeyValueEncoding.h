#pragma once
// A compact, deterministic byte form of a whole key-value store, and back: the same entries
// always give the same bytes, so a checksum of them names a saved state (an exported save, the
// states a test saw committed).
//
//   count            unsigned LEB128
//   per entry, in strictly increasing key order (bytewise):
//     key length     unsigned LEB128, then the key's bytes
//     type           one byte: 0 int, 1 float, 2 text (the store's Value index)
//     int            zigzag LEB128
//     float          4 bytes, the IEEE bit pattern, little-endian
//     text           unsigned LEB128 length, then the bytes
//
// Decode refuses anything Encode could not have written (keys out of order or repeated, a
// length past the end, an unknown type, a number that does not fit, bytes left over), so one
// state has exactly one form.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace engine {

class KeyValueEncoding {
public:
    using Entries = std::map<std::string, KeyValueStore::Value, std::less<>>;

    // Raised by Decode; the message says what is wrong and at which byte.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Limits Decode holds a text to, so a crafted one cannot make it allocate without bound.
    static constexpr std::size_t kMaxEntries = 100'000;
    static constexpr std::size_t kMaxKeyLength = 1'000;
    static constexpr std::size_t kMaxTextLength = 1'000'000;

    static std::string Encode(const Entries& entries);
    static Entries Decode(std::string_view bytes);

    // CRC-32 as zlib, PNG and gzip compute it (reflected polynomial 0xEDB88320).
    static std::uint32_t Crc32(std::string_view bytes);
    // CRC-32 of Encode(entries), as eight lowercase hex digits.
    static std::string Digest(const Entries& entries);
    static std::string Hex(std::uint32_t value);
};

}  // namespace engine
