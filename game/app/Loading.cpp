/*
 * Runs the loading screen, from the saved restaurant address to the restaurant's scene. Start
 * keeps the object alive, reads the address, shows a notice if a backup was restored, installs the
 * address table and starts the LoadSceneAsync routine. That routine takes the scene from a content
 * bundle when the table gives a URL, and otherwise from the game itself, then destroys the screen,
 * or leaves it up with a message on failure. The chosen address, the table and the last bundle are
 * session values that outlast one screen, so a later screen finds what an earlier one set.
 */
#include "game/app/Loading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBackups.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/AnalyticsKit.h"
#include "game/app/AnalyticsManager.h"
#include "game/app/SceneController.h"
#include "game/common/SavedValues.h"
#include "game/config/AssetBundleLoadingProvider.h"
#include "game/ui/DLocalization.h"
#include "game/ui/LocalizationHandler.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/TextTags.h"

namespace game {
namespace {

// The result has at least one part, since the text after the last separator is added even when
// empty: "A/Level 3" gives two parts and "" gives one empty part. Callers rely on this when they
// use back() or parts[0].
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// Empty text counts as blank too, so a table entry without a URL is treated like a missing one.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// "Level " and a number: the scenes of the restaurants, as against the loading screen and the
// developers' scenes.
bool IsRestaurantSceneName(std::string_view name) {
    constexpr std::string_view prefix = SceneController::kLevelScenePrefix;
    // The bare prefix has to be refused here, because the digit test below would accept an empty
    // remainder.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the loading screen can bring up the restaurant at `address`: a bundle scene of the
// address table, or a scene file of the game itself under the name the screen loads it as.
bool IsLoadableRestaurant(std::string_view address, const engine::ResourceStore& resources,
                          const SceneLoadingData::Dictionary& table) {
    // One part is a scene name and two are a category and a scene name; "A/B/Level 1" has three
    // and is refused. A two-part address that the table does not list can still pass through the
    // game's own scene file.
    const std::vector<std::string> parts = Split(address, '/');
    if (parts.size() > 2 || !IsRestaurantSceneName(parts.back())) return false;
    if (parts.size() == 2) {
        const auto category = table.find(parts[0]);
        if (category != table.end()) {
            const auto item = category->second.find(parts[1]);
            if (item != category->second.end() && !IsBlank(item->second)) return true;
        }
    }
    try {
        return resources.Exists("scenes/" + parts.back());
    } catch (const engine::ResourceError&) {
        return false;  // a path that leaves the assets folder
    }
}

#ifdef __ANDROID__
constexpr std::string_view kPlatformBundleFolder = "android/";
#else
// Builds for anything but Android, desktop ones included, use this folder.
constexpr std::string_view kPlatformBundleFolder = "ios/";
#endif

}  // namespace

REGISTER_COMPONENT(Loading, engine::Component);

void Loading::Fields(engine::FieldVisitor& v, Loading& self) {
    v("_sceneLoadingData", self._sceneLoadingData);
    v("_loadingBar", self._loadingBar);
    v("_progressText", self._progressText);
    v("_errorText", self._errorText);
}

// ---- saved state -----------------------------------------------------------------------

void Loading::setSceneToLoad(engine::KeyValueStore& store, std::string sceneName) {
    // The session value and the store change together: the loading routine takes its address from
    // the first, and Load on a later run reads the second.
    _sceneToLoad = std::move(sceneName);
    Save(store);
}

void Loading::Save(engine::KeyValueStore& store) { store.SetString(_scenePrefName, _sceneToLoad.Get()); }

void Loading::Load() {
    engine::KeyValueStore& store = engine().store();
    // Only a restaurant the screen can load: a blank name, this screen's own scene, a developer
    // scene or a level whose scene is missing would leave the player here for good.
    const SceneLoadingData::Dictionary table = _scenesDictionary.Get() ? *_scenesDictionary.Get()
                                               : _sceneLoadingData     ? _sceneLoadingData->GetDictionary()
                                                                       : SceneLoadingData::Dictionary{};
    // The table above falls back to this component's own data because Start calls Load before
    // UseScenesTable, so on a first screen no dictionary has been installed yet.
    const engine::ResourceStore& resources = engine().resources();
    std::string saved = SavedValues::ReadText(
        store, _scenePrefName, kDefaultScene,
        [&](std::string_view address) { return IsLoadableRestaurant(address, resources, table); },
        "a restaurant scene of the game (\"Level N\")");
    // Written back even when the address was just read, so that the store and the session agree on
    // the restaurant about to load.
    setSceneToLoad(store, std::move(saved));
    engine::Log::Info("sceneToLoad: " + _sceneToLoad.Get());

    const int level = GetNumberLevel();
    engine::Log::Info("Vorrel.OnGameStarted " + std::to_string(level));
    // A missing manager costs only the report: the error is logged and loading goes on.
    if (AnalyticsManager* kit = AnalyticsKit::Manager(engine())) {
        kit->GameStarted(level);
    } else {
        engine::Log::Error("Loading: the publisher kit's manager is missing (it is created at launch from \"" +
                           std::string(AnalyticsKit::kManagerTemplate) + "\"); the start of level " +
                           std::to_string(level) + " is not reported");
    }
    ReadInstallationTime(store);
}

void Loading::ReadInstallationTime(engine::KeyValueStore& store) {
    // The presence of the key, not the validity of its value, marks a first launch. Only then is
    // the current local time written; later launches parse what is stored.
    if (!store.HasKey(_installationTimePrefName)) {
        installationTime = PackedDateTime::LocalNow(engine().clock());
        store.SetString(_installationTimePrefName, installationTime.Get()->ToString());
        return;
    }
    const std::string text = store.GetString(_installationTimePrefName);
    installationTime = PackedDateTime::Parse(text);
    // The first launch cannot be told again: an unreadable value is kept as it is, not replaced.
    if (!installationTime.Get())
        engine::Log::Warning("Loading: the saved \"installationTime\" " + SavedValues::QuotedText(text) +
                             " is not a packed date-time; the installation time is unknown");
}

void Loading::ResetProcessState() {
    // Clearing the dictionary matters most: Start installs its table only while none is set, so
    // without this the next screen would keep the old addresses.
    _sceneToLoad->clear();
    installationTime->reset();
    _scenesDictionary->reset();
    _lastAssetBundle->reset();
    _scenesTable->reset();
}

void Loading::UseScenesTable(std::shared_ptr<const SceneLoadingData> table) {
    // A null table still installs an empty dictionary. That marks the table as set, and
    // BundleURLOf then finds no URL for any address. The dictionary is filled first because the
    // next line moves `table` away.
    _scenesDictionary = table ? table->GetDictionary() : SceneLoadingData::Dictionary{};
    _scenesTable = std::move(table);
}

std::string Loading::AddressOf(std::string_view sceneName) {
    if (!_scenesDictionary.Get()) return std::string(sceneName);
    // The first category, in the dictionary's order, that has a URL for the scene wins: "Level 3"
    // listed under "A" becomes "A/Level 3". With no such entry the bare name comes back, which
    // loads from the game itself.
    for (const auto& [category, scenes] : *_scenesDictionary.Get()) {
        const auto item = scenes.find(sceneName);
        if (item != scenes.end() && !IsBlank(item->second)) return category + "/" + std::string(sceneName);
    }
    return std::string(sceneName);
}

std::string Loading::CheckBundleScene(engine::Engine& engine, std::string_view address) {
    // An empty result means that no problem was found, which includes an address with no bundle at
    // all; otherwise the result is the error text. The URL, version and scene are chosen as
    // LoadSceneAsync chooses them, and the two must stay in step for the check to mean anything.
    const std::vector<std::string> parts = Split(address, '/');
    const std::optional<std::string> url = BundleURLOf(parts);
    if (!url) return {};
    const unsigned version = _scenesTable.Get() ? _scenesTable.Get()->VersionOf(parts[0], parts[1]) : 0;
    const engine::BundleService bundles(engine::BundleService::RootFor(engine.resources()));
    engine::BundleLoad load = bundles.Load(PlatformBundleURL(*url), version);
    if (!load.bundle) return load.error;
    try {
        // The scene the loading screen would build: the bundle's first.
        load.bundle->LoadAsset(engine::ContentBundle::SceneNameOf(load.bundle->scenePaths().front()),
                               engine::ContentBundle::AssetType::Scene);
    } catch (const engine::ResourceError& error) {
        return error.what();
    }
    return {};
}

// ---- addresses -------------------------------------------------------------------------

int Loading::GetNumberLevel(std::string_view sceneAddress) {
    // Joins all digits of the address into one number and adds one: "Level 12" gives 13, and an
    // address without digits gives 1. Digits in a category name count as well.
    std::int64_t number = 0;
    bool anyDigit = false;
    for (const char c : sceneAddress) {
        if (c < '0' || c > '9') continue;
        anyDigit = true;
        number = number * 10 + (c - '0');
        // Reported levels are ints: a number that does not fit, plus one, is no level.
        if (number >= std::numeric_limits<int>::max()) return 1;
    }
    return anyDigit ? static_cast<int>(number) + 1 : 1;
}

std::string Loading::PlatformBundleURL(std::string_view url) {
    std::string result(url);
    // The platform's folder goes directly in front of the first marker; a URL without the marker
    // is returned unchanged.
    const std::size_t at = result.find(SceneLoadingData::kBundleFolderMarker);
    if (at != std::string::npos) result.insert(at, kPlatformBundleFolder);
    return result;
}

std::optional<std::string> Loading::BundleURLOf(const std::vector<std::string>& parts) {
    // A URL is returned only for an address of two parts or more, so callers may use parts[0] and
    // parts[1] once they have one. A missing dictionary, category or scene and a blank URL all
    // mean that the game's own scene is used.
    if (parts.size() < 2 || !_scenesDictionary.Get()) return std::nullopt;
    const auto category = _scenesDictionary.Get()->find(parts[0]);
    if (category == _scenesDictionary.Get()->end()) return std::nullopt;
    const auto item = category->second.find(parts[1]);
    if (item == category->second.end() || IsBlank(item->second)) return std::nullopt;
    return item->second;
}

engine::BundleService& Loading::Bundles() {
    // Created on first use, so a screen that loads no bundle never sets up the service.
    if (!_bundles)
        _bundles = std::make_unique<engine::BundleService>(engine::BundleService::RootFor(engine().resources()));
    return *_bundles;
}

// ---- the screen ------------------------------------------------------------------------

void Loading::Start() {
    // The routine started below belongs to this object, which must outlive the scene change and
    // therefore removes itself at the end. Load has to come before the routine, which takes the
    // address it sets, and ShowRestoreNotice before it too, since it sets the time the routine
    // waits for.
    engine().DontDestroyOnLoad(gameObject());
    Load();
    ShowRestoreNotice();
    // A dictionary installed earlier in the session is kept, and this screen's own table is then
    // ignored.
    if (!_scenesDictionary.Get()) {
        if (!_sceneLoadingData)
            engine::Log::Warning("Loading on '" + gameObject().name() +
                                 "': no scene address table (_sceneLoadingData); "
                                 "every scene loads from the game itself");
        UseScenesTable(_sceneLoadingData);
    }
    StartRoutine(LoadSceneAsync(_sceneToLoad.Get()));
}

void Loading::ShowProgress(float progress) {
    // The bar may step past the end on the last frame; it never shows more than full.
    _displayedProgress = std::clamp(progress, 0.0f, 1.0f);
    if (_loadingBar) _loadingBar->setValue(_displayedProgress);
    // The percentage is cut, not rounded: 0.756 shows as 75%, and 100% appears only when the bar
    // is full.
    if (_progressText) _progressText->setText(std::to_string(static_cast<int>(_displayedProgress * 100.0f)) + "%");
}

engine::Routine Loading::LoadSceneAsync(std::string sceneName) {
    // With no scene to load, the screen just removes itself.
    if (sceneName.empty()) {
        engine().Destroy(gameObject());
        co_return;
    }
    float shown = 0.0f;
    ShowProgress(shown);

    const std::vector<std::string> parts = Split(sceneName, '/');
    std::shared_ptr<engine::ContentBundle> bundle;
    if (const std::optional<std::string> url = BundleURLOf(parts)) {
        const unsigned version = _scenesTable.Get() ? _scenesTable.Get()->VersionOf(parts[0], parts[1]) : 0;
        AssetBundleLoadingProvider loader(*this, PlatformBundleURL(*url), version, Bundles());
        const engine::Task<std::shared_ptr<engine::ContentBundle>> request =
            loader.LoadAssetBundleTask(sceneName, engine::ContentBundle::AssetType::Scene, false);
        while (!request.IsCompleted()) co_await engine::NextFrame{};
        // A faulted request leaves `bundle` null, like one that yields none, and both go on to the
        // game's own scene.
        if (!request.IsFaulted()) bundle = request.Result();
        if (bundle) {
            // Kept beyond this routine so that the bundle stays held while its restaurant is in
            // use, until another load replaces or unloads it.
            _lastAssetBundle = bundle;
            sceneName = engine::ContentBundle::SceneNameOf(bundle->scenePaths().front());
        } else {
            engine::Log::Warning("Loading: no bundle for \"" + sceneName + "\"; loading it as a scene of the game");
        }
    } else {
        // The game's own scenes go by name alone, so "A/Level 3" loads as "Level 3".
        sceneName = parts.size() >= 2 ? parts[1] : parts[0];
        if (_lastAssetBundle.Get()) {
            // What was built from the bundle stays alive; only its files are let go.
            _lastAssetBundle.Get()->Unload();
            _lastAssetBundle->reset();
        }
    }

    std::shared_ptr<engine::AsyncOperation> load;
    if (bundle) {
        try {
            // If reading the scene throws, `load` stays null and the fallback below takes over.
            load = engine().LoadSceneAsyncFromJson(sceneName, bundle->ReadScene(sceneName),
                                                   bundle->SceneFile(sceneName).string());
        } catch (const engine::ResourceError& error) {
            engine::Log::Error(std::string("Loading: ") + error.what() + "; loading \"" + sceneName +
                               "\" as a scene of the game");
        }
    }
    if (!load) load = engine().LoadSceneAsync(sceneName);

    // Waits until the load is done, the bar has caught up with it and the restore notice has had
    // its time. An error ends the wait at once, whatever the other conditions say.
    while ((!load->isDone() || shown < load->progress() || engine().time().unscaledTime() < _noticeUntil) &&
           load->error().empty()) {
        // The bar moves only while it is behind, and may overshoot by one step: at 0.49 with
        // progress 0.5, a step of 0.03 gives 0.52, where it rests until progress passes that.
        if (load->progress() > shown) shown += engine().time().deltaTime() * kBarFillRate;
        ShowProgress(shown);
        co_await engine::NextFrame{};
    }
    if (!load->error().empty()) {
        // The engine has logged the reason; the screen stays and says it.
        ShowFailure(sceneName, load->error());
        co_return;
    }
    // Reached only on success; the object was kept across scene loads, so nothing else here would
    // remove it.
    engine().Destroy(gameObject());
}

void Loading::ShowRestoreNotice() {
    engine::StoreBackups* backups = engine().backups();
    const std::optional<engine::SystemTimePoint> made = backups ? backups->TakeRestoreNotice() : std::nullopt;
    if (!made) return;
    // LoadSceneAsync reads this time and holds the screen until it has passed, even if the scene
    // is ready sooner.
    _noticeUntil = engine().time().unscaledTime() + kNoticeSeconds;
    engine::Text* label = _errorText ? _errorText : _progressText;
    if (!label) return;
    // The screen comes before the restaurant that installs the table of texts.
    if (!LocalizationManager::localizations()) {
        try {
            engine::ResourceStore& resources = engine().resources();
            LocalizationManager::SetLocalizations(
                resources.LoadAsset<DLocalization>(LocalizationHandler::LocalizationAssetPath(resources))->ToMap());
        } catch (const engine::ResourceError& error) {
            engine::Log::Error(std::string("Localisation table not loaded: ") + error.what());
        }
    }
    // Comes after the table is installed and before GetLocalized, so that the notice is looked up
    // in the player's language.
    LocalizationManager::LoadLocalization(engine().store(), engine().locale());
    // The device's local time, as the player remembers playing.
    const auto local = std::chrono::floor<std::chrono::minutes>(*made + engine().clock().UtcOffset());
    // Whole days give the date and the remainder gives the time of day. A backup made at 22:30 UTC
    // with an offset of three hours shows as 01:30 on the next date.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(local)};
    const std::chrono::hh_mm_ss time{local - std::chrono::floor<std::chrono::days>(local)};
    char shown[32];
    std::snprintf(shown, sizeof shown, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    label->setRichText(false);
    label->setText(ReplaceTag(LocalizationManager::GetLocalized(_restoredNoticeLocalizationId), "{time}", shown));
    label->gameObject().SetActive(true);
}

void Loading::ShowFailure(const std::string& sceneName, const std::string& reason) {
    // Reported before the labels are touched, so the failure is on record even when the screen has
    // no label to show it.
    engine().ReportFatalError("the restaurant \"" + sceneName + "\" could not be loaded: " + reason);
    // The table of texts may be what failed to load: these few stand here in both languages.
    LocalizationManager::LoadLocalization(engine().store(), engine().locale());
    const bool russian = LocalizationManager::currLocalization() == ELocalization::ru;
    std::string shown = reason;
    if (shown.size() > kShownReasonLength) {
        // The limit is in bytes, and `cut` is the first byte dropped. If that is the second byte
        // of a two-byte letter, the loop steps back to the first, so the whole letter goes and the
        // text stays valid UTF-8.
        std::size_t cut = kShownReasonLength;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
        shown = shown.substr(0, cut) + "...";
    }
    const std::string text =
        std::string(russian ? "Не удалось загрузить ресторан" : "The restaurant could not be loaded") + "\n\n" + shown +
        "\n\n" +
        (russian ? "Перезапустите игру. Если ошибка повторится, переустановите её."
                 : "Please restart the game. If this happens again, reinstall it.");
    engine::Text* label = _errorText ? _errorText : _progressText;
    if (_loadingBar) _loadingBar->gameObject().SetActive(false);
    // The progress text is hidden unless it has to carry the message itself, for want of an error
    // label.
    if (_progressText && _progressText != label) _progressText->gameObject().SetActive(false);
    if (!label) return;
    label->setRichText(false);  // the reason is shown as it is, file names and all
    label->setText(text);
    // The label's object may be inactive until there is something to say.
    label->gameObject().SetActive(true);
}

}  // namespace game
