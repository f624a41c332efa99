/*
 * Checks what loading a ControllerOwner does with whole, damaged, cut and wrongly sized streams.
 * SampleOwnerStream builds the sample controller, lets a callback damage it and writes it out; the
 * tests then read those bytes into a fresh owner and look at its constant, its allocator chain and
 * the captured log. A refused load still leaves a non-null constant, the empty one that IsEmpty
 * describes, along with a logged message. Other tests follow how the stored controller size steers
 * block allocation, and what a second read or a write of null tables does to the owner.
 */
#include "Runtime/Animator/Tests/BlobTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using animrt::memory::Allocator;
using Damage = std::function<void(ControllerConstant&, Allocator&)>;

// The sample through the controller's own fields, damaged before writing.
std::vector<uint8_t> SampleOwnerStream(const Damage& damage = {}, uint32_t size = 0)
{
    ControllerOwner owner;
    owner.constant = blob::NewRecord<ControllerConstant>(owner.allocator);
    BuildSampleController(*owner.constant, owner.allocator);
    // An empty std::function tests false, so the default argument leaves the sample intact. The
    // damage gets the owner's allocator, so arrays it adds live as long as the constant that is
    // written.
    if (damage)
        damage(*owner.constant, owner.allocator);
    // The size is stored as given, not measured from the constant, so a test can store 0, an exact
    // size or one far too large.
    owner.controllerSize = size;
    return WriteBytes(owner);
}

// What a refused load leaves behind: no layers and no machines, but both tables present, so
// dereferencing them stays valid. The null test of m_Values has to stand before the look at its
// array, since && evaluates from left to right.
bool IsEmpty(const ControllerConstant& constant)
{
    return constant.m_LayerArray.empty() && constant.m_StateMachineArray.empty() && !constant.m_Values.IsNull()
        && constant.m_Values->m_ValueArray.empty() && !constant.m_DefaultValues.IsNull();
}

StateMachineConstant& Machine(ControllerConstant& constant)
{
    return *constant.m_StateMachineArray[0];
}

// The root node of the first blend tree of state 1. Its children are named by their index in the
// same node array.
BlendTreeNodeConstant& BlendRoot(ControllerConstant& constant)
{
    return *Machine(constant).m_StateConstantArray[1]->m_BlendTreeConstantArray[0]->m_NodeArray[0];
}

TEST(ControllerConstantLoad, TheSampleLoadsWhole)
{
    TransferLogCapture log;
    ControllerOwner owner;
    ReadInto<StreamReadTransfer>(owner, SampleOwnerStream());
    ASSERT_NE(owner.constant, nullptr);
    EXPECT_EQ(owner.constant->m_LayerArray.count, 1u);
    EXPECT_EQ(log.Count(), 0u);
    // 30002 names the third selector; three are stored, so it stands.
    EXPECT_EQ(Machine(*owner.constant).m_StateConstantArray[1]->m_TransitionConstantArray[0]->m_DestinationState, 30002u);
}

