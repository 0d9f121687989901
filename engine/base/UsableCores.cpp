/*
 * Counts the cores in the process's affinity mask on Linux; elsewhere, or when that query fails,
 * it asks the standard library.
 */
#include "engine/base/UsableCores.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

unsigned usableCoreCount()
{
#if defined(__linux__)
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) {
        return std::max(1u, unsigned(CPU_COUNT(&cores)));
    }
#endif
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace engine
