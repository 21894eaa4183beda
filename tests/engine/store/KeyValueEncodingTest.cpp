/*
 * Checks that a set of typed entries turns into bytes and back without loss, and that equal sets
 * give equal bytes and digests. Decoding must accept only what encoding can produce, so one state
 * has one form and digests can be compared in place of the states. The tests share one sample with
 * the int limits, an empty text and NUL bytes in both a key and a value.
 */
#include "engine/store/KeyValueEncoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

using Entries = KeyValueEncoding::Entries;

Entries Sample() {
    Entries e;
    e.emplace("coffee_factory_level", KeyValueStore::Value(std::in_place_type<int>, 12));
    e.emplace("last_order_id", KeyValueStore::Value(std::in_place_type<int>, std::numeric_limits<int>::max()));
    e.emplace("negative", KeyValueStore::Value(std::in_place_type<int>, std::numeric_limits<int>::min()));
    e.emplace("chefs_moving_speed_multiplier", KeyValueStore::Value(std::in_place_type<float>, 1.25f));
    e.emplace("currencies_coins", KeyValueStore::Value(std::in_place_type<std::string>, "12.35a"));
    e.emplace("empty", KeyValueStore::Value(std::in_place_type<std::string>, ""));
    // The lengths are given because a string built from a plain literal stops at the first NUL:
    // this key would shrink to "bin" and the value to nothing.
    e.emplace(std::string("bin\0ary", 7),
              KeyValueStore::Value(std::in_place_type<std::string>, std::string("\0\xff", 2)));
    return e;
}

TEST(KeyValueEncodingTest, RoundTripsEveryTypeAndEdgeValue) {
    const Entries entries = Sample();
    const std::string bytes = KeyValueEncoding::Encode(entries);
    EXPECT_EQ(KeyValueEncoding::Decode(bytes), entries);
    // No entries is a valid state with an encoding of its own, unlike the empty byte string
    // refused further down.
    EXPECT_EQ(KeyValueEncoding::Decode(KeyValueEncoding::Encode({})), Entries{});
    // A float's bits survive as they are, NaN and negative zero included.
    Entries odd;
    odd.emplace("nan", KeyValueStore::Value(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN()));
    odd.emplace("zero", KeyValueStore::Value(std::in_place_type<float>, -0.0f));
    const Entries back = KeyValueEncoding::Decode(KeyValueEncoding::Encode(odd));
    // NaN is unequal even to itself, so comparing the maps as above would fail; the kind of value
    // is tested instead.
    EXPECT_TRUE(std::isnan(std::get<float>(back.at("nan"))));
    // -0.0f == 0.0f is true, so only the sign bit shows whether the minus was kept.
    EXPECT_TRUE(std::signbit(std::get<float>(back.at("zero"))));
}

TEST(KeyValueEncodingTest, TheSameEntriesGiveTheSameBytesAndDigest) {
    Entries a = Sample();
    Entries b;
    // Inserts the same entries from last to first: the bytes must depend on the content and not on
    // the order of insertion.
    for (auto it = a.rbegin(); it != a.rend(); ++it) b.insert(*it);
    EXPECT_EQ(KeyValueEncoding::Encode(a), KeyValueEncoding::Encode(b));
    EXPECT_EQ(KeyValueEncoding::Digest(a), KeyValueEncoding::Digest(b));
    // One int goes from 12 to 13, which must be enough to change the digest.
    b["coffee_factory_level"] = KeyValueStore::Value(std::in_place_type<int>, 13);
    EXPECT_NE(KeyValueEncoding::Digest(a), KeyValueEncoding::Digest(b));
}

TEST(KeyValueEncodingTest, Crc32IsTheStandardOne) {
    EXPECT_EQ(KeyValueEncoding::Crc32(""), 0u);
    // The well-known check value of CRC-32 for these nine digits; another polynomial or bit order
    // would give a different one.
    EXPECT_EQ(KeyValueEncoding::Hex(KeyValueEncoding::Crc32("123456789")), "cbf43926");
}

TEST(KeyValueEncodingTest, RefusesEveryFormEncodeCannotWrite) {
    const std::string good = KeyValueEncoding::Encode(Sample());
    struct Case {
        const char* name;
        // Holds NUL bytes too, which is why the cases containing them pass an explicit length.
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 1)},
        {"bytes left over", good + "x"},
        {"unknown type", std::string("\x01\x01k\x03", 4)},
        {"keys out of order", std::string("\x02\x01"
                                          "b\x00\x00\x01"
                                          "a\x00\x00",
                                          10)},
        {"repeated key", std::string("\x02\x01"
                                     "a\x00\x00\x01"
                                     "a\x00\x00",
                                     10)},
        {"int out of range", std::string("\x01\x01k\x00\x80\x80\x80\x80\x20", 9)},
        {"number not in shortest form", std::string("\x81\x00", 2)},
        {"number too long", std::string("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11)},
        {"text past the end", std::string("\x01\x01k\x02\x05"
                                          "ab",
                                          7)},
        {"too many entries", std::string("\xa1\x8d\x06", 3)},
    };
    // Non-fatal and labelled with the case name, so one accepted form does not hide the others.
    for (const Case& c : cases) EXPECT_THROW(KeyValueEncoding::Decode(c.bytes), KeyValueEncoding::Error) << c.name;
}

}  // namespace
}  // namespace engine
