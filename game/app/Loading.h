#pragma once
// The loading screen of the scene "Loading", where the game starts and where every move to
// another restaurant passes through. It reads which restaurant the player is in, reports the
// start of play to the publisher kit and loads that scene, from the game itself or from a
// content bundle, while its bar fills. The bar fills at no more than 0.95 per second, and the
// screen survives the scene change until the bar has caught up with the load, so it shows for
// at least about 1.05 seconds even when the scene is ready at once.
//   { "type": "Loading", "fields": { "_sceneLoadingData": "Configs/SceneLoadingData",
//     "_loadingBar": { "ref": 3, "component": "Slider" }, "_progressText": { "ref": 5, "component": "Text" },
//     "_errorText": { "ref": 8, "component": "Text" } } }
//
// When the restaurant cannot be loaded the screen stays: the bar and the percent give way to
// the error label (the percent label when there is none), which says so in the player's
// language with the reason and what to do, and the engine is told the game cannot go on
// (Engine::fatalError), so a run without a window ends with an error.
//
// A scene address is a plain scene name ("Level 3") or a category and a scene name
// ("Restaurants/Level 7") of the address table, whose scene comes from the listed bundle.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SessionValue.h"
#include "engine/resources/BundleService.h"
#include "engine/resources/ContentBundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/PackedDateTime.h"
#include "game/app/SceneLoadingData.h"

namespace engine {
class Engine;
class KeyValueStore;
class Slider;
class Text;
}  // namespace engine

namespace game {

class Loading : public engine::Component {
public:
    static constexpr std::string_view _scenePrefName = "scene_to_load";
    static constexpr std::string_view _installationTimePrefName = "installationTime";
    static constexpr std::string_view kDefaultScene = "Level 0";
    // The most the bar advances per second of game time.
    static constexpr float kBarFillRate = 0.95f;

    // The scene address of the restaurant the player is in.
    static const std::string& sceneToLoad() { return _sceneToLoad.Get(); }
    // Sets it and saves it.
    static void setSceneToLoad(engine::KeyValueStore& store, std::string sceneName);
    // Writes sceneToLoad under "scene_to_load".
    static void Save(engine::KeyValueStore& store);

    // The local date-time of the first launch; known once Load has run (nothing when the saved
    // value cannot be read).
    static inline engine::SessionValue<std::optional<PackedDateTime>> installationTime;

    // The level number reported to the kit: the decimal digits of the address joined and read
    // as a number, plus one ("Level 0" -> 1, "Level 12" -> 13); 1 without digits or when the
    // number does not fit.
    static int GetNumberLevel() { return GetNumberLevel(_sceneToLoad.Get()); }
    static int GetNumberLevel(std::string_view sceneAddress);

    // The bundle URL with the platform's folder ("android/" on Android, "ios/" elsewhere)
    // inserted before the first "AssetBundles/"; unchanged when it holds none.
    static std::string PlatformBundleURL(std::string_view url);

    // The address table as the loading screens of this process use it (built on the first
    // launch), and the bundle the last bundle scene came from.
    static const std::optional<SceneLoadingData::Dictionary>& scenesDictionary() { return _scenesDictionary.Get(); }
    static const std::shared_ptr<engine::ContentBundle>& lastAssetBundle() { return _lastAssetBundle.Get(); }
    // Back to the state of a new process (tests).
    static void ResetProcessState();
    // Builds the address table of this process from `table` (null: an empty one), as the first
    // loading screen does.
    static void UseScenesTable(std::shared_ptr<const SceneLoadingData> table);

    // The address the loading screen loads a restaurant scene by: "category/scene" when the
    // address table lists the scene with a bundle, else the scene name itself.
    static std::string AddressOf(std::string_view sceneName);
    // Whether the restaurant at `address` can come up: "" for a plain scene and for a bundle
    // scene whose bundle is there, whole, of the listed version and holding a readable scene;
    // else the reason. Moving out asks first, so a missing bundle keeps the player where they are.
    static std::string CheckBundleScene(engine::Engine& engine, std::string_view address);

    // Reads the saved state and reports the start of play to the kit. Run when the screen starts.
    void Load();

    const std::shared_ptr<const SceneLoadingData>& sceneLoadingData() const { return _sceneLoadingData; }
    void setSceneLoadingData(std::shared_ptr<const SceneLoadingData> data) { _sceneLoadingData = std::move(data); }
    engine::Slider* loadingBar() const { return _loadingBar; }
    void setLoadingBar(engine::Slider* bar) { _loadingBar = bar; }
    engine::Text* progressText() const { return _progressText; }
    void setProgressText(engine::Text* text) { _progressText = text; }
    engine::Text* errorText() const { return _errorText; }
    void setErrorText(engine::Text* text) { _errorText = text; }
    // The most characters of the reason the error label shows; the log has all of it.
    static constexpr std::size_t kShownReasonLength = 160;
    // How long the notice of a save restored from a backup stays at the least.
    static constexpr double kNoticeSeconds = 4.0;
    static constexpr std::string_view _restoredNoticeLocalizationId = "loading_screen_restored_from_backup";
    // The bar's value as last shown (0..1).
    float displayedProgress() const { return _displayedProgress; }
    // Where bundles are requested from; the assets' "bundles" folder unless set.
    void setBundleService(std::unique_ptr<engine::BundleService> bundles) { _bundles = std::move(bundles); }

    static void Fields(engine::FieldVisitor& v, Loading& self);

protected:
    void Start() override;

    // Loads `sceneName` while the bar fills, then destroys the loading screen. An empty name
    // destroys the screen at once.
    virtual engine::Routine LoadSceneAsync(std::string sceneName);

private:
    // The bundle URL for an address of the table; nothing for a plain scene.
    static std::optional<std::string> BundleURLOf(const std::vector<std::string>& parts);
    engine::BundleService& Bundles();
    void ShowProgress(float progress);
    void ShowFailure(const std::string& sceneName, const std::string& reason);
    // Tells the player that the save was restored from a backup at launch, if it was, and keeps
    // the screen up long enough to read it.
    void ShowRestoreNotice();
    void ReadInstallationTime(engine::KeyValueStore& store);

    static inline engine::SessionValue<std::string> _sceneToLoad;
    static inline engine::SessionValue<std::optional<SceneLoadingData::Dictionary>> _scenesDictionary;
    static inline engine::SessionValue<std::shared_ptr<engine::ContentBundle>> _lastAssetBundle;
    // The table the dictionary was built from, for the bundles' versions.
    static inline engine::SessionValue<std::shared_ptr<const SceneLoadingData>> _scenesTable;

    std::shared_ptr<const SceneLoadingData> _sceneLoadingData;
    engine::Slider* _loadingBar = nullptr;
    engine::Text* _progressText = nullptr;  // optional
    engine::Text* _errorText = nullptr;     // optional
    float _displayedProgress = 0.0f;
    // The run's time until which the screen stays for its notice.
    double _noticeUntil = 0.0;
    std::unique_ptr<engine::BundleService> _bundles;
};

}  // namespace game
