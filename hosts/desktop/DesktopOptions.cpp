/*
 * Builds the command line of the windowed host and writes the parsed values straight into the
 * caller's HostOptions and DesktopOptions. Options that take a time go through parseSeconds, so a
 * bad number fails as a CLI11 validation error.
 */
#include "hosts/desktop/DesktopOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

namespace host {
namespace {

double parseSeconds(const std::string& option, const std::string& text)
{
    double value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: for "5s" parsing stops at the s, so end is not the
    // text's end and it is refused. from_chars also accepts "inf" and "nan", hence the isfinite
    // test.
    if (text.empty() || status != std::errc() || end != text.data() + text.size() || !std::isfinite(value)
        || value < 0) {
        throw CLI::ValidationError(option, "wants SECONDS (0 or more), not " + text);
    }
    return value;
}

// An option of a time and a file: `--screenshot-after 5 shot.png`.
void addTimedFile(CLI::App& app, const std::string& name, std::optional<double>& after, std::string& path,
    const std::string& description)
{
    app.add_option_function<std::vector<std::string>>(
           name,
           [name, &after, &path](const std::vector<std::string>& values) {
               // Parsed before the path is stored, so a bad time leaves both targets unchanged.
               // expected(2) below ensures that both values are there.
               after = parseSeconds(name, values.at(0));
               path = values.at(1);
           },
           description)
        ->expected(2)
        ->type_name("SECONDS FILE");
}

} // namespace

// The callbacks keep references to both structs, so these must outlive the parsing done with the
// returned app.
std::unique_ptr<CLI::App> makeDesktopCommandLine(HostOptions& options, DesktopOptions& desktop)
{
    auto app = std::make_unique<CLI::App>(
        "Plays the game in a window: the mouse is the finger, Escape or Backspace the back key. "
        "`glimmerade --headless --help` tells how to play a script without a window instead.",
        "glimmerade");
    addHostOptions(*app, options);
    app->add_option("--record", options.recordPath, "write everything you do as a script the headless host replays")
        ->type_name("FILE");
    addTimedFile(*app, "--screenshot-after", desktop.screenshotAfter, desktop.screenshotPath,
        "write what the window shows to FILE as PNG, at that game time");
    addTimedFile(*app, "--dump-after", desktop.dumpAfter, desktop.dumpPath,
        "write the state dump to FILE, as the headless host does, at that game time");
    app->add_option_function<std::string>(
           "--quit-after",
           [&desktop](const std::string& text) { desktop.quitAfter = parseSeconds("--quit-after", text); },
           "close the window after that much game time")
        ->type_name("SECONDS");
    return app;
}

} // namespace host
