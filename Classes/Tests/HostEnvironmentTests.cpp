#include "Classes/HostEnvironment.h"
#include "Classes/HostState.h"
#include "Classes/Tests/ChildProcess.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/Screen.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/Device/Metal/MetalHostHooks.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace
{
// Standard error joins the captured standard output, so the system log can be read.
void SystemLogToCapturedOutput()
{
    std::fflush(stderr);
    dup2(STDOUT_FILENO, STDERR_FILENO);
}

// Everything readable so far from a file, pipe or terminal end, without waiting.
std::string ReadAvailable(int fd)
{
    if (lseek(fd, 0, SEEK_SET) < 0)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string text;
    char buffer[256];
    for (ssize_t length; (length = read(fd, buffer, sizeof(buffer))) > 0;)
        text.append(buffer, size_t(length));
    return text;
}

int TemporaryFile()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-host-console-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    unlink(pattern.c_str());
    return fd;
}

// Where the two standard streams lead in each case; the child answers how often a console line
// reached a reader, counting every place either stream went.
enum class Streams
{
    kFiles, // both redirected to files
    kPipeAndFile, // standard output piped, standard error to a file
    kOnePipe, // `2>&1 | tee`: both into one pipe
    kOneTerminal, // an interactive terminal
};

int ConsoleLineCopies(Streams streams)
{
    int readEnds[2] = {-1, -1};
    switch (streams)
    {
    case Streams::kFiles:
        readEnds[0] = TemporaryFile();
        readEnds[1] = TemporaryFile();
        dup2(readEnds[0], STDOUT_FILENO);
        dup2(readEnds[1], STDERR_FILENO);
        break;
    case Streams::kPipeAndFile:
    case Streams::kOnePipe:
    {
        int ends[2];
        if (pipe(ends) != 0)
            return 100;
        readEnds[0] = ends[0];
        dup2(ends[1], STDOUT_FILENO);
        if (streams == Streams::kOnePipe)
            dup2(ends[1], STDERR_FILENO);
        else
        {
            readEnds[1] = TemporaryFile();
            dup2(readEnds[1], STDERR_FILENO);
        }
        break;
    }
    case Streams::kOneTerminal:
    {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return 100;
        const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (terminal < 0)
            return 100;
        readEnds[0] = master;
        dup2(terminal, STDOUT_FILENO);
        dup2(terminal, STDERR_FILENO);
        break;
    }
    }
    InitHostEnvironment();
    PrintToConsole("console line\n");
    std::fflush(stdout);
    std::fflush(stderr);
    int copies = 0;
    for (int fd : readEnds)
        if (fd >= 0)
            copies += int(CountOccurrences(ReadAvailable(fd), "console line"));
    return copies;
}

TEST(HostEnvironment, ConsoleLinesAreCopiedToTheSystemLogOnlyWhenNobodyElseReadsStandardOutput)
{
    const struct
    {
        Streams streams;
        int copies;
    } cases[] = {
        {Streams::kFiles, 1},
        {Streams::kPipeAndFile, 2},
        {Streams::kOnePipe, 1},
        {Streams::kOneTerminal, 1},
    };
    for (const auto& c : cases)
    {
        const ChildResult run = RunInChild([&] { return ConsoleLineCopies(c.streams); });
        EXPECT_EQ(run.exitCode, c.copies) << "case " << int(c.streams) << "\n" << run.output;
    }
}

void PreviousTerminateHandler()
{
    std::printf("previous handler\n");
    std::fflush(stdout);
    _exit(7);
}

void Throw()
{
    throw std::runtime_error("boom");
}

// Through a pointer the compiler cannot see through, so it does not warn about the terminate.
void (*volatile gThrow)() = &Throw;

void ThrowUncaught() noexcept
{
    gThrow();
}

TEST(HostEnvironment, UncaughtExceptionIsLoggedThenHandedToThePreviousHandler)
{
    const ChildResult run = RunInChild(
        []
        {
            SystemLogToCapturedOutput();
            std::set_terminate(&PreviousTerminateHandler);
            InstallUncaughtExceptionHandler();
            ThrowUncaught();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 7) << run.output;
    EXPECT_TRUE(OccurInOrder(run.output, {"Uncaught exception: std::runtime_error: boom\n", "previous handler\n"}))
        << run.output;
}

TEST(HostEnvironment, VersionFlagsComeFromTheSystemVersion)
{
    const ChildResult run = RunInChild(
        []
        {
            SetPlatformSystemVersion("8.1");
            InitHostEnvironment();
            const HostState& state = GetHostState();
            return state.iOS81OrNewer && !state.iOS82OrNewer ? 0 : 1;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// No Metal device exists here: through the installed hooks the back end finds none and its
// creation fails, so the API choice stays on OpenGL ES.
TEST(HostEnvironment, TheMetalBackEndReachesTheHostThroughItsHooks)
{
    const ChildResult run = RunInChild(
        []
        {
            SetPlatformSystemVersion("8.1");
            InitHostEnvironment();
            InstallMetalHostHooks();
            const MetalHostHooks& hooks = GetMetalHostHooks();
            if (hooks.getMetalDevice == nullptr || hooks.drawClearQuad == nullptr || hooks.isIOS81OrLater == nullptr
                || !hooks.isIOS81OrLater() || hooks.getCommandQueue == nullptr || hooks.startFrameRendering == nullptr
                || hooks.getMainDisplaySurfaces == nullptr)
                return 1;
            return CreateRealGfxDevice(kGfxRendererMetal, false) == nullptr ? 0 : 2;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The screen size comes from the main display: the main screen's mode in pixels.
    const Screen::Mode mode = Screen::MainScreen()->PreferredMode();
    const std::string line
        = "Init: screen size " + std::to_string(int(mode.width)) + "x" + std::to_string(int(mode.height)) + "\n";
    EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
}
} // namespace

// The rasteriser's thread count follows the job workers, but a count the user gave is kept.
TEST(HostEnvironment, RasteriserThreadsComeFromTheWorkersUnlessTheUserSetThem)
{
    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string saved = before != nullptr ? before : "";
    unsetenv("LP_NUM_THREADS");
    EXPECT_TRUE(SetRasteriserThreadCount(3));
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
    setenv("LP_NUM_THREADS", "7", 1);
    EXPECT_FALSE(SetRasteriserThreadCount(3));
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
    if (before != nullptr)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}
