/*
 * Pins down the stored form of ControllerConstant and its parts, byte for byte. The sample
 * controller is written and compared with a reference stream, then read back through the plain,
 * the byte-swapped and the type-tree path; each path has to give the same little-endian bytes when
 * written again. Smaller tests fix the padding of a transition, the defaults of new records, and
 * the names, types, versions and flags in the type tree. Since writing uses native order, the
 * expected bytes hold on a little-endian host.
 */
#include "Runtime/AnimationCore/Constants/AnimatorFieldRenames.h"
#include "Runtime/AnimationCore/Constants/StateKey.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/ControllerStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
using ControllerBlob = BlobOwner<ControllerConstant>;

// The constant is the root itself here, so the stream starts at the layer count, without the
// controller size that ControllerOwner puts in front.
std::vector<uint8_t> SampleStream()
{
    ControllerBlob owner;
    owner.root = blob::NewRecord<ControllerConstant>(owner.allocator);
    BuildSampleController(*owner.root, owner.allocator);
    return WriteBytes(owner);
}

TEST(ControllerConstant, StreamOfTheSampleIsTheOneWrittenOutsideAndRoundTripsByteForByte)
{
    const std::vector<uint8_t> written = SampleStream();
    EXPECT_EQ(written, kSampleControllerLittleEndian);
    // Blocks of 16 bytes force the reader to carry on over many block ends; 4096 leaves few or
    // none.
    for (size_t blockSize : {size_t(16), size_t(4096)})
    {
        ControllerBlob read;
        ReadInto<StreamReadTransfer>(read, written, blockSize);
        EXPECT_EQ(WriteBytes(read), written) << blockSize;
    }
}

TEST(ControllerConstant, BigEndianStreamReadsEqualToTheNativeOne)
{
    ControllerBlob swapped;
    // Writing again in native order turns the big-endian input into bytes that can be compared
    // with the little-endian reference as a whole.
    ReadInto<SwappedStreamReadTransfer>(swapped, kSampleControllerBigEndian);
    EXPECT_EQ(WriteBytes(swapped), kSampleControllerLittleEndian);

    const ControllerConstant& constant = *swapped.root;
    const StateMachineConstant& stateMachine = *constant.m_StateMachineArray[0];
    // A value that changes when its bytes are reversed: left unswapped, this 1 would read as
    // 0x01000000.
    EXPECT_EQ(stateMachine.m_DefaultState, 1u);
    const TransitionConstant& transition = *stateMachine.m_StateConstantArray[0]->m_TransitionConstantArray[0];
    EXPECT_FLOAT_EQ(transition.m_ConditionConstantArray[0]->m_EventThreshold, 0.25f);
    EXPECT_EQ(transition.m_InterruptionSource, 2);
    EXPECT_FLOAT_EQ(constant.m_DefaultValues->m_FloatValues[0], 0.5f);
}

TEST(ControllerConstant, TypeTreeReadOfTheCurrentLayoutRoundTrips)
{
    ControllerBlob source;
    source.root = blob::NewRecord<ControllerConstant>(source.allocator);
    BuildSampleController(*source.root, source.allocator);
    ControllerBlob target;
    // The layout is the current one, so the way through the tree may not lose, reorder or convert
    // a field.
    ReadThroughTree(target, source);
    EXPECT_EQ(WriteBytes(target), kSampleControllerLittleEndian);
}

TEST(ControllerConstant, TransitionPadsEachBoolPairToFourBytes)
{
    BlobOwner<TransitionConstant> owner;
    owner.root = blob::NewRecord<TransitionConstant>(owner.allocator);
    // The four bools are all true so that a 1 can be told from a padding 0. The exit time is not
    // touched and keeps its default of 0.9, which serves to find offset 28.
    owner.root->m_HasExitTime = true;
    owner.root->m_HasFixedDuration = true;
    owner.root->m_InterruptionSource = 3;
    owner.root->m_OrderedInterruption = true;
    owner.root->m_CanTransitionToSelf = true;
    const std::vector<uint8_t> bytes = WriteBytes(owner);
    // The bool pairs start at 32 and 40, with the interruption source between them at 36, so the
    // end is 40 + 4 = 44. Without the padding after the first pair, the fields behind it would
    // move up by 2 bytes and stored streams would be misread.
    ASSERT_EQ(bytes.size(), 44u);
    float exitTime = 0;
    std::memcpy(&exitTime, bytes.data() + 28, 4);
    EXPECT_FLOAT_EQ(exitTime, 0.9f);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 32, bytes.begin() + 36), (std::vector<uint8_t> {1, 1, 0, 0}));
    EXPECT_EQ(bytes[36], 3);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 40, bytes.begin() + 44), (std::vector<uint8_t> {1, 1, 0, 0}));
}

