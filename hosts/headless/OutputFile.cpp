/*
 * Judges by the type of what stands at a path whether it may be replaced, without opening it.
 */
#include "hosts/headless/OutputFile.h"

#include <filesystem>
#include <system_error>

namespace host {

bool mayReplace(const std::string& path, std::string& error)
{
    std::error_code failure;
    // symlink_status examines a link itself, so even a link to a regular file is refused.
    const auto type = std::filesystem::symlink_status(path, failure).type();
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular) {
        return true;
    }
    error = failure ? failure.message() : "it exists and is not a regular file";
    return false;
}

} // namespace host
