#pragma once

#include "tests/support/ScopedAssetFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

/// An asset folder that is another one less some files, for tests of what a missing file leaves undone: a
/// ScopedAssetFolder of links to the other folder's files and folders, with real folders only on the way to
/// the files left out. Header-only, like ScopedAssetFolder.
class AssetFolderWithout {
public:
    /// `missing`: names as the game asks for them ("brivane/anniu/anniu3.png").
    AssetFolderWithout(const std::string& source, std::vector<std::string> missing)
        : folder_("without")
        , missing_(std::move(missing))
    {
        mirror(std::filesystem::absolute(source), folder_.path(), "");
    }

    std::string path() const { return folder_.path().string(); }

private:
    // Links every entry of `from` into `to`, except those on the way to a missing file, which are walked into.
    void mirror(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& prefix) const
    {
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            const std::string name = prefix + entry.path().filename().string();
            if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) {
                continue;
            }
            const bool onTheWay = std::any_of(missing_.begin(), missing_.end(),
                [&](const std::string& file) { return file.starts_with(name + "/"); });
            if (onTheWay && entry.is_directory()) {
                std::filesystem::create_directory(to / entry.path().filename());
                mirror(entry.path(), to / entry.path().filename(), name + "/");
            } else {
                std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
            }
        }
    }

    ScopedAssetFolder folder_;
    std::vector<std::string> missing_;
};
