// The main of the benchmark programs: the benchmark library's own, after the restart that puts
// the heap on the pages the player runs on, so that a benchmark measures what the player meets.
#include "Platform/System/ProcessHeap.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    RestartWithHeapOnLargePages(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
