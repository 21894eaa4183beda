#include "game/app/Application.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/store/StoreBackups.h"
#include "engine/store/StorePaths.h"
#include "game/app/AnalyticsKit.h"
#include "game/app/AnalyticsManager.h"
#include "game/app/BackupSchedule.h"
#include "game/app/GameInfo.h"
#include "game/app/Autoplayer.h"
#include "game/app/SaveTransfer.h"
#include "game/app/SaveTransferWindow.h"
#include "game/app/SavedGameCheck.h"
#include "game/app/SimulatorReport.h"
#include "game/common/ScalableCurrency.h"
#include "game/economy/CurrencyController.h"
#include "game/services/PurchaseController.h"
#include "game/ui/GameArt.h"
#include "game/ui/GameAudio.h"

namespace game {
namespace {
// The game starts on the loading screen, which opens the saved restaurant.
constexpr const char* kStartScene = "Loading";
constexpr const char* kOffscreenFolder = "bistro-screenshots";

std::string FormatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    if (text.ends_with(".00")) text.resize(text.size() - 3);
    return text;
}
// A check-in lasts a minute at most, and half the time between check-ins when they come
// oftener; the longest time between check-ins accepted is a day.
constexpr double kCheckInVisitSeconds = 60.0;
constexpr double kMaxCheckInMinutes = 24.0 * 60.0;
// The longest --seconds accepted: about 32 years of game time, so that the count of fixed
// steps stays far inside 64 bits.
constexpr double kMaxSeconds = 1e9;

// The whole text as a plain decimal number: an optional '-', digits with at most one point,
// and an optional exponent ("2.5", "-3", "1e3"). No spaces, signs of '+', hexadecimal, "inf"
// or "nan", which std::stod would take.
std::optional<double> ParseNumber(const std::string& text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    std::size_t mantissaDigits = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// SQLite takes "" and ":memory:" as a store that is never written to a file, and "file:..."
// as a URI: a save there would silently be lost or land elsewhere.
bool IsSaveFileName(const std::string& path) {
    return !path.empty() && path != ":memory:" && !path.starts_with("file:") && path.find('\0') == std::string::npos;
}

// "X,Y" in logical screen pixels (540×960, y down).
std::pair<float, float> ParseScreenPoint(const std::string& text) {
    const std::size_t comma = text.find(',');
    const auto x = comma == std::string::npos ? std::nullopt : ParseNumber(text.substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : ParseNumber(text.substr(comma + 1));
    if (!x || !y) throw std::invalid_argument("--tap needs a screen point X,Y, not '" + text + "'");
    return {static_cast<float>(*x), static_cast<float>(*y)};
}

}  // namespace

const char* ApplicationOptions::Usage() {
    return "usage: bistro [--headless] [--seconds N] [--store FILE] [--level NAME] [--autoplay]\n"
           "              [--screenshot FILE.png [--show OBJECT]... [--tap X,Y]...] [--lang en|ru]\n"
           "              [--export-save | --import-save TEXT]\n"
           "              [--exit-after-first-frame] [--away SECONDS]\n"
           "              [--report DIR] [--check-in MINUTES]   (with --headless --autoplay)\n";
}

ApplicationOptions ApplicationOptions::Parse(const std::vector<std::string>& args) {
    ApplicationOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--exit-after-first-frame") o.exitAfterFirstFrame = true;
        else if (a == "--seconds") {
            const std::string& v = value();
            const auto s = ParseNumber(v);
            if (!s || *s < 0) throw std::invalid_argument("--seconds needs a number of seconds, not '" + v + "'");
            if (*s > kMaxSeconds)
                throw std::invalid_argument("--seconds is at most " + FormatNumber(kMaxSeconds) + ", not '" + v + "'");
            o.seconds = *s;
        } else if (a == "--store") {
            const std::string& v = value();
            if (!IsSaveFileName(v))
                throw std::invalid_argument("--store needs the name of a save file, not '" + v +
                                            "' (SQLite would keep nothing there)");
            o.store = v;
        } else if (a == "--away") {
            const std::string& v = value();
            const auto s = ParseNumber(v);
            if (!s || *s < 0) throw std::invalid_argument("--away needs a number of seconds, not '" + v + "'");
            if (*s > kMaxSeconds)
                throw std::invalid_argument("--away is at most " + FormatNumber(kMaxSeconds) + ", not '" + v + "'");
            o.away = *s;
        } else if (a == "--report") {
            const std::string& v = value();
            if (v.empty() || v.find('\0') != std::string::npos)
                throw std::invalid_argument("--report needs the name of a folder");
            o.report = v;
        } else if (a == "--check-in") {
            const std::string& v = value();
            const auto m = ParseNumber(v);
            if (!m || *m < 0.1 || *m > kMaxCheckInMinutes)
                throw std::invalid_argument("--check-in needs a number of minutes from 0.1 to " +
                                            FormatNumber(kMaxCheckInMinutes) + ", not '" + v + "'");
            o.checkInMinutes = *m;
        } else if (a == "--export-save") o.exportSave = true;
        else if (a == "--import-save") o.importSave = value();
        else if (a == "--level") o.level = value();
        else if (a == "--screenshot") o.screenshot = value();
        else if (a == "--show") o.show.push_back(value());
        else if (a == "--tap") o.taps.push_back(ParseScreenPoint(value()));
        else if (a == "--lang") {
            const std::string& v = value();
            if (v != "en" && v != "ru") throw std::invalid_argument("--lang is en or ru, not '" + v + "'");
            o.language = v;
        } else throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (o.exportSave && o.importSave) throw std::invalid_argument("--export-save and --import-save go one at a time");
    if ((o.report || o.checkInMinutes) && (!o.headless || !o.autoplay || o.screenshot))
        throw std::invalid_argument("--report and --check-in go with --headless --autoplay, without --screenshot");
    return o;
}

Application::Application(ApplicationOptions options, std::chrono::steady_clock::time_point started)
    : _options(std::move(options)), _started(started) {}

Application::~Application() {
    // The store is closed with the engine; only then is the demo's save removed.
    _engine.reset();
    if (_throwawayFolder.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(_throwawayFolder, error);
    if (error) engine::Log::Warning("Cannot remove " + _throwawayFolder.string() + ": " + error.message());
}

void Application::CreateEngine() {
    if (const char* level = std::getenv("BISTRO_LOG"); level && std::string(level) == "debug")
        engine::Log::SetConsoleLevel(engine::LogLevel::Debug);
    engine::EngineServices services;
    std::filesystem::path storePath;
    if (_options.store) {
        storePath = *_options.store;
    } else if (_offscreen) {
        // The demo plays a fresh game in a folder of its own: the player's save stays as it was.
        std::string folder = (std::filesystem::temp_directory_path() / "bistro-demo-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr)
            throw std::runtime_error("Cannot create a folder for the demo's save in " +
                                     std::filesystem::temp_directory_path().string() + ": " + std::strerror(errno));
        _throwawayFolder = folder;
        storePath = _throwawayFolder / engine::StorePaths::kSaveFileName;
    } else {
        storePath = engine::StorePaths::SaveFile(GameInfo::kSaveFolder);
    }
    _storeFolder = std::filesystem::absolute(storePath).parent_path();
    // --away: the player comes back that much later than the system clock says.
    const auto away = std::chrono::duration_cast<engine::SystemTimePoint::duration>(
        std::chrono::duration<double>(_options.away.value_or(0.0)));
    // Screenshots and the offscreen demo play virtual time too: the device clock moves with it.
    if (_options.headless || _options.screenshot || _offscreen)
        services.clock = std::make_unique<engine::VirtualClock>(_resumeAt ? *_resumeAt
                                                                          : std::chrono::system_clock::now() + away);
    else if (_options.away) services.clock = std::make_unique<engine::ShiftedClock>(away);
    if (!services.clock) services.clock = std::make_unique<engine::SystemClock>();
    services.resources = std::make_unique<engine::ResourceStore>(engine::ResourceStore::DefaultRoot());
    // A save that is damaged, or holds what the game cannot have written, gives way to its newest
    // good backup; the check reads the scenes the engine will load.
    _backups =
        std::make_unique<engine::StoreBackups>(storePath, *services.clock, SavedGameCheck::For(*services.resources));
    services.store = _backups->Open();
    // Virtual time backs up on its schedule too, but does not wait for the disk each time.
    _backups->SetDurable(!_options.headless && !_offscreen);
    if (_options.language) {
        services.locale.setLanguage(*_options.language);
        services.locale.setDecimalSeparator(engine::DeviceLocale::SeparatorForLanguage(*_options.language));
    }
    ScalableCurrency::SetDisplayDecimalSeparator(services.locale.decimalSeparator());
    _engine = std::make_unique<engine::Engine>(std::move(services));
    _engine->setBackups(_backups.get());
    // The desktop sells through the sandbox store, which charges nothing.
    _purchases = PurchaseController::StartSandboxStore(*_engine);
    _engine->setPurchases(_purchases.get());
}

void Application::LoadFirstScene() {
    const std::string scene = _options.level ? *_options.level : kStartScene;
    try {
        _engine->LoadScene(scene);
    } catch (const std::exception& e) {
        // Read errors name the file; one that fails as it comes up says only why.
        throw std::runtime_error("Scene '" + scene + "' could not be loaded: " + e.what());
    }
}

void Application::RunVirtual(double seconds) {
    const float frame = _engine->time().fixedDeltaTime();
    auto* clock = dynamic_cast<engine::VirtualClock*>(&_engine->clock());
    // Counted in frames: summing float frame times would drift past the end.
    const long long frames = std::llround(seconds / static_cast<double>(frame));
    // A fatal error (the restaurant did not load) ends virtual time: nobody is there to read it.
    for (long long i = 0; i < frames && !_engine->quitRequested() && _engine->fatalError().empty(); ++i) {
        _engine->Tick(frame);
        if (clock) clock->Advance(std::chrono::duration<double>(frame));
        if (_report) _report->AfterStep(frame);
    }
}

int Application::RunHeadless() {
    if (_options.checkInMinutes) return RunCheckIns();
    RunVirtual(_options.seconds.value_or(60.0));
    return 0;
}

int Application::RunCheckIns() {
    const double total = _options.seconds.value_or(60.0);
    const double period = *_options.checkInMinutes * 60.0;
    const double visit = std::min(kCheckInVisitSeconds, period / 2.0);
    // Every launch after the first goes to the saved restaurant through the loading screen.
    _options.level.reset();
    for (double played = 0;;) {
        const double stay = std::min(visit, total - played);
        RunVirtual(stay);
        played += stay;
        if (played >= total - 1e-9 || !_engine->fatalError().empty()) return 0;
        const double away = period - visit;
        // The run ends while the player is away: the game stays as the last visit left it.
        if (played + away >= total - 1e-9) {
            if (_report) _report->Away(total - played);
            return 0;
        }
        // The player closes the game (the quit time is saved) and opens it again later: the
        // saved quit time pays the offline revenue on that launch, as it would on a phone.
        const auto* clock = dynamic_cast<const engine::VirtualClock*>(&_engine->clock());
        const auto now = clock ? clock->UtcNow() : std::chrono::system_clock::now();
        _engine->Quit();
        if (_report) _report->Detach();
        _engine.reset();
        _backups.reset();
        _resumeAt = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(away));
        if (_report) _report->Away(away);
        played += away;
        try {
            Launch();
        } catch (const std::exception& e) {
            // As at the first launch: the save cannot be opened, or the first scene not loaded.
            engine::Log::Error(std::string("The game cannot start again after time away. ") + e.what());
            return kExitCannotStart;
        }
    }
}

void Application::RenderFrame() { engine::SceneRenderer::RenderFrame(*_engine, *_graphics); }

void Application::Launch() {
    CreateEngine();
    _engine->setGraphics(_graphics.get());
    _engine->setAudio(_audio.get());
    if (_report) _report->Attach(*_engine);
    // The publisher kit comes up once at launch, before any scene.
    AnalyticsKit::StartUp(*_engine).SetReportFolder(_storeFolder);
    // Backups every few minutes of play, in every run that saves.
    BackupSchedule::StartUp(*_engine);
    if (_options.autoplay) {
        // The scripted player outlives restaurant scenes, as a person does.
        engine::GameObject& player = _engine->CreateObject("Autoplayer");
        player.AddComponent<Autoplayer>();
        _engine->DontDestroyOnLoad(player);
    }
    LoadFirstScene();
}

int Application::RenderScreenshot() {
    RunVirtual(_options.seconds.value_or(0.0));
    // Windows a tap would open, shown for the picture.
    for (const std::string& path : _options.show) {
        if (engine::GameObject* object = _engine->activeScene().Find(path)) object->SetActive(true);
        else engine::Log::Warning("--show: no object '" + path + "' in " + _engine->activeScene().name());
    }
    // Taps as a player makes them, so what they open is filled in as in play.
    const float frame = _engine->time().fixedDeltaTime();
    for (const auto& [x, y] : _options.taps) {
        _engine->input().PointerDown({x, y});
        _engine->Tick(frame);
        _engine->input().PointerUp({x, y});
        _engine->Tick(frame);
    }
    // What a tap starts (a switch turning, a button's press effect) settles before the picture.
    if (!_options.taps.empty()) RunVirtual(0.5);
    _engine->Tick(_engine->time().fixedDeltaTime());
    RenderFrame();
    try {
        _graphics->device().SaveScreenshot(*_options.screenshot);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    _graphics->device().EndFrame();
    engine::Log::Info("Screenshot written to " + *_options.screenshot);
    return 0;
}

int Application::RunOffscreen() {
    std::filesystem::create_directories(kOffscreenFolder);
    const double total = _options.seconds.value_or(180.0);
    int shot = 0;
    for (double played = 0; played < total - 1e-9 && _engine->fatalError().empty();) {
        const double chunk = std::min(60.0, total - played);
        RunVirtual(chunk);
        played += chunk;
        RenderFrame();
        const std::string path = std::string(kOffscreenFolder) + "/minute-" + std::to_string(++shot) + ".png";
        _graphics->device().SaveScreenshot(path);
        _graphics->device().EndFrame();
        std::printf("screenshot: %s\n", path.c_str());
    }
    return 0;
}

int Application::RunWindowed() {
    engine::PlatformLoopOptions loop;
    loop.stopAtSeconds = _options.seconds.value_or(0.0);
    loop.firstFramePresented = [this] {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _started).count();
        engine::Log::Info("first frame presented after " + std::to_string(ms) + " ms");
        return _options.exitAfterFirstFrame;
    };
    for (;;) {
        engine::PlatformLoop::Run(*_engine, *_graphics, loop);
        std::optional<std::string> imported = SaveTransferWindow::TakeConfirmedImport();
        if (!imported) return 0;
        // The player confirmed an import in the settings: the game comes down as at a quit (its
        // last saves land first), the text replaces the closed save, and the game starts again in
        // the same window on whichever save is there now.
        _engine->Quit();
        ImportIntoClosedSave(*imported);
        _engine.reset();
        _backups.reset();
        Launch();
    }
}

void Application::ImportIntoClosedSave(std::string_view text) {
    try {
        // Every object is gone, so nothing writes over the import; the store, its clock and its
        // backups are still the engine's.
        const SaveTransfer::Imported imported = SaveTransfer::Import(
            _engine->store(), text, [&] { return _backups->BackupNow("import"); },
            [&](const engine::KeyValueStore& s) {
                return SavedGameCheck::Check(s, engine::ResourceStore(engine::ResourceStore::DefaultRoot()));
            });
        engine::Log::Info("Imported " + std::to_string(imported.entries) + " saved values" +
                          (imported.backup.empty() ? std::string()
                                                   : "; the game they replaced is kept in " + imported.backup.string()));
    } catch (const std::exception& e) {
        // Checked once already when the player confirmed; the game goes on with the save it had.
        engine::Log::Error(std::string("The save was not imported: ") + e.what());
    }
}

SummaryLines Application::Summary() const {
    SummaryLines lines;
    lines.emplace_back("scene", _engine->activeScene().name());
    lines.emplace_back("virtual seconds", FormatNumber(_engine->time().time()));
    lines.emplace_back("fixed steps", std::to_string(_engine->time().fixedStepCount()));
    lines.emplace_back("frames", std::to_string(_engine->time().frameCount()));
    for (const ISummaryProvider* p : _engine->FindObjectsOfType<ISummaryProvider>()) p->AddSummary(lines);
    // Only after time away: what the launch's offline revenue paid (or pays at quit).
    for (const CurrencyController* c : _engine->FindObjectsOfType<CurrencyController>(true))
        if (c->offlineRevenueOfLaunch()) lines.emplace_back("offline revenue", c->offlineRevenueOfLaunch()->ToString());
    return lines;
}

void Application::PrintSummary() const {
    for (const auto& [name, value] : Summary()) std::printf("%s: %s\n", name.c_str(), value.c_str());
    std::fflush(stdout);
}

int Application::RunSaveTransfer() {
    const std::filesystem::path storePath =
        _options.store ? std::filesystem::path(*_options.store) : engine::StorePaths::SaveFile(GameInfo::kSaveFolder);
    try {
        engine::SqliteKeyValueStore store(storePath);
        if (_options.exportSave) {
            std::printf("%s\n", SaveTransfer::Export(store).c_str());
            std::fflush(stdout);
            return 0;
        }
        const engine::SystemClock clock;
        engine::StoreBackups backups(storePath, clock);
        const engine::ResourceStore resources(engine::ResourceStore::DefaultRoot());
        const SaveTransfer::Imported imported = SaveTransfer::Import(
            store, *_options.importSave, [&] { return backups.BackupNow("import"); },
            [&](const engine::KeyValueStore& s) { return SavedGameCheck::Check(s, resources); });
        std::printf("Imported %zu saved values into %s", imported.entries, storePath.c_str());
        if (!imported.backup.empty()) std::printf("; the game it replaced is kept in %s", imported.backup.c_str());
        std::printf("\n");
        return 0;
    } catch (const SaveText::Error& e) {
        engine::Log::Error(std::string("The save was not imported: ") + e.what());
        return kExitSaveTextRefused;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The save could not be ") + (_options.exportSave ? "exported: " : "imported: ") +
                           e.what());
        return kExitCannotStart;
    }
}

int Application::Run() {
    if (_options.help) {
        std::fputs(ApplicationOptions::Usage(), stdout);
        return 0;
    }
    if (_options.exportSave || _options.importSave) return RunSaveTransfer();
    const bool screenshot = _options.screenshot.has_value();
    if (!_options.headless && !screenshot && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        // Nothing to show a window on: play offscreen with the autoplayer instead, keep a
        // picture every minute, and say so.
        _offscreen = true;
        _options.autoplay = true;
        if (!_options.seconds) _options.seconds = 180.0;
        std::printf("No display found: the autoplayer plays %g virtual seconds offscreen%s; screenshots go to %s/.\n",
                    *_options.seconds, _options.store ? "" : " on a fresh save that is removed afterwards",
                    kOffscreenFolder);
    }
    try {
        if (screenshot || _offscreen || !_options.headless) {
            const bool hidden = screenshot || _offscreen;
            engine::RenderDeviceOptions render;
            render.title = GameInfo::kTitle;
            render.headless = hidden;
            render.renderer = hidden ? engine::RendererKind::Software : engine::RendererKind::Accelerated;
            if (hidden && !std::getenv("SDL_VIDEODRIVER")) render.videoDriver = "dummy";
            _graphics = std::make_unique<engine::Graphics>(render);
            GameArt::Register(*_graphics);
        }
        // Only a window plays sound; without one, sources keep their state and make nothing,
        // and no clip is synthesised (it would slow the start of every headless run).
        if (!_options.headless && !screenshot && !_offscreen)
            _audio = std::make_unique<engine::Audio>(true, GameAudio::Clips());
        if (_options.report) _report = std::make_unique<SimulatorReport>(*_options.report);
        Launch();
    } catch (const engine::StoreUnavailableError& e) {
        // The save is left as it is; a player who started from a launcher sees no terminal.
        engine::Log::Error(std::string("The game cannot start. ") + e.what());
        if (_graphics && !screenshot && !_offscreen) engine::PlatformLoop::ShowError(GameInfo::kTitle, e.what());
        return 1;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    int code = 0;
    try {
        if (screenshot) code = RenderScreenshot();
        else if (_offscreen) code = RunOffscreen();
        else if (_options.headless) code = RunHeadless();
        else code = RunWindowed();
        if (!_engine) return code;  // a check-in could not start the game again
        if (!_engine->fatalError().empty()) {
            engine::Log::Error("The game could not go on: " + _engine->fatalError());
            if (code == 0) code = kExitLevelNotLoaded;
        }
        PrintSummary();
        _engine->Quit();
        if (_report) {
            _report->Detach();
            try {
                _report->Write();
            } catch (const std::exception& e) {
                engine::Log::Error(e.what());
                if (code == 0) code = kExitCannotStart;
            }
        }
    } catch (const std::exception& e) {
        return StopOnError(e);
    }
    return code;
}

int Application::StopOnError(const std::exception& error) {
    // A FrameError says where it happened; anything else left the loop between frames.
    std::string message = "The game stopped on an error";
    if (!dynamic_cast<const engine::FrameError*>(&error))
        message += " after frame " + std::to_string(_engine->time().frameCount()) + " of scene '" +
                   _engine->activeScene().name() + "'";
    engine::Log::Error(message + ": " + error.what());
    // What memory holds may be half an action: nothing more is saved. The objects come down
    // without OnApplicationQuit, inside a transaction that is undone, so hooks that save as
    // they go write nothing either; the store then closes with what was committed before.
    try {
        engine::KeyValueStore::Transaction discard(_engine->store());
        _engine->Abandon();
        discard.Rollback();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("While the game was brought down: ") + e.what());
    }
    return kExitErrorInPlay;
}

}  // namespace game
