#pragma once
// Where content bundles come from: folders under one root (the assets' "bundles" folder),
// requested by address and version. An address is a relative path under that root; it
// never reaches outside it. The cache flag stands for the platform's download cache:
// loaders wait until it is ready before they ask for a bundle.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/ContentBundle.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

// The outcome of a request: a bundle, or the reason there is none.
struct BundleLoad {
    std::shared_ptr<ContentBundle> bundle;
    std::string error;
};

class BundleService {
public:
    static constexpr std::string_view kFolderName = "bundles";

    explicit BundleService(std::filesystem::path root);
    // The bundles folder of an assets folder.
    static std::filesystem::path RootFor(const ResourceStore& resources) { return resources.Root() / kFolderName; }

    const std::filesystem::path& root() const { return _root.Root(); }
    bool cacheReady() const { return _cacheReady; }
    void setCacheReady(bool ready) { _cacheReady = ready; }

    // Reads the bundle at `address` (<root>/<address>/bundle.json). Never throws: an address
    // that is empty, remote, absolute, holds "..", escapes the root through a link, or names
    // no readable bundle comes back as an error text naming it. A version other than 0 must
    // be the one a packed bundle states.
    BundleLoad Load(std::string_view address, unsigned version) const;

private:
    ResourceStore _root;
    bool _cacheReady = true;
};

}  // namespace engine
