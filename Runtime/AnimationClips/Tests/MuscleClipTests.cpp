/*
 * Checks how a muscle clip is written to and read back from streams, in native and swapped byte
 * order and through a type tree. FillSample builds one clip with values that differ from the
 * defaults, SampleStream turns it into bytes, and the tests compare those bytes with stored tables
 * or patch, cut and reload them. Patches are placed by offsets, counted from the front for the
 * pose and from the end for the last arrays, so a change to the stream layout must be carried into
 * both. A refused load shows as the default stop time of 1.0 in place of the sample's 2.5.
 */
#include "Runtime/AnimationClips/Tests/MuscleClipStreams.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// float4 stays qualified: in a unity batch its using-declaration would clash with the core's float4.
using animrt::math::xform;
using animrt::memory::ChainedAllocator;

using MuscleClipOwner = CompiledMuscleClipOwner;

// Stream offsets of the human pose, behind the 4-byte size: root 48, two float4 32, then goals.
constexpr size_t kGoalCountAt = 4 + 48 + 32;
// The sizes add up without padding: 76 bytes for a goal and 148 for a hand, so kGoalCountAt is 84
// and kDoFCountAt is 84 + 4 + 304 + 296 = 688. A field added ahead of either count shifts it, and
// the tests would then patch some other field.
constexpr size_t kGoalBytes = 48 + 4 + 4 + 16 + 4;
constexpr size_t kHandBytes = 48 + 4 + 20 * 4 + 4 * 4;
constexpr size_t kDoFCountAt = kGoalCountAt + 4 + 4 * kGoalBytes + 2 * kHandBytes;

// Sets a value in nearly every part of the clip, often at the edge of an array, such as DoF 51 of
// 52. All arrays come from the owner's own allocator, so they live as long as the clip that points
// to them. The stored byte tables were made from these values; changing one here breaks the
// comparisons with them.
void FillSample(MuscleClipOwner& owner)
{
    ChainedAllocator& allocator = owner.allocator;
    owner.muscleClip = CreateDefaultMuscleClip(allocator);
    ClipMuscleConstant& muscle = *owner.muscleClip;
    muscle.m_DeltaPose.m_GoalArray[1].m_WeightT = 0.25f;
    muscle.m_DeltaPose.m_DoFArray[51] = 51.0f;
    muscle.m_DeltaPose.m_TDoFArray[0] = animrt::math::float4(5, 6, 7, 8);
    muscle.m_StartX.t = animrt::math::float4(9, 10, 11, 0);
    muscle.m_StopTime = 2.5f;
    muscle.m_IndexArray[3] = 1;
    muscle.m_LoopBlend = true;
    Clip& clip = *muscle.m_Clip;
    FillArray(clip.m_StreamedClip.data, allocator, {1u, 2u, 3u});
    clip.m_StreamedClip.curveCount = 1;
    clip.m_DenseClip.m_FrameCount = 2;
    clip.m_DenseClip.m_CurveCount = 1;
    clip.m_DenseClip.m_SampleRate = 30.0f;
    FillArray(clip.m_DenseClip.m_SampleArray, allocator, {0.5f, 1.5f});
    FillArray(clip.m_ConstantClip.data, allocator, {4.0f});
    FillArray(clip.m_Binding->m_ValueArray, allocator, {ValueConstant {1, 2, 1, 0}, ValueConstant {3, 4, 1, 1}});
    FillArray(muscle.m_ValueArrayDelta, allocator, {ValueDelta {1.0f, 2.0f}});
    FillArray(muscle.m_ValueArrayReferencePose, allocator, {7.0f, 8.0f});
}

// The size is written as the first 4 bytes of the stream. It is a hint for the reader's first
// memory block, not a count that parsing depends on, so most tests leave it at 0.
std::vector<uint8_t> SampleStream(uint32_t size = 0)
{
    MuscleClipOwner owner;
    FillSample(owner);
    owner.muscleClipSize = size;
    return WriteBytes(owner);
}

