#pragma once

#include <string>

namespace bench {

/// The play-through script (hosts/headless/scripts/playthrough.jsonl) for a window `width` points wide, written
/// into the scratch folder: every point ("x", "y" and a drag's [x, y] pairs) scaled by width / 768 across and height /
/// 1024 up, which the scene files' placement follows exactly at twice the design size; node paths and pictures stay as
/// they are. Its path.
std::string scaledPlaythroughScript(int width, int height);

} // namespace bench
