#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the player's memory came to, split so that the engine's own share, the GL stack's and the
// rest can be told apart: the engine's allocators at their peaks (taken while the engine still
// runs, at termination), the resident set at its peak, and the resident set of the running engine
// split into anonymous memory (heaps: the engine's, the GL driver's, the C library's) and mapped
// files (program and library code; the GL driver's compiler is most of it).
// The resident set split by what holds it, from /proc/self/smaps.
struct ResidentMemorySplit
{
    size_t totalBytes = 0;
    size_t glDriverCodeBytes = 0; // the GL driver's libraries (its compiler, LLVM, most of it)
    size_t otherCodeBytes = 0; // the program's and the other libraries' files
    size_t mainHeapBytes = 0; // the C library's main arena
    size_t arenaBytes = 0; // the C library's other arenas, one per thread that allocates, up to its limit
    int arenaCount = 0;
    size_t threadStackBytes = 0;
    int threadStackCount = 0;
    size_t otherAnonymousBytes = 0; // large blocks (the GL driver's buffers and JIT code among them)
};

// Splits the text of /proc/self/smaps. A thread stack is told by the guard page just below it, a
// C library arena by its start on a 64 MiB boundary with its reserve following it.
ResidentMemorySplit SplitResidentMemory(const std::string& smaps);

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
    ResidentMemorySplit peakSplit; // the split of the sample with the largest resident set
    std::string rasteriserThreads; // LP_NUM_THREADS as the GL driver read it; empty when unset
    bool taken = false;
};

// Samples the resident split when the resident set is the largest yet (by a step of 8 MiB).
void SampleResidentMemorySplit();
// A thread samples every 2 ms from the start until it is stopped: the resident set peaks inside a
// frame of start-up (the GL driver's compiler and its first buffers), when no frame boundary sees
// it. The host starts it at launch and stops it after the first frames; the report stops it too.
void StartResidentMemorySampler();
void StopResidentMemorySampler();
// Takes the engine's side of the report and a last sample (the sampler stopped first); the host calls it before the
// engine shuts down.
void RecordHostMemoryReport();
const HostMemoryReport& GetHostMemoryReport();
// The line printed at exit: "RadirPlayer: memory peak: engine ..., resident ...", or empty when
// no report was taken. `peakResidentBytes` is the process's resident peak.
std::string FormatHostMemoryReport(const HostMemoryReport& report, size_t peakResidentBytes);
// What holds the memory now, for a long run to tell which part grows: the engine's allocators'
// live bytes, the C library's heap (in use, held free, in mapped blocks), the scripts' collected
// heap and the resident set split.
struct MemorySample
{
    size_t engineBytes = 0;
    size_t heapInUseBytes = 0; // the C library's arenas, the engine's blocks among them
    size_t heapFreeBytes = 0; // held by the arenas but free
    size_t heapMappedBytes = 0; // blocks mapped on their own (the large ones)
    size_t managedHeapBytes = 0; // the scripts' collected heap, which maps its own memory
    size_t managedFreeBytes = 0; // of which free
    size_t managedReachableBytes = 0; // what the last collection kept (Heap::GetReachableBytes)
    ResidentMemorySplit resident;
};
MemorySample TakeMemorySample();
// "RadirPlayer: memory at frame N: engine ... kB, ..." with a newline.
std::string FormatMemorySample(int frame, const MemorySample& sample);
// The frames between the samples RADIR_MEMORY_SAMPLE_EVERY asks for; 0 (none) when unset or not a count.
int MemorySampleInterval();

// The process's resident peak, from /proc/self/status; 0 where unknown.
size_t ReadPeakResidentBytes();
