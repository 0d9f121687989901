/*
 * Resolves file names against the asset root, tests them and loads them whole; isFileExist and
 * readFile both go through fullPathForFilename, so they agree on the path.
 */
#include "engine/base/FileUtils.h"

#include <filesystem>
#include <fstream>

namespace engine {

void FileUtils::setAssetRoot(std::string root) { assetRoot_ = std::move(root); }

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    // With the root "data", "a/b.png" becomes "data/a/b.png"; without a root, names stay relative
    // to the working directory.
    if (filename.empty() || filename.front() == '/' || assetRoot_.empty()) {
        return filename;
    }
    return (std::filesystem::path(assetRoot_) / filename).string();
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    if (filename.empty()) {
        return false;
    }
    // Passing an error code makes a failed lookup return false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(fullPathForFilename(filename), error);
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& filename) const
{
    if (!isFileExist(filename)) {
        return std::nullopt;
    }
    std::ifstream stream(fullPathForFilename(filename), std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace engine