// Writing an owner without a clip also builds the default clip in that owner, down to the binding,
// which is why the source is inspected after the write.
TEST(MuscleClip, ANeverBuiltMuscleClipWritesTheDefaults)
{
    MuscleClipOwner never;
    const std::vector<uint8_t> bytes = WriteBytes(never);
    ASSERT_NE(never.muscleClip, nullptr);
    ASSERT_FALSE(never.muscleClip->m_Clip.IsNull());
    EXPECT_FALSE(never.muscleClip->m_Clip->m_Binding.IsNull());

    MuscleClipOwner read;
    ReadBytes<StreamReadTransfer>(read, bytes);
    const ClipMuscleConstant& muscle = *read.muscleClip;
    for (int32_t index : muscle.m_IndexArray)
        EXPECT_EQ(index, -1);
    EXPECT_FLOAT_EQ(muscle.m_StopTime, 1.0f);
    EXPECT_TRUE(muscle.m_KeepOriginalPositionY);
    EXPECT_FALSE(muscle.m_LoopTime);
    EXPECT_EQ(muscle.m_StartX, xform());
    EXPECT_TRUE(muscle.m_Clip->m_Binding->m_ValueArray.empty());
    // The index table is stored as the capacity and 155 entries of -1, before two empty arrays
    // and the ten padded flags.
    uint32_t count = 0;
    // Counted from the end: 12 bytes of flags, 8 for two zero counts, 620 for the entries and 4
    // for the count itself, so the count starts 644 bytes before the end.
    const size_t indexCountAt = bytes.size() - 12 - 4 * 2 - 4 * 155 - 4;
    std::memcpy(&count, bytes.data() + indexCountAt, 4);
    EXPECT_EQ(count, 155u);
}

// Comparing with a stored table as well as with a second write matters: a field skipped by both
// reading and writing would survive a round trip unnoticed, but not the table.
TEST(MuscleClip, StreamAndTypeTreeRoundTripByteForByte)
{
    const std::vector<uint8_t> bytes = SampleStream();
    EXPECT_EQ(bytes, kSampleMuscleClipLittleEndian);
    MuscleClipOwner streamed;
    ReadBytes<StreamReadTransfer>(streamed, bytes);
    EXPECT_EQ(WriteBytes(streamed), bytes);
    // The clip holds float4 values, so the record has to start on a 16-byte boundary whichever
    // block it is placed in.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(streamed.muscleClip) % 16, 0u);

    MuscleClipOwner source;
    FillSample(source);
    MuscleClipOwner tree;
    ReadThroughTree(tree, source);
    EXPECT_EQ(WriteBytes(tree), bytes);
}

// Writing the swapped clip natively must give the little-endian table, which covers each stored
// field at once. The single checks after it name a vector, an integer and an array element, so a
// failure is easier to place.
TEST(MuscleClip, BigEndianStreamReadsEqualToTheNativeOne)
{
    MuscleClipOwner swapped;
    ReadBytes<SwappedStreamReadTransfer>(swapped, kSampleMuscleClipBigEndian);
    EXPECT_EQ(WriteBytes(swapped), kSampleMuscleClipLittleEndian);
    EXPECT_EQ(swapped.muscleClip->m_DeltaPose.m_TDoFArray[0], animrt::math::float4(5, 6, 7, 8));
    EXPECT_EQ(swapped.muscleClip->m_IndexArray[3], 1);
    EXPECT_FLOAT_EQ(swapped.muscleClip->m_Clip->m_DenseClip.m_SampleArray[1], 1.5f);
}

// A stored count below the capacity must leave the remaining elements as they were before the
// read, not reset them.
TEST(MuscleClip, AGoalCountOfTwoFillsTwoGoalsAndKeepsTheOthers)
{
    std::vector<uint8_t> bytes = SampleStream();
    const uint32_t two = 2;
    std::memcpy(bytes.data() + kGoalCountAt, &two, 4);
    // With the count patched to 2, goals 2 and 3 have to leave the stream too: 152 bytes from
    // offset 84 + 4 + 152 = 240. Otherwise the hands would be read from goal data.
    const ptrdiff_t thirdGoal = ptrdiff_t(kGoalCountAt + 4 + 2 * kGoalBytes);
    bytes.erase(bytes.begin() + thirdGoal, bytes.begin() + thirdGoal + ptrdiff_t(2 * kGoalBytes));

    MuscleClipOwner read;
    read.muscleClip = CreateDefaultMuscleClip(read.allocator);
    // 3.0 is neither the default nor the sample's weight, so it tells an untouched goal from one
    // that was read or reset.
    for (HumanGoal& goal : read.muscleClip->m_DeltaPose.m_GoalArray)
        goal.m_WeightR = 3.0f;
    ReadBytes<StreamReadTransfer>(read, bytes);
    const HumanGoal* goals = read.muscleClip->m_DeltaPose.m_GoalArray;
    EXPECT_FLOAT_EQ(goals[0].m_WeightR, 0.0f);
    EXPECT_FLOAT_EQ(goals[1].m_WeightT, 0.25f);
    EXPECT_FLOAT_EQ(goals[2].m_WeightR, 3.0f);
    EXPECT_FLOAT_EQ(goals[3].m_WeightR, 3.0f);
    EXPECT_FLOAT_EQ(read.muscleClip->m_StopTime, 2.5f);
}

