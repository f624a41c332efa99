/*
 * Evaluates a blend tree in one forward pass over its flat node array: node 0 starts with weight
 * 1, inner nodes split their weight among their children, and leaves with a positive weight become
 * output entries. Parameters are looked up by id in the input, and ComputeBlendNodeWeights picks
 * the weight function for the blend type. Because of the single pass, a parent must come before
 * its children in the array. The workspace holds the scratch arrays, so it must not be shared by
 * evaluations that run at once. What the Create functions allocate is released by the matching
 * Destroy functions through the allocator passed in.
 */
#include "Runtime/AnimationCore/Evaluation/BlendTreeEvaluation.h"

#include "Runtime/AnimationCore/Evaluation/BlendNodeWeights.h"
#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"

#include <algorithm>
#include <cmath>

using animrt::memory::AllocateElements;
using animrt::memory::AllocateRecord;
using animrt::memory::Allocator;

namespace
{
// The float parameter of id; false when the tree's parameters hold none.
bool FindParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    // Two steps, because the position in the parameter table differs from the slot in the float
    // array: the third parameter may be the first float. On failure value is left untouched.
    const int32_t index = FindValueIndex(input.m_Parameters, id);
    if (index < 0 || input.m_Values == nullptr)
        return false;
    const uint32_t slot = input.m_Parameters->m_ValueArray[uint32_t(index)].m_Index;
    if (slot >= input.m_Values->m_FloatValues.count)
        return false;
    value = input.m_Values->m_FloatValues[slot];
    return true;
}

float ClipLength(BlendTreeClipList clips, uint32_t clipID)
{
    // A missing clip has length 0: it adds nothing to the average duration, though its leaf still
    // counts in the total weight.
    if (clipID >= clips.size() || clips[clipID] == nullptr)
        return 0.0f;
    return clips[clipID]->m_StopTime - clips[clipID]->m_StartTime;
}

// Children of a direct node weigh their own parameter (negative values count 0 but still lower
// the sum that a normalising node divides by).
void DirectWeights(const BlendTreeNodeConstant& node, const BlendTreeInput& input, float* weights)
{
    const BlendDirectDataConstant& data = *node.m_BlendDirectData;
    const uint32_t n = node.m_ChildIndices.count;
    float sum = 0.0f;
    for (uint32_t k = 0; k < n; ++k)
    {
        const uint32_t id = data.m_ChildBlendEventIDArray[k];
        float value = 0.0f;
        if (id == 0xFFFFFFFF || !FindParameter(input, id, value))
            value = 0.0f;
        weights[k] = std::max(value, 0.0f);
        sum += value;
    }
    // Values 3 and -1 sum to 2 and give weights 1.5 and 0. A sum of 1 or less is left alone, so
    // the children may together weigh less than 1.
    if (sum > 1.0f && data.m_NormalizedBlendValues)
    {
        for (uint32_t k = 0; k < n; ++k)
            weights[k] /= sum;
    }
}

