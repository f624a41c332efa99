/*
 * Exercises the runtime records made from a ControllerConstant (state, scratch and frame input),
 * and also node outputs, skeleton poses and the freeing of a constant. MakeConstant puts small
 * constants into a ChainedAllocator, while the records under test come from a TrackingAllocator.
 * What a test creates there it destroys through the same allocator, and each test ends by checking
 * that no block is left alive. In between, the tests compare starting values with the constant,
 * use a state copied as raw bytes, and move values between skeleton poses and value arrays.
 */
#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Human/Skeleton.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/AnimationCore/Records/SkeletonPoseValues.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Two layers (weights 0.25 and 1) over one state machine with default state 2 and two motion
// sets; parameters given per test, with defaults 0.5 for the float and 3 for the int.
ControllerConstant* MakeConstant(
    animrt::memory::Allocator& allocator, std::initializer_list<ValueConstant> parameters, uint32_t machines = 1)
{
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    // FillRecords hands back the first record; the second layer is reached through the pointer
    // array.
    LayerConstant* layers = FillRecords(constant->m_LayerArray, allocator, 2);
    layers->m_DefaultWeight = 0.25f;
    constant->m_LayerArray[1]->m_DefaultWeight = 1.0f;
    // With 0 machines there is no first record, so the result is null and the body is skipped.
    // With more than one, only the first is set up here.
    if (StateMachineConstant* machine = FillRecords(constant->m_StateMachineArray, allocator, machines))
    {
        // No state records are added, so 2 is just an index that a created state has to carry
        // over.
        machine->m_DefaultState = 2;
        machine->m_MotionSetCount = 2;
    }
    ValueArrayConstant* values = MakeValueConstant(allocator, parameters);
    constant->m_Values.Set(values);
    // The defaults get their shape from the parameter table, so the table has to be filled before
    // them. For a table without floats or ints the loops below run over nothing.
    ValueArray* defaults = CreateValueArray(*values, allocator);
    for (float& value : defaults->m_FloatValues)
        value = 0.5f;
    for (int32_t& value : defaults->m_IntValues)
        value = 3;
    constant->m_DefaultValues.Set(defaults);
    return constant;
}

// Three parameters of different types, so a mix of them puts at most one value in each typed array
// and tests can look at element 0. A trigger is kept among the bools: kJump alone makes
// m_BoolValues one long.
const ValueConstant kSpeed {1, 0, kFloatType, 0};
const ValueConstant kCount {2, 0, kIntType, 0};
const ValueConstant kJump {3, 0, kTriggerType, 0};
} // namespace