// Each damage is an index the runtime would follow out of its array.
TEST(ControllerConstantLoad, BadIndicesAreRefusedWithAnErrorNamingTheAsset)
{
    // Each string is the text expected in the message. Several values sit just past a limit: the
    // sample has one machine and two states, so machine 1 and state 2 are the first bad ones.
    // Destinations from 30000 on name selectors, so 30003 would be the fourth of three, while
    // 29999 still counts as a state index.
    const std::pair<const char*, Damage> damages[] = {
        {"m_StateMachineIndex 1", [](ControllerConstant& c, Allocator&) { c.m_LayerArray[0]->m_StateMachineIndex = 1; }},
        {"m_DefaultState 2", [](ControllerConstant& c, Allocator&) { Machine(c).m_DefaultState = 2; }},
        {"m_DestinationState 2",
            [](ControllerConstant& c, Allocator&) { Machine(c).m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = 2; }},
        {"m_DestinationState 30003",
            [](ControllerConstant& c, Allocator&) { Machine(c).m_StateConstantArray[1]->m_TransitionConstantArray[0]->m_DestinationState = 30003; }},
        {"m_DestinationState 29999", [](ControllerConstant& c, Allocator&) { Machine(c).m_AnyStateTransitionConstantArray[0]->m_DestinationState = 29999; }},
        {"m_Destination 5",
            [](ControllerConstant& c, Allocator&) { Machine(c).m_SelectorStateConstantArray[2]->m_TransitionConstantArray[0]->m_Destination = 5; }},
        {"m_BlendTreeConstantIndexArray 1", [](ControllerConstant& c, Allocator&) { Machine(c).m_StateConstantArray[1]->m_BlendTreeConstantIndexArray[1] = 1; }},
        {"m_BlendTreeConstantIndexArray", [](ControllerConstant& c, Allocator&) { Machine(c).m_StateConstantArray[1]->m_BlendTreeConstantIndexArray[1] = -2; }},
        {"m_ChildIndices 0", [](ControllerConstant& c, Allocator&) { BlendRoot(c).m_ChildIndices[0] = 0; }},
        {"m_ChildIndices 3", [](ControllerConstant& c, Allocator&) { BlendRoot(c).m_ChildIndices[1] = 3; }},
        {"m_ChildThresholdArray", [](ControllerConstant& c, Allocator&) { BlendRoot(c).m_Blend1dData->m_ChildThresholdArray.count = 1; }},
        {"m_ChildBlendEventIDArray", [](ControllerConstant& c, Allocator&) { BlendRoot(c).m_BlendType = 4; }},
        {"m_ChildPairVectorArray",
            [](ControllerConstant& c, Allocator& allocator)
            {
                // Type 3 with child positions but no pair vectors, so the missing array is what
                // gets refused.
                BlendTreeNodeConstant& root = BlendRoot(c);
                root.m_BlendType = 3;
                root.m_Blend2dData.Set(blob::NewRecord<Blend2dDataConstant>(allocator));
                FillArray(root.m_Blend2dData->m_ChildPositionArray, allocator, {Vector2f(0, 0), Vector2f(1, 0)});
            }},
        {"m_NeighborArray 2",
            [](ControllerConstant& c, Allocator& allocator)
            {
                // The arrays filled first have fitting sizes, which leaves the neighbour list as
                // the thing to refuse. Two children give 2 * 2 = 4 entries in each pair array.
                // Neighbours are child indices, so only 0 and 1 exist and the 2 in the second list
                // is one too many.
                BlendTreeNodeConstant& root = BlendRoot(c);
                root.m_BlendType = 2;
                root.m_Blend2dData.Set(blob::NewRecord<Blend2dDataConstant>(allocator));
                Blend2dDataConstant& data = *root.m_Blend2dData;
                FillArray(data.m_ChildPositionArray, allocator, {Vector2f(0, 0), Vector2f(1, 0)});
                FillArray(data.m_ChildMagnitudeArray, allocator, {0.0f, 1.0f});
                FillArray(data.m_ChildPairVectorArray, allocator, {Vector2f(), Vector2f(), Vector2f(), Vector2f()});
                FillArray(data.m_ChildPairAvgMagInvArray, allocator, {0.0f, 0.0f, 0.0f, 0.0f});
                // The first list stays empty, which is accepted; the message has to come from the
                // second.
                MotionNeighborList* lists = blob::NewElements<MotionNeighborList>(allocator, 2);
                data.m_ChildNeighborListArray.Set(lists, 2);
                FillArray(lists[1].m_NeighborArray, allocator, {0u, 2u});
            }},
        {"m_Index 1", [](ControllerConstant& c, Allocator&) { c.m_Values->m_ValueArray[1].m_Index = 1; }},
    };
    for (const auto& [field, damage] : damages)
    {
        // Capture and owner are made anew for each case, so the exact count below covers this read
        // alone.
        TransferLogCapture log;
        ControllerOwner owner;
        ReadInto<StreamReadTransfer>(owner, SampleOwnerStream(damage));
        ASSERT_NE(owner.constant, nullptr);
        EXPECT_TRUE(IsEmpty(*owner.constant)) << field;
        // One damage gives one message. The assertion is fatal because the next lines index
        // Messages()[0].
        ASSERT_EQ(log.Count(), 1u) << field;
        EXPECT_TRUE(log.Contains("'Compiled Controller'")) << log.Messages()[0];
        EXPECT_TRUE(log.Contains(field)) << log.Messages()[0];
    }
}

TEST(ControllerConstantLoad, EveryTruncationGivesAnErrorAndAnEmptyConstant)
{
    const std::vector<uint8_t> whole = SampleOwnerStream();
    // Steps of 3 over mostly 4-byte fields cut both between fields and inside them: 0, 3, 6, 9, 12
    // and so on. Length 0 gives the loader no bytes at all.
    for (size_t length = 0; length < whole.size(); length += 3)
    {
        TransferLogCapture log;
        ControllerOwner owner;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + ptrdiff_t(length));
        SeparateBlockImage image(cut, 64);
        StreamReadTransfer transfer(0);
        // The end handed to the reader is the length of the cut, not that of the whole stream.
        transfer.SetReader(image.Reader(), 0, cut.size());
        owner.Transfer(transfer);
        transfer.End();
        ASSERT_NE(owner.constant, nullptr);
        EXPECT_TRUE(IsEmpty(*owner.constant)) << length;
        EXPECT_GE(log.Count(), 1u) << length;
    }
}

