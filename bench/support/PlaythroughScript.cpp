#include "bench/support/PlaythroughScript.h"

#include "bench/support/GameStage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace bench {
namespace {

constexpr double kDesignWidth = 768;
constexpr double kDesignHeight = 1024;

// The number at `text + at`, scaled, appended to `out`; `at` is moved past it. False, nothing appended, when no
// number stands there.
bool scaleNumber(const std::string& text, std::size_t& at, double scale, std::string& out)
{
    const char* start = text.c_str() + at;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start) {
        return false;
    }
    char number[32];
    std::snprintf(number, sizeof number, "%.4g", value * scale);
    out += number;
    at += std::size_t(end - start);
    return true;
}

// Every "x" and "y" number and every [x, y] pair of numbers after "from" or "to" scaled; node paths and pictures,
// which are strings, stay as they are.
std::string scaledLine(const std::string& line, double scaleX, double scaleY)
{
    std::string out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::string_view rest = std::string_view(line).substr(at);
        std::string_view key;
        for (const std::string_view candidate : { "\"x\":", "\"y\":", "\"from\":[", "\"to\":[" }) {
            if (rest.starts_with(candidate)) {
                key = candidate;
            }
        }
        if (key.empty()) {
            out += line[at++];
            continue;
        }
        out += key;
        at += key.size();
        if (key.back() == ':') {
            scaleNumber(line, at, key == "\"x\":" ? scaleX : scaleY, out);
        } else if (scaleNumber(line, at, scaleX, out) && at < line.size() && line[at] == ',') {
            out += line[at++];
            scaleNumber(line, at, scaleY, out);
        }
    }
    return out;
}

} // namespace

std::string scaledPlaythroughScript(int width, int height)
{
    const std::string path = GameStage::scratchFolder() + "/playthrough-" + std::to_string(width) + "x"
        + std::to_string(height) + ".jsonl";
    std::ifstream in(GLIMMERADE_SOURCE_DIR "/hosts/headless/scripts/playthrough.jsonl");
    std::ofstream out(path);
    std::string line;
    while (std::getline(in, line)) {
        out << scaledLine(line, width / kDesignWidth, height / kDesignHeight) << '\n';
    }
    return path;
}

} // namespace bench
