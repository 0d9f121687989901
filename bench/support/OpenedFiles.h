#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace bench {

/// Records, through inotify, which files under a folder (and its subfolders) are opened while it lives, so a
/// baseline can load exactly the files the game loaded. Nothing is intercepted: the game runs as it does in play.
class OpenedFiles {
public:
    /// Watches `folder` and every folder below it; aborts when inotify is not available.
    explicit OpenedFiles(const std::string& folder);
    ~OpenedFiles();
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    /// The files opened since construction or the last take(), relative to the folder, in the order opened;
    /// a file opened twice is listed twice.
    std::vector<std::string> take();

private:
    int descriptor_ = -1;
    /// Watch descriptor -> folder relative to the watched one ("" for itself).
    std::unordered_map<int, std::string> folders_;
};

/// The names in order of first appearance, each once.
std::vector<std::string> distinct(const std::vector<std::string>& names);
/// The names ending in `suffix`.
std::vector<std::string> withSuffix(const std::vector<std::string>& names, const std::string& suffix);

} // namespace bench
