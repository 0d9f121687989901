#pragma once

namespace host {

/// On Android, sends every engine log line to the Android log with its own priority and tag. Elsewhere (the
/// library built on Linux for the JVM test) the engine's default sink stays, so tests can capture the lines.
void installAndroidLogSink();

} // namespace host
