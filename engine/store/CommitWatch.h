#pragma once
// A watch on the store's commits for the kill test (tools/kill-test.py), off unless asked for:
//   BISTRO_COMMIT_LOG=FILE          each commit first appends "commit <digest>" to FILE, the
//                                   KeyValueEncoding digest of every entry as the commit leaves
//                                   them
//   BISTRO_KILL_AFTER_COMMIT=N      the process kills itself (SIGKILL) right after its Nth commit
// The line goes out before the commit, in one write() that a kill cannot cut, so every state a
// store can hold after a kill is in the log. Off, a commit pays a call that tests a flag.
#include <string>

#include "engine/store/KeyValueEncoding.h"

namespace engine {

class CommitWatch {
public:
    // Reads the environment once per process; Configure replaces it (tests).
    static bool enabled() { return Settings().enabled; }
    static void Configure(std::string logFile, long long killAfterCommit);

    static void BeforeCommit(const KeyValueEncoding::Entries& entries) {
        if (enabled()) Write("commit", entries);
    }
    static void AfterCommit() {
        if (enabled()) CountCommit();
    }

private:
    struct State {
        bool enabled = false;
        std::string logFile;
        long long killAfter = 0;  // 0: never
        long long commits = 0;
    };
    static State& Settings();
    static void Write(const char* what, const KeyValueEncoding::Entries& entries);
    static void CountCommit();
};

}  // namespace engine
