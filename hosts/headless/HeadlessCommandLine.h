#pragma once

#include "hosts/common/HostOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

/// The headless host's command line: the shared options and `--script FILE` (required).
std::unique_ptr<CLI::App> makeHeadlessCommandLine(const std::string& program, HostOptions& options);

/// Parses `args` (after the program's name) and plays the script; the process's exit code.
int runHeadlessCommandLine(const std::string& program, const std::vector<std::string>& args);

} // namespace host
