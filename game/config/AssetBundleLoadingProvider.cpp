#include "game/config/AssetBundleLoadingProvider.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/common/TaskUtils.h"

namespace game {
namespace {

// Ends the load when the routine's frame goes away before it finished (its runner was
// switched off or destroyed): the waiting task must not poll for ever.
struct EndWhenStopped {
    bool& loadingEnded;
    const std::string& bundleURL;
    bool finished = false;
    ~EndWhenStopped() {
        if (finished) return;
        loadingEnded = true;
        engine::Log::Error("Loading the content bundle '" + bundleURL + "' was stopped before it finished");
    }
};

engine::Task<std::shared_ptr<engine::ContentBundle>> NoBundle() { co_return nullptr; }

}  // namespace

AssetBundleLoadingProvider::AssetBundleLoadingProvider(engine::Component& mb, std::string bundleURL, unsigned version,
                                                       engine::BundleService& bundles)
    : _bundleURL(std::move(bundleURL)), _version(version), _mb(&mb), _bundles(&bundles) {}

engine::Task<std::shared_ptr<engine::ContentBundle>> AssetBundleLoadingProvider::LoadAssetBundleTask(
    std::string name, engine::ContentBundle::AssetType type, bool loadAsset) {
    if (!_progress->_loadingEnded) {
        engine::Log::Error("The content bundle '" + _bundleURL + "' is already being loaded by this loader");
        return NoBundle();
    }
    _progress->started = false;
    _mb->StartRoutine(LoadingRoutine(_progress, *_bundles, _bundleURL, _version, std::move(name), type, loadAsset));
    if (!_progress->started)
        engine::Log::Error("The content bundle '" + _bundleURL + "' cannot be loaded: '" + _mb->gameObject().name() +
                           "' is not active and enabled to run the load");
    return TakeBundle(_progress);
}

engine::Routine AssetBundleLoadingProvider::LoadingRoutine(std::shared_ptr<Progress> progress,
                                                           engine::BundleService& bundles, std::string bundleURL,
                                                           unsigned version, std::string name,
                                                           engine::ContentBundle::AssetType type, bool loadAsset) {
    progress->started = true;
    progress->_loadingEnded = false;
    EndWhenStopped guard{progress->_loadingEnded, bundleURL};

    while (!bundles.cacheReady()) co_await engine::NextFrame{};

    engine::BundleLoad request = bundles.Load(bundleURL, version);
    if (request.bundle && loadAsset) {
        try {
            request.bundle->LoadAsset(name, type);
        } catch (const std::exception& e) {
            // The caller asked for this asset: a bundle without it is of no use to them.
            request.error = e.what();
            request.bundle.reset();
        }
    }
    guard.finished = true;
    if (request.bundle) {
        progress->_assetBundle = std::move(request.bundle);
        progress->_loadingEnded = true;
    } else {
        progress->_loadingEnded = true;
        engine::Log::Error("The content bundle '" + bundleURL + "' could not be loaded: " + request.error);
    }
}

engine::Task<std::shared_ptr<engine::ContentBundle>> AssetBundleLoadingProvider::TakeBundle(
    std::shared_ptr<Progress> progress) {
    // A named task, not a temporary in the co_await: g++ 12 misplaces a capturing lambda
    // temporary inside a co_await expression and destroys its captures twice.
    engine::Task<void> ended = TaskUtils::WaitUntil([progress] { return progress->_loadingEnded; }, kPollMilliseconds);
    co_await ended;
    co_return std::exchange(progress->_assetBundle, nullptr);
}

}  // namespace game
