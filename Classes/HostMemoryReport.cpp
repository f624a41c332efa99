#include "Classes/HostMemoryReport.h"

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{
HostMemoryReport s_HostMemoryReport;
std::mutex s_SplitMutex; // the largest sample, taken on the sampler's thread
ResidentMemorySplit s_LargestSplit;
std::mutex s_SamplerMutex;
std::condition_variable s_SamplerWake;
bool s_SamplerStopping = false;
// Stopped on destruction too, for a run that exits before the host stops it.
struct SamplerThread
{
    std::thread thread;
    ~SamplerThread() { StopResidentMemorySampler(); }
};
SamplerThread s_Sampler;

// A "Name:   123 kB" line of /proc/self/status, in bytes; 0 when absent.
size_t ReadStatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(status, line))
    {
        if (line.compare(0, keyLength, key) != 0 || line.size() <= keyLength || line[keyLength] != ':')
            continue;
        unsigned long long kilobytes = 0;
        if (std::sscanf(line.c_str() + keyLength + 1, "%llu", &kilobytes) != 1)
            return 0;
        return size_t(kilobytes) * 1024;
    }
    return 0;
}

struct SmapsEntry
{
    unsigned long long start = 0;
    unsigned long long end = 0;
    bool reservedOnly = false; // "---p": address space without access (guards, reserves)
    std::string path; // empty for anonymous memory; "[heap]", "[stack]" and the like for the kernel's
    size_t residentBytes = 0;
};

std::vector<SmapsEntry> ParseSmaps(const std::string& smaps)
{
    std::vector<SmapsEntry> entries;
    std::istringstream lines(smaps);
    std::string line;
    while (std::getline(lines, line))
    {
        unsigned long long start = 0, end = 0;
        char permissions[8] = {};
        int pathOffset = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx %7s %*s %*s %*s %n", &start, &end, permissions, &pathOffset) >= 3
            && pathOffset > 0)
        {
            SmapsEntry entry;
            entry.start = start;
            entry.end = end;
            entry.reservedOnly = std::strncmp(permissions, "---", 3) == 0;
            entry.path = line.substr(size_t(pathOffset));
            while (!entry.path.empty() && entry.path.back() == ' ')
                entry.path.pop_back();
            entries.push_back(std::move(entry));
            continue;
        }
        unsigned long long kilobytes = 0;
        if (!entries.empty() && std::sscanf(line.c_str(), "Rss: %llu kB", &kilobytes) == 1)
            entries.back().residentBytes = size_t(kilobytes) * 1024;
    }
    return entries;
}

// The GL stack as Debian's Mesa brings it: the driver, its compiler and what only they load.
bool IsGLDriverFile(const std::string& path)
{
    if (path.find("/dri/") != std::string::npos)
        return true;
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    for (const char* prefix : {"libLLVM", "libgallium", "libGL", "libEGL", "libglapi", "libgbm", "libz3.", "libdrm",
             "libelf", "libsensors", "libxshmfence"})
        if (name.compare(0, std::strlen(prefix), prefix) == 0)
            return true;
    return false;
}

constexpr unsigned long long kArenaAlignment = 64ull << 20;

double MiB(size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}
} // namespace

ResidentMemorySplit SplitResidentMemory(const std::string& smaps)
{
    ResidentMemorySplit split;
    const std::vector<SmapsEntry> entries = ParseSmaps(smaps);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const SmapsEntry& entry = entries[i];
        split.totalBytes += entry.residentBytes;
        if (entry.reservedOnly)
            continue;
        if (!entry.path.empty() && entry.path[0] == '/')
        {
            (IsGLDriverFile(entry.path) ? split.glDriverCodeBytes : split.otherCodeBytes) += entry.residentBytes;
            continue;
        }
        if (entry.path == "[heap]")
        {
            split.mainHeapBytes += entry.residentBytes;
            continue;
        }
        if (entry.path == "[stack]")
        {
            split.threadStackBytes += entry.residentBytes;
            ++split.threadStackCount;
            continue;
        }
        if (!entry.path.empty())
        {
            split.otherAnonymousBytes += entry.residentBytes;
            continue;
        }
        const SmapsEntry* below = i > 0 ? &entries[i - 1] : nullptr;
        const SmapsEntry* above = i + 1 < entries.size() ? &entries[i + 1] : nullptr;
        const bool guardBelow = below != nullptr && below->reservedOnly && below->path.empty()
            && below->end == entry.start && below->end - below->start <= 64 * 1024;
        const bool arenaStart = entry.start % kArenaAlignment == 0
            && (entry.end - entry.start == kArenaAlignment
                || (above != nullptr && above->reservedOnly && above->start == entry.end
                    && above->end - entry.start == kArenaAlignment));
        if (arenaStart)
        {
            split.arenaBytes += entry.residentBytes;
            ++split.arenaCount;
        }
        else if (guardBelow)
        {
            split.threadStackBytes += entry.residentBytes;
            ++split.threadStackCount;
        }
        else
            split.otherAnonymousBytes += entry.residentBytes;
    }
    return split;
}

