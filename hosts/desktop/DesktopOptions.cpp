/*
 * Sorts the command line into desktop options, which are parsed here with their values, and the
 * rest, which goes back to the caller in its old order for the shared parser. The first bad value
 * stops the scan with `error` set and `args` unchanged.
 */
#include "hosts/desktop/DesktopOptions.h"

#include <charconv>
#include <cmath>

namespace host {
namespace {

// The number must fill the whole text: "1.5" and "0" pass, while "1.5s", "-1", "inf" and an empty
// text give nothing.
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
        if (name == "--screenshot-after" || name == "--dump-after") {
            const bool isShot = name == "--screenshot-after";
            std::optional<double>& after = isShot ? options.screenshotAfter : options.dumpAfter;
            // Both values must be there before either is read: with three arguments, index 0
            // passes and index 1 fails. The assignment in the condition stores the seconds and
            // tests them at once.
            if (index + 2 >= args.size() || !(after = parseSeconds(args[index + 1]))) {
                error = name + " wants SECONDS FILE";
                return std::nullopt;
            }
            (isShot ? options.screenshotPath : options.dumpPath) = args[index + 2];
            // Steps over the two values; the loop's own increment steps over the name.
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
    // Replaced only after the scan, because `name` refers into the old vector.
    args = std::move(rest);
    return options;
}

std::string desktopUsage()
{
    return "  --screenshot-after SECONDS FILE  write what the window shows to FILE as PNG (desktop)\n"
           "  --dump-after SECONDS FILE        write the state dump to FILE, as the headless host does (desktop)\n"
           "  --quit-after SECONDS             close the window after that much game time (desktop)\n";
}

} // namespace host
