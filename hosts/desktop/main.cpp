/*
 * Chooses between the windowed game and the headless script player, then runs the chosen one to
 * its exit code. On the desktop path the command line is parsed before anything reads the options,
 * and a missing asset folder ends the program with 1.
 */
#include "hosts/common/AssetFolder.h"
#include "hosts/common/GameStarter.h"
#include "hosts/common/HostOptions.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/headless/HeadlessCommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Recognised only as the first argument, and dropped before the rest is passed on.
    if (!args.empty() && args.front() == "--headless") {
        return host::runHeadlessCommandLine("glimmerade --headless", { args.begin() + 1, args.end() });
    }
    host::HostOptions options;
    host::DesktopOptions desktop;
    const std::unique_ptr<CLI::App> app = host::makeDesktopCommandLine(options, desktop);
    // A value here means the run ends now with that code; no value means carry on.
    if (const std::optional<int> exitCode = host::parseCommandLine(*app, args)) {
        return *exitCode;
    }
    host::printLogAsAsked(options);
    const auto assets = host::findAssetFolder(options.assetDir);
    if (!assets) {
        std::fprintf(stderr, "glimmerade: no asset folder %s\n", options.assetDir.c_str());
        return 1;
    }
    host::DesktopHost desktopHost(options, desktop, *assets, host::makeGameStarter(options.demo));
    return desktopHost.run();
}