void SampleResidentMemorySplit()
{
    // The status line is cheap; the maps are read only when the set has grown by a step since the
    // largest sample, so that a start-up's steady growth costs some twenty reads (each one walks every page of
    // the process).
    constexpr size_t kStepBytes = 8u << 20;
    {
        std::lock_guard<std::mutex> lock(s_SplitMutex);
        if (ReadStatusBytes("VmRSS") < s_LargestSplit.totalBytes + kStepBytes)
            return;
    }
    std::ifstream file("/proc/self/smaps");
    if (!file)
        return;
    std::ostringstream text;
    text << file.rdbuf();
    const ResidentMemorySplit split = SplitResidentMemory(text.str());
    std::lock_guard<std::mutex> lock(s_SplitMutex);
    if (split.totalBytes > s_LargestSplit.totalBytes)
        s_LargestSplit = split;
}

void StartResidentMemorySampler()
{
    if (s_Sampler.thread.joinable())
        return;
    s_SamplerStopping = false;
    s_Sampler.thread = std::thread(
        []
        {
            std::unique_lock<std::mutex> lock(s_SamplerMutex);
            while (!s_SamplerWake.wait_for(lock, std::chrono::milliseconds(2), [] { return s_SamplerStopping; }))
            {
                lock.unlock();
                SampleResidentMemorySplit();
                lock.lock();
            }
        });
}

void StopResidentMemorySampler()
{
    if (!s_Sampler.thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(s_SamplerMutex);
        s_SamplerStopping = true;
    }
    s_SamplerWake.notify_all();
    s_Sampler.thread.join();
}

void RecordHostMemoryReport()
{
    StopResidentMemorySampler();
    SampleResidentMemorySplit();
    HostMemoryReport report;
    {
        std::lock_guard<std::mutex> lock(s_SplitMutex);
        report.peakSplit = s_LargestSplit;
    }
    const MemoryManager& memory = GetMemoryManager();
    for (int i = 0; memory.IsReady() && i < memory.GetAllocatorCount(); ++i)
    {
        const BaseAllocator* allocator = memory.GetAllocatorAt(i);
        const size_t peak = allocator != nullptr ? allocator->GetPeakAllocatedMemorySize() : 0;
        if (peak == 0)
            continue;
        report.allocatorPeaks.push_back({allocator->GetName() != nullptr ? allocator->GetName() : "?", peak});
        report.enginePeakBytes += peak;
    }
    report.residentAnonymousBytes = ReadStatusBytes("RssAnon");
    report.residentFileBytes = ReadStatusBytes("RssFile");
    if (const char* threads = std::getenv("LP_NUM_THREADS"))
        report.rasteriserThreads = threads;
    report.taken = true;
    s_HostMemoryReport = std::move(report);
}

const HostMemoryReport& GetHostMemoryReport()
{
    return s_HostMemoryReport;
}

size_t ReadPeakResidentBytes()
{
    return ReadStatusBytes("VmHWM");
}

std::string FormatHostMemoryReport(const HostMemoryReport& report, size_t peakResidentBytes)
{
    if (!report.taken)
        return std::string();
    std::string text;
    char part[160];
    std::snprintf(part, sizeof(part), "RadirPlayer: memory peak: engine %.1f MiB (", MiB(report.enginePeakBytes));
    text += part;
    for (size_t i = 0; i < report.allocatorPeaks.size(); ++i)
    {
        std::snprintf(part, sizeof(part), "%s%s %.1f", i == 0 ? "" : ", ", report.allocatorPeaks[i].name.c_str(),
            MiB(report.allocatorPeaks[i].bytes));
        text += part;
    }
    std::snprintf(part, sizeof(part),
        "), resident %.1f MiB; running: %.1f MiB anonymous (engine, GL driver, C library), %.1f MiB mapped files "
        "(code, most of it the GL driver's compiler)",
        MiB(peakResidentBytes), MiB(report.residentAnonymousBytes), MiB(report.residentFileBytes));
    text += part;
    const ResidentMemorySplit& split = report.peakSplit;
    if (split.totalBytes > 0)
    {
        std::snprintf(part, sizeof(part),
            "; largest sample %.1f MiB: GL driver code %.1f, other code %.1f, main heap %.1f, ", MiB(split.totalBytes),
            MiB(split.glDriverCodeBytes), MiB(split.otherCodeBytes), MiB(split.mainHeapBytes));
        text += part;
        std::snprintf(part, sizeof(part), "%d arenas %.1f, %d thread stacks %.1f, other anonymous %.1f",
            split.arenaCount, MiB(split.arenaBytes), split.threadStackCount, MiB(split.threadStackBytes),
            MiB(split.otherAnonymousBytes));
        text += part;
    }
    text += "; GL rasteriser threads "
        + (report.rasteriserThreads.empty() ? std::string("driver's") : report.rasteriserThreads);
    text += "\n";
    return text;
}
