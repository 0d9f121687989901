/*
 * Answers from the system clock unless a process-wide override is set, which holds until it is
 * cleared.
 */
#include "engine/base/SystemTime.h"

#include <ctime>

namespace engine {
namespace {

std::optional<long> fixedSeconds;

} // namespace

long currentTimeSeconds() { return fixedSeconds ? *fixedSeconds : static_cast<long>(std::time(nullptr)); }

void fixCurrentTimeSeconds(std::optional<long> seconds) { fixedSeconds = seconds; }

} // namespace engine
