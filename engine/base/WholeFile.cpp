/*
 * Lets a callback fill a uniquely named temporary file, then flushes, closes and renames it over
 * the target, unlinking it if a step fails.
 */
#include "engine/base/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

bool writeFileWhole(const std::string& path, const FileFiller& fill, std::string& error)
{
    // mkstemp overwrites the X's in place; staying in the target's directory keeps the rename
    // within one file system.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        error = std::strerror(errno);
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    bool written = fill(file, error);
    // Buffered data may fail to reach the disk only here or at fclose; testing `written` keeps the
    // first error.
    if (std::fflush(file) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    if (std::fclose(file) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    // mkstemp makes the file private.
    if (written && chmod(temporary.c_str(), 0644) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
    }
    return written;
}

} // namespace engine