TEST(ControllerConstant, NewRecordsCarryTheirDefaults)
{
    animrt::memory::ChainedAllocator allocator;
    const TransitionConstant* transition = blob::NewRecord<TransitionConstant>(allocator);
    EXPECT_FLOAT_EQ(transition->m_ExitTime, 0.9f);
    EXPECT_TRUE(transition->m_OrderedInterruption);
    EXPECT_EQ(blob::NewRecord<ConditionConstant>(allocator)->m_ConditionMode, 1u);
    const BlendTreeNodeConstant* node = blob::NewRecord<BlendTreeNodeConstant>(allocator);
    EXPECT_EQ(node->m_ClipID, 0xFFFFFFFFu);
    EXPECT_EQ(node->m_BlendEventID, 0xFFFFFFFFu);
    // Looks at the second element, since defaults have to be set in each element of an array and
    // not just in the first.
    const ValueConstant* value = blob::NewElements<ValueConstant>(allocator, 2) + 1;
    EXPECT_EQ(value->m_Type, 10u);
    const StateConstant* state = blob::NewRecord<StateConstant>(allocator);
    EXPECT_FLOAT_EQ(state->m_Speed, 1.0f);
    EXPECT_TRUE(state->m_IKOnFeet && state->m_WriteDefaultValues);
    EXPECT_TRUE(blob::NewRecord<LayerConstant>(allocator)->m_IKPass);
    // StateKey is made by plain construction, not through the blob helpers. Its layer starts at -1
    // because 0 is the index of a real layer.
    const StateKey key;
    EXPECT_EQ(key.m_StateID, 0u);
    EXPECT_EQ(key.m_LayerIndex, -1);
}

// Returns the first node of that name in tree order, or null if there is none, so callers assert
// before they dereference. The pointer leads into the tree's own node storage and is good only
// while the tree lives unchanged.
const TypeTreeNode* FindNode(const TypeTree& tree, const char* name)
{
    for (const TypeTreeNode& node : tree.Nodes())
    {
        if (std::strcmp(tree.StringAt(node.m_NameStrOffset), name) == 0)
            return &node;
    }
    return nullptr;
}

const char* TypeOf(const TypeTree& tree, const TypeTreeNode& node)
{
    return tree.StringAt(node.m_TypeStrOffset);
}

TEST(ControllerConstant, TypeTreeNamesTheStoredForm)
{
    // This needs ControllerOwner and not the bare blob, because m_ControllerSize is a field of the
    // owner. No sample is built first: the tree describes types, not data.
    ControllerOwner owner;
    const TypeTree tree = BuildTree(owner);
    // The cast is part of the stored name, and FindNode compares whole strings, so
    // m_LayerBlendingMode alone would not match this node.
    const TypeTreeNode* blending = FindNode(tree, "(int&)m_LayerBlendingMode");
    ASSERT_NE(blending, nullptr);
    EXPECT_STREQ(TypeOf(tree, *blending), "int");
    const TypeTreeNode* size = FindNode(tree, "m_ControllerSize");
    ASSERT_NE(size, nullptr);
    EXPECT_STREQ(TypeOf(tree, *size), "unsigned int");
    for (const TypeTreeNode& node : tree.Nodes())
    {
        const std::string type = TypeOf(tree, node);
        if (type == "StateConstant")
        {
            EXPECT_EQ(node.m_Version, 3);
        }
        else if (type == "BlendTreeNodeConstant")
        {
            EXPECT_EQ(node.m_Version, 2);
        }
        else if (type == "Vector2f")
        {
            EXPECT_NE(node.m_MetaFlag & 0x200000u, 0u);
        }
    }
    const TypeTreeNode* values = FindNode(tree, "m_Values");
    ASSERT_NE(values, nullptr);
    EXPECT_STREQ(TypeOf(tree, *values), "OffsetPtr");
    const TypeTreeNode* bools = FindNode(tree, "m_BoolValues");
    ASSERT_NE(bools, nullptr);
    EXPECT_NE(bools->m_MetaFlag & kMetaAlignBytes, 0u);
    // Nodes are stored depth first, so the first child of a node directly follows it. The field
    // and its Array child both have to carry the align flag.
    const TypeTreeNode* boolArray = bools + 1;
    EXPECT_STREQ(tree.StringAt(boolArray->m_NameStrOffset), "Array");
    EXPECT_NE(boolArray->m_MetaFlag & kMetaAlignBytes, 0u);
}
} // namespace
