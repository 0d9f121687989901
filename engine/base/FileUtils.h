#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Finds the game's files by the names the game uses ("brivane/start/button_start.png") under one asset root.
class FileUtils {
public:
    /// The current engine's file lookup (engine::Engine owns it).
    static FileUtils& getInstance();

    void setAssetRoot(std::string root);
    const std::string& getAssetRoot() const { return assetRoot_; }

    /// The path of a file on disk: names that are absolute stay as they are, others are looked up under the root.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    /// The whole file, or nothing when it cannot be read.
    std::optional<std::vector<uint8_t>> readFile(const std::string& filename) const;

private:
    std::string assetRoot_;
};

} // namespace engine
