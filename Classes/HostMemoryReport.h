#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the player's memory came to, split so that the engine's own share, the GL stack's and the
// rest can be told apart: the engine's allocators at their peaks (taken while the engine still
// runs, at termination), the resident set at its peak, and the resident set of the running engine
// split into anonymous memory (heaps: the engine's, the GL driver's, the C library's) and mapped
// files (program and library code; the GL driver's compiler is most of it).
struct HostMemoryReport
{
    struct AllocatorPeak
    {
        std::string name;
        size_t bytes = 0;
    };
    std::vector<AllocatorPeak> allocatorPeaks; // allocators that held anything
    size_t enginePeakBytes = 0; // the sum of their peaks
    size_t residentAnonymousBytes = 0;
    size_t residentFileBytes = 0;
    std::string rasteriserThreads; // LP_NUM_THREADS as the GL driver read it; empty when unset
    bool taken = false;
};

// Takes the engine's side of the report; the host calls it before the engine shuts down.
void RecordHostMemoryReport();
const HostMemoryReport& GetHostMemoryReport();
// The line printed at exit: "RadirPlayer: memory peak: engine ..., resident ...", or empty when
// no report was taken. `peakResidentBytes` is the process's resident peak.
std::string FormatHostMemoryReport(const HostMemoryReport& report, size_t peakResidentBytes);
// The process's resident peak, from /proc/self/status; 0 where unknown.
size_t ReadPeakResidentBytes();
