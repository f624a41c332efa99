#include "Classes/HostMemoryReport.h"

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace
{
HostMemoryReport s_HostMemoryReport;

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

double MiB(size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}
} // namespace

void RecordHostMemoryReport()
{
    HostMemoryReport report;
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
    text += "; GL rasteriser threads " + (report.rasteriserThreads.empty() ? std::string("driver's") : report.rasteriserThreads);
    text += "\n";
    return text;
}
