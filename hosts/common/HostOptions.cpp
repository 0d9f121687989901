/*
 * Turns the argument list into a HostOptions, stopping at the first argument it cannot accept with
 * a message in error. parseHostOptions() walks the list in pairs of name and value, and
 * parseWhole() and parseSize() check the numbers among the values. An option given twice keeps its
 * last value, and one left out keeps the struct's default.
 */
#include "hosts/common/HostOptions.h"

#include <charconv>
#include <string_view>

namespace host {
namespace {

constexpr int kMaxWindowSide = 8192;

// Accepts the text only if from_chars uses up all of it: "42" and "-7" pass, while "", "12px",
// "+5" and a number too big for T give nothing.
template <typename T> std::optional<T> parseWhole(std::string_view text)
{
    T value {};
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<engine::Size> parseSize(std::string_view text)
{
    // Splits at the first x: "576x768" gives 576 and 768, while in "5x6x7" the height text "6x7"
    // is refused by parseWhole.
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = parseWhole<int>(text.substr(0, cross));
    const auto height = parseWhole<int>(text.substr(cross + 1));
    // The two checks for a missing number come first, because the range checks read the values.
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxWindowSide || *height > kMaxWindowSide) {
        return std::nullopt;
    }
    return engine::Size(float(*width), float(*height));
}

} // namespace

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string& error)
{
    HostOptions options;
    size_t index = 0;
    // Looked for in first place only; the loop below does not know this name.
    if (!args.empty() && args[0] == "--headless") {
        options.headless = true;
        index = 1;
    }
    for (; index < args.size(); ++index) {
        const std::string& name = args[index];
        // Takes no value, so it is handled before the check for one; the rest of the arguments are
        // still parsed and can still fail.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (index + 1 >= args.size()) {
            error = name.starts_with("--") ? name + " needs a value" : "unexpected argument " + name;
            return std::nullopt;
        }
        // Steps onto the value, so that the loop's own increment lands on the next name.
        const std::string& value = args[++index];
        if (name == "--size") {
            const auto size = parseSize(value);
            if (!size) {
                error = "--size wants WxH, each 1.." + std::to_string(kMaxWindowSide) + ", not " + value;
                return std::nullopt;
            }
            options.windowSize = *size;
        } else if (name == "--seed") {
            const auto seed = parseWhole<long>(value);
            if (!seed) {
                error = "--seed wants a whole number, not " + value;
                return std::nullopt;
            }
            options.seed = *seed;
        } else if (name == "--assets") {
            options.assetDir = value;
        } else if (name == "--pictures") {
            options.picturesDir = value;
        } else if (name == "--record") {
            options.recordPath = value;
        } else if (name == "--script") {
            options.scriptPath = value;
        } else if (name == "--demo") {
            if (value != "table" && value != "hop") {
                error = "--demo knows only table and hop, not " + value;
                return std::nullopt;
            }
            options.demo = value;
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    return options;
}

std::string hostUsage(const std::string& program)
{
    return "usage: " + program
        + " [--headless] [--help] [--size WxH] [--assets DIR] [--seed N] [--pictures DIR] [--record FILE] [--script "
          "FILE] [--demo table|hop]\n"
          "  --size WxH      window size in points (default 576x768)\n"
          "  --assets DIR    the asset folder (default: the one built with this program)\n"
          "  --seed N        fix the start time the game seeds its random numbers from\n"
          "  --pictures DIR  where saved screenshots go\n"
          "  --record FILE   write the player's input as a script (desktop)\n"
          "  --script FILE   play a script without a window (headless)\n"
          "  --demo NAME     run a built-in demo instead of the game: table (a table view), hop (touch and drag)\n";
}

} // namespace host
