// Every benchmark's main: Google Benchmark's, plus --one_core and --cores=N, which confine the whole process to the
// first one or N of the cores it may use before any thread starts, as a phone gives the game about one core and a
// tablet about four. Threads the bench starts later (picture decoders, the photo writer, SDL's audio) inherit it, and
// the engine sizes its decoding to it.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <string>
#include <vector>

namespace {

// False when the process may use fewer cores than asked for, or the kernel refuses.
bool pinToCores(int wanted)
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof(usable), &usable) != 0) {
        return false;
    }
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (int core = 0; core < CPU_SETSIZE && taken < wanted; ++core) {
        if (CPU_ISSET(core, &usable)) {
            CPU_SET(core, &chosen);
            ++taken;
        }
    }
    return taken == wanted && sched_setaffinity(0, sizeof(chosen), &chosen) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> passed;
    int cores = 0;
    for (int index = 0; index < argc; ++index) {
        if (index > 0 && std::strcmp(argv[index], "--one_core") == 0) {
            cores = 1;
        } else if (index > 0 && std::strncmp(argv[index], "--cores=", 8) == 0) {
            cores = std::atoi(argv[index] + 8);
            if (cores < 1) {
                return 1;
            }
        } else {
            passed.push_back(argv[index]);
        }
    }
    if (cores > 0 && !pinToCores(cores)) {
        return 1;
    }
    benchmark::AddCustomContext("cores", cores == 0 ? "all usable" : std::to_string(cores));
    int count = int(passed.size());
    benchmark::Initialize(&count, passed.data());
    if (benchmark::ReportUnrecognizedArguments(count, passed.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
