/*
 * Spreads a weight of 1 from the root of a blend tree down to its nodes, using the current
 * parameter values. The main function walks the nodes in array order and hands each weighted inner
 * node to the helper for its type. The helpers add to the children's entries in the shared weight
 * array, which the walk reads when it gets to those children.
 */
#include "Runtime/Animator/Constants/BlendTreeWeights.h"

#include "Runtime/Animator/Constants/ValueArray.h"
#include "Runtime/Animator/Constants/ValueArrayConstant.h"

#include <algorithm>

namespace
{
// A float or int parameter as a float; 0 when absent or of another kind.
float ParameterValue(const ValueArrayConstant* parameters, const ValueArray* values, uint32_t id)
{
    const int32_t index = FindValueIndex(parameters, id);
    if (index < 0 || values == nullptr)
        return 0.0f;
    const ValueConstant& value = parameters->m_ValueArray[uint32_t(index)];
    // The index found above selects the description; m_Index is the position within the array of
    // that type, and is checked against that array's own length.
    if (value.m_Type == kFloatType && value.m_Index < values->m_FloatValues.count)
        return values->m_FloatValues[value.m_Index];
    if (value.m_Type == kIntType && value.m_Index < values->m_IntValues.count)
        return float(values->m_IntValues[value.m_Index]);
    return 0.0f;
}

// The value, clamped to the first and last threshold, shared between the two thresholds around it.
void Weigh1d(const BlendTreeNodeConstant& node, float value, float weight, float* nodeWeights)
{
    const uint32_t count = node.m_ChildIndices.count;
    const BlobArray<float>& thresholds = node.m_Blend1dData->m_ChildThresholdArray;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. At least one child is needed here; the caller skips nodes without children.
    value = std::clamp(value, thresholds[0], std::max(thresholds[0], thresholds[count - 1]));
    for (uint32_t i = 0; i + 1 < count; ++i)
    {
        const float low = thresholds[i];
        const float high = thresholds[i + 1];
        if (value >= low && value <= high)
        {
            const float span = high - low;
            // Thresholds 0, 1, 3 with value 1.5 and weight 0.5 pick the span 1 to 3: t = 0.25, so
            // the children get 0.375 and 0.125. Equal thresholds would divide by zero, so the
            // lower child takes everything.
            const float t = span > 0.0f ? (value - low) / span : 0.0f;
            nodeWeights[node.m_ChildIndices[i]] += weight * (1.0f - t);
            nodeWeights[node.m_ChildIndices[i + 1]] += weight * t;
            return;
        }
    }
    // Reached with a single child, where there is no pair to loop over: it takes the full weight.
    nodeWeights[node.m_ChildIndices[count - 1]] += weight;
}

void WeighDirect(const BlendTreeNodeConstant& node, const ValueArrayConstant* parameters, const ValueArray* values,
    float weight, float* nodeWeights)
{
    const uint32_t count = node.m_ChildIndices.count;
    const BlendDirectDataConstant& data = *node.m_BlendDirectData;
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        sum += std::max(0.0f, ParameterValue(parameters, values, data.m_ChildBlendEventIDArray[i]));
    // Scales down only. Values 1 and 3 sum to 4 and become 0.25 and 0.75, while a sum of 0.5 is
    // left as it is. The test also keeps a sum of 0 from being a divisor.
    const float scale = data.m_NormalizedBlendValues && sum > 1.0f ? 1.0f / sum : 1.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float value = std::max(0.0f, ParameterValue(parameters, values, data.m_ChildBlendEventIDArray[i]));
        nodeWeights[node.m_ChildIndices[i]] += weight * value * scale;
    }
}
} // namespace

void ComputeBlendTreeNodeWeights(const BlendTreeConstant& tree, const ValueArrayConstant* parameters,
    const ValueArray* values, float* nodeWeights)
{
    const uint32_t nodeCount = tree.m_NodeArray.count;
    std::fill(nodeWeights, nodeWeights + nodeCount, 0.0f);
    if (nodeCount == 0)
        return;
    nodeWeights[0] = 1.0f;
    // Children stand after their parent (checked on load), so one pass in order settles them.
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[i];
        // Leaves have nothing to hand on, and below a node of weight 0 the children simply keep
        // what they have from other parents or the initial fill.
        if (node.m_ChildIndices.empty() || nodeWeights[i] <= 0.0f)
            continue;
        if (node.m_BlendType == 0)
            Weigh1d(node, ParameterValue(parameters, values, node.m_BlendEventID), nodeWeights[i], nodeWeights);
        else if (node.m_BlendType == 4)
            WeighDirect(node, parameters, values, nodeWeights[i], nodeWeights);
    }
}
