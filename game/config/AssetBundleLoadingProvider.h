#pragma once
// Loads one content bundle (a packaged set of restaurant scenes) for the scene loader: the
// loading runs as a routine on a scene component, and the caller awaits a task that polls
// for its end every half second.
//   AssetBundleLoadingProvider loader(*this, "ios/AssetBundles/level1", 0, bundles);
//   auto task = loader.LoadAssetBundleTask("Level 1", engine::ContentBundle::AssetType::Scene, false);
//   ... later: std::shared_ptr<engine::ContentBundle> bundle = task.Result();  // null: failed
#include <memory>
#include <string>

#include "engine/resources/BundleService.h"
#include "engine/resources/ContentBundle.h"
#include "engine/routine/Routine.h"

namespace engine {
class Component;
}

namespace game {

class AssetBundleLoadingProvider {
public:
    static constexpr int kPollMilliseconds = 500;

    // `mb` runs the loading routine; `bundles` serves the bundle. Both must outlive the load.
    AssetBundleLoadingProvider(engine::Component& mb, std::string bundleURL, unsigned version,
                               engine::BundleService& bundles);

    // Starts the loading routine on `mb` and returns a task whose result is the bundle, or
    // null when it could not be loaded (the reason is logged as an error). With `loadAsset`
    // the asset `name` of `type` must also load from the bundle, else the load fails. The
    // task completes with no bundle, rather than waiting for ever, when `mb` cannot run the
    // routine or stops it. The task does not depend on this object: it may go first.
    engine::Task<std::shared_ptr<engine::ContentBundle>> LoadAssetBundleTask(std::string name,
                                                                             engine::ContentBundle::AssetType type,
                                                                             bool loadAsset);

    const std::string& bundleURL() const { return _bundleURL; }
    unsigned version() const { return _version; }
    bool loadingEnded() const { return _progress->_loadingEnded; }

private:
    // Shared by the routine, the task and this object, so that none outlives what it uses.
    struct Progress {
        std::shared_ptr<engine::ContentBundle> _assetBundle;  // handed over once
        bool _loadingEnded = true;
        bool started = false;
    };

    static engine::Routine LoadingRoutine(std::shared_ptr<Progress> progress, engine::BundleService& bundles,
                                          std::string bundleURL, unsigned version, std::string name,
                                          engine::ContentBundle::AssetType type, bool loadAsset);
    static engine::Task<std::shared_ptr<engine::ContentBundle>> TakeBundle(std::shared_ptr<Progress> progress);

    std::string _bundleURL;
    unsigned _version;
    engine::Component* _mb;
    engine::BundleService* _bundles;
    std::shared_ptr<Progress> _progress = std::make_shared<Progress>();
};

}  // namespace game
