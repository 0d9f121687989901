/*
 * Collects the names of files opened under a folder tree. The constructor sets one inotify watch
 * per folder and remembers each folder's relative path by watch id; take() drains the queued
 * events and joins that path with the event's file name. The two free functions then narrow such a
 * list, keeping its order.
 */
#include "bench/support/OpenedFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>
#include <unordered_set>

namespace bench {

OpenedFiles::OpenedFiles(const std::string& folder)
    : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (descriptor_ < 0) {
        std::perror("inotify_init1");
        std::abort();
    }
    const auto watch = [this](const std::filesystem::path& path, std::string relative) {
        // An inotify watch does not reach into subfolders, so each one needs its own; folders
        // created after construction are not watched.
        const int id = inotify_add_watch(descriptor_, path.c_str(), IN_OPEN | IN_ONLYDIR);
        if (id < 0) {
            std::perror("inotify_add_watch");
            std::abort();
        }
        folders_[id] = std::move(relative);
    };
    const std::filesystem::path root(folder);
    watch(root, "");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_directory()) {
            // The trailing slash lets take() simply join the parts: "sounds/" and "a.ogg" give
            // "sounds/a.ogg".
            watch(entry.path(), std::filesystem::relative(entry.path(), root).string() + "/");
        }
    }
}

OpenedFiles::~OpenedFiles() { close(descriptor_); }

std::vector<std::string> OpenedFiles::take()
{
    std::vector<std::string> names;
    // Opens are queued by the kernel as they happen, so everything opened before this call is here already.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = read(descriptor_, buffer, sizeof buffer);
        if (length <= 0) {
            // The descriptor is non-blocking, so EAGAIN just means the queue is empty. Other
            // errors are printed, and the names gathered so far are still returned.
            if (length < 0 && errno != EAGAIN) {
                std::perror("inotify read");
            }
            break;
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Moved on before any continue below, so a skipped event can't be read again. The
            // length varies: a 16-byte header with len 16 advances by 32.
            offset += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                std::fprintf(stderr, "OpenedFiles: inotify queue overflowed, the list is short\n");
                continue;
            }
            // A folder listed or opened itself is no file the game loads.
            if (event->len == 0 || (event->mask & IN_ISDIR)) {
                continue;
            }
            const auto folder = folders_.find(event->wd);
            if (folder != folders_.end()) {
                names.push_back(folder->second + event->name);
            }
        }
    }
    return names;
}

std::vector<std::string> distinct(const std::vector<std::string>& names)
{
    std::vector<std::string> once;
    std::unordered_set<std::string> seen;
    for (const std::string& name : names) {
        // insert() reports true only for a new name, so a, b, a becomes a, b.
        if (seen.insert(name).second) {
            once.push_back(name);
        }
    }
    return once;
}

std::vector<std::string> withSuffix(const std::vector<std::string>& names, const std::string& suffix)
{
    std::vector<std::string> matching;
    for (const std::string& name : names) {
        // The size test comes first because the unsigned subtraction would wrap for a name shorter
        // than the suffix.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            matching.push_back(name);
        }
    }
    return matching;
}

} // namespace bench