// The child weights of an inner node. Without its parameter a node plays its first child, rather
// than whatever an earlier node left in the buffer.
void InnerNodeWeights(const BlendTreeNodeConstant& node, const BlendTreeInput& input, BlendTreeWorkspace& workspace, float* weights)
{
    // Direct nodes go first because they read one parameter per child and have no use for x and y.
    if (node.m_BlendType == 4)
    {
        DirectWeights(node, input, weights);
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    // A one-dimensional node needs only x; the short circuit keeps a missing y parameter from
    // sending it to the fallback.
    const bool found = FindParameter(input, node.m_BlendEventID, x) && (node.m_BlendType == 0 || FindParameter(input, node.m_BlendEventYID, y));
    if (found)
    {
        ComputeBlendNodeWeights(node, workspace, weights, x, y);
        return;
    }
    // Relies on the node having at least one child, which EvaluateBlendTree checks before calling.
    std::fill(weights, weights + node.m_ChildIndices.count, 0.0f);
    weights[0] = 1.0f;
}

template<class T> void FreeArray(const BlobArray<T>& array, Allocator& allocator)
{
    if (!array.data.IsNull())
        allocator.Deallocate(array.begin());
}

template<class T> void FreeRecord(const OffsetPtr<T>& record, Allocator& allocator)
{
    if (!record.IsNull())
        allocator.Deallocate(record.Get());
}

void DestroyBlendTreeNode(BlendTreeNodeConstant* node, Allocator& allocator)
{
    // Arrays are released before the record that holds their pointers, as the record cannot be
    // read afterwards. Child nodes are not followed: m_ChildIndices holds positions in the tree's
    // node array, and DestroyBlendTreeConstant walks that array itself.
    FreeArray(node->m_ChildIndices, allocator);
    if (const Blend1dDataConstant* data = node->m_Blend1dData.Get())
        FreeArray(data->m_ChildThresholdArray, allocator);
    FreeRecord(node->m_Blend1dData, allocator);
    if (const Blend2dDataConstant* data = node->m_Blend2dData.Get())
    {
        FreeArray(data->m_ChildPositionArray, allocator);
        FreeArray(data->m_ChildMagnitudeArray, allocator);
        FreeArray(data->m_ChildPairVectorArray, allocator);
        FreeArray(data->m_ChildPairAvgMagInvArray, allocator);
        // The lists are stored inside the array, so their own contents have to go before it does.
        for (const MotionNeighborList& list : data->m_ChildNeighborListArray)
            FreeArray(list.m_NeighborArray, allocator);
        FreeArray(data->m_ChildNeighborListArray, allocator);
    }
    FreeRecord(node->m_Blend2dData, allocator);
    if (const BlendDirectDataConstant* data = node->m_BlendDirectData.Get())
        FreeArray(data->m_ChildBlendEventIDArray, allocator);
    FreeRecord(node->m_BlendDirectData, allocator);
    allocator.Deallocate(node);
}
} // namespace

BlendTreeInput* CreateBlendTreeInput(Allocator& allocator)
{
    return AllocateRecord<BlendTreeInput>(allocator);
}

void DestroyBlendTreeInput(BlendTreeInput* input, Allocator& allocator)
{
    if (input != nullptr)
        allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, Allocator& allocator)
{
    BlendTreeOutput* output = AllocateRecord<BlendTreeOutput>(allocator);
    output->m_Entries = AllocateElements<BlendTreeLeaf>(allocator, capacity);
    // Gives every entry a defined value before the first evaluation, which later resets only the
    // clip ids.
    for (uint32_t i = 0; i < capacity; ++i)
        output->m_Entries[i] = BlendTreeLeaf {0.0f, 0, 1.0f, false, 0.0f, 0};
    output->m_Capacity = capacity;
    output->m_AverageDuration = 0.0f;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    if (output->m_Entries != nullptr)
        allocator.Deallocate(output->m_Entries);
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, Allocator& allocator)
{
    BlendTreeWorkspace* workspace = AllocateRecord<BlendTreeWorkspace>(allocator);
    // All three arrays are sized by the node count. Child weights and pairs are indexed by child
    // position within one node, so this is enough for any node whose children are distinct nodes
    // of the tree.
    workspace->m_NodeWeights = AllocateElements<float>(allocator, nodeCount);
    workspace->m_ChildWeights = AllocateElements<float>(allocator, nodeCount);
    workspace->m_ChildPairs = AllocateElements<Vector2f>(allocator, nodeCount);
    workspace->m_NodeCount = nodeCount;
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (void* array : {static_cast<void*>(workspace->m_NodeWeights), static_cast<void*>(workspace->m_ChildWeights),
             static_cast<void*>(workspace->m_ChildPairs)})
    {
        if (array != nullptr)
            allocator.Deallocate(array);
    }
    allocator.Deallocate(workspace);
}

void ComputeBlendNodeWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y)
{
    const uint32_t n = node.m_ChildIndices.count;
    // Each case reads only the data record of its own blend type, so that record must be present.
    // Direct nodes are handled in InnerNodeWeights; here they would get all zeros.
    switch (node.m_BlendType)
    {
        case 0: Blend1dWeights(node.m_Blend1dData->m_ChildThresholdArray.begin(), n, x, weights); break;
        case 1: Blend2dSimpleDirectionalWeights(node.m_Blend2dData->m_ChildPositionArray.begin(), n, x, y, weights); break;
        case 2: Blend2dFreeformDirectionalWeights(*node.m_Blend2dData, n, x, y, weights, workspace.m_ChildPairs); break;
        case 3: Blend2dFreeformCartesianWeights(*node.m_Blend2dData, n, x, y, weights, workspace.m_ChildPairs); break;
        default: std::fill(weights, weights + n, 0.0f); break;
    }
}

