/*
 * Builds a fixed table of curve names and a second one of their CRC-32 hashes, and answers lookups
 * from both. InitMuscleNameTable has to run first: it fills the slots strictly in sequence, and a
 * name's slot is its muscle index. The hash entries are then sorted, each keeping its index so
 * that a hash still leads back to its name.
 */
#include "Runtime/AnimationCore/Human/MuscleNameTable.h"

#include "Runtime/AnimationCore/Human/HumanBodyNames.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{
constexpr size_t kMuscleNameSlot = 128;

char gMuscleNames[kMuscleNameCount][kMuscleNameSlot];
MuscleHashEntry gMuscleHashEntries[kMuscleNameCount];

constexpr const char* kTransformNames[14] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y", "MotionQ.z",
    "MotionQ.w", "RootT.x", "RootT.y", "RootT.z", "RootQ.x", "RootQ.y", "RootQ.z", "RootQ.w"};
// In goal order, seven names each, so the third bone's names start at slot 14 + 2 * 7 = 28.
constexpr uint32_t kGoalBones[4] = {5, 6, 17, 18};
constexpr uint32_t kTDoFBones[7] = {7, 8, 9, 1, 2, 11, 12};
constexpr const char* kGoalSuffixes[7] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
constexpr const char* kAxisSuffixes[3] = {".x", ".y", ".z"};

// Bounded joins into a slot: a longer result is cut at 127 characters.
void SetName(uint32_t slot, const char* first, const char* second = "", const char* third = "", const char* fourth = "")
{
    std::snprintf(gMuscleNames[slot], kMuscleNameSlot, "%s%s%s%s", first, second, third, fourth);
}
} // namespace

void InitMuscleNameTable()
{
    // The loops below must yield exactly as many names as the table has slots: 14 + 4 * 7 + 52 + 2
    // * 20 + 7 * 3 = 155.
    uint32_t slot = 0;
    for (const char* name : kTransformNames)
        SetName(slot++, name);
    for (uint32_t bone : kGoalBones)
    {
        for (const char* suffix : kGoalSuffixes)
            SetName(slot++, HumanBoneName(bone), suffix);
    }
    for (uint32_t muscle = 0; muscle < kHumanMuscleCount; ++muscle)
        SetName(slot++, HumanMuscleName(muscle));
    for (const char* hand : {"LeftHand.", "RightHand."})
    {
        for (uint32_t finger = 0; finger < kHumanFingerCount; ++finger)
        {
            for (uint32_t degree = 0; degree < kHumanFingerDoFCount; ++degree)
                SetName(slot++, hand, HumanFingerName(finger), ".", HumanFingerDoFName(degree));
        }
    }
    for (uint32_t bone : kTDoFBones)
    {
        for (const char* axis : kAxisSuffixes)
            SetName(slot++, HumanBoneName(bone), "TDOF", axis);
    }

    // Has to follow the last SetName, since each hash covers the finished name, without its
    // terminating zero.
    for (uint32_t i = 0; i < kMuscleNameCount; ++i)
        gMuscleHashEntries[i] = {int32_t(i), CRCDone(UpdateCRC32(CRCBegin(), gMuscleNames[i], std::strlen(gMuscleNames[i])))};
    std::sort(std::begin(gMuscleHashEntries), std::end(gMuscleHashEntries),
        [](const MuscleHashEntry& a, const MuscleHashEntry& b) { return a.hash < b.hash; });
}

int32_t MuscleIndexFromHash(uint32_t hash)
{
    // A plain scan, so the result for a unique hash does not depend on the sort.
    for (const MuscleHashEntry& entry : gMuscleHashEntries)
    {
        if (entry.hash == hash)
            return entry.index;
    }
    return -1;
}

const char* MuscleName(uint32_t index)
{
    return index < kMuscleNameCount ? gMuscleNames[index] : "";
}

const MuscleHashEntry* GetMuscleHashEntries()
{
    return gMuscleHashEntries;
}