TEST(ControllerConstantLoad, StoredCountsAreBoundedByTheBytesLeftBeforeAllocating)
{
    std::vector<uint8_t> bytes = SampleOwnerStream();
    // The layer count, right after m_ControllerSize.
    const uint32_t hostile = 0x7FFFFFFF;
    // Bytes 0 to 3 hold the controller size, here 0. Read swapped, the planted FF FF FF 7F becomes
    // 0xFFFFFF7F, so the two passes try the largest signed count and one beyond the signed range.
    std::memcpy(bytes.data() + 4, &hostile, 4);
    for (bool swapped : {false, true})
    {
        TransferLogCapture log;
        ControllerOwner owner;
        if (swapped)
            ReadInto<SwappedStreamReadTransfer>(owner, bytes);
        else
            ReadInto<StreamReadTransfer>(owner, bytes);
        EXPECT_TRUE(IsEmpty(*owner.constant));
        EXPECT_GE(log.Count(), 1u);
        // Nothing near the stored count was ever taken from the chain.
        size_t reserved = 0;
        for (auto* block = owner.allocator.GetHead(); block != nullptr; block = block->next)
            reserved += block->usableSize;
        // The limit is 1 MiB in total, while 0x7FFFFFFF elements of even one byte each would need
        // about 2 GiB.
        EXPECT_LT(reserved, 1u << 20);
    }
}

TEST(ControllerConstantLoad, TheStoredSizeIsReservedSoTheConstantLandsInOneBlock)
{
    // Measured in a block far larger than needed.
    ControllerOwner measure;
    // 65536 bytes are reserved. The block count has to be 1, or the distance from the start of the
    // head block to the cursor would not be the whole use.
    ReadInto<StreamReadTransfer>(measure, SampleOwnerStream({}, 1u << 16));
    ASSERT_EQ(measure.allocator.CountBlocks(), 1u);
    // A block must also hold the worst padding of its last allocation.
    const uint32_t size = uint32_t(measure.allocator.GetCursor() - measure.allocator.GetHead()->dataStart) + 7;

    ControllerOwner exact;
    // The size field changes neither the records nor the length of the stream, so the measurement
    // holds for this read too.
    ReadInto<StreamReadTransfer>(exact, SampleOwnerStream({}, size));
    EXPECT_EQ(exact.allocator.CountBlocks(), 1u);
    EXPECT_EQ(exact.allocator.GetHead()->usableSize, size);
    EXPECT_EQ(exact.controllerSize, size);

    ControllerOwner unsized;
    ReadInto<StreamReadTransfer>(unsized, SampleOwnerStream({}, 0));
    // A stored 0 asks for nothing, and the first block has 4096 bytes.
    EXPECT_EQ(unsized.allocator.GetHead()->usableSize, 4096u);
}

TEST(ControllerConstantLoad, AStoredSizeFarBeyondTheStreamIsNotReserved)
{
    ControllerOwner owner;
    // The stream claims 64 MiB but is far shorter. It only loses the reservation: the load itself
    // succeeds, with its one layer in place and an ordinary first block.
    ReadInto<StreamReadTransfer>(owner, SampleOwnerStream({}, 64u << 20));
    EXPECT_EQ(owner.constant->m_LayerArray.count, 1u);
    EXPECT_EQ(owner.allocator.GetHead()->usableSize, 4096u);
}

TEST(ControllerConstantLoad, ReadingAgainKeepsTheTopRecordsAndTakesNewArrays)
{
    const std::vector<uint8_t> bytes = SampleOwnerStream();
    ControllerOwner owner;
    ReadInto<StreamReadTransfer>(owner, bytes);
    // The addresses are remembered from the first read, since the second goes into the same owner.
    const ControllerConstant* constant = owner.constant;
    const ValueArrayConstant* values = owner.constant->m_Values.Get();
    const ValueArray* defaults = owner.constant->m_DefaultValues.Get();
    const OffsetPtr<LayerConstant>* layers = owner.constant->m_LayerArray.begin();
    ReadInto<StreamReadTransfer>(owner, bytes);
    EXPECT_EQ(owner.constant, constant);
    EXPECT_EQ(owner.constant->m_Values.Get(), values);
    EXPECT_EQ(owner.constant->m_DefaultValues.Get(), defaults);
    // Array storage is taken afresh, so a pointer into an array from before a reload no longer
    // reaches the live data, whereas the three record addresses stay good. The equal bytes below
    // show that elements are replaced, not appended.
    EXPECT_NE(owner.constant->m_LayerArray.begin(), layers);
    EXPECT_EQ(WriteBytes(owner), bytes);
}

TEST(ControllerConstantLoad, WritingNullTablesWritesEmptyOnesAndKeepsThem)
{
    ControllerOwner owner;
    owner.constant = blob::NewRecord<ControllerConstant>(owner.allocator);
    // Writing changes the owner: null m_Values and m_DefaultValues are replaced by empty records,
    // which the last two checks find. Each size or count takes 4 bytes, and there are 1 + 2 + 1 +
    // 6 = 10 of them, all zero.
    const std::vector<uint8_t> bytes = WriteBytes(owner);
    // Size, two empty arrays, an empty parameter table, six empty value arrays.
    EXPECT_EQ(bytes, std::vector<uint8_t>(4 * 10, 0));
    EXPECT_FALSE(owner.constant->m_Values.IsNull());
    EXPECT_FALSE(owner.constant->m_DefaultValues.IsNull());
}
} // namespace
