#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

/// Keeps every engine log line written while it lives, in order, instead of printing it; the sink that was there
/// before comes back when it goes. Header-only, so test binaries that link only the engine can use it.
class ScopedLogCapture {
public:
    ScopedLogCapture()
        : previous_(engine::setLogSink([this](const engine::LogLine& line) {
            lines.push_back(line.text);
            entries.push_back(line);
        }))
    {
    }
    ~ScopedLogCapture() { engine::setLogSink(previous_); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    /// The lines' texts.
    std::vector<std::string> lines;
    /// The same lines whole, with their priorities and tags; filled beside `lines`, not cleared with it.
    std::vector<engine::LogLine> entries;

private:
    engine::LogSink previous_;
};