TEST(ControllerRecords, ANewStateStartsAtTheDefaultsAndDestroysWhole)
{
    animrt::memory::ChainedAllocator constants;
    const ControllerConstant& constant = *MakeConstant(constants, {kSpeed, kCount});
    TrackingAllocator allocator;
    ControllerState* state = CreateControllerState(constant, allocator);

    EXPECT_EQ(state->m_StateMachineCount, 1u);
    ASSERT_EQ(state->m_LayerCount, 2u);
    // Exact comparison works because 0.25, 0.5 and 1 have exact binary forms and are carried over
    // without arithmetic.
    EXPECT_EQ(state->m_LayerWeights.Get()[0], 0.25f);
    EXPECT_EQ(state->m_LayerWeights.Get()[1], 1.0f);
    EXPECT_EQ(state->m_Values->m_FloatValues[0], 0.5f);
    EXPECT_EQ(state->m_Values->m_IntValues[0], 3);
    EXPECT_EQ(state->m_FirstEval, 0u);
    EXPECT_FALSE(state->m_InPlayback);

    // The machine starts in the constant's default state and outside a transition. The transition
    // and source indices start at -1, since 0 would name a real entry. m_NextStateIndex starts at
    // 0, so it cannot tell by itself whether a transition is set.
    const StateMachineState& machine = *state->m_StateMachineMemory.Get()[0];
    EXPECT_EQ(machine.m_CurrentStateIndex, 2u);
    EXPECT_EQ(machine.m_TransitionIndex, -1);
    EXPECT_EQ(machine.m_TransitionSourceStateIndex, -1);
    EXPECT_EQ(machine.m_TransitionType, 1u);
    EXPECT_EQ(machine.m_NextStateIndex, 0u);
    EXPECT_EQ(machine.m_CurrentStateDuration, 0.0f);
    EXPECT_EQ(machine.m_TransitionOffset, 0.0f);
    EXPECT_FALSE(machine.m_InTransition);
    ASSERT_EQ(machine.m_MotionSetCount, 2u);
    EXPECT_EQ(machine.m_MotionSetAutoWeightArray.Get()[1], 0.0f);

    // Destroying the state has to return every block its creation took, including those of the
    // nested machine, weights and values. A null state is accepted and does nothing.
    DestroyControllerState(state, allocator);
    DestroyControllerState(nullptr, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(ControllerRecords, AStateBlobIsAValidStateWhereverItIsCopied)
{
    animrt::memory::ChainedAllocator constants;
    const ControllerConstant& constant = *MakeConstant(constants, {kSpeed, kCount, kJump});
    TrackingAllocator allocator;
    ControllerState* state = CreateControllerState(constant, allocator);
    // These values differ from the starting ones, so a blob made from defaults instead of from
    // this state would be noticed.
    state->m_StateMachineMemory.Get()[0]->m_MotionSetAutoWeightArray.Get()[1] = 0.75f;
    state->m_StateMachineMemory.Get()[0]->m_InTransition = true;
    state->m_FirstEval = 2;

    dynamic_array<uint8_t> blob;
    WriteControllerStateBlob(*state, blob);
    // The original goes before the copy is read: absolute addresses in the blob would now lead to
    // freed memory.
    DestroyControllerState(state, allocator);

    // std::aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up to
    // 16: 100 bytes become 115 / 16 * 16 = 112.
    void* block = std::aligned_alloc(16, (blob.size() + 15) / 16 * 16);
    std::memcpy(block, blob.data(), blob.size());
    // The copy is used in place, with no pass to adjust pointers. An offset pointer finds its
    // target relative to its own address, and that distance stays the same wherever the whole
    // block goes.
    const ControllerState& copy = *static_cast<const ControllerState*>(block);
    EXPECT_EQ(copy.m_FirstEval, 2u);
    EXPECT_EQ(copy.m_LayerWeights.Get()[0], 0.25f);
    const StateMachineState& machine = *copy.m_StateMachineMemory.Get()[0];
    EXPECT_EQ(machine.m_CurrentStateIndex, 2u);
    EXPECT_TRUE(machine.m_InTransition);
    EXPECT_EQ(machine.m_MotionSetAutoWeightArray.Get()[1], 0.75f);
    EXPECT_EQ(copy.m_Values->m_IntValues[0], 3);
    EXPECT_EQ(copy.m_Values->m_BoolValues.count, 1u);
    // Every target lies inside the block, at its alignment.
    for (const void* target : {static_cast<const void*>(copy.m_Values->m_FloatValues.begin()),
             static_cast<const void*>(&machine), static_cast<const void*>(copy.m_LayerWeights.Get())})
    {
        EXPECT_GE(target, block);
        EXPECT_LT(target, static_cast<const uint8_t*>(block) + blob.size());
    }
    // The block itself starts at a multiple of 16, so this also shows that the machine's offset
    // within the blob is a multiple of 8.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&machine) % 8, 0u);
    std::free(block);

    // Without state machines the pointer is null, in memory and in the blob.
    const ControllerConstant& bare = *MakeConstant(constants, {kSpeed}, 0);
    ControllerState* empty = CreateControllerState(bare, allocator);
    EXPECT_TRUE(empty->m_StateMachineMemory.IsNull());
    // The same array is written a second time. The new state has to replace the old content, or
    // the cast below would read the first one.
    WriteControllerStateBlob(*empty, blob);
    EXPECT_TRUE(reinterpret_cast<const ControllerState*>(blob.data())->m_StateMachineMemory.IsNull());
    DestroyControllerState(empty, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(ControllerRecords, ScratchHasTriggerBytesOnlyForBoolAndTriggerParameters)
{
    animrt::memory::ChainedAllocator constants;
    TrackingAllocator allocator;
    struct Case
    {
        std::initializer_list<ValueConstant> parameters;
        bool triggerBytes;
    };
    // A trigger needs its bytes while floats and ints do not. The empty list checks that a table
    // without parameters gives null too.
    const Case cases[] = {{{kSpeed, kCount}, false}, {{kSpeed, kJump}, true}, {{}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parameters.size());
        // The constant lives in the chained allocator declared outside the loop, so it stays valid
        // until the scratch is destroyed.
        ControllerScratch* scratch = CreateControllerScratch(*MakeConstant(constants, c.parameters), allocator);
        EXPECT_EQ(scratch->m_TriggerValues != nullptr, c.triggerBytes);
        EXPECT_EQ(scratch->m_StateMachineCount, 1u);
        // The machine has two motion sets, so index 1 is the last entry, and it has to start
        // cleared.
        ASSERT_NE(scratch->m_MotionSetBuffer, nullptr);
        EXPECT_EQ(scratch->m_MotionSetBuffer[1], 0);
        EXPECT_EQ(scratch->m_FeetIK, 0);
        DestroyControllerScratch(scratch, allocator);
    }

    // A fresh input has speed 1, not 0. The second goto request is looked at to see that
    // initialisation goes past the first.
    ControllerFrameInput* input = CreateControllerFrameInput(*MakeConstant(constants, {kSpeed}), allocator);
    EXPECT_EQ(input->m_Speed, 1.0f);
    ASSERT_NE(input->m_GotoStateRequests, nullptr);
    EXPECT_EQ(input->m_GotoStateRequests[1].m_StateID, 0u);
    DestroyControllerFrameInput(input, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(ControllerRecords, NodeOutputsCarryWhatTheirFlagsAskAndCopyPosesOnlyForHumans)
{
    TrackingAllocator allocator;
    // This table comes from the tracking allocator as well, so it counts as live until it is
    // destroyed at the end of the test.
    ValueArrayConstant* table = MakeValueConstant(allocator, {kSpeed, {4, 0, kPositionType, 0}});
    struct Case
    {
        bool motion;
        bool human;
        bool singlePose;
        bool hasMotion;
        bool hasPose;
        bool hasSecondPose;
    };
    // The first three columns are arguments of CreateNodeOutput, the others say which buffers to
    // expect. Human brings a motion buffer even where motion is false, as the last two rows show,
    // and singlePose takes away just the second pose.
    const Case cases[] = {{false, false, false, false, false, false}, {true, false, false, true, false, false},
        {false, true, true, true, true, false}, {false, true, false, true, true, true}};
    for (const Case& c : cases)
    {
        PlayableEvaluationOutput* output = CreateNodeOutput(*table, c.motion, c.human, c.singlePose, allocator);
        EXPECT_EQ(output->values->m_FloatValues.count, 1u);
        EXPECT_EQ(output->valuesMask->m_PositionValues.count, 1u);
        EXPECT_EQ(output->motion != nullptr, c.hasMotion);
        EXPECT_EQ(output->humanPose != nullptr, c.hasPose);
        EXPECT_EQ(output->secondHumanPose != nullptr, c.hasSecondPose);
        FreeNodeOutput(output, allocator);
    }

    PlayableEvaluationOutput* source = CreateNodeOutput(*table, true, true, false, allocator);
    PlayableEvaluationOutput* destination = CreateNodeOutput(*table, true, true, false, allocator);
    source->values->m_FloatValues[0] = 2.0f;
    source->valuesMask->m_FloatValues[0] = 1;
    source->humanPose->m_DoFArray[3] = 0.5f;
    // Both outputs own pose buffers, so it is only the false human argument that holds the pose
    // back. Values and their mask go across either way.
    CopyNodeOutput(*source, *destination, true, false, FullHumanPoseMask());
    EXPECT_EQ(destination->values->m_FloatValues[0], 2.0f);
    EXPECT_EQ(destination->valuesMask->m_FloatValues[0], 1);
    EXPECT_EQ(destination->humanPose->m_DoFArray[3], 0.0f) << "no human flag, no pose";
    CopyNodeOutput(*source, *destination, true, true, FullHumanPoseMask());
    EXPECT_EQ(destination->humanPose->m_DoFArray[3], 0.5f);
    FreeNodeOutput(source, allocator);
    FreeNodeOutput(destination, allocator);
    FreeNodeOutput(nullptr, allocator);
    DestroyValueArrayConstant(table, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(ControllerRecords, SkeletonChainsMoveBetweenPosesAndValues)
{
    // root 0 <- 1 <- 2; node 1 animates its position, node 2 its rotation, the root nothing.
    SkeletonNode nodes[3] = {{-1, -1}, {0, -1}, {1, -1}};
    // The node array is on the stack and the skeleton merely points at it, so both have to stay in
    // this scope while the skeleton is used.
    Skeleton skeleton {};
    skeleton.m_NodeCount = 3;
    skeleton.m_Node.Set(nodes);
    // A row holds indices into the typed value arrays, position first and rotation second, with -1
    // for a component that is not animated. Node 1 thus reads position 0 and node 2 reads rotation
    // 0. nodeToEntry maps each node to its row, here the one of the same number.
    const SkeletonNodeValueIndices indices[3] = {{-1, -1, -1}, {0, -1, -1}, {-1, 0, -1}};
    const int32_t nodeToEntry[3] = {0, 1, 2};
    TrackingAllocator allocator;
    ValueArrayConstant* table = MakeValueConstant(allocator, {{1, 0, kPositionType, 0}, {2, 0, kQuaternionType, 0}});
    ValueArray* values = CreateValueArray(*table, allocator);
    const animrt::math::float4 position {1, 2, 3, 0};
    const animrt::math::float4 rotation {0, 0, 1, 0};
    values->m_PositionValues[0] = position;
    values->m_QuaternionValues[0] = rotation;
    SkeletonPose* defaults = CreateSkeletonPose(3, allocator);
    // The 9s appear nowhere else, so they show which positions came from the defaults.
    for (uint32_t i = 0; i < 3; ++i)
        defaults->m_X.Get()[i].t = animrt::math::float4 {9, 9, 9, 0};
    SkeletonPose* output = CreateSkeletonPose(3, allocator);
    const animrt::math::xform identity;

    // The last two arguments are the start node and the stop node. The walk goes from the start up
    // through the parents and ends before the stop node, so start 2 with stop 2 covers nothing.
    SetSkeletonPoseFromValues(skeleton, *defaults, *values, indices, nodeToEntry, *output, 2, 2);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(output->m_X.Get()[i], identity) << "the stop node itself changes nothing";
    // This walk covers nodes 2 and 1. Node 2 takes its rotation from the values but its position
    // from the defaults, because the choice is made for each component and not for the node as a
    // whole.
    SetSkeletonPoseFromValues(skeleton, *defaults, *values, indices, nodeToEntry, *output, 2, 0);
    EXPECT_EQ(output->m_X.Get()[0], identity) << "the chain stops above the stop node";
    EXPECT_EQ(output->m_X.Get()[1].t, position);
    EXPECT_EQ(output->m_X.Get()[2].q, rotation);
    EXPECT_EQ(output->m_X.Get()[2].t, defaults->m_X.Get()[2].t);
    // The root's parent is -1, so giving that as the stop node brings the root into the walk.
    SetSkeletonPoseFromValues(skeleton, *defaults, *values, indices, nodeToEntry, *output, 2, -1);
    EXPECT_EQ(output->m_X.Get()[0], defaults->m_X.Get()[0]) << "a node of no animated component takes the default";

    // Both nodes change, but the chain starting at node 1 goes upward and carries only the 5s back
    // into the values.
    output->m_X.Get()[1].t = animrt::math::float4 {5, 5, 5, 0};
    output->m_X.Get()[2].q = animrt::math::float4 {1, 0, 0, 0};
    SetValuesFromSkeletonPoseChain(skeleton, *output, indices, nodeToEntry, *values, 1, -1);
    EXPECT_EQ(values->m_PositionValues[0], output->m_X.Get()[1].t);
    EXPECT_EQ(values->m_QuaternionValues[0], rotation) << "node 2 is below the chain";
    // This form takes no start or stop node and goes over the whole skeleton, so the rotation of
    // node 2 arrives now.
    SetValuesFromSkeletonPose(skeleton, *output, indices, *values);
    EXPECT_EQ(values->m_QuaternionValues[0], output->m_X.Get()[2].q);

    DestroySkeletonPose(output, allocator);
    DestroySkeletonPose(defaults, allocator);
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(table, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(ControllerRecords, AnAnimatorsOwnConstantFreesItsArraysAndRecord)
{
    TrackingAllocator allocator;
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    // The array has room for two layer pointers, but no layer records are made for them. The
    // destroy call frees the array and the ControllerConstant record itself, so the pointer must
    // not be used afterwards.
    constant->m_LayerArray.Set(blob::NewElements<OffsetPtr<LayerConstant>>(allocator, 2), 2);
    DestroyControllerConstantArrays(constant, allocator);
    DestroyControllerConstantArrays(nullptr, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}
