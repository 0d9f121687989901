/*
 * Turns the command line into one of two runs, a headless script or the desktop window, and
 * returns that run's exit code. A bad command line ends with 2 and a missing asset folder with 1.
 */
#include "hosts/common/AssetFolder.h"
#include "hosts/common/GameStarter.h"
#include "hosts/common/HostOptions.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/headless/ScriptRunner.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto desktop = host::takeDesktopOptions(args, error);
    // Runs second because it must see only what the desktop parser left in `args`; it is skipped
    // after a failure there, so that error message survives.
    const auto options = desktop ? host::parseHostOptions(args, error) : std::nullopt;
    const std::string usage = host::hostUsage("glimmerade") + host::desktopUsage();
    // Help comes before the other checks, so it works without a script or assets.
    if (options && options->help) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (options && options->headless && options->scriptPath.empty()) {
        error = "--headless needs --script FILE";
    }
    // Also catches the headless check above, which sets `error` although the options parsed.
    if (!options || !error.empty()) {
        std::fprintf(stderr, "glimmerade: %s\n%s", error.c_str(), usage.c_str());
        return 2;
    }
    if (options->headless) {
        return host::runHeadless(*options, options->scriptPath);
    }
    const auto assets = host::findAssetFolder(options->assetDir);
    if (!assets) {
        std::fprintf(stderr, "glimmerade: no asset folder %s\n", options->assetDir.c_str());
        return 1;
    }
    host::DesktopHost desktopHost(*options, *desktop, *assets, host::makeGameStarter(options->demo));
    return desktopHost.run();
}
