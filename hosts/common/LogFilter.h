#pragma once

#include "engine/base/Log.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

/// Which log lines a host prints (a dump's "log" keeps every line whatever this says). By default warnings and
/// errors only; `--log all` prints every line, `--log IMAGE,main` also the lines of those tags. A line's tags
/// are its own tag and the word before the colon that starts its text ("IMAGE: cannot find x.png").
class LogFilter {
public:
    /// "" (warnings and errors), "all", or tags separated by commas; nothing for an empty tag in the list.
    static std::optional<LogFilter> parse(const std::string& text);

    bool shows(const engine::LogLine& line) const;
    /// A sink that writes the lines this filter shows to standard error, as the engine's own sink does.
    engine::LogSink standardError() const;

private:
    bool all_ = false;
    std::vector<std::string> tags_;
};

} // namespace host
