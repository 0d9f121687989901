/*
 * Turns the text of a log option into a filter and wraps that filter as a sink writing to standard
 * error.
 */
#include "hosts/common/LogFilter.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace host {

std::optional<LogFilter> LogFilter::parse(const std::string& text)
{
    LogFilter filter;
    if (text == "all") {
        filter.all_ = true;
        return filter;
    }
    if (text.empty()) {
        return filter;
    }
    std::stringstream list(text);
    for (std::string tag; std::getline(list, tag, ',');) {
        if (tag.empty()) {
            return std::nullopt;
        }
        filter.tags_.push_back(tag);
    }
    // std::getline yields no empty last item for "main,", so the loop misses a trailing comma and
    // it is caught here.
    if (text.back() == ',') {
        return std::nullopt;
    }
    return filter;
}

bool LogFilter::shows(const engine::LogLine& line) const
{
    if (all_ || line.priority >= engine::LogPriority::Warn) {
        return true;
    }
    const std::string::size_type colon = line.text.find(':');
    const std::string textTag = colon == std::string::npos ? std::string() : line.text.substr(0, colon);
    return std::any_of(tags_.begin(), tags_.end(),
        [&](const std::string& tag) { return tag == line.tag || (!textTag.empty() && tag == textTag); });
}

engine::LogSink LogFilter::standardError() const
{
    // The lambda holds its own copy of the filter, so the sink may outlive the object that made
    // it.
    return [filter = *this](const engine::LogLine& line) {
        if (filter.shows(line)) {
            std::fprintf(stderr, "[%s] %s\n", line.tag.c_str(), line.text.c_str());
        }
    };
}

} // namespace host
