/*
 * Checks how blend trees and their states are stored, looked up and brought up to date from older
 * data. Small structs imitate old layouts: they report the type name of the current record but
 * transfer the old fields and version. ReadThroughTree then carries them into the current record,
 * where version upgrades and field renames take effect. Each BlobOwner holds the allocator its
 * records are made from, so it has to outlive any pointer into them.
 */
#include "Runtime/AnimationCore/Constants/AnimatorFieldRenames.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
using animrt::memory::ChainedAllocator;

// Copies the four bytes instead of casting the pointer, so the offset need not be aligned. There
// is no range check: at + 4 must not exceed the size.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

TEST(BlendTreeConstant, ALeafNodeStreamCarriesEmptyDataOfEveryType)
{
    BlobOwner<BlendTreeNodeConstant> owner;
    const std::vector<uint8_t> bytes = WriteBytes(owner);
    // Fatal, because the reads below go up to byte 52 without checking the size.
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(WordAt(bytes, 0), 0u);
    EXPECT_EQ(WordAt(bytes, 4), 0xFFFFFFFFu);
    EXPECT_EQ(WordAt(bytes, 8), 0xFFFFFFFFu);
    // Children, thresholds, the five two-dimensional arrays, the direct ids: eight 0 counts.
    for (size_t at = 12; at < 44; at += 4)
        EXPECT_EQ(WordAt(bytes, at), 0u) << at;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 48), (std::vector<uint8_t> {0, 0, 0, 0}));
    EXPECT_EQ(WordAt(bytes, 48), 0xFFFFFFFFu);
    // The writer created the three data records it met as null.
    EXPECT_FALSE(owner.root->m_Blend1dData.IsNull());
    EXPECT_FALSE(owner.root->m_Blend2dData.IsNull());
    EXPECT_FALSE(owner.root->m_BlendDirectData.IsNull());

    BlobOwner<BlendTreeNodeConstant> read;
    ReadInto<StreamReadTransfer>(read, bytes);
    // Reading back creates the record as well, but its arrays stay empty: a count of 0 leaves a
    // null data pointer.
    const Blend2dDataConstant* data = read.root->m_Blend2dData.Get();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->m_ChildPositionArray.data.IsNull() && data->m_ChildMagnitudeArray.empty()
        && data->m_ChildPairVectorArray.empty() && data->m_ChildPairAvgMagInvArray.empty() && data->m_ChildNeighborListArray.empty());
}

TEST(BlendTreeConstant, MotionSetsWithoutATreePlayNothing)
{
    ChainedAllocator allocator;
    StateConstant* state = blob::NewRecord<StateConstant>(allocator);
    BlendTreeConstant* tree = FillRecords(state->m_BlendTreeConstantArray, allocator, 1);
    // Set 0 maps to tree 0, set 1 holds -1 for no tree, and set 2 lies past the end of the array.
    // Both of the latter must give null.
    FillArray(state->m_BlendTreeConstantIndexArray, allocator, {0, -1});
    EXPECT_EQ(GetBlendTreeForMotionSet(*state, 0), tree);
    EXPECT_EQ(GetBlendTreeForMotionSet(*state, 1), nullptr);
    EXPECT_EQ(GetBlendTreeForMotionSet(*state, 2), nullptr);
}

// A blend node as version 1 stored it: its thresholds in the node itself.
struct NodeVersion1
{
    uint32_t m_BlendType = 0;
    BlobArray<uint32_t> m_ChildIndices;
    BlobArray<float> m_ChildThresholdArray;
    // Reports the current record's name, so the stored data is taken for an older form of that
    // type.
    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The stored version is what makes the reader move the thresholds; the layout alone does
        // not identify the old form.
        transfer.SetVersion(1);
        transfer.Transfer(m_BlendType, "m_BlendType");
        blob::TransferArray(transfer, m_ChildIndices, "m_ChildIndices");
        blob::TransferArray(transfer, m_ChildThresholdArray, "m_ChildThresholdArray");
    }
};

