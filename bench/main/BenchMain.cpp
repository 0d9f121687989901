// Every benchmark's main: Google Benchmark's, plus --one_core, which confines the whole process to one of the cores
// it may use before any thread starts, as a phone gives the game about one core. Threads the bench starts later
// (picture decoders, the photo writer, SDL's audio) inherit it, and the engine sizes its decoding to it.
#include <benchmark/benchmark.h>
#include <cstring>
#include <sched.h>
#include <vector>

namespace {

bool pinToOneCore()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof(usable), &usable) != 0) {
        return false;
    }
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &usable)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            return sched_setaffinity(0, sizeof(one), &one) == 0;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> passed;
    bool oneCore = false;
    for (int index = 0; index < argc; ++index) {
        if (index > 0 && std::strcmp(argv[index], "--one_core") == 0) {
            oneCore = true;
        } else {
            passed.push_back(argv[index]);
        }
    }
    if (oneCore && !pinToOneCore()) {
        return 1;
    }
    benchmark::AddCustomContext("cores", oneCore ? "one" : "all usable");
    int count = int(passed.size());
    benchmark::Initialize(&count, passed.data());
    if (benchmark::ReportUnrecognizedArguments(count, passed.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
