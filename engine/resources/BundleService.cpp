/*
 * Turns an address and a version into an opened bundle, or into a text saying why there is none.
 * The address text is tested first, then the root store resolves the manifest path, and only then
 * does a ContentBundle read and check the folder. Its ResourceError, like the store's, ends up in
 * the returned text.
 */
#include "engine/resources/BundleService.h"

#include <system_error>

namespace engine {

BundleService::BundleService(std::filesystem::path root) : _root(std::move(root)) {}

BundleLoad BundleService::Load(std::string_view address, unsigned version) const {
    const std::string quoted = "content bundle \"" + std::string(address) + "\": ";
    if (address.empty()) return {nullptr, "content bundle: empty address"};
    if (address.find("://") != std::string_view::npos)
        return {nullptr,
                quoted + "remote addresses are not supported; an address is a folder under " + _root.Root().string()};
    try {
        // Resolving the manifest confines the address: no absolute paths, no "..", no links out.
        const std::filesystem::path manifest =
            _root.Resolve(std::string(address) + "/" + std::string(ContentBundle::kManifestName), ".json");
        // With an error code, a file that cannot be examined counts as no bundle; the throwing
        // overload would raise a filesystem_error, which the catch below does not take.
        std::error_code error;
        if (!std::filesystem::is_regular_file(manifest, error))
            return {nullptr, quoted + "no bundle at " + manifest.parent_path().string()};
        auto bundle = std::make_shared<ContentBundle>(std::string(address), version, manifest.parent_path());
        // Version 0 accepts any bundle, and so does a manifest that states no version: asking for
        // 3 fails on a bundle packed as 2, but not on an unversioned one.
        if (version != 0 && bundle->packedVersion() && *bundle->packedVersion() != version)
            return {nullptr, quoted + "holds version " + std::to_string(*bundle->packedVersion()) + ", version " +
                                 std::to_string(version) + " is needed"};
        return {std::move(bundle), {}};
    } catch (const ResourceError& e) {
        std::string why = e.what();
        // Errors from the bundle itself already name it.
        return {nullptr, why.starts_with("content bundle") ? why : quoted + why};
    }
}

}  // namespace engine
