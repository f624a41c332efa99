#pragma once

#include <cstdint>

// The 155 curve names a humanoid or root-motion clip drives the Animator with; a name's place is
// its muscle index:
//   0-6 MotionT/MotionQ, 7-13 RootT/RootQ, 14-41 the four goals (T.x .. Q.w), 42-93 the body
//   muscles, 94-113 and 114-133 the left and right finger muscles, 134-154 the TDOF bones (x, y, z).
inline constexpr uint32_t kMuscleNameCount = 155;
inline constexpr uint32_t kMotionFirstMuscle = 0;
inline constexpr uint32_t kRootFirstMuscle = 7;
inline constexpr uint32_t kGoalFirstMuscle = 14; // goal g at 14 + 7g
inline constexpr uint32_t kBodyFirstMuscle = 42;
inline constexpr uint32_t kLeftFingerFirstMuscle = 94;
inline constexpr uint32_t kRightFingerFirstMuscle = 114;
inline constexpr uint32_t kTDoFFirstMuscle = 134;
inline constexpr uint32_t kTransformMuscles = 7; // T.x T.y T.z Q.x Q.y Q.z Q.w

struct MuscleHashEntry
{
    int32_t index;
    uint32_t hash; // CRC-32 of the name
};

// Builds the names and their hash entries, sorted by hash. Called once at start-up, before any
// animation runs; read-only afterwards.
void InitMuscleNameTable();

// The muscle index whose name has this CRC-32, or -1.
int32_t MuscleIndexFromHash(uint32_t hash);

// The built name of a muscle index ("" outside the table), and the hash entries in their order.
const char* MuscleName(uint32_t index);
const MuscleHashEntry* GetMuscleHashEntries();
