/*
 * Turns game events into JSON lines appended to a report file. GameStarted and GameFinished each
 * build an object and a log text and pass both to Record, which adds time and version, rotates a
 * full file and appends. Awake settles the file name first, since ReportFile joins it to the
 * folder unchecked.
 */
#include "game/app/AnalyticsManager.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/StorePaths.h"
#include "game/app/GameInfo.h"
#include "game/common/GameVersion.h"

namespace game {
namespace {

// A name with a folder in it, such as "logs/a", differs from its own filename part "a" and is
// refused. "." and ".." equal theirs, so they are named separately.
bool IsPlainFileName(const std::string& name) {
    const std::filesystem::path p(name);
    return !name.empty() && p.filename() == p && name != "." && name != ".." && name.find('\0') == std::string::npos;
}

std::string UtcText(engine::SystemTimePoint t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A full report file becomes the previous one, so the reports never grow without limit.
void RotateIfFull(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A file that does not exist yet sets the error and needs no rotation. Size is tested before
    // the append, so a file may pass the limit by its last line.
    if (error || size < AnalyticsManager::kMaxReportBytes) return;
    std::filesystem::path previous = file;
    // Appended after the whole name: "analytics.jsonl" becomes "analytics.jsonl.1".
    previous += ".1";
    std::filesystem::rename(file, previous, error);
    if (error)
        engine::Log::Error("Analytics: cannot rename " + file.string() + " to " + previous.string() + ": " +
                           error.message());
}

}  // namespace

REGISTER_COMPONENT(AnalyticsManager, engine::Component);

void AnalyticsManager::Fields(engine::FieldVisitor& v, AnalyticsManager& self) {
    v("_reportFileName", self._reportFileName);
}

// The file name comes from the template; it must stay inside the data folder.
void AnalyticsManager::Awake() {
    if (IsPlainFileName(_reportFileName)) return;
    engine::Log::Error("AnalyticsManager: \"" + _reportFileName + "\" is not a plain file name; writing to \"" +
                       kDefaultReportFileName + "\"");
    _reportFileName = kDefaultReportFileName;
}

std::filesystem::path AnalyticsManager::ReportFile() const {
    const std::filesystem::path folder =
        _reportFolder.empty() ? engine::StorePaths::DataFolder(GameInfo::kSaveFolder) : _reportFolder;
    return folder / _reportFileName;
}

void AnalyticsManager::GameStarted(int level) {
    Record({{"event", "game_started"}, {"level", level}}, "Analytics: game started, level " + std::to_string(level));
}

void AnalyticsManager::GameFinished(bool levelComplete, float score) {
    // The score in the log goes through the JSON writer too, so it reads the same as in the
    // report.
    Record({{"event", "game_finished"}, {"levelComplete", levelComplete}, {"score", score}},
           std::string("Analytics: game finished, level complete ") + (levelComplete ? "yes" : "no") + ", score " +
               nlohmann::json(score).dump());
}

void AnalyticsManager::Record(nlohmann::json line, const std::string& logLine) {
    engine::Log::Info(logLine);
    // Taken from the engine's clock, so a run on virtual time stamps its lines with that time.
    line["time"] = UtcText(engine().clock().UtcNow());
    line["version"] = GameVersion();
    const std::filesystem::path file = ReportFile();
    // Must come before the file is opened: an open stream would follow the renamed file and write
    // there.
    RotateIfFull(file);
    std::ofstream out(file, std::ios::app);
    if (out) out << line.dump() << '\n';
    // Pushes the buffered line out now, so that a failed write shows in the stream's state for the
    // check below.
    out.flush();
    // A lost report must not stop the game, but it is not silent either.
    if (!out) engine::Log::Error("Analytics: cannot append to " + file.string());
}

}  // namespace game