TEST(BlendTreeConstant, VersionOneThresholdsMoveIntoTheOneDimensionalData)
{
    BlobOwner<NodeVersion1> old;
    old.root = blob::NewRecord<NodeVersion1>(old.allocator);
    FillArray(old.root->m_ChildIndices, old.allocator, {1u, 2u});
    FillArray(old.root->m_ChildThresholdArray, old.allocator, {-1.0f, 3.0f});
    BlobOwner<BlendTreeNodeConstant> read;
    ReadThroughTree(read, old);
    // The old node had no such record, so the upgrade has to create it. The check is fatal because
    // the next line dereferences it.
    ASSERT_FALSE(read.root->m_Blend1dData.IsNull());
    const BlobArray<float>& thresholds = read.root->m_Blend1dData->m_ChildThresholdArray;
    ASSERT_EQ(thresholds.count, 2u);
    EXPECT_FLOAT_EQ(thresholds[0], -1.0f);
    EXPECT_FLOAT_EQ(thresholds[1], 3.0f);
    EXPECT_EQ(read.root->m_ChildIndices.count, 2u);
}

// A state as versions 1 and 2 stored it: blend trees whose leaves name clips by id, and the leaf
// info table that resolves them.
template<int kVersion> struct OldState
{
    BlobArray<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    BlobArray<LeafInfoConstant> m_LeafInfoArray;
    // Not zero, so a test can tell an offset that was kept from one that was reset.
    float m_CycleOffset = 0.5f;
    static const char* GetTypeString() { return "StateConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Both versions share this layout and differ only in the number stored, so differing
        // results come from the upgrade steps alone.
        transfer.SetVersion(kVersion);
        blob::TransferArray(transfer, m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        blob::TransferArray(transfer, m_LeafInfoArray, "m_LeafInfoArray");
    }
};

// Builds two trees and two tables that cover the cases of the lookup: 700 stands in the first
// table only, 500 in both and 900 in neither. An id becomes its position in the table plus that
// table's offset, so 700 turns into 0 + 10. The owner is returned by pointer, so its allocator and
// records stay where they are.
template<int kVersion> std::unique_ptr<BlobOwner<OldState<kVersion>>> NewOldState()
{
    auto old = std::make_unique<BlobOwner<OldState<kVersion>>>();
    ChainedAllocator& allocator = old->allocator;
    old->root = blob::NewRecord<OldState<kVersion>>(allocator);
    FillRecords(old->root->m_BlendTreeConstantArray, allocator, 2);
    BlendTreeConstant& first = *old->root->m_BlendTreeConstantArray[0];
    FillRecords(first.m_NodeArray, allocator, 3);
    first.m_NodeArray[0]->m_ClipID = 500;
    first.m_NodeArray[1]->m_ClipID = 700;
    first.m_NodeArray[2]->m_ClipID = 900;
    FillRecords(old->root->m_BlendTreeConstantArray[1]->m_NodeArray, allocator, 1)->m_ClipID = 700;
    LeafInfoConstant* infos = blob::NewElements<LeafInfoConstant>(allocator, 2);
    old->root->m_LeafInfoArray.Set(infos, 2);
    FillArray(infos[0].m_IDArray, allocator, {700u, 500u});
    infos[0].m_IndexOffset = 10;
    FillArray(infos[1].m_IDArray, allocator, {500u});
    infos[1].m_IndexOffset = 20;
    return old;
}

TEST(BlendTreeConstant, VersionTwoLeafClipIdsBecomeIndicesOffsetByTheirLeafInfo)
{
    auto old = NewOldState<2>();
    BlobOwner<StateConstant> read;
    ReadThroughTree(read, *old);
    const StateConstant& state = *read.root;
    ASSERT_EQ(state.m_BlendTreeConstantArray.count, 2u);
    const BlendTreeConstant& first = *state.m_BlendTreeConstantArray[0];
    // 500 is at position 1 of the first table, giving 11, and at position 0 of the second, giving
    // 20, which replaces it.
    EXPECT_EQ(first.m_NodeArray[0]->m_ClipID, 20u); // found in both tables: the last match wins
    EXPECT_EQ(first.m_NodeArray[1]->m_ClipID, 10u);
    EXPECT_EQ(first.m_NodeArray[2]->m_ClipID, 900u); // found nowhere
    // The tables belong to the state, so the second tree resolves 700 to the same index as the
    // first.
    EXPECT_EQ(state.m_BlendTreeConstantArray[1]->m_NodeArray[0]->m_ClipID, 10u);
    EXPECT_FLOAT_EQ(state.m_CycleOffset, 0.5f);
    // One index per motion set, each set with its own tree, readable through the lookup.
    ASSERT_EQ(state.m_BlendTreeConstantIndexArray.count, 2u);
    // The old layout had no index array; the upgrade makes one that maps each motion set to the
    // tree at its own position.
    EXPECT_EQ(state.m_BlendTreeConstantIndexArray[0], 0);
    EXPECT_EQ(state.m_BlendTreeConstantIndexArray[1], 1);
    EXPECT_EQ(GetBlendTreeForMotionSet(state, 1), state.m_BlendTreeConstantArray[1].Get());
}

TEST(BlendTreeConstant, VersionOneStatesLoseTheirCycleOffset)
{
    auto old = NewOldState<1>();
    BlobOwner<StateConstant> read;
    ReadThroughTree(read, *old);
    // The stored 0.5 is dropped for version 1 only, while the clip ids are still converted: 700
    // becomes 10 here too.
    EXPECT_FLOAT_EQ(read.root->m_CycleOffset, 0.0f);
    EXPECT_EQ(read.root->m_BlendTreeConstantArray[0]->m_NodeArray[1]->m_ClipID, 10u);
}

struct StateWithOldNames
{
    uint32_t m_ID = 0;
    static const char* GetTypeString() { return "StateConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Past versions 1 and 2, so their upgrades stay out of the way and the rename is tested
        // alone.
        transfer.SetVersion(3);
        transfer.Transfer(m_ID, "m_ID");
    }
};

struct ControllerWithOldNames
{
    BlobArray<OffsetPtr<LayerConstant>> m_HumanLayerArray;
    static const char* GetTypeString() { return "ControllerConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_HumanLayerArray, "m_HumanLayerArray");
    }
};

TEST(BlendTreeConstant, RegisteredRenamesReadFieldsStoredUnderTheirOldNames)
{
    // Has to come before the reads: the old field names are matched to m_PathID and m_LayerArray
    // only once the renames are registered.
    RegisterAnimatorFieldRenames();
    BlobOwner<StateWithOldNames> oldState;
    oldState.root = blob::NewRecord<StateWithOldNames>(oldState.allocator);
    oldState.root->m_ID = 77;
    BlobOwner<StateConstant> state;
    ReadThroughTree(state, oldState);
    EXPECT_EQ(state.root->m_PathID, 77u);

    BlobOwner<ControllerWithOldNames> oldController;
    oldController.root = blob::NewRecord<ControllerWithOldNames>(oldController.allocator);
    // FillRecords returns the first of the records it makes, so the 3 belongs to layer 0, which is
    // the one checked below.
    FillRecords(oldController.root->m_HumanLayerArray, oldController.allocator, 2)->m_StateMachineIndex = 3;
    BlobOwner<ControllerConstant> controller;
    ReadThroughTree(controller, oldController);
    ASSERT_EQ(controller.root->m_LayerArray.count, 2u);
    EXPECT_EQ(controller.root->m_LayerArray[0]->m_StateMachineIndex, 3u);
    // The renames are held statically, beyond this test, so they are cleared to keep them from
    // affecting later reads.
    TypeTreeReadTransfer::ClearFieldRenames();
}
} // namespace
