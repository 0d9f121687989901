#include "hosts/android/AndroidLogSink.h"

#include "engine/base/Log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace host {

void installAndroidLogSink()
{
#ifdef __ANDROID__
    // The engine's priorities carry Android's own values.
    engine::setLogSink([](const engine::LogLine& line) {
        __android_log_print(static_cast<int>(line.priority), line.tag.c_str(), "%s", line.text.c_str());
    });
#endif
}

} // namespace host
