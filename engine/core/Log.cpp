/*
 * Sends a line to stderr if its level reaches the threshold, then to the sinks in the order they
 * were added. Threshold, sinks and id counter sit in one static object built on first use, so
 * logging also works during static initialisation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct LogState {
    LogLevel consoleLevel = LogLevel::Info;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    if (level >= state.consoleLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    // A sink must not add or remove sinks during its call, since that changes the vector being
    // walked.
    for (auto& [id, sink] : state.sinks) sink(level, message);
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

int Log::AddSink(Sink sink) {
    auto& state = State();
    state.sinks.emplace_back(state.nextId, std::move(sink));
    return state.nextId++;
}

void Log::RemoveSink(int id) {
    std::erase_if(State().sinks, [id](const auto& s) { return s.first == id; });
}

LogCapture::LogCapture()
    : _id(Log::AddSink([this](LogLevel, std::string_view line) {
          _text.append(line);
          _text.push_back('\n');
      })) {}

// The sink holds this object's address, so it must be gone before the text is.
LogCapture::~LogCapture() { Log::RemoveSink(_id); }

}  // namespace engine
