#pragma once

#include <functional>
#include <string>

namespace engine {

/// Android log priorities, kept so a line can say how loud it is.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

struct LogLine {
    LogPriority priority = LogPriority::Debug;
    std::string tag;
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

/// Where log lines go; by default standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);

/// A diagnostic line at debug priority under the engine's tag.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A line about something that went wrong and was skipped (a missing file, bad bytes), at warning priority under
/// the engine's tag; hosts print these by default.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A diagnostic line with its own priority and tag.
void logTagged(LogPriority priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// The tag of lines written through log().
inline constexpr const char* kEngineLogTag = "glimmerade";

} // namespace engine
