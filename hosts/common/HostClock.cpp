/*
 * Forwards both calls to the engine's clock, so it keeps no time itself.
 */
#include "hosts/common/HostClock.h"

#include "engine/base/SystemTime.h"

namespace host {

void HostClock::fixStartSeconds(std::optional<long> seconds) { engine::fixCurrentTimeSeconds(seconds); }

long HostClock::getStartSeconds() { return engine::currentTimeSeconds(); }

} // namespace host
