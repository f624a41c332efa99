// The main of a fuzz program in the sanitizer build (radir_fuzz_target), for compilers without
// libFuzzer. It runs the target's LLVMFuzzerTestOneInput on every file of its seed folders, then
// on random mutations of them (bit flips, byte changes, inserts, erases, truncations, splices of
// two seeds) until the time is up. Nothing steers it towards new code: that is the libFuzzer
// build's work (scripts/fuzz); this one only catches a target that a seed, or an input close to
// one, breaks. The input that fails is written to a file, which the program then runs alone:
//
//   program [-max_total_time=S] [-seed=N] [-max_len=N] [-timeout=S] [-artifact_prefix=P]
//           [-close_fd_mask=M] FOLDER...     the seeds, then mutations for S seconds (0 by default)
//   program FILE...                          each file once
//
// The options are libFuzzer's where libFuzzer has them, so that one command line fits both.

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{
using Input = std::vector<uint8_t>;

// What a crash handler needs, set before the target runs; plain globals, read from a signal handler.
const Input* gCurrentInput = nullptr;
const char* gCurrentFile = nullptr; // the file the input came from, when it is run as it is
std::string gArtifactPrefix = "./";
std::string gProgram;
int gReportFd = STDERR_FILENO;
int gTimeoutSeconds = 0;

void WriteText(const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0)
    {
        const ssize_t written = write(gReportFd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

// Writes the current input to "<prefix><kind>-<hash>" and names it; only calls that are safe in a
// signal handler. An input read from a file is already there and only named.
void ReportCurrentInput(const char* kind)
{
    if (gCurrentInput == nullptr)
        return;
    const Input& input = *gCurrentInput;
    gCurrentInput = nullptr;
    if (gCurrentFile != nullptr)
    {
        WriteText("FuzzDriver: the failing input is ");
        WriteText(gCurrentFile);
        WriteText("\n");
        return;
    }
    uint64_t hash = 0xcbf29ce484222325u;
    for (uint8_t byte : input)
        hash = (hash ^ byte) * 0x100000001b3u;
    char path[4096];
    const int length = std::snprintf(path, sizeof path, "%s%s-%016" PRIx64, gArtifactPrefix.c_str(), kind, hash);
    if (length <= 0 || size_t(length) >= sizeof path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
    {
        WriteText("FuzzDriver: the failing input could not be written to ");
        WriteText(path);
        WriteText("\n");
        return;
    }
    size_t done = 0;
    while (done < input.size())
    {
        const ssize_t written = write(fd, input.data() + done, input.size() - done);
        if (written <= 0)
            break;
        done += size_t(written);
    }
    close(fd);
    WriteText("FuzzDriver: the failing input is written to ");
    WriteText(path);
    WriteText("; run it alone: ");
    WriteText(gProgram.c_str());
    WriteText(" ");
    WriteText(path);
    WriteText("\n");
}

// A sanitizer's report ends here before the process exits.
void OnSanitizerDeath()
{
    ReportCurrentInput("crash");
}

void OnFatalSignal(int signal)
{
    ReportCurrentInput("crash");
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void OnTimeout(int)
{
    if (gCurrentInput == nullptr)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "FuzzDriver: an input ran longer than %d s\n", gTimeoutSeconds);
    WriteText(text);
    ReportCurrentInput("timeout");
    _exit(70);
}

// Signals a sanitizer leaves alone (an abort, by default) still name their input; those it
// handles keep its handler, which reports and then ends in OnSanitizerDeath.
void InstallHandlers()
{
    __sanitizer_set_death_callback(OnSanitizerDeath);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO)
            && current.sa_handler == SIG_DFL)
            std::signal(signal, OnFatalSignal);
    }
    std::signal(SIGALRM, OnTimeout);
}

void Run(const Input& input, const char* file)
{
    // A copy of exactly the input's size, so that a read past its end is caught: from malloc, whose
    // blocks the sanitizer fences, not from the engine's heap behind operator new, which packs them.
    const std::unique_ptr<uint8_t, decltype(&std::free)> copy(
        static_cast<uint8_t*>(std::malloc(input.size())), &std::free);
    std::copy(input.begin(), input.end(), copy.get());
    gCurrentFile = file;
    gCurrentInput = &input;
    if (gTimeoutSeconds > 0)
        alarm(unsigned(gTimeoutSeconds));
    LLVMFuzzerTestOneInput(copy.get(), input.size());
    if (gTimeoutSeconds > 0)
        alarm(0);
    gCurrentInput = nullptr;
}

bool ReadFile(const std::filesystem::path& path, Input& input)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    input.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

class Mutator
{
public:
    Mutator(uint64_t seed, size_t maxLength)
        : m_Random(seed)
        , m_MaxLength(maxLength)
    {
    }

    Input Mutate(const std::vector<Input>& seeds)
    {
        Input input = seeds[Below(seeds.size())];
        const size_t steps = 1 + Below(4);
        for (size_t step = 0; step < steps; ++step)
            MutateOnce(input, seeds);
        if (input.size() > m_MaxLength)
            input.resize(m_MaxLength);
        return input;
    }

private:
    size_t Below(size_t bound) { return bound == 0 ? 0 : size_t(m_Random() % bound); }
    uint8_t Byte() { return uint8_t(m_Random()); }
    // Mostly a few bytes, now and then up to 64.
    size_t Count() { return Below(4) == 0 ? 1 + Below(64) : 1 + Below(4); }

    void MutateOnce(Input& input, const std::vector<Input>& seeds)
    {
        switch (Below(6))
        {
        case 0: // one bit flipped
            if (!input.empty())
                input[Below(input.size())] ^= uint8_t(1u << Below(8));
            break;
        case 1: // one byte changed
            if (!input.empty())
                input[Below(input.size())] = Byte();
            break;
        case 2: // random bytes inserted
        {
            const size_t at = Below(input.size() + 1);
            const size_t count = Count();
            Input bytes(count);
            for (uint8_t& byte : bytes)
                byte = Byte();
            input.insert(input.begin() + ptrdiff_t(at), bytes.begin(), bytes.end());
            break;
        }
        case 3: // bytes erased
            if (!input.empty())
            {
                const size_t at = Below(input.size());
                const size_t count = std::min(Count(), input.size() - at);
                input.erase(input.begin() + ptrdiff_t(at), input.begin() + ptrdiff_t(at + count));
            }
            break;
        case 4: // cut short
            input.resize(Below(input.size() + 1));
            break;
        default: // this input's head, another's tail
        {
            const Input& other = seeds[Below(seeds.size())];
            const size_t head = Below(input.size() + 1);
            const size_t tail = Below(other.size() + 1);
            input.resize(head);
            input.insert(input.end(), other.begin() + ptrdiff_t(tail), other.end());
            break;
        }
        }
    }

    std::mt19937_64 m_Random;
    size_t m_MaxLength;
};

bool ParseNumber(std::string_view text, uint64_t& value)
{
    if (text.empty() || text.size() > 19)
        return false;
    value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
    }
    return true;
}

