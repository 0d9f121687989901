// Peak memory (maximum resident set size) of a whole play-through: hosts/headless/scripts/playthrough.jsonl played
// by the glimmerade-headless executable in a child process, read from the child's resource usage (wait4), at
// 768 x 1024 and 1536 x 2048 (the script's points scaled by the window's width over 768, which the scene files'
// placement follows exactly at twice the size). Against, in the same run, the same executable at the same size
// playing a script that quits at once: the process, its libraries and the logo. Counters in MiB: "peak_MiB" the
// play-through, "idle_MiB" the baseline, "goal_share" the peak over the 300 MiB budget of a 768 x 1024 play.
// The time column is the play-through's wall time.
#include "bench/support/GameStage.h"
#include "bench/support/PlaythroughScript.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kBudgetMiB = 300;

std::string quitAtOnceScript()
{
    const std::string path = bench::GameStage::scratchFolder() + "/quit.jsonl";
    std::ofstream(path) << "{\"at\":0.0,\"quit\":true}\n";
    return path;
}

struct ChildRun {
    bool succeeded = false;
    double peakMiB = 0;
};

// Plays the script in the scratch folder (its shots and dumps land there), output discarded.
ChildRun play(const std::string& script, int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string pictures = bench::GameStage::scratchFolder() + "/pictures";
    std::vector<std::string> args { GLIMMERADE_HEADLESS, "--script", script, "--size", size, "--seed", "1",
        "--pictures", pictures };
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || chdir(bench::GameStage::scratchFolder().c_str()) != 0) {
            _exit(127);
        }
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    rusage usage {};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.peakMiB = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    }
    return run;
}

void BM_PlaythroughPeakMemory(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const std::string script = bench::scaledPlaythroughScript(width, height);
    ChildRun playthrough;
    for (auto _ : state) {
        playthrough = play(script, width, height);
        if (!playthrough.succeeded) {
            state.SkipWithError("the play-through did not finish (run glimmerade-headless on it to see why)");
            return;
        }
    }
    // After the timed loop, so it adds nothing to the play-through's time.
    const ChildRun idle = play(quitAtOnceScript(), width, height);
    state.counters["peak_MiB"] = playthrough.peakMiB;
    state.counters["idle_MiB"] = idle.peakMiB;
    state.counters["goal_share"] = playthrough.peakMiB / kBudgetMiB;
}

BENCHMARK(BM_PlaythroughPeakMemory)
    ->Args({ 768, 1024 })
    ->Args({ 1536, 2048 })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
