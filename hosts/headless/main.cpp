/*
 * Parses the command line and runs the script it names, returning 0 after printing help, 2 with
 * the usage text for bad arguments, and otherwise the exit code of runHeadless().
 */
#include "hosts/common/HostOptions.h"
#include "hosts/headless/ScriptRunner.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = host::parseHostOptions(args, error);
    // Tested before the script path, so asking for help works without naming a script.
    if (options && options->help) {
        std::fputs(host::hostUsage("glimmerade-headless").c_str(), stdout);
        return 0;
    }
    if (options && options->scriptPath.empty()) {
        error = "--script FILE is missing";
    }
    if (!options || !error.empty()) {
        std::fprintf(
            stderr, "glimmerade-headless: %s\n%s", error.c_str(), host::hostUsage("glimmerade-headless").c_str());
        return 2;
    }
    return host::runHeadless(*options, options->scriptPath);
}
