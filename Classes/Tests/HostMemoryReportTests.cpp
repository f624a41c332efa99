#include "Classes/HostMemoryReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr size_t kKiB = 1024;

// One map of /proc/self/smaps with the fields the split reads and one it does not.
std::string Map(const char* range, const char* permissions, const char* path, size_t residentKiB)
{
    return std::string(range) + " " + permissions + " 00000000 00:00 0          " + path
        + "\nSize:  8 kB\nRss:   " + std::to_string(residentKiB) + " kB\nAnonymous:  0 kB\n";
}

// The soak's reader over these log lines, as scripts/soak runs it; its output, and its exit
// status in `status`.
std::string RunSoakParts(const std::string& lines, int frames, const char* limit, int& status)
{
    char path[] = "/tmp/radir-soak-parts-XXXXXX";
    const int file = mkstemp(path);
    status = -1;
    if (file < 0)
        return "no temporary file";
    const bool written = write(file, lines.data(), lines.size()) == ssize_t(lines.size());
    close(file);
    std::string output;
    if (written)
    {
        const std::string command = "awk -v frames=" + std::to_string(frames) + " -v limit=" + limit
            + " -f " RADIR_SOAK_PARTS_SCRIPT " " + path;
        FILE* awk = popen(command.c_str(), "r");
        char buffer[512];
        while (awk != nullptr && std::fgets(buffer, sizeof(buffer), awk) != nullptr)
            output += buffer;
        status = awk != nullptr ? pclose(awk) : -1;
    }
    unlink(path);
    return output;
}
} // namespace

