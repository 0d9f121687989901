#pragma once

#include <string>

namespace host {

/// Whether the host may put a file of its own at `path`: nothing is there, or a regular file is. A device, a
/// pipe, a folder or a link is never replaced, since writing beside it and renaming would destroy it while the
/// write reported success. False, with `error`, when not.
bool mayReplace(const std::string& path, std::string& error);

} // namespace host
