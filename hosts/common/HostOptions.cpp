/*
 * Turns the hosts' shared command line into HostOptions and applies its log choice.
 * addHostOptions() binds the options to the caller's struct, parseCommandLine() fills it or gives
 * an exit code, and printLogAsAsked() then reads the result, so they are called in that order.
 */
#include "hosts/common/HostOptions.h"

#include "hosts/common/LogFilter.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <string_view>

namespace host {
namespace {

constexpr int kMaxWindowSide = 8192;

// The whole text must be one number in range: "576px" stops at the p and is refused, as are "+576"
// and a leading space, which from_chars does not skip.
std::optional<int> parseSide(std::string_view text)
{
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() || value < 1
        || value > kMaxWindowSide) {
        return std::nullopt;
    }
    return value;
}

std::optional<engine::Size> parseSize(std::string_view text)
{
    // Splits at the first x, so "1x2x3" leaves "2x3" as the height, which parseSide refuses.
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = parseSide(text.substr(0, cross));
    const auto height = parseSide(text.substr(cross + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return engine::Size(float(*width), float(*height));
}

} // namespace

void addHostOptions(CLI::App& app, HostOptions& options)
{
    // The callback keeps a reference, so `options` must outlive the parse. A refused size throws
    // before the default is overwritten.
    app.add_option_function<std::string>(
           "--size",
           [&options](const std::string& text) {
               const auto size = parseSize(text);
               if (!size) {
                   throw CLI::ValidationError(
                       "--size", "wants WxH, each 1.." + std::to_string(kMaxWindowSide) + ", not " + text);
               }
               options.windowSize = *size;
           },
           "window size in points (default 576x768)")
        ->type_name("WxH");
    app.add_option("--assets", options.assetDir, "the asset folder (default: the one built with this program)")
        ->type_name("DIR");
    app.add_option("--seed", options.seed, "fix the start time the game seeds its random numbers from")->type_name("N");
    app.add_option("--pictures", options.picturesDir, "where the photos the game saves go")->type_name("DIR");
    app.add_option("--demo", options.demo, "run a built-in demo instead of the game: table (a table view), hop")
        ->check(CLI::IsMember({ "table", "hop" }))
        ->type_name("NAME");
    app.add_option("--log", options.log,
           "print more than warnings and errors: all, or tags such as IMAGE,AUDIO (the dump keeps every line)")
        ->check([](const std::string& text) {
            // To CLI11 an empty string from a check means accepted; other text is the error
            // message.
            return LogFilter::parse(text) ? std::string() : "wants all or tags separated by commas, not " + text;
        })
        ->type_name("all|TAGS");
}

std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args)
{
    // CLI11 takes its arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CLI11's CallForHelp is itself a ParseError, so it has to be caught first, or --help would
    // end with code 2.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "%s: %s\nRun with --help for more information.\n", app.get_name().c_str(), error.what());
        return 2;
    }
    return std::nullopt;
}

void printLogAsAsked(const HostOptions& options)
{
    // Text the filter cannot parse leaves the current log sink in place.
    if (const std::optional<LogFilter> filter = LogFilter::parse(options.log)) {
        engine::setLogSink(filter->standardError());
    }
}

} // namespace host
