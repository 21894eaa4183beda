#pragma once
// The program: reads the command line, sets up the engine's services, loads the first scene
// and runs the loop, windowed or headless in virtual time.
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/app/ISummaryProvider.h"

namespace engine {
class Engine;
class Graphics;
class Audio;
class StoreBackups;
class PurchaseService;
}

namespace game {

class SimulatorReport;

struct ApplicationOptions {
    bool headless = false;
    bool autoplay = false;
    std::optional<double> seconds;     // stop after this much game time
    std::optional<std::string> store;  // save file; default: the per-user data folder
    std::optional<std::string> level;  // start in this scene instead of the saved one
    std::optional<std::string> screenshot;
    std::optional<std::string> language;        // "en" or "ru"
    std::vector<std::string> show;              // objects switched on before a screenshot ("Interface/Window")
    std::vector<std::pair<float, float>> taps;  // screen points tapped before a screenshot, in order
    bool exitAfterFirstFrame = false;           // windowed: quit once the first frame is presented (start-up timing)
    std::optional<double> away;                 // seconds the device clock is moved forward before the launch
    bool exportSave = false;                    // print the save as one line of text and quit
    std::optional<std::string> importSave;      // replace the save by this text (a backup is kept) and quit
    bool help = false;
    std::optional<std::string> report;   // headless autoplay: write the simulator's CSV files into this folder
    std::optional<double> checkInMinutes;  // headless autoplay: the player looks in this often and is away between

    // Throws std::invalid_argument with a message for the user on a bad command line.
    static ApplicationOptions Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

class Application {
public:
    // `started` is when the process began its work; the first presented frame is logged
    // relative to it.
    explicit Application(ApplicationOptions options,
                         std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());
    ~Application();
    // Exit codes of Run besides 0 (main returns 2 for a bad command line).
    static constexpr int kExitCannotStart = 1;      // the game could not be set up, or --level did not load
    static constexpr int kExitErrorInPlay = 3;      // an exception left a frame; nothing of it was saved
    static constexpr int kExitLevelNotLoaded = 4;   // the loading screen could not load the restaurant
    static constexpr int kExitSaveTextRefused = 2;  // --import-save: the text is no save the game could have written

    // Returns the process exit code.
    int Run();

    // The summary of the run so far: the engine's facts, then every provider's.
    SummaryLines Summary() const;

private:
    void CreateEngine();
    // Makes the engine with its services, the publisher kit, the backups and the autoplayer,
    // and loads the first scene.
    void Launch();
    // --check-in: a short visit, then the game closes and the player is away until the next one.
    int RunCheckIns();
    void LoadFirstScene();
    // Fixed frames of one fixed step each, in virtual time, as fast as the machine allows.
    void RunVirtual(double seconds);
    int RunHeadless();
    int RunWindowed();
    int RunOffscreen();
    int RenderScreenshot();
    void RenderFrame();
    void PrintSummary() const;
    // --export-save and --import-save: no game runs.
    int RunSaveTransfer();
    // A save text confirmed in play replaces the save of the game that just came down, backed up first.
    void ImportIntoClosedSave(std::string_view text);
    // Logs an exception that stopped the run, brings the game down without saving, and returns
    // the exit code.
    int StopOnError(const std::exception& error);

    ApplicationOptions _options;
    std::chrono::steady_clock::time_point _started;
    bool _offscreen = false;                 // no display: the autoplayer plays and screenshots are kept
    std::filesystem::path _storeFolder;      // the save file's folder; the analytics reports go there too
    std::filesystem::path _throwawayFolder;  // the offscreen demo's own save, removed with the application
    // Declared before the engine: components may hold sprites, so drawing outlives them.
    std::unique_ptr<engine::Graphics> _graphics;
    std::unique_ptr<engine::Audio> _audio;
    // The save's backups; the engine reaches them, so they outlive it.
    std::unique_ptr<engine::StoreBackups> _backups;
    std::unique_ptr<engine::PurchaseService> _purchases;  // before the engine: its components let go of it
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<SimulatorReport> _report;
    // A launch after time away starts its virtual clock here instead of at the system's time.
    std::optional<std::chrono::system_clock::time_point> _resumeAt;
};

}  // namespace game
