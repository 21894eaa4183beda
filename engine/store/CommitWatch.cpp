/*
 * Holds the process-wide settings and commit counter, appends a digest line per commit and raises
 * SIGKILL at the chosen one. The environment is read on the first use of Settings, and Configure
 * then overwrites the result.
 */
#include "engine/store/CommitWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

CommitWatch::State& CommitWatch::Settings() {
    static State state = [] {
        State s;
        if (const char* file = std::getenv("BISTRO_COMMIT_LOG"); file && *file) s.logFile = file;
        // Text that is not a number reads as 0, which leaves the kill off.
        if (const char* n = std::getenv("BISTRO_KILL_AFTER_COMMIT"); n && *n) s.killAfter = std::atoll(n);
        s.enabled = !s.logFile.empty() || s.killAfter > 0;
        return s;
    }();
    return state;
}

void CommitWatch::Configure(std::string logFile, long long killAfterCommit) {
    State& s = Settings();
    s.logFile = std::move(logFile);
    s.killAfter = killAfterCommit;
    // The count starts again, so `killAfterCommit` counts from this call.
    s.commits = 0;
    s.enabled = !s.logFile.empty() || s.killAfter > 0;
}

void CommitWatch::Write(const char* what, const KeyValueEncoding::Entries& entries) {
    const State& s = Settings();
    if (s.logFile.empty()) return;
    const std::string line = std::string(what) + " " + KeyValueEncoding::Digest(entries) + "\n";
    const int fd = ::open(s.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot append to the commit log " + s.logFile);
        return;
    }
    // One short write to a file opened for appending lands whole.
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        Log::Error("Cannot append to the commit log " + s.logFile);
    ::close(fd);
}

void CommitWatch::CountCommit() {
    State& s = Settings();
    // The counter is raised first, so the first commit is 1 and a `killAfter` of 0 never matches.
    if (++s.commits == s.killAfter) std::raise(SIGKILL);
}

}  // namespace engine
