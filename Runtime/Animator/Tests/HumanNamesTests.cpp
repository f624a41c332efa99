/*
 * Checks the fixed name tables of the humanoid rig and the hash lookup built from them. Grouped
 * accessors are read at their edges, then the full muscle list is compared with known names and
 * hashes. Names hashed here with the engine's CRC32 must give the muscle index.
 * InitMuscleNameTable runs before any lookup by hash.
 */
#include "Runtime/AnimationCore/Human/HumanBodyNames.h"
#include "Runtime/AnimationCore/Human/MuscleNameTable.h"
#include "Runtime/Animator/Tests/MuscleHashes.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
uint32_t Crc(const char* text)
{
    return CRCDone(UpdateCRC32(CRCBegin(), text, std::strlen(text)));
}

TEST(HumanBodyNames, EachGroupReadsItsOwnPartOfTheTable)
{
    const struct
    {
        const char* (*accessor)(uint32_t);
        uint32_t index;
        // The index 0xFFFFFFFF catches a range check made after adding a group's offset: the sum
        // would wrap round to the entry just before the group.
        const char* expected;
    } cases[] = {
        {HumanFingerName, 0, "Thumb"}, {HumanFingerName, 4, "Little"}, {HumanPhalangeName, 2, "Distal"},
        {HumanFingerDoFName, 0, "1 Stretched"}, {HumanFingerDoFName, 3, "3 Stretched"}, {HumanBoneName, 0, "Hips"},
        {HumanBoneName, 10, "Head"}, {HumanBoneName, 22, "RightEye"}, {HumanBoneName, 23, "Jaw"},
        {HumanMuscleName, 0, "Spine Front-Back"}, {HumanMuscleName, 51, "Right Hand In-Out"},
        // Outside a group: nothing rather than a neighbouring group's name.
        {HumanFingerName, 5, ""}, {HumanBoneName, 24, ""}, {HumanMuscleName, 52, ""}, {HumanMuscleName, 0xFFFFFFFF, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.accessor(c.index), c.expected) << c.index;
}

TEST(MuscleNameTable, NamesAndHashesMatchTheirZlibValues)
{
    InitMuscleNameTable();
    for (uint32_t i = 0; i < kMuscleNameCount; ++i)
    {
        EXPECT_STREQ(MuscleName(i), kExpectedMuscleNames[i].name) << i;
        EXPECT_EQ(MuscleIndexFromHash(kExpectedMuscleNames[i].hash), int32_t(i)) << kExpectedMuscleNames[i].name;
    }
    // Strictly ascending, so two equal hashes fail here as well as a wrong order.
    const MuscleHashEntry* entries = GetMuscleHashEntries();
    for (uint32_t i = 1; i < kMuscleNameCount; ++i)
        EXPECT_LT(entries[i - 1].hash, entries[i].hash) << i;
    EXPECT_STREQ(MuscleName(kMuscleNameCount), "");
}

TEST(MuscleNameTable, HashesTurnIntoMuscleIndices)
{
    InitMuscleNameTable();
    const struct
    {
        // Names must match to the letter: case, dots and spaces all change the hash. Left hand
        // muscles start at 94 with four per finger, so Little, finger 4, ends at 94 + 4 * 4 + 3 =
        // 113.
        const char* name;
        int32_t index;
    } cases[] = {
        {"MotionT.x", 0}, {"RootQ.w", 13}, {"LeftFootT.x", 14}, {"LeftFootQ.x", 17}, {"RightHandQ.w", 41},
        {"Spine Front-Back", 42}, {"LeftHand.Thumb.1 Stretched", 94}, {"LeftHand.Thumb.3 Stretched", 97},
        {"LeftHand.Little.3 Stretched", 113}, {"RightHand.Thumb.1 Stretched", 114}, {"SpineTDOF.x", 134},
        {"RightShoulderTDOF.z", 154},
        {"MotionT.X", -1}, {"m_LocalPosition.x", -1}, {"LeftFoot.T.x", -1}, {"LeftHand.Thumb.1Stretched", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MuscleIndexFromHash(Crc(c.name)), c.index) << c.name;
}
} // namespace
