#include "bench/support/PlaythroughScript.h"

#include "bench/support/GameStage.h"

#include <cstdio>
#include <fstream>
#include <regex>

namespace bench {
namespace {

constexpr double kDesignWidth = 768;

std::string scaledNumber(const std::string& number, double scale)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", std::stod(number) * scale);
    return text;
}

// Every match of `pattern` rewritten by `rewrite` (given the match), the rest of the line kept.
template <typename Rewrite> std::string rewriteAll(const std::string& line, const std::regex& pattern, Rewrite rewrite)
{
    std::string out;
    std::smatch match;
    std::string rest = line;
    while (std::regex_search(rest, match, pattern)) {
        out += match.prefix().str() + rewrite(match);
        rest = match.suffix().str();
    }
    return out + rest;
}

} // namespace

std::string scaledPlaythroughScript(int width)
{
    const double scale = width / kDesignWidth;
    const std::string path = GameStage::scratchFolder() + "/playthrough-" + std::to_string(width) + ".jsonl";
    std::ifstream in(GLIMMERADE_SOURCE_DIR "/hosts/headless/scripts/playthrough.jsonl");
    std::ofstream out(path);
    const std::regex coordinate(R"re("(x|y)":(-?[0-9.]+))re");
    const std::regex pair(R"re("(from|to)":\[(-?[0-9.]+),(-?[0-9.]+)\])re");
    std::string line;
    while (std::getline(in, line)) {
        line = rewriteAll(line, coordinate, [scale](const std::smatch& match) {
            return "\"" + match[1].str() + "\":" + scaledNumber(match[2].str(), scale);
        });
        line = rewriteAll(line, pair, [scale](const std::smatch& match) {
            return "\"" + match[1].str() + "\":[" + scaledNumber(match[2].str(), scale) + ","
                + scaledNumber(match[3].str(), scale) + "]";
        });
        out << line << '\n';
    }
    return path;
}

} // namespace bench
