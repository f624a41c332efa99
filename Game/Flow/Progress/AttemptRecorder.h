#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace Game
{
// Turns the end of a level attempt into the level's saved record, from the loaded level scene's
// parts (its layout, references, pickup counters, runner and timer). The level session calls it.
struct AttemptRecorder : managed::Object
{
    // Raises the furthest progress of (world, level) to the runner's share of the way from the
    // start point to the finish; the file is not written. A non-finite share (a level whose start
    // and finish share their x) stores nothing.
    static void RecordAttemptProgress(int32_t world, int32_t level);
    // Scores the completion: goals, best time, the leaderboard score (not for special levels),
    // the merged record saved to the file, and the hand-over to the results scene.
    static void RecordCompletion(int32_t world, int32_t level);
    // Milliseconds of a time in seconds: the 32-bit float product, rounded half to even.
    static int32_t ScoreMilliseconds(float seconds);
};
RADIR_MANAGED_TYPE(AttemptRecorder);
} // namespace Game
