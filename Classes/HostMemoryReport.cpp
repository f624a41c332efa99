#include "Classes/HostMemoryReport.h"

#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/System/GLStackLibrary.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

namespace
{
HostMemoryReport s_HostMemoryReport;
std::mutex s_SplitMutex; // the largest sample, taken on the sampler's thread
ResidentMemorySplit s_LargestSplit;
std::mutex s_SamplerMutex;
std::condition_variable s_SamplerWake;
bool s_SamplerStopping = false;
// A thread of its own rather than std::thread, whose state the engine's allocators would hold.
pthread_t s_SamplerThread;
bool s_SamplerRunning = false; // main thread only

void* RunResidentMemorySampler(void*)
{
    std::unique_lock<std::mutex> lock(s_SamplerMutex);
    while (!s_SamplerWake.wait_for(lock, std::chrono::milliseconds(2), [] { return s_SamplerStopping; }))
    {
        lock.unlock();
        SampleResidentMemorySplit();
        lock.lock();
    }
    return nullptr;
}

// A "Name:   123 kB" line of /proc/self/status, in bytes; 0 when absent. Allocates nothing: the
// sampler's thread reads it.
size_t ReadStatusBytes(const char* key)
{
    const int file = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[8192];
    size_t size = 0;
    ssize_t count = 0;
    while (size + 1 < sizeof(text) && (count = read(file, text + size, sizeof(text) - 1 - size)) > 0)
        size += size_t(count);
    close(file);
    text[size] = '\0';
    const size_t keyLength = std::strlen(key);
    for (const char* line = text; line != nullptr && *line != '\0';)
    {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':')
        {
            unsigned long long kilobytes = 0;
            return std::sscanf(line + keyLength + 1, "%llu", &kilobytes) == 1 ? size_t(kilobytes) * 1024 : 0;
        }
        line = std::strchr(line, '\n');
        if (line != nullptr)
            ++line;
    }
    return 0;
}

// One map's header as the split needs it: its range, whether it has no access (guards and
// reserves), what it is, and its resident size once its "Rss:" line has come.
struct SmapsEntry
{
    enum class Kind
    {
        kGLDriverFile,
        kOtherFile,
        kHeap,
        kStack,
        kOtherNamed, // the kernel's other maps ([vdso] and the like)
        kAnonymous
    };
    unsigned long long start = 0;
    unsigned long long end = 0;
    bool reservedOnly = false;
    Kind kind = Kind::kAnonymous;
    size_t residentBytes = 0;
};

constexpr unsigned long long kArenaAlignment = 64ull << 20;
constexpr size_t kSmapsLineLength = 512; // longer paths are cut; their start tells the kind

// Splits smaps line by line without allocating (the sampler's thread must not use the engine's
// allocators, which shut down with the engine). A map is accounted when the next one's header
// comes, which tells whether a reserve follows it.
class SmapsSplitter
{
public:
    void Line(const char* line)
    {
        SmapsEntry entry;
        char permissions[8] = {};
        int pathOffset = 0;
        // Only a header can start as a number does, only the resident size's line with its key:
        // the other lines of a map (some twenty) skip the scans.
        const bool header = std::isxdigit(static_cast<unsigned char>(line[0])) || std::isspace(static_cast<unsigned char>(line[0]))
            || line[0] == '+' || line[0] == '-';
        if (header
            && std::sscanf(line, "%llx-%llx %7s %*s %*s %*s %n", &entry.start, &entry.end, permissions, &pathOffset) >= 3
            && pathOffset > 0)
        {
            entry.reservedOnly = std::strncmp(permissions, "---", 3) == 0;
            const char* path = line + pathOffset;
            entry.kind = path[0] == '/'
                ? (IsGLStackLibrary(path) ? SmapsEntry::Kind::kGLDriverFile : SmapsEntry::Kind::kOtherFile)
                : std::strncmp(path, "[heap]", 6) == 0  ? SmapsEntry::Kind::kHeap
                : std::strncmp(path, "[stack]", 7) == 0 ? SmapsEntry::Kind::kStack
                : path[0] != '\0'                       ? SmapsEntry::Kind::kOtherNamed
                                                        : SmapsEntry::Kind::kAnonymous;
            if (m_HasEntry)
                Account(&entry);
            m_Below = m_HasEntry ? m_Entry : SmapsEntry();
            m_HasBelow = m_HasEntry;
            m_Entry = entry;
            m_HasEntry = true;
            return;
        }
        unsigned long long kilobytes = 0;
        if (m_HasEntry && std::strncmp(line, "Rss:", 4) == 0 && std::sscanf(line, "Rss: %llu kB", &kilobytes) == 1)
            m_Entry.residentBytes = size_t(kilobytes) * 1024;
    }

