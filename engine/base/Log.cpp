/*
 * Formats printf-style messages into LogLine values and hands them to one replaceable sink for the
 * whole process. The public functions differ only in priority and tag and meet in emitFormatted;
 * sinkMutex guards the sink's replacement and copying, not its calls.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex sinkMutex;

void writeToStandardError(const LogLine& line)
{
    std::fprintf(stderr, "[%s] %s\n", line.tag.c_str(), line.text.c_str());
}

// Created on first use, so logging works during static initialisation too; callers hold sinkMutex.
LogSink& currentSink()
{
    static LogSink sink = writeToStandardError;
    return sink;
}

std::string formatLine(const char* format, va_list arguments)
{
    // The measuring pass uses up its argument list, so it works on a copy and leaves the original
    // for the writing pass.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void emit(LogLine line)
{
    LogSink sink;
    {
        // The lock covers only the copy, so a sink may itself log or call setLogSink without
        // deadlocking.
        std::lock_guard<std::mutex> lock(sinkMutex);
        sink = currentSink();
    }
    if (sink) {
        sink(line);
    }
}

void emitFormatted(LogPriority priority, const char* tag, const char* format, va_list arguments)
{
    emit(LogLine { priority, tag, formatLine(format, arguments) });
}

} // namespace

LogSink setLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex);
    LogSink previous = std::move(currentSink());
    // An empty sink restores standard error.
    currentSink() = sink ? std::move(sink) : LogSink(writeToStandardError);
    return previous;
}

void log(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    emitFormatted(LogPriority::Debug, kEngineLogTag, format, arguments);
    va_end(arguments);
}

void warn(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    emitFormatted(LogPriority::Warn, kEngineLogTag, format, arguments);
    va_end(arguments);
}

void logTagged(LogPriority priority, const char* tag, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // A null tag becomes empty text, as std::string cannot be built from null.
    emitFormatted(priority, tag ? tag : "", format, arguments);
    va_end(arguments);
}

} // namespace engine