BlendTreeLeaf MakeBlendTreeLeaf(const BlendTreeNodeConstant& node, float weight, uint32_t leafOrdinal)
{
    // The third value is the reciprocal of m_Duration, so 2 becomes 0.5; a duration of 0 gives 1
    // instead of a division by zero.
    return BlendTreeLeaf {weight, node.m_ClipID, node.m_Duration != 0.0f ? 1.0f / node.m_Duration : 1.0f,
        node.m_Mirror, node.m_CycleOffset, leafOrdinal};
}

float BlendTreeLeafDuration(const BlendTreeNodeConstant& node, BlendTreeClipList clips)
{
    // m_Duration scales the clip's length and may be negative, while a duration may not: a clip
    // from 0.5 to 2.5 with a scale of -0.5 lasts 1.
    return std::fabs(ClipLength(clips, node.m_ClipID) * node.m_Duration);
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
    BlendTreeWorkspace& workspace, BlendTreeClipList clips)
{
    // Only the id is reset, so the other fields of an unused entry may be left from an earlier
    // evaluation. Readers must go by the id.
    for (uint32_t j = 0; j < output.m_Capacity; ++j)
        output.m_Entries[j].m_ClipID = kBlendTreeNoClip;
    output.m_AverageDuration = 0.0f;
    // Nodes beyond the workspace's size are not visited, which keeps the weight index i within its
    // array.
    const uint32_t nodeCount = std::min(tree.m_NodeArray.count, workspace.m_NodeCount);
    float* nodeWeights = workspace.m_NodeWeights;
    // Cleared so that a node no parent names weighs nothing rather than last frame's weight.
    std::fill(nodeWeights, nodeWeights + nodeCount, 0.0f);
    if (nodeCount != 0)
        nodeWeights[0] = 1.0f;
    uint32_t entry = 0;
    uint32_t leafOrdinal = 0;
    float total = 0.0f;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[i];
        if (node.m_ClipID != kBlendTreeNoClip)
        {
            const float weight = nodeWeights[i];
            // Entries are packed: leaves without weight take no slot, and leaves beyond the
            // capacity are dropped from the average as well.
            if (weight > 0.0f && entry < output.m_Capacity)
            {
                output.m_Entries[entry++] = MakeBlendTreeLeaf(node, weight, leafOrdinal);
                output.m_AverageDuration += BlendTreeLeafDuration(node, clips) * weight;
                total += weight;
            }
            // Counts skipped leaves too, so a leaf keeps its ordinal whatever the weights are. If
            // the first leaf weighs 0 and the second 0.4, the second lands in entry 0 with ordinal
            // 1.
            ++leafOrdinal;
            continue;
        }
        const uint32_t childCount = node.m_ChildIndices.count;
        // A node with neither clip nor children passes its weight to nobody, which can leave the
        // total below 1.
        if (childCount == 0)
            continue;
        // One buffer serves all inner nodes; its contents are used up in the loop below before the
        // next node overwrites them.
        float* childWeights = workspace.m_ChildWeights;
        InnerNodeWeights(node, input, workspace, childWeights);
        // Weights multiply down the tree: a child share of 0.4 under a node of weight 0.5 becomes
        // 0.2. The value is assigned, not added, so a node named by two parents keeps the later
        // one's.
        for (uint32_t k = 0; k < childCount; ++k)
            nodeWeights[node.m_ChildIndices[k]] = childWeights[k] * nodeWeights[i];
    }
    // Leaves of weight 0.25 each lasting 2 and 4 add up to 1.5, and dividing by the total of 0.5
    // gives the true mean of 3. With no weighted leaf the duration falls back to 1, never 0. A
    // total above 1 is not divided out.
    if (total == 0.0f)
        output.m_AverageDuration = 1.0f;
    else if (total < 1.0f)
        output.m_AverageDuration /= total;
}

void DestroyBlendTreeConstant(BlendTreeConstant* tree, Allocator& allocator)
{
    if (tree == nullptr)
        return;
    // Nodes are released while the array that points to them still exists; the array and the tree
    // record follow.
    for (const OffsetPtr<BlendTreeNodeConstant>& node : tree->m_NodeArray)
    {
        if (!node.IsNull())
            DestroyBlendTreeNode(node.Get(), allocator);
    }
    FreeArray(tree->m_NodeArray, allocator);
    allocator.Deallocate(tree);
}