    ResidentMemorySplit Finish()
    {
        if (m_HasEntry)
            Account(nullptr);
        m_HasEntry = false;
        return m_Split;
    }

private:
    void Account(const SmapsEntry* above)
    {
        const SmapsEntry& entry = m_Entry;
        ResidentMemorySplit& split = m_Split;
        split.totalBytes += entry.residentBytes;
        if (entry.reservedOnly)
            return;
        switch (entry.kind)
        {
        case SmapsEntry::Kind::kGLDriverFile:
            split.glDriverCodeBytes += entry.residentBytes;
            return;
        case SmapsEntry::Kind::kOtherFile:
            split.otherCodeBytes += entry.residentBytes;
            return;
        case SmapsEntry::Kind::kHeap:
            split.mainHeapBytes += entry.residentBytes;
            return;
        case SmapsEntry::Kind::kStack:
            split.threadStackBytes += entry.residentBytes;
            ++split.threadStackCount;
            return;
        case SmapsEntry::Kind::kOtherNamed:
            split.otherAnonymousBytes += entry.residentBytes;
            return;
        case SmapsEntry::Kind::kAnonymous:
            break;
        }
        const bool guardBelow = m_HasBelow && m_Below.reservedOnly && m_Below.kind == SmapsEntry::Kind::kAnonymous
            && m_Below.end == entry.start && m_Below.end - m_Below.start <= 64 * 1024;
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

    SmapsEntry m_Below;
    SmapsEntry m_Entry;
    bool m_HasBelow = false;
    bool m_HasEntry = false;
    ResidentMemorySplit m_Split;
};

// Hands the text's lines to the splitter; `line` carries a line cut by the end of `text` over to
// the next call.
void FeedSmaps(SmapsSplitter& splitter, const char* text, size_t size, char (&line)[kSmapsLineLength], size_t& length)
{
    // A run up to the next line end at a time: copied byte by byte, the text of a sample was most
    // of the sampler's time under the thread sanitizer, which checks each access one by one.
    while (size > 0)
    {
        const char* end = static_cast<const char*>(std::memchr(text, '\n', size));
        const size_t run = end != nullptr ? size_t(end - text) : size;
        const size_t kept = std::min(run, kSmapsLineLength - 1 - length);
        std::memcpy(line + length, text, kept);
        length += kept;
        if (end == nullptr)
            return;
        line[length] = '\0';
        splitter.Line(line);
        length = 0;
        text = end + 1;
        size -= run + 1;
    }
}

ResidentMemorySplit ReadResidentMemorySplit()
{
    const int file = open("/proc/self/smaps", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return ResidentMemorySplit();
    SmapsSplitter splitter;
    static thread_local char chunk[16384];
    char line[kSmapsLineLength];
    size_t length = 0;
    ssize_t count = 0;
    while ((count = read(file, chunk, sizeof(chunk))) > 0)
        FeedSmaps(splitter, chunk, size_t(count), line, length);
    close(file);
    return splitter.Finish();
}

double MiB(size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}
} // namespace

ResidentMemorySplit SplitResidentMemory(const std::string& smaps)
{
    SmapsSplitter splitter;
    char line[kSmapsLineLength];
    size_t length = 0;
    FeedSmaps(splitter, smaps.data(), smaps.size(), line, length);
    if (length > 0)
        FeedSmaps(splitter, "\n", 1, line, length);
    return splitter.Finish();
}

void SampleResidentMemorySplit()
{
    // The status line is cheap; the maps are read only when the set has grown by a step since the
    // largest sample, so that a start-up's steady growth costs some twenty reads (each one walks
    // every page of the process). The step grows with the set past 128 MB: a sanitizer's process
    // grows by hundreds of megabytes, and its reads were a twelfth of a test play.
    constexpr size_t kStepBytes = 8u << 20;
    {
        std::lock_guard<std::mutex> lock(s_SplitMutex);
        const size_t step = std::max(kStepBytes, s_LargestSplit.totalBytes / 16);
        if (ReadStatusBytes("VmRSS") < s_LargestSplit.totalBytes + step)
            return;
    }
    const ResidentMemorySplit split = ReadResidentMemorySplit();
    std::lock_guard<std::mutex> lock(s_SplitMutex);
    if (split.totalBytes > s_LargestSplit.totalBytes)
        s_LargestSplit = split;
}

void StartResidentMemorySampler()
{
    if (s_SamplerRunning)
        return;
    s_SamplerStopping = false;
    s_SamplerRunning = pthread_create(&s_SamplerThread, nullptr, &RunResidentMemorySampler, nullptr) == 0;
}

void StopResidentMemorySampler()
{
    if (!s_SamplerRunning)
        return;
    {
        std::lock_guard<std::mutex> lock(s_SamplerMutex);
        s_SamplerStopping = true;
    }
    s_SamplerWake.notify_all();
    pthread_join(s_SamplerThread, nullptr);
    s_SamplerRunning = false;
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

MemorySample TakeMemorySample()
{
    MemorySample sample;
    const MemoryManager& memory = GetMemoryManager();
    for (int i = 0; memory.IsReady() && i < memory.GetAllocatorCount(); ++i)
        if (const BaseAllocator* allocator = memory.GetAllocatorAt(i))
            sample.engineBytes += allocator->GetAllocatedMemorySize();
    const struct mallinfo2 heap = mallinfo2();
    sample.heapInUseBytes = heap.uordblks;
    sample.heapFreeBytes = heap.fordblks;
    sample.heapMappedBytes = heap.hblkhd;
    sample.managedHeapBytes = managed::Heap::GetHeapSize();
    sample.managedFreeBytes = managed::Heap::GetFreeBytes();
    sample.managedReachableBytes = managed::Heap::GetReachableBytes();
    sample.resident = ReadResidentMemorySplit();
    return sample;
}

std::string FormatMemorySample(int frame, const MemorySample& sample)
{
    const ResidentMemorySplit& split = sample.resident;
    char text[512];
    std::snprintf(text, sizeof(text),
        "RadirPlayer: memory at frame %d: engine %zu kB, C library heap in use %zu kB, free %zu kB, mapped blocks %zu "
        "kB, managed heap %zu kB, free %zu kB, reachable %zu kB; resident %zu kB: main heap %zu, arenas %zu, thread "
        "stacks %zu, other anonymous %zu, code %zu\n",
        frame, sample.engineBytes / 1024, sample.heapInUseBytes / 1024, sample.heapFreeBytes / 1024,
        sample.heapMappedBytes / 1024, sample.managedHeapBytes / 1024, sample.managedFreeBytes / 1024,
        sample.managedReachableBytes / 1024, split.totalBytes / 1024, split.mainHeapBytes / 1024,
        split.arenaBytes / 1024, split.threadStackBytes / 1024, split.otherAnonymousBytes / 1024,
        (split.glDriverCodeBytes + split.otherCodeBytes) / 1024);
    return text;
}

int MemorySampleInterval()
{
    const char* every = std::getenv("RADIR_MEMORY_SAMPLE_EVERY");
    if (every == nullptr)
        return 0;
    char* end = nullptr;
    const long frames = std::strtol(every, &end, 10);
    return end != every && *end == '\0' && frames > 0 && frames <= 1000000000 ? int(frames) : 0;
}
