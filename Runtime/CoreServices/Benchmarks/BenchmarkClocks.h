#pragma once

#include <ctime>

// The clocks of benchmarks that time a peer in the same iteration: the calling thread's processor
// time (a single-threaded peer, unmoved by what else runs on the machine) and the wall clock (a
// path that hands work to other threads).
namespace BenchmarkClocks
{
inline double ThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double WallSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
} // namespace BenchmarkClocks
