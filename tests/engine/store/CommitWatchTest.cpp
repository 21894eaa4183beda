#include "engine/store/CommitWatch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "engine/store/MemoryKeyValueStore.h"

namespace engine {
namespace {

class CommitWatchTest : public ::testing::Test {
protected:
    void TearDown() override { CommitWatch::Configure("", 0); }

    std::string LogText() const {
        std::ifstream in(_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::TempFolder _folder;
    std::string _log = (_folder.Path() / "commits.log").string();
};

// Each commit, on its own or of a transaction, is logged with the digest of what it leaves,
// before it is made; writes inside a transaction are not commits.
TEST_F(CommitWatchTest, LogsTheStateEachCommitLeaves) {
    CommitWatch::Configure(_log, 0);
    MemoryKeyValueStore store;
    store.SetInt("a", 1);
    const std::string afterFirst = KeyValueEncoding::Digest(store.AllEntries());
    {
        KeyValueStore::Transaction t(store);
        store.SetInt("b", 2);
        store.SetString("c", "x");
        store.DeleteKey("a");
    }
    const std::string afterTransaction = KeyValueEncoding::Digest(store.AllEntries());
    store.DeleteAll();
    EXPECT_EQ(LogText(), "commit " + afterFirst + "\ncommit " + afterTransaction + "\ncommit " +
                             KeyValueEncoding::Digest({}) + "\n");
}

TEST_F(CommitWatchTest, OffItWritesNothing) {
    CommitWatch::Configure("", 0);
    MemoryKeyValueStore store;
    store.SetInt("a", 1);
    EXPECT_FALSE(CommitWatch::enabled());
    EXPECT_EQ(LogText(), "");
}

TEST_F(CommitWatchTest, KillsTheProcessRightAfterTheNthCommit) {
    // Forked (the "fast" style), so the child writes to this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            CommitWatch::Configure(_log, 2);
            MemoryKeyValueStore store;
            store.SetInt("a", 1);
            store.SetInt("a", 2);
            store.SetInt("a", 3);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // The second commit was logged, the third never began.
    std::istringstream lines(LogText());
    int count = 0;
    for (std::string line; std::getline(lines, line);) ++count;
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace engine
