/*
 * Defines the headless command line and runs it: the parser fills the options, then the script
 * they name is played and its result becomes the exit code.
 */
#include "hosts/headless/HeadlessCommandLine.h"

#include "hosts/headless/ScriptRunner.h"

#include <CLI/CLI.hpp>

namespace host {

std::unique_ptr<CLI::App> makeHeadlessCommandLine(const std::string& program, HostOptions& options)
{
    auto app = std::make_unique<CLI::App>(
        "Plays a script of touches and keys on a virtual clock, without a window, writing the screenshots and state "
        "dumps it asks for.",
        program);
    addHostOptions(*app, options);
    // Shifting right by 20 turns bytes into whole megabytes of 1048576 bytes, so the help text
    // follows the limits in Script.
    const std::string scriptHelp = "the script to play (JSON Lines; at most " + std::to_string(Script::kMaxBytes >> 20)
        + " MB, " + std::to_string(Script::kMaxLineBytes >> 20) + " MB a line)";
    // The parser keeps a reference to scriptPath and writes it while parsing, so options must
    // outlive the returned app.
    app->add_option("--script", options.scriptPath, scriptHelp)->required()->type_name("FILE");
    return app;
}

int runHeadlessCommandLine(const std::string& program, const std::vector<std::string>& args)
{
    HostOptions options;
    const std::unique_ptr<CLI::App> app = makeHeadlessCommandLine(program, options);
    if (const std::optional<int> exitCode = parseCommandLine(*app, args)) {
        return *exitCode;
    }
    printLogAsAsked(options);
    return runHeadless(options, options.scriptPath);
}

} // namespace host
