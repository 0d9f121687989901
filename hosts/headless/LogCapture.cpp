/*
 * Stores engine log lines by standing in as the log sink from construction to destruction, then
 * hands the former sink back. Each line passes through keep(), which stamps it with the last time
 * set. One mutex guards the list, so a reader sees it between two lines, not half changed.
 */
#include "hosts/headless/LogCapture.h"

#include "engine/base/JsonWriter.h"
#include "hosts/common/DecimalNumbers.h"

namespace host {

LogCapture::LogCapture(bool echo)
    : echo_(echo)
{
    // Held across the swap, so a line logged by another thread the moment the sink is installed
    // waits in keep() until previous_ is set.
    std::lock_guard<std::mutex> lock(mutex_);
    previous_ = engine::setLogSink([this](const engine::LogLine& line) { keep(line); });
}

LogCapture::~LogCapture() { engine::setLogSink(std::move(previous_)); }

void LogCapture::keep(const engine::LogLine& line)
{
    engine::LogSink echo;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push({ time_.load(), line.tag, line.text });
        if (echo_) {
            echo = previous_;
        }
    }
    // Called after the lock is released: a sink that reads this capture would otherwise deadlock
    // on the non-recursive mutex.
    if (echo) {
        echo(line);
    }
}

std::vector<LogCapture::Line> LogCapture::getLines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return { lines_.entries().begin(), lines_.entries().end() };
}

uint64_t LogCapture::getDroppedLines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.dropped();
}

bool LogCapture::contains(std::string_view text) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Line& line : lines_.entries()) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::writeJson(engine::JsonWriter& writer) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    writer.beginArray();
    for (const Line& line : lines_.entries()) {
        writer.beginObject().key("at").value(roundToMicroseconds(line.at));
        writer.key("tag").value(line.tag).key("line").value(line.text).endObject();
    }
    writer.endArray();
}

} // namespace host
