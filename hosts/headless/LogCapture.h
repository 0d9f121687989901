#pragma once

#include "engine/base/Log.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class JsonWriter;
}

namespace host {

/// Keeps every engine log line with the game time it was written at, from construction until destruction,
/// when the previous sink comes back. One at a time. Lines may come from any thread.
class LogCapture {
public:
    struct Line {
        double at = 0;
        std::string tag;
        std::string text;
    };

    /// With `echo`, lines also go on to the sink that was there before.
    explicit LogCapture(bool echo);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The game time stamped on lines from now on, in seconds.
    void setTime(double seconds) { time_.store(seconds); }

    std::vector<Line> getLines() const;
    /// True when a line so far holds `text`.
    bool contains(std::string_view text) const;
    /// The dump's "log" value: [{"at","tag","line"}].
    void writeJson(engine::JsonWriter& writer) const;

private:
    void keep(const engine::LogLine& line);

    engine::LogSink previous_;
    bool echo_;
    std::atomic<double> time_ { 0 };
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

} // namespace host
