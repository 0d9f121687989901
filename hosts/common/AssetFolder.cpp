/*
 * Picks the folder the game reads its assets from, trying the requested one, the build's own and
 * the one beside the program in that order.
 */
#include "hosts/common/AssetFolder.h"

#include "engine/base/Log.h"

#include <filesystem>
#include <system_error>

namespace host {
namespace {

// With the error code, a path that cannot be examined counts as no folder instead of throwing.
bool isFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::filesystem::path besideExecutable()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // An unreadable link falls back to the working folder; otherwise /opt/game/run gives
    // /opt/game/assets.
    return (error ? std::filesystem::current_path(error) : executable.parent_path()) / "assets";
}

} // namespace

std::optional<std::string> findAssetFolder(const std::string& requested)
{
    if (!requested.empty()) {
        return isFolder(requested) ? std::optional<std::string>(requested) : std::nullopt;
    }
#ifdef GLIMMERADE_ASSET_DIR
    if (isFolder(GLIMMERADE_ASSET_DIR)) {
        return std::string(GLIMMERADE_ASSET_DIR);
    }
#endif
    const auto beside = besideExecutable();
    if (!isFolder(beside)) {
        engine::warn("HOST: no asset folder at %s", beside.string().c_str());
    }
    return beside.string();
}

} // namespace host