int Usage(const char* message)
{
    std::fprintf(stderr,
        "FuzzDriver: %s\nusage: %s [-max_total_time=S] [-seed=N] [-max_len=N] [-timeout=S] [-artifact_prefix=P] "
        "[-close_fd_mask=M] FOLDER... | FILE...\n",
        message, gProgram.c_str());
    return 2;
}

// The bits of the mask (1 standard output, 2 standard error) go to /dev/null while the target
// runs; the driver's lines and the sanitizers' reports go to the real standard error.
void CloseOutputs(uint64_t mask)
{
    if ((mask & 3) == 0)
        return;
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0)
        return;
    if (mask & 2)
    {
        gReportFd = dup(STDERR_FILENO);
        __sanitizer_set_report_fd(reinterpret_cast<void*>(intptr_t(gReportFd)));
        dup2(null, STDERR_FILENO);
    }
    if (mask & 1)
        dup2(null, STDOUT_FILENO);
    close(null);
}

void Say(const std::string& text)
{
    WriteText(("FuzzDriver: " + text + "\n").c_str());
}

struct Options
{
    uint64_t seconds = 0;
    uint64_t seed = 1;
    uint64_t maxLength = 0; // 0: the larger of 4096 and the largest seed
    uint64_t timeout = 0;
    uint64_t closeFdMask = 0;
    std::vector<std::string> paths;
};