// Each kind of map lands in its own share, and the shares add up to the whole: a stack by the
// guard page just below it, an arena by its 64 MiB boundary and the reserve after it; a map
// after a wider no-access region, or on the boundary without a reserve, is neither.
TEST(HostMemoryReport, TheResidentSplitTellsCodeHeapsArenasAndStacksApart)
{
    const std::string smaps = Map("555500000000-555500100000", "r-xp", "/work/build/Classes/RadirPlayer", 900)
        + Map("555500100000-555500200000", "rw-p", "[heap]", 700)
        + Map("7f0000000000-7f0000100000", "r-xp", "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", 500)
        + Map("7f0000100000-7f0000200000", "r-xp", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", 300)
        + Map("7f0000200000-7f0000300000", "r--p", "/usr/lib/x86_64-linux-gnu/libc.so.6", 60)
        + Map("7f3554000000-7f3554021000", "rw-p", "", 120) + Map("7f3554021000-7f3558000000", "---p", "", 0)
        + Map("7f3558000000-7f3558001000", "---p", "", 0) + Map("7f3558001000-7f3558801000", "rw-p", "", 16)
        + Map("7f3560000000-7f3564000000", "rw-p", "", 40) // a whole 64 MiB arena heap
        + Map("7f3568000000-7f3568800000", "---p", "", 0) + Map("7f3568800000-7f3568900000", "rw-p", "", 30)
        + Map("7f3580000000-7f3581000000", "rw-p", "", 2000) + Map("7ffd00000000-7ffd00021000", "rw-p", "[stack]", 8)
        + Map("7ffd10000000-7ffd10002000", "r--p", "[vvar]", 0);
    const ResidentMemorySplit split = SplitResidentMemory(smaps);
    EXPECT_EQ(split.glDriverCodeBytes, 800 * kKiB);
    EXPECT_EQ(split.otherCodeBytes, 960 * kKiB);
    EXPECT_EQ(split.mainHeapBytes, 700 * kKiB);
    EXPECT_EQ(split.arenaCount, 2);
    EXPECT_EQ(split.arenaBytes, 160 * kKiB);
    EXPECT_EQ(split.threadStackCount, 2);
    EXPECT_EQ(split.threadStackBytes, 24 * kKiB);
    EXPECT_EQ(split.otherAnonymousBytes, 2030 * kKiB);
    EXPECT_EQ(split.totalBytes, 4674 * kKiB);
    EXPECT_EQ(split.glDriverCodeBytes + split.otherCodeBytes + split.mainHeapBytes + split.arenaBytes
            + split.threadStackBytes + split.otherAnonymousBytes,
        split.totalBytes);

    EXPECT_EQ(SplitResidentMemory("").totalBytes, 0u);
    EXPECT_EQ(SplitResidentMemory("not a map\nRss: 12 kB\n").totalBytes, 0u);
    // A line longer than the splitter keeps is cut, and the lines after it read whole.
    const std::string longLine = "VmFlags:" + std::string(2000, ' ') + "rd wr\n";
    const std::string cut = "7f3580000000-7f3581000000 rw-p 00000000 00:00 0\n" + longLine + "Rss:   24 kB\n"
        + Map("7ffd00000000-7ffd00021000", "rw-p", "[stack]", 8);
    const ResidentMemorySplit afterCut = SplitResidentMemory(cut);
    EXPECT_EQ(afterCut.otherAnonymousBytes, 24 * kKiB);
    EXPECT_EQ(afterCut.threadStackBytes, 8 * kKiB);
}

// The exit line carries the largest sample's split after the engine's peaks, and leaves it out
// when nothing was sampled.
TEST(HostMemoryReport, TheExitLineNamesTheLargestSampleSplit)
{
    HostMemoryReport report;
    report.taken = true;
    report.allocatorPeaks = {{"ALLOC_DEFAULT", 3 << 20}};
    report.enginePeakBytes = 3 << 20;
    report.rasteriserThreads = "4";
    EXPECT_EQ(FormatHostMemoryReport(report, 100 << 20).find("largest sample"), std::string::npos);

    report.peakSplit.totalBytes = 96 << 20;
    report.peakSplit.glDriverCodeBytes = 60 << 20;
    report.peakSplit.otherCodeBytes = 10 << 20;
    report.peakSplit.mainHeapBytes = 20 << 20;
    report.peakSplit.arenaCount = 3;
    report.peakSplit.arenaBytes = 1 << 20;
    report.peakSplit.threadStackCount = 5;
    report.peakSplit.threadStackBytes = 1 << 19;
    report.peakSplit.otherAnonymousBytes = (4 << 20) + (1 << 19);
    EXPECT_EQ(FormatHostMemoryReport(report, 100 << 20),
        "RadirPlayer: memory peak: engine 3.0 MiB (ALLOC_DEFAULT 3.0), resident 100.0 MiB; running: 0.0 MiB "
        "anonymous (engine, GL driver, C library), 0.0 MiB mapped files (code, most of it the GL driver's "
        "compiler); largest sample 96.0 MiB: GL driver code 60.0, other code 10.0, main heap 20.0, 3 arenas 1.0, "
        "5 thread stacks 0.5, other anonymous 4.5; GL rasteriser threads 4\n");
}

// The soak reads the sample lines to say which part grew: a line whose fields moved would put one
// part's growth on another, so the reader runs on two formatted samples here.
TEST(HostMemoryReport, TheSoakTellsWhichPartGrewFromTheSampleLines)
{
    MemorySample first;
    first.engineBytes = 2000 * kKiB;
    first.heapMappedBytes = 100 * kKiB;
    first.managedHeapBytes = 200 * kKiB;
    first.resident.mainHeapBytes = 20000 * kKiB;
    first.resident.arenaBytes = 800 * kKiB;
    first.resident.threadStackBytes = 2000 * kKiB;
    first.resident.otherAnonymousBytes = 40000 * kKiB;
    first.resident.otherCodeBytes = 90000 * kKiB;
    MemorySample last = first;
    last.engineBytes += 10 * kKiB; // drawn from the main heap
    last.resident.mainHeapBytes += 30 * kKiB;
    last.managedHeapBytes += 400 * kKiB; // the collector's own maps
    last.managedReachableBytes += 400 * kKiB;
    last.resident.otherAnonymousBytes += 400 * kKiB + 50 * kKiB;
    last.resident.threadStackBytes += 20 * kKiB;
    last.resident.otherCodeBytes -= 1000 * kKiB;

    const std::string lines = "RadirPlayer: start-up\n" + FormatMemorySample(1000, first)
        + FormatMemorySample(2000, first) + "SampleBehaviour: a log line\n" + FormatMemorySample(12000, last);
    // The run fails on the anonymous resident growth, the parts' sum, against the limit.
    const auto soak = [&](const char* limit, int& status) { return RunSoakParts(lines, 20000, limit, status); };
    int status = 0;
    const std::string parts = "engine 1.0 kB, C library heap (other libraries' blocks in it) 2.0 kB, managed heap (the "
                              "scripts' collector) reachable 40.0 kB (its size 40.0 kB), thread stacks 2.0 kB, other "
                              "anonymous (the GL driver's maps) 5.0 kB, code pages -100.0 kB; most grew: managed heap "
                              "(the scripts' collector) reachable\n";
    EXPECT_EQ(soak("50.0", status),
        "scripts/soak: growth per 1,000 frames (frames 2000 to 12000): anonymous resident 50.0 kB (limit 50.0 kB): "
            + parts);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(soak("49.9", status),
        "scripts/soak: growth per 1,000 frames (frames 2000 to 12000): anonymous resident 50.0 kB (limit 49.9 kB): "
            + parts + "scripts/soak: the anonymous resident memory grew by more than 49.9 kB per 1,000 frames\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

// The collector's heap grows by a third at once when the garbage it lets gather between
// collections no longer fits beside what it keeps, which a long run reaches at a frame of its
// own: that step, its pages resident, keeps nothing. What the collector keeps, or the memory
// around it, growing every frame is a leak.
TEST(HostMemoryReport, TheSoakJudgesTheCollectorsHeapByWhatItKeeps)
{
    const struct
    {
        const char* name;
        size_t stepAtFrame12000; // the heap's size and the resident pages with it, kB
        size_t keptPer1000Frames; // reachable, and the heap's size grown to hold it, kB
        size_t mainHeapPer1000Frames; // kB
        int status;
    } cases[] = {
        {"the heap's step", 160, 0, 0, 0},
        {"kept by the collector", 0, 2, 0, 2},
        {"kept in the C library's heap", 160, 0, 2, 2},
    };
    for (const auto& entry : cases)
    {
        std::string lines;
        for (int frame = 1000; frame <= 20000; frame += 1000)
        {
            MemorySample sample;
            sample.managedReachableBytes = (30 + entry.keptPer1000Frames * size_t(frame / 1000)) * kKiB;
            sample.managedHeapBytes
                = 468 * kKiB + sample.managedReachableBytes + (frame > 12000 ? entry.stepAtFrame12000 * kKiB : 0);
            sample.resident.mainHeapBytes = (20000 + entry.mainHeapPer1000Frames * size_t(frame / 1000)) * kKiB;
            sample.resident.otherAnonymousBytes = 40000 * kKiB + sample.managedHeapBytes;
            lines += FormatMemorySample(frame, sample);
        }
        int status = -1;
        const std::string output = RunSoakParts(lines, 20000, "1.0", status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == entry.status) << entry.name << ": " << output;
    }
}
