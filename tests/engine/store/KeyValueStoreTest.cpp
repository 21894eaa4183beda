// Behaviour shared by every key-value store, run against each implementation.
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "tests/engine/store/TempFolder.h"

namespace {

using engine::KeyValueStore;
using Value = KeyValueStore::Value;
using namespace std::string_literals;

// One of the two kinds the suite runs on. A kind supplies kPersistent, which tells Reopen whether
// closing makes sense, and Open, which builds the store.
struct MemoryStore {
    static constexpr bool kPersistent = false;
    // The folder is ignored; the parameter is there so that both kinds are opened by the same
    // call.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path&) {
        return std::make_unique<engine::MemoryKeyValueStore>();
    }
};

struct SqliteStore {
    static constexpr bool kPersistent = true;
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& folder) {
        // The file name is fixed, so opening the same folder again finds the data written before.
        return std::make_unique<engine::SqliteKeyValueStore>(folder / "save.db");
    }
};

template <typename Kind>
class KeyValueStoreTest : public ::testing::Test {
protected:
    // A saved store is closed and opened again, so checks after it read what reached the
    // file; a memory store has nothing to reopen and stays as it is.
    void Reopen() {
        if constexpr (Kind::kPersistent) {
            // Closes the old store first. Assigning alone would open the new one while the old one
            // still held the same file.
            store.reset();
            store = Kind::Open(folder.Path());
        }
    }

