#include "hosts/desktop/DesktopOptions.h"

#include <charconv>
#include <cmath>

namespace host {
namespace {

std::optional<double> parseSeconds(const std::string& text)
{
    double value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() || !std::isfinite(value)
        || value < 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<DesktopOptions> takeDesktopOptions(std::vector<std::string>& args, std::string& error)
{
    DesktopOptions options;
    std::vector<std::string> rest;
    for (std::size_t index = 0; index < args.size(); ++index) {
        const std::string& name = args[index];
        if (name == "--screenshot-after") {
            if (index + 2 >= args.size() || !(options.screenshotAfter = parseSeconds(args[index + 1]))) {
                error = "--screenshot-after wants SECONDS FILE";
                return std::nullopt;
            }
            options.screenshotPath = args[index + 2];
            index += 2;
        } else if (name == "--quit-after") {
            if (index + 1 >= args.size() || !(options.quitAfter = parseSeconds(args[index + 1]))) {
                error = "--quit-after wants SECONDS";
                return std::nullopt;
            }
            index += 1;
        } else {
            rest.push_back(name);
        }
    }
    args = std::move(rest);
    return options;
}

std::string desktopUsage()
{
    return "  --screenshot-after SECONDS FILE  write what the window shows to FILE as PNG (desktop)\n"
           "  --quit-after SECONDS             close the window after that much game time (desktop)\n";
}

} // namespace host
