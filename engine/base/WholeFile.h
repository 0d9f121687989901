#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace engine {

/// Fills one file of its contents, into `file`; false with `error` when it cannot.
using FileFiller = std::function<bool(std::FILE* file, std::string& error)>;

/// Writes a file whole or not at all: `fill` writes into a temporary file beside `path`, which is renamed over
/// it once complete, so a reader never sees half a file; on a failure (a full disk) the temporary file is removed
/// and `path` stays as it was. The file is readable by all, like any other. Safe on any thread.
bool writeFileWhole(const std::string& path, const FileFiller& fill, std::string& error);

} // namespace engine