    // Must stay above the store: the store's initializer uses its path, and members are destroyed
    // in reverse order, so the file is closed before the folder object goes.
    engine::test::TempFolder folder;
    std::unique_ptr<KeyValueStore> store = Kind::Open(folder.Path());
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
class StoreKindNames {
public:
    template <typename T>
    static std::string GetName(int) {
        // Everything that is not MemoryStore is called "Sqlite", so a third kind needs a branch
        // here to get its own name.
        return std::is_same_v<T, MemoryStore> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(KeyValueStoreTest, StoreKinds, StoreKindNames);

// Picks the setter from the type the variant holds, so a table of mixed values can be written in
// one loop. The last branch takes whatever is neither int nor float to be text; std::get would
// throw otherwise.
void Set(KeyValueStore& store, std::string_view key, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    else store.SetString(key, std::get<std::string>(value));
}

// Checks the key reads back as the value through its own getter (bit-exact for floats,
// NaN included); the other getters are not tried here.
void ExpectHolds(const KeyValueStore& store, std::string_view key, const Value& value) {
    // Ends only this helper on failure; the test that called it goes on with its next case.
    ASSERT_TRUE(store.HasKey(key));
    if (const int* i = std::get_if<int>(&value)) {
        // The fallbacks in this helper equal none of the values in ValueCases, so a getter that
        // wrongly returns its default cannot pass for a correct read.
        EXPECT_EQ(store.GetInt(key, 12345), *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        const float read = store.GetFloat(key, 12.5f);
        // NaN compares unequal to itself, so EXPECT_EQ could not be used for it.
        if (std::isnan(*f)) EXPECT_TRUE(std::isnan(read));
        else {
            EXPECT_EQ(read, *f);
            // 0.0f and -0.0f compare equal, so the line above would miss a lost minus sign.
            EXPECT_EQ(std::signbit(read), std::signbit(*f));
        }
    } else {
        EXPECT_EQ(store.GetString(key, "default"), std::get<std::string>(value));
    }
}

// Each getter is tried with its built-in default and with one of the caller's, since a getter that
// ignored its argument would pass the first check alone.
void ExpectMissing(const KeyValueStore& store, std::string_view key) {
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key), 0);
    EXPECT_EQ(store.GetInt(key, -7), -7);
    EXPECT_EQ(store.GetFloat(key), 0.0f);
    EXPECT_EQ(store.GetFloat(key, 2.5f), 2.5f);
    EXPECT_EQ(store.GetString(key), "");
    EXPECT_EQ(store.GetString(key, "Level 0"), "Level 0");
}

struct ValueCase {
    const char* name;
    std::string key;
    Value value;
};

// Twenty cases with distinct keys. The keys must stay distinct, or a later case would overwrite an
// earlier one and the count and read-back checks would fail. The list is built once and returned
// by reference, so references to its cases stay valid.
const std::vector<ValueCase>& ValueCases() {
    static const std::vector<ValueCase> cases = {
        {"int zero", "last_order_id", 0},
        {"int negative", "tutorial_step", -1},
        {"int max", "chef_count", std::numeric_limits<int>::max()},
        {"int min", "waiter_count", std::numeric_limits<int>::min()},
        {"float fraction", "chefs_moving_speed_multiplier", 1.25f},
        {"float negative zero", "neg_zero", -0.0f},
        {"float smallest denormal", "denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", "float_max", std::numeric_limits<float>::max()},
        {"float not exactly decimal", "third", 1.0f / 3.0f},
        {"float infinity", "inf", std::numeric_limits<float>::infinity()},
        {"float NaN", "nan", std::numeric_limits<float>::quiet_NaN()},
        {"text amount", "currencies_coins", "12.35a"s},
        {"text empty", "empty_text", ""s},
        {"text unicode", "localization_name", "Привет, кофе ☕"s},
        {"text with NUL", "nul_text", "a\0b"s},
        {"text like SQL", "x'); DROP TABLE key_values; --", "'); DELETE FROM key_values; --"s},
        {"text long", "long_text", std::string(100000, 'z')},
        {"empty key", "", 42},
        {"key with NUL", "a\0b"s, 7},
        {"unicode key", "ключ ☕", 3.5f},
    };
    return cases;
}

TYPED_TEST(KeyValueStoreTest, MissingKeysGiveTheDefaults) {
    // Catches what is logged from here on, to prove that the reads below stay silent.
    engine::LogCapture log;
    ExpectMissing(*this->store, "never_written");
    EXPECT_EQ(log.Text(), "") << "a missing key is normal, not worth a warning";
}

TYPED_TEST(KeyValueStoreTest, ValuesReadBackAsWrittenAcrossReopen) {
    for (const ValueCase& c : ValueCases()) Set(*this->store, c.key, c.value);
    // Also shows that awkward keys, such as the empty one and those with a NUL or quotes, each got
    // an entry of their own.
    EXPECT_EQ(this->store->Count(), ValueCases().size());
    this->Reopen();
    for (const ValueCase& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        ExpectHolds(*this->store, c.key, c.value);
    }
    // Keys differing only after a NUL are distinct keys.
    EXPECT_FALSE(this->store->HasKey("a"));
}

TYPED_TEST(KeyValueStoreTest, DeletedKeysAreMissingAcrossReopen) {
    for (const ValueCase& c : ValueCases()) Set(*this->store, c.key, c.value);
    // Deletes the cases at even positions, ten of the twenty. The odd ones stay and must be
    // untouched, so a delete that reaches too far is noticed as well.
    for (std::size_t i = 0; i < ValueCases().size(); i += 2) this->store->DeleteKey(ValueCases()[i].key);
    this->store->DeleteKey("never_written");  // deleting a missing key does nothing
    this->Reopen();
    // After reopening, the same even and odd split decides what to expect: defaults for the
    // deleted keys, the full value for the others.
    for (std::size_t i = 0; i < ValueCases().size(); ++i) {
        const ValueCase& c = ValueCases()[i];
        SCOPED_TRACE(c.name);
        if (i % 2 == 0) ExpectMissing(*this->store, c.key);
        else ExpectHolds(*this->store, c.key, c.value);
    }
}

TYPED_TEST(KeyValueStoreTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    for (const ValueCase& c : ValueCases()) Set(*this->store, c.key, c.value);
    this->store->DeleteAll();
    EXPECT_EQ(this->store->Count(), 0u);
    // Written after the clearing and before the reopening, so the file must hold this entry and
    // none of the old ones.
    this->store->SetInt("after", 1);
    this->Reopen();
    for (const ValueCase& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        ExpectMissing(*this->store, c.key);
    }
    EXPECT_EQ(this->store->GetInt("after"), 1);
}

TYPED_TEST(KeyValueStoreTest, SettingAKeyReplacesValueAndType) {
    this->store->SetInt("k", 1);
    this->store->SetInt("k", 2);
    EXPECT_EQ(this->store->GetInt("k"), 2);
    // Changes the type under the same key. The text must replace the int, not sit beside it, hence
    // the count of 1 below.
    this->store->SetString("k", "now text");
    this->Reopen();
    EXPECT_EQ(this->store->GetString("k"), "now text");
    EXPECT_EQ(this->store->Count(), 1u);
}

// Every pairing of a stored type with a getter of another type.
TYPED_TEST(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefaultAndWarnsNamingTheKey) {
    this->store->SetInt("an_int", 5);
    this->store->SetFloat("a_float", 5.5f);
    this->store->SetString("a_text", "5");
    this->Reopen();
    const KeyValueStore& s = *this->store;
    struct Case {
        const char* key;
        // Does one read with a getter of the wrong type and reports whether the fallback came
        // back.
        std::function<bool()> readGivesDefault;
    };
    // The fallbacks differ from the stored values, so a silent conversion would show: the text "5"
    // read as an int must give -3, not 5.
    const std::vector<Case> cases = {
        {"an_int", [&] { return s.GetFloat("an_int", -1.5f) == -1.5f; }},
        {"an_int", [&] { return s.GetString("an_int", "d") == "d"; }},
        {"a_float", [&] { return s.GetInt("a_float", -3) == -3; }},
        {"a_float", [&] { return s.GetString("a_float", "d") == "d"; }},
        {"a_text", [&] { return s.GetInt("a_text", -3) == -3; }},
        {"a_text", [&] { return s.GetFloat("a_text", -1.5f) == -1.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new capture for each case, so a warning from the case before cannot satisfy the check.
        engine::LogCapture log;
        EXPECT_TRUE(c.readGivesDefault());
        // Looks for the key in quotes, so the warning has to name the entry that was misread.
        EXPECT_TRUE(log.Contains("\"" + std::string(c.key) + "\"")) << log.Text();
        EXPECT_TRUE(s.HasKey(c.key)) << "the entry itself stays";
    }
    engine::LogCapture log;
    EXPECT_EQ(s.GetInt("an_int"), 5);
    EXPECT_EQ(s.GetFloat("a_float"), 5.5f);
    EXPECT_EQ(s.GetString("a_text"), "5");
    EXPECT_EQ(log.Text(), "") << "reads of the right type are silent";
}

TYPED_TEST(KeyValueStoreTest, TransactionWritesAreSeenAtOnceAndKeptAfterCommit) {
    {
        // No explicit commit: leaving the scope normally makes the destructor commit the three
        // writes.
        KeyValueStore::Transaction save(*this->store);
        EXPECT_TRUE(this->store->InTransaction());
        this->store->SetInt("a", 1);
        this->store->SetFloat("b", 2.0f);
        this->store->SetString("c", "3");
        EXPECT_EQ(this->store->GetInt("a"), 1) << "reads inside a transaction see its writes";
    }
    // Checked before reopening, as a transaction left open would change the meaning of every later
    // write.
    EXPECT_FALSE(this->store->InTransaction());
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("a"), 1);
    EXPECT_EQ(this->store->GetFloat("b"), 2.0f);
    EXPECT_EQ(this->store->GetString("c"), "3");
}

TYPED_TEST(KeyValueStoreTest, ExceptionInsideATransactionUndoesAllItsWrites) {
    auto& store = *this->store;
    store.SetInt("kept", 1);
    store.SetString("deleted", "still here");
    store.SetFloat("retyped", 0.5f);
    try {
        KeyValueStore::Transaction save(store);
        store.SetInt("kept", 2);
        // A second write to the same key. The undo has to go back to the 1 from before the
        // transaction, not to the 2 written in between.
        store.SetInt("kept", 3);
        store.SetInt("new", 4);
        store.DeleteKey("deleted");
        // Changes the type as well as the value, so undoing it must bring back a float and not
        // merely some entry under that key.
        store.SetString("retyped", "text");
        // Unwinding destroys the transaction while the exception is in flight, and that is what
        // makes it roll back instead of commit.
        throw std::runtime_error("save interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(store.InTransaction());
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("kept"), 1);
    EXPECT_FALSE(this->store->HasKey("new"));
    EXPECT_EQ(this->store->GetString("deleted"), "still here");
    EXPECT_EQ(this->store->GetFloat("retyped"), 0.5f);
    // "kept", "deleted" and "retyped": nothing was lost and "new" left no trace.
    EXPECT_EQ(this->store->Count(), 3u);
}

TYPED_TEST(KeyValueStoreTest, RolledBackDeleteAllRestoresEveryKey) {
    auto& store = *this->store;
    for (const ValueCase& c : ValueCases()) Set(store, c.key, c.value);
    {
        KeyValueStore::Transaction reset(store);
        // Removes all twenty entries inside the transaction, so the rollback has to restore each
        // key with its exact value and type.
        store.DeleteAll();
        store.SetInt("fresh", 1);
        // Undoes at once, without waiting for the end of the scope. Both the clearing and the
        // write after it are taken back.
        reset.Rollback();
        reset.Commit();  // already ended: does nothing
    }
    this->Reopen();
    EXPECT_FALSE(this->store->HasKey("fresh"));
    for (const ValueCase& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        ExpectHolds(*this->store, c.key, c.value);
    }
}

TYPED_TEST(KeyValueStoreTest, NestedTransactionJoinsTheOuterOne) {
    auto& store = *this->store;
    try {
        KeyValueStore::Transaction outer(store);
        store.SetInt("outer", 1);
        {
            // Ends normally at its closing brace, which must save nothing by itself: the outer
            // transaction still decides what happens to the write.
            KeyValueStore::Transaction inner(store);
            store.SetInt("inner", 2);
        }
        EXPECT_TRUE(store.InTransaction()) << "the inner end does not end the outer transaction";
        EXPECT_EQ(store.GetInt("inner"), 2);
        // Thrown after the inner transaction has ended well, so the checks below show whether its
        // write was tied to the outer one.
        throw std::runtime_error("outer save interrupted");
    } catch (const std::runtime_error&) {
    }
    this->Reopen();
    EXPECT_FALSE(this->store->HasKey("outer"));
    EXPECT_FALSE(this->store->HasKey("inner")) << "the inner writes belong to the outer transaction";
}

TYPED_TEST(KeyValueStoreTest, NestedTransactionLeftByAnExceptionUndoesOnlyItsOwnWrites) {
    auto& store = *this->store;
    // Takes the value 0 before the transactions, 1 in the outer and 2 in the inner, so the number
    // read later tells which level was restored.
    store.SetInt("shared", 0);
    {
        KeyValueStore::Transaction outer(store);
        store.SetInt("outer", 1);
        store.SetInt("shared", 1);
        try {
            KeyValueStore::Transaction inner(store);
            store.SetInt("inner", 2);
            store.SetInt("shared", 2);
            // Deletes an entry that the outer transaction has written but not yet committed.
            // Undoing this must bring back that uncommitted 1, which a return to the last
            // committed state would lose.
            store.DeleteKey("outer");
            throw std::runtime_error("inner save interrupted");
        } catch (const std::runtime_error&) {
        }
        // Back to the outer transaction's 1, not to the 0 from before it: only the inner writes
        // were undone.
        EXPECT_EQ(store.GetInt("shared"), 1);
        // The outer transaction goes on after the inner failure and commits this write together
        // with its earlier ones.
        store.SetInt("after", 3);
    }
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("outer"), 1);
    EXPECT_EQ(this->store->GetInt("shared"), 1);
    EXPECT_EQ(this->store->GetInt("after"), 3);
    EXPECT_FALSE(this->store->HasKey("inner"));
}

TYPED_TEST(KeyValueStoreTest, WritesAfterAnEarlyCommitAreSavedOnTheirOwn) {
    auto& store = *this->store;
    {
        KeyValueStore::Transaction save(store);
        store.SetInt("in", 1);
        // Ends the transaction before its scope does; the destructor then has nothing left to
        // commit or roll back.
        save.Commit();
        EXPECT_FALSE(store.InTransaction());
        // The transaction object still exists but no longer covers the store, so this write is
        // saved by itself at once.
        store.SetInt("after", 2);
    }
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("in"), 1);
    EXPECT_EQ(this->store->GetInt("after"), 2);
}

}  // namespace
