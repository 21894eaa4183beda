#include "game/app/Application.h"

#include <cstdio>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/store/StorePaths.h"
#include "game/economy/ScalableCurrency.h"

namespace game {
namespace {
constexpr const char* kSceneToLoadPrefName = "scene_to_load";
constexpr const char* kDefaultScene = "Level 0";

std::string FormatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    if (text.ends_with(".00")) text.resize(text.size() - 3);
    return text;
}
}  // namespace

const char* ApplicationOptions::Usage() {
    return "usage: bistro [--headless] [--seconds N] [--store FILE] [--level NAME] [--autoplay]\n"
           "              [--screenshot FILE.png] [--lang en|ru]\n";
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
        else if (a == "--seconds") {
            const std::string& v = value();
            std::size_t used = 0;
            double s = 0;
            try {
                s = std::stod(v, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != v.size() || !(s >= 0)) throw std::invalid_argument("--seconds needs a number of seconds, not '" + v + "'");
            o.seconds = s;
        } else if (a == "--store") o.store = value();
        else if (a == "--level") o.level = value();
        else if (a == "--screenshot") o.screenshot = value();
        else if (a == "--lang") {
            const std::string& v = value();
            if (v != "en" && v != "ru") throw std::invalid_argument("--lang is en or ru, not '" + v + "'");
            o.language = v;
        } else throw std::invalid_argument("unknown option '" + a + "'");
    }
    return o;
}

Application::Application(ApplicationOptions options) : _options(std::move(options)) {}

Application::~Application() = default;

void Application::CreateEngine() {
    engine::EngineServices services;
    const std::string storePath = _options.store ? *_options.store : engine::StorePaths::SaveFile().string();
    services.store = std::make_unique<engine::SqliteKeyValueStore>(storePath);
    if (_options.headless) services.clock = std::make_unique<engine::VirtualClock>(std::chrono::system_clock::now());
    if (_options.language) {
        services.locale.setLanguage(*_options.language);
        services.locale.setDecimalSeparator(engine::DeviceLocale::SeparatorForLanguage(*_options.language));
    }
    ScalableCurrency::SetDisplayDecimalSeparator(services.locale.decimalSeparator());
    _engine = std::make_unique<engine::Engine>(std::move(services));
}

void Application::LoadFirstScene() {
    const std::string scene =
        _options.level ? *_options.level : _engine->store().GetString(kSceneToLoadPrefName, kDefaultScene);
    _engine->LoadScene(scene);
}

int Application::RunHeadless() {
    const double seconds = _options.seconds.value_or(60.0);
    const float frame = _engine->time().fixedDeltaTime();
    auto* clock = dynamic_cast<engine::VirtualClock*>(&_engine->clock());
    const double end = seconds - 1e-9;
    while (_engine->time().time() < end && !_engine->quitRequested()) {
        _engine->Tick(frame);
        if (clock) clock->Advance(std::chrono::duration<double>(frame));
    }
    return 0;
}

SummaryLines Application::Summary() const {
    SummaryLines lines;
    lines.emplace_back("scene", _engine->activeScene().name());
    lines.emplace_back("virtual seconds", FormatNumber(_engine->time().time()));
    lines.emplace_back("fixed steps", std::to_string(_engine->time().fixedStepCount()));
    lines.emplace_back("frames", std::to_string(_engine->time().frameCount()));
    for (const ISummaryProvider* p : _engine->FindObjectsOfType<ISummaryProvider>()) p->AddSummary(lines);
    return lines;
}

int Application::Run() {
    if (_options.help) {
        std::fputs(ApplicationOptions::Usage(), stdout);
        return 0;
    }
    CreateEngine();
    try {
        LoadFirstScene();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    int code = 0;
    if (_options.headless) {
        code = RunHeadless();
    } else {
        engine::Log::Info("No window yet: running headless in virtual time");
        code = RunHeadless();
    }
    for (const auto& [name, value] : Summary()) std::printf("%s: %s\n", name.c_str(), value.c_str());
    _engine->Quit();
    return code;
}

}  // namespace game
