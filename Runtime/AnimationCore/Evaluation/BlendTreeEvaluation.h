#pragma once

#include "Runtime/AnimationCore/Constants/BlendTreeConstant.h"
#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Constants/ValueArrayConstant.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"

#include <span>

struct ClipMuscleConstant;

// The leaf weights of a blend tree for the controller's parameters: each node hands its children
// weights by its blend type, multiplied down from the root (weight 1); the leaves that end with a
// positive weight are listed with their clip's time factor, mirror flag and cycle offset, and the
// tree gets the weighted average duration of its clips.

// The parameters a tree reads; the caller sets both before use.
struct BlendTreeInput
{
    const ValueArrayConstant* m_Parameters;
    const ValueArray* m_Values;
};

struct BlendTreeLeaf
{
    float m_Weight;
    uint32_t m_ClipID; // kBlendTreeNoClip for an empty entry
    float m_TimeFactor;
    bool m_Mirror;
    float m_CycleOffset;
    uint32_t m_LeafIndex; // ordinal among all leaves of the tree, active or not
};

struct BlendTreeOutput
{
    BlendTreeLeaf* m_Entries;
    uint32_t m_Capacity;
    float m_AverageDuration;
};

// Scratch for a tree of m_NodeCount nodes; a node has fewer children than the tree has nodes.
struct BlendTreeWorkspace
{
    float* m_NodeWeights;
    float* m_ChildWeights;
    Vector2f* m_ChildPairs;
    uint32_t m_NodeCount;
};

// The controller's clips by a leaf's "m_ClipID", as their muscle constants (null for an empty
// entry or a clip without one).
using BlendTreeClipList = std::span<const ClipMuscleConstant* const>;

BlendTreeInput* CreateBlendTreeInput(animrt::memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, animrt::memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, animrt::memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, animrt::memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, animrt::memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, animrt::memory::Allocator& allocator);

// Fills output; entries past the last active leaf keep clip id kBlendTreeNoClip. Nodes are
// visited once in array order (a child stands after its parent, checked on load).
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
    BlendTreeWorkspace& workspace, BlendTreeClipList clips);

// The entry of a clip node at a weight, and the node's length in seconds, as the evaluation makes
// them.
BlendTreeLeaf MakeBlendTreeLeaf(const BlendTreeNodeConstant& node, float weight, uint32_t leafOrdinal);
float BlendTreeLeafDuration(const BlendTreeNodeConstant& node, BlendTreeClipList clips);

// One weight per child of node for (x, y); a direct node (type 4) only clears them.
void ComputeBlendNodeWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y);

// Frees every array and record of a blend tree built piecewise from the allocator.
void DestroyBlendTreeConstant(BlendTreeConstant* tree, animrt::memory::Allocator& allocator);
