#pragma once

#include "engine/base/Log.h"
#include "engine/base/RecentEntries.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class JsonWriter;
}

namespace host {

/// Keeps the last engine log lines (RecentEntries::kDefaultCapacity of them) with the game time each was written
/// at, and a count of the older ones, from construction until destruction, when the previous sink comes back.
/// One at a time. Lines may come from any thread.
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
    /// How many older lines are no longer kept.
    uint64_t getDroppedLines() const;
    /// True when a kept line holds `text`.
    bool contains(std::string_view text) const;
    /// The dump's "log" value: [{"at","tag","line"}].
    void writeJson(engine::JsonWriter& writer) const;

private:
    void keep(const engine::LogLine& line);

    engine::LogSink previous_;
    bool echo_;
    std::atomic<double> time_ { 0 };
    mutable std::mutex mutex_;
    engine::RecentEntries<Line> lines_;
};

} // namespace host
