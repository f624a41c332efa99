#pragma once

#include "Runtime/AnimationClips/Director/DirectorPlayer.h"

class TimeManager;

// A concrete director player for the benchmarks.
class BenchDirectorPlayer : public DirectorPlayer
{
    RADIR_OBJECT_CLASS(BenchDirectorPlayer, DirectorPlayer, 310)

public:
    BenchDirectorPlayer(MemoryLabel label, ObjectCreationMode mode)
        : DirectorPlayer(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
};

// Once per program: the object model with the animation classes and the benchmark's, a job system
// and a time manager.
void StartAnimationBenchmarkEngine();
TimeManager& GetAnimationBenchmarkTime();

// Once per program, after the engine: the scripting runtime over the script library and the
// benchmarks' own script image.
void StartAnimationBenchmarkScripting();

// Calls into the system heap so far (counted by the benchmark program's malloc family; 0 in
// sanitizer builds), after the calling thread's kept blocks are freed so that an allocation made
// every frame reaches the system at least once.
long CountedSystemAllocations();
