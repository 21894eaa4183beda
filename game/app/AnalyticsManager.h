#pragma once
// The publisher kit's manager: receives the game-started and game-finished reports, writes
// each to the log and appends it as one JSON line to a report file beside the save file the
// run uses (the per-user data folder for the player's own save), where the kit's uploader
// picks the lines up. A report file that has reached kMaxReportBytes is renamed to
// "<file>.1" (replacing the one before) and a new one started, so at most two are kept.
// Created once at launch from the "VRManager" template (see AnalyticsKit) and kept across
// scene loads.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class AnalyticsManager : public engine::Component {
public:
    static constexpr const char* kDefaultReportFileName = "analytics.jsonl";
    static constexpr std::uintmax_t kMaxReportBytes = 1024 * 1024;

    // The start of play in a level (the level number as the loading screen counts it).
    void GameStarted(int level);
    // The end of a level.
    void GameFinished(bool levelComplete, float score);

    // The report file: <folder>/<_reportFileName>. The folder is the per-user data folder
    // unless set; the program sets the folder of its save file, tests a folder of their own.
    std::filesystem::path ReportFile() const;
    void SetReportFolder(std::filesystem::path folder) { _reportFolder = std::move(folder); }

    static void Fields(engine::FieldVisitor& v, AnalyticsManager& self);

protected:
    void Awake() override;

private:
    void Record(nlohmann::json line, const std::string& logLine);

    std::string _reportFileName = kDefaultReportFileName;  // a plain file name, no folders
    std::filesystem::path _reportFolder;
};

}  // namespace game
