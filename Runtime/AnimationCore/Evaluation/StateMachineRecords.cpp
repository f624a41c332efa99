/*
 * Builds and frees the output and scratch records of a state machine. CreateStateMachineWorkspace
 * scans the blend trees of the states for the largest node count, and CreateMotionSetBlendRecords
 * then allocates one input, output and workspace per motion set. The leaf capacity comes from the
 * caller; GetLargestLeafCount computes the largest need. Each record has to be destroyed with the
 * allocator that created it.
 */
#include "Runtime/AnimationCore/Evaluation/StateMachineRecords.h"

#include "Runtime/AnimationCore/Constants/StateMachineConstant.h"
#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"

#include <algorithm>

using animrt::memory::AllocateElements;
using animrt::memory::AllocateRecord;
using animrt::memory::Allocator;
using animrt::memory::DestroyRecord;

namespace
{
// Calls visit with every blend tree any state of the machine plays.
template<class Visit> void ForEachStateBlendTree(const StateMachineConstant& stateMachine, Visit visit)
{
    for (const OffsetPtr<StateConstant>& state : stateMachine.m_StateConstantArray)
    {
        for (uint32_t i = 0; i < state->m_BlendTreeConstantIndexArray.count; ++i)
        {
            // A null result means there is no tree to visit for this motion set, so visitors
            // receive valid trees only.
            if (const BlendTreeConstant* tree = GetBlendTreeForMotionSet(*state, i))
                visit(*tree);
        }
    }
}
} // namespace

StateMachineOutput* CreateStateMachineOutput(Allocator& allocator)
{
    StateMachineOutput* output = AllocateRecord<StateMachineOutput>(allocator);
    // The record arrives zero-filled, but "none" is 128, so both codes must be set explicitly.
    output->m_ExitCode = kStateNotificationNone;
    output->m_EnterCode = kStateNotificationNone;
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, Allocator& allocator)
{
    // Frees the record alone; the array behind m_MotionSetPlayables is not released here.
    DestroyRecord(output, allocator);
}

MotionSetBlendRecords* CreateMotionSetBlendRecords(
    uint32_t motionSetCount, uint32_t nodeCount, uint32_t leafCapacity, Allocator& allocator)
{
    MotionSetBlendRecords* records = AllocateRecord<MotionSetBlendRecords>(allocator);
    records->m_Count = motionSetCount;
    records->m_Inputs = AllocateElements<BlendTreeInput*>(allocator, motionSetCount);
    records->m_Outputs = AllocateElements<BlendTreeOutput*>(allocator, motionSetCount);
    records->m_Workspaces = AllocateElements<BlendTreeWorkspace*>(allocator, motionSetCount);
    // Every motion set gets the same capacities, since its records are reused for whichever state
    // is being evaluated. With a count of 0 the arrays are null and nothing is read from them.
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        records->m_Inputs[i] = CreateBlendTreeInput(allocator);
        records->m_Outputs[i] = CreateBlendTreeOutput(leafCapacity, allocator);
        records->m_Workspaces[i] = CreateBlendTreeWorkspace(nodeCount, allocator);
    }
    return records;
}

void DestroyMotionSetBlendRecords(MotionSetBlendRecords* records, Allocator& allocator)
{
    if (records == nullptr)
        return;
    // The records go before the arrays that hold their pointers, and m_Count must still be the
    // count used at creation.
    for (uint32_t i = 0; i < records->m_Count; ++i)
    {
        DestroyBlendTreeInput(records->m_Inputs[i], allocator);
        DestroyBlendTreeOutput(records->m_Outputs[i], allocator);
        DestroyBlendTreeWorkspace(records->m_Workspaces[i], allocator);
    }
    allocator.Deallocate(records->m_Inputs);
    allocator.Deallocate(records->m_Outputs);
    allocator.Deallocate(records->m_Workspaces);
    DestroyRecord(records, allocator);
}

uint32_t GetLargestLeafCount(const StateMachineConstant& stateMachine)
{
    uint32_t largest = 0;
    ForEachStateBlendTree(stateMachine,
        [&](const BlendTreeConstant& tree)
        {
            // A leaf is a node with a clip id: a tree of five nodes, two of them without a clip,
            // counts 3.
            const auto leaves = std::count_if(tree.m_NodeArray.begin(), tree.m_NodeArray.end(),
                [](const OffsetPtr<BlendTreeNodeConstant>& node) { return node->m_ClipID != kBlendTreeNoClip; });
            largest = std::max(largest, uint32_t(leaves));
        });
    return largest;
}

StateMachineWorkspace* CreateStateMachineWorkspace(
    const StateMachineConstant& stateMachine, uint32_t leafCapacity, Allocator& allocator)
{
    // The maximum, not the sum: trees of 3 and 7 nodes give 7. Without any tree it stays 0.
    uint32_t nodeCount = 0;
    ForEachStateBlendTree(
        stateMachine, [&](const BlendTreeConstant& tree) { nodeCount = std::max(nodeCount, tree.m_NodeArray.count); });
    StateMachineWorkspace* workspace = AllocateRecord<StateMachineWorkspace>(allocator);
    workspace->m_BlendRecords
        = CreateMotionSetBlendRecords(stateMachine.m_MotionSetCount, nodeCount, leafCapacity, allocator);
    // One missing capacity is enough to make this false. The single-clip fields stay zero from
    // AllocateRecord, and their null mixer marks the lookup as empty.
    workspace->m_FirstMotionSetHoldsALeaf = stateMachine.m_MotionSetCount != 0 && nodeCount != 0 && leafCapacity != 0;
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Only the blend records are owned here; m_Parameters and m_TriggerResetFlags are set by the
    // controller and are not freed.
    DestroyMotionSetBlendRecords(workspace->m_BlendRecords, allocator);
    DestroyRecord(workspace, allocator);
}
