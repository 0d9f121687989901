#pragma once

#include <optional>
#include <string>

namespace host {

/// The runtime asset folder: `requested` when given (nothing if it is not a folder); else the folder this
/// build made (GLIMMERADE_ASSET_DIR), else "assets" next to the executable. With none of them present the
/// last is returned anyway, after one log line, so the game runs with its pictures and sounds missing.
std::optional<std::string> findAssetFolder(const std::string& requested);

} // namespace host
