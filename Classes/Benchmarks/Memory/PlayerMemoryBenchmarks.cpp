// The player's peak memory over a run of the sample data, beside what the GL stack alone holds
// for the same screen (BareGLMemoryProbe) and the peer's figure. Both run as child processes, so
// each resident peak is a whole process's, from wait4.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The player's back buffer on the sample data: the screen's pixels, 4x multisampled as its quality
// settings ask.
constexpr int kScreenWidth = 750;
constexpr int kScreenHeight = 1334;
constexpr int kScreenSamples = 4;
constexpr int kFrames = 300;
// A headless server of a peer engine on a tiny scene; not installed here, so its figure is kept.
constexpr double kPeerResidentMiB = 54.0;

struct ChildRun
{
    bool ran = false; // exited with status 0
    std::string output; // standard output and standard error
    double peakResidentMiB = 0;
};

// Runs `arguments` with `environment` added to this process's, collecting its output and its
// resident peak. No shell: the arguments go to execv as they are.
ChildRun RunChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    ChildRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
    {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return run;
    }
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        for (const std::string& setting : environment)
            putenv(const_cast<char*>(setting.c_str()));
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    char chunk[4096];
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], chunk, sizeof(chunk))) > 0)
        run.output.append(chunk, size_t(count));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage = {};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakResidentMiB = double(usage.ru_maxrss) / 1024.0; // kB on Linux
    return run;
}

// The number after `key` on the line of `output` that starts with `linePrefix`; `fallback` when
// either is missing.
double NumberAfter(const std::string& output, const char* linePrefix, const char* key, double fallback)
{
    for (size_t start = 0; start < output.size();)
    {
        const size_t end = output.find('\n', start);
        const std::string line = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? output.size() : end + 1;
        if (line.compare(0, std::strlen(linePrefix), linePrefix) != 0)
            continue;
        const size_t at = line.find(key);
        if (at == std::string::npos)
            return fallback;
        char* after = nullptr;
        const char* number = line.c_str() + at + std::strlen(key);
        const double value = std::strtod(number, &after);
        return after != number ? value : fallback;
    }
    return fallback;
}

bool Exists(const char* path)
{
    struct stat info = {};
    return stat(path, &info) == 0;
}

void PrintOutputTail(const ChildRun& run)
{
    const size_t keep = 2000;
    const std::string tail = run.output.size() > keep ? run.output.substr(run.output.size() - keep) : run.output;
    std::fprintf(stderr, "%s\n", tail.c_str());
}

// The release player on the sample data for 300 frames, then the bare GL program on the player's
// screen with as many rasteriser threads as the player gave the GL driver.
void BM_PlayerPeakMemory(benchmark::State& state)
{
    const std::string data = RADIR_SAMPLE_DATA;
    if (!Exists(RADIR_PLAYER_PROGRAM) || !Exists((data + "/globalgamemanagers").c_str()))
    {
        state.SkipWithError("the player or the sample data is missing (scripts/play --demo --frames 1 writes the data)");
        return;
    }
    for (auto _ : state)
    {
        const ChildRun player
            = RunChild({RADIR_PLAYER_PROGRAM, "--data", data, "--frames", std::to_string(kFrames)}, {});
        if (!player.ran)
        {
            PrintOutputTail(player);
            state.SkipWithError("the player failed");
            return;
        }
        const double enginePeakMiB = NumberAfter(player.output, "RadirPlayer: memory peak:", "engine ", -1);
        const double threads = NumberAfter(player.output, "RadirPlayer: memory peak:", "GL rasteriser threads ", -1);
        std::vector<std::string> environment;
        if (threads >= 0)
            environment.push_back("LP_NUM_THREADS=" + std::to_string(int(threads)));
        const ChildRun bare
            = RunChild({RADIR_BARE_GL_PROBE, std::to_string(kScreenWidth), std::to_string(kScreenHeight),
                           std::to_string(kScreenSamples), std::to_string(kFrames)},
                environment);
        if (!bare.ran || enginePeakMiB < 0)
        {
            PrintOutputTail(bare.ran ? player : bare);
            state.SkipWithError(bare.ran ? "the player printed no memory line" : "the bare GL program failed");
            return;
        }
        state.counters["player_resident_MiB"] = player.peakResidentMiB;
        state.counters["engine_peak_MiB"] = enginePeakMiB;
        state.counters["bare_gl_resident_MiB"] = bare.peakResidentMiB;
        state.counters["excess_over_bare_gl_MiB"] = player.peakResidentMiB - bare.peakResidentMiB;
        state.counters["peer_resident_MiB"] = kPeerResidentMiB;
        state.counters["ratio_to_peer"] = player.peakResidentMiB / kPeerResidentMiB;
    }
}
// One run of each is the figure; repeat with --benchmark_repetitions.
BENCHMARK(BM_PlayerPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