// The fields after an over-long fixed array are read from where they stand.
TEST(MuscleClip, ACountAboveTheCapacityStepsOverTheSurplus)
{
    std::vector<uint8_t> bytes = SampleStream();
    const uint32_t sixty = 60;
    std::memcpy(bytes.data() + kDoFCountAt, &sixty, 4);
    // The array holds 52 entries and the count now says 60, so 8 floats, 32 bytes, go in right
    // behind entry 51. Their 0xEE pattern would show up in the fields that follow if the reader
    // did not step over them.
    const std::vector<uint8_t> surplus(8 * 4, 0xEE);
    bytes.insert(bytes.begin() + ptrdiff_t(kDoFCountAt + 4 + 52 * 4), surplus.begin(), surplus.end());

    MuscleClipOwner read;
    ReadBytes<StreamReadTransfer>(read, bytes);
    const ClipMuscleConstant& muscle = *read.muscleClip;
    EXPECT_FLOAT_EQ(muscle.m_DeltaPose.m_DoFArray[51], 51.0f);
    EXPECT_EQ(muscle.m_DeltaPose.m_TDoFArray[0], animrt::math::float4(5, 6, 7, 8));
    EXPECT_EQ(muscle.m_StartX.t, animrt::math::float4(9, 10, 11, 0));
    EXPECT_FLOAT_EQ(muscle.m_StopTime, 2.5f);
    EXPECT_EQ(muscle.m_Clip->m_StreamedClip.data.count, 3u);
}

// The version 1 layout, reduced to the two flags the conversion looks at. GetTypeString gives the
// current type's name, so that the tree reader matches this record to ClipMuscleConstant and sees
// the older version number.
struct OldMuscleClip
{
    bool m_LoopTime = false;
    bool m_LoopBlend = true;
    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_LoopTime, "m_LoopTime");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        transfer.Align();
    }
};

// Stands in for the owner around the old record. The two field names must equal those the current
// owner reads, since a type tree matches fields by name.
struct OldClip
{
    uint32_t size = 0;
    OldMuscleClip muscleClip;
    static const char* GetTypeString() { return "AnimationClip"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(size, "m_MuscleClipSize");
        transfer.Transfer(muscleClip, "m_MuscleClip");
    }
};

// The old record has m_LoopTime false and m_LoopBlend true. The loaded clip has both true, so the
// old blend flag alone is enough to make a clip loop.
TEST(MuscleClip, VersionOneLoopBlendMeansLooping)
{
    OldClip old;
    MuscleClipOwner read;
    ReadThroughTree(read, old);
    EXPECT_TRUE(read.muscleClip->m_LoopBlend);
    EXPECT_TRUE(read.muscleClip->m_LoopTime);
}

// Code holding a pointer to the clip records may keep it over a second read into the same owner,
// but a pointer into one of their arrays may not be kept.
TEST(MuscleClip, ReadingInPlaceKeepsTheRecordsAndTakesNewArrays)
{
    const std::vector<uint8_t> bytes = SampleStream();
    MuscleClipOwner owner;
    ReadBytes<StreamReadTransfer>(owner, bytes);
    const ClipMuscleConstant* muscle = owner.muscleClip;
    const Clip* clip = owner.muscleClip->m_Clip.Get();
    const ValueDelta* deltas = owner.muscleClip->m_ValueArrayDelta.begin();
    ReadBytes<StreamReadTransfer>(owner, bytes);
    EXPECT_EQ(owner.muscleClip, muscle);
    EXPECT_EQ(owner.muscleClip->m_Clip.Get(), clip);
    EXPECT_NE(owner.muscleClip->m_ValueArrayDelta.begin(), deltas);
    EXPECT_EQ(WriteBytes(owner), bytes);
}