// 0 when the command line is good, else the exit status of the program.
int ParseOptions(int argc, char** argv, Options& options)
{
    for (int index = 1; index < argc; ++index)
    {
        const std::string_view argument = argv[index];
        if (argument.empty() || argument[0] != '-')
        {
            options.paths.emplace_back(argument);
            continue;
        }
        const size_t equals = argument.find('=');
        if (equals == std::string_view::npos)
            return Usage(("unknown option " + std::string(argument)).c_str());
        const std::string_view name = argument.substr(1, equals - 1);
        const std::string_view value = argument.substr(equals + 1);
        if (name == "artifact_prefix")
        {
            gArtifactPrefix = value;
            continue;
        }
        uint64_t* number = name == "max_total_time" ? &options.seconds
            : name == "seed"                        ? &options.seed
            : name == "max_len"                     ? &options.maxLength
            : name == "timeout"                     ? &options.timeout
            : name == "close_fd_mask"               ? &options.closeFdMask
                                                    : nullptr;
        if (number == nullptr)
            return Usage(("unknown option " + std::string(argument)).c_str());
        if (!ParseNumber(value, *number))
            return Usage(("not a number: " + std::string(argument)).c_str());
    }
    if (options.paths.empty())
        return Usage("no seed folder or input file");
    return 0;
}

// Each file once, as it is: the replay of a written input.
int RunFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
    {
        Input input;
        if (!ReadFile(path, input))
            return Usage(("cannot read " + path).c_str());
        Say("running " + path + " (" + std::to_string(input.size()) + " bytes)");
        Run(input, path.c_str());
    }
    Say("ran " + std::to_string(paths.size()) + " inputs");
    return 0;
}

// Every file under the folders (and each file named), in name order, so that a seed number means
// the same run on the same seeds.
int ReadSeeds(
    const std::vector<std::string>& paths, std::vector<std::filesystem::path>& files, std::vector<Input>& seeds)
{
    namespace fs = std::filesystem;
    for (const std::string& path : paths)
    {
        std::error_code error;
        if (fs::is_regular_file(path, error))
        {
            files.emplace_back(path);
            continue;
        }
        if (!fs::is_directory(path, error))
            return Usage(("neither a folder nor a file: " + path).c_str());
        for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error))
                files.push_back(it->path());
        if (error)
            return Usage(("cannot list " + path + ": " + error.message()).c_str());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
        Input input;
        if (!ReadFile(file, input))
            return Usage(("cannot read " + file.string()).c_str());
        seeds.push_back(std::move(input));
    }
    return 0;
}

int Fuzz(const Options& options)
{
    std::vector<std::filesystem::path> files;
    std::vector<Input> seeds;
    if (const int status = ReadSeeds(options.paths, files, seeds))
        return status;
    size_t largest = 0;
    for (const Input& seed : seeds)
        largest = std::max(largest, seed.size());
    // With no seed at all the mutations grow from nothing.
    if (seeds.empty())
        seeds.emplace_back();
    const size_t maxLength = options.maxLength != 0 ? size_t(options.maxLength) : std::max<size_t>(4096, largest);

    Say(std::to_string(seeds.size()) + " seeds, " + std::to_string(options.seconds) + " s of mutations, seed "
        + std::to_string(options.seed) + ", inputs up to " + std::to_string(maxLength) + " bytes");
    const auto start = std::chrono::steady_clock::now();
    for (size_t index = 0; index < files.size(); ++index)
        Run(seeds[index], files[index].c_str());
    Mutator mutator(options.seed, maxLength);
    uint64_t mutations = 0;
    const auto end = start + std::chrono::seconds(options.seconds);
    while (options.seconds > 0 && std::chrono::steady_clock::now() < end)
    {
        Run(mutator.Mutate(seeds), nullptr);
        ++mutations;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char summary[160];
    std::snprintf(summary, sizeof summary, "executions: %zu seeds and %" PRIu64 " mutations in %.1f s", files.size(),
        mutations, elapsed);
    Say(summary);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    gProgram = argv[0];
    Options options;
    if (const int status = ParseOptions(argc, argv, options))
        return status;
    gTimeoutSeconds = int(std::min<uint64_t>(options.timeout, 86400));

    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    InstallHandlers();
    CloseOutputs(options.closeFdMask);

    const bool filesOnly = std::all_of(options.paths.begin(), options.paths.end(),
        [](const std::string& path)
        {
            std::error_code error;
            return std::filesystem::is_regular_file(path, error);
        });
    return filesOnly ? RunFiles(options.paths) : Fuzz(options);
}