TEST(MuscleClip, TheStoredSizeKeepsALoadedClipInOneBlock)
{
    MuscleClipOwner measure;
    // A stored size of 65536 is far more than the sample needs, so everything lands in the first
    // block and the cursor's distance from its start is the memory really used.
    ReadBytes<StreamReadTransfer>(measure, SampleStream(1u << 16));
    ASSERT_EQ(measure.allocator.CountBlocks(), 1u);
    // A block must also hold the worst padding of its last allocation.
    const uint32_t size = uint32_t(measure.allocator.GetCursor() - measure.allocator.GetHead()->dataStart) + 15;

    MuscleClipOwner exact;
    ReadBytes<StreamReadTransfer>(exact, SampleStream(size));
    EXPECT_EQ(exact.allocator.CountBlocks(), 1u);
    EXPECT_EQ(exact.allocator.GetHead()->usableSize, size);
}

// Cuts the stream at every 37th length, all shorter than the whole, and expects each to be logged
// and to end in a complete default clip, never a half-read one.
TEST(MuscleClip, TruncatedOrHostileStreamsLeaveTheDefaultMuscleClip)
{
    const std::vector<uint8_t> whole = SampleStream();
    for (size_t length = 0; length < whole.size(); length += 37)
    {
        // Declared inside the loop, so the count belongs to this length alone and an earlier
        // message cannot satisfy the check.
        TransferLogCapture log;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + ptrdiff_t(length));
        SeparateBlockImage image(cut, 256);
        StreamReadTransfer transfer(0);
        transfer.SetReader(image.Reader(), 0, cut.size());
        MuscleClipOwner owner;
        owner.Transfer(transfer);
        transfer.End();
        ASSERT_NE(owner.muscleClip, nullptr);
        EXPECT_FLOAT_EQ(owner.muscleClip->m_StopTime, 1.0f) << length;
        EXPECT_FALSE(owner.muscleClip->m_Clip.IsNull());
        EXPECT_GE(log.Count(), 1u) << length;
    }

    // A reference pose of two thousand million floats in a stream of a few hundred bytes.
    std::vector<uint8_t> hostile = whole;
    // Behind the count stand the sample's two floats and the 12 bytes of flags. The block limit
    // further down shows that the claimed count was not turned into memory before it was compared
    // with the bytes left.
    const size_t referenceCountAt = whole.size() - 12 - 2 * 4 - 4;
    const uint32_t huge = 0x7FFFFFFF;
    std::memcpy(hostile.data() + referenceCountAt, &huge, 4);
    TransferLogCapture log;
    MuscleClipOwner owner;
    ReadBytes<StreamReadTransfer>(owner, hostile);
    EXPECT_GE(log.Count(), 1u);
    EXPECT_TRUE(owner.muscleClip->m_ValueArrayReferencePose.empty());
    EXPECT_LT(owner.allocator.CountBlocks(), 3u);
}
TEST(MuscleClip, KeysOfCurvesTheClipLacksAreRefusedOnLoad)
{
    // One frame at time 0 with one key, then the late frame; the clip has one streamed curve.
    const struct
    {
        uint32_t keyCurve;
        bool loads;
    } cases[] = {{0, true}, {1, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases)
    {
        MuscleClipOwner source;
        FillSample(source);
        // Each frame is a time, a key count and five words per key: the curve index and four
        // coefficients. Two frames of one key make 2 * (2 + 5) = 14 words; 0x7F7FFFFF is the
        // largest finite float, used as the late time.
        FillArray(source.muscleClip->m_Clip->m_StreamedClip.data, source.allocator,
            {0u, 1u, c.keyCurve, 0u, 0u, 0u, 0x3F800000u, 0x7F7FFFFFu, 1u, 0u, 0u, 0u, 0u, 0u});
        const std::vector<uint8_t> bytes = WriteBytes(source);
        TransferLogCapture log;
        MuscleClipOwner read;
        ReadBytes<StreamReadTransfer>(read, bytes);
        // With one streamed curve only index 0 is valid. Index 1 is the first one past the end,
        // and 0xFFFFFFFF would pass as -1 in a signed comparison. A refused clip falls back to the
        // defaults as a whole, stop time included.
        EXPECT_EQ(read.muscleClip->m_StopTime, c.loads ? 2.5f : 1.0f) << c.keyCurve;
        EXPECT_EQ(read.muscleClip->m_Clip->m_StreamedClip.data.count, c.loads ? 14u : 0u) << c.keyCurve;
        EXPECT_EQ(log.Contains("The animation clip holds damaged curve data: a key names streamed curve"), !c.loads) << c.keyCurve;
    }
}
} // namespace
