/*
 * Checks how blend nodes turn parameter values into child weights, and how a whole tree turns
 * those into weighted leaves and an average duration. The first tests call the weight functions
 * directly on small tables of thresholds or positions. The later ones build a tree with Tree, feed
 * it values through Parameters, and read a Result copied out of the evaluator's output and
 * workspace. Tree's destructor asserts that nothing it allocated is left, so whatever is hung on a
 * tree has to come from that tree's allocator.
 */
#include "Runtime/AnimationCore/Evaluation/BlendNodeWeights.h"
#include "Runtime/AnimationCore/Evaluation/BlendTreeEvaluation.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
using animrt::memory::Allocator;

// Float parameters with ids 1, 2, 3 ... in that order.
struct Parameters
{
    TrackingAllocator allocator;
    ValueArrayConstant* constant = nullptr;
    ValueArray* values = nullptr;
    BlendTreeInput input {};

    // The constant comes first because the value array is created from it. With {0.5f, 1.0f}, id 1
    // reads 0.5 and id 2 reads 1.0.
    Parameters(std::initializer_list<float> floats)
    {
        constant = CreateValueArrayConstant(kFloatType, uint32_t(floats.size()), allocator);
        for (uint32_t i = 0; i < constant->m_ValueArray.count; ++i)
            constant->m_ValueArray[i].m_ID = i + 1;
        values = CreateValueArray(*constant, allocator);
        std::copy(floats.begin(), floats.end(), values->m_FloatValues.begin());
        // Borrows both pointers, so a Parameters has to outlive the evaluations that use its
        // input.
        input = {constant, values};
    }
    ~Parameters()
    {
        DestroyValueArray(values, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
};

// A tree built node by node; Evaluate runs it with a fresh output and workspace.
struct Tree
{
    // Has to stay above constant: members are initialized in declaration order, and constant's
    // initializer already allocates from it.
    TrackingAllocator allocator;
    BlendTreeConstant* constant = blob::NewRecord<BlendTreeConstant>(allocator);
    std::vector<const ClipMuscleConstant*> clips;

    explicit Tree(uint32_t nodeCount) { FillRecords(constant->m_NodeArray, allocator, nodeCount); }
    ~Tree()
    {
        DestroyBlendTreeConstant(constant, allocator);
        EXPECT_EQ(allocator.LiveCount(), 0u);
    }
    BlendTreeNodeConstant& Node(uint32_t i) { return *constant->m_NodeArray[i]; }

    // Leaves m_BlendType as a new record has it. Threshold i belongs to child i, and parameter is
    // an id to look up in the input, not an index.
    void Blend1d(uint32_t node, uint32_t parameter, std::initializer_list<uint32_t> children, std::initializer_list<float> thresholds)
    {
        BlendTreeNodeConstant& n = Node(node);
        n.m_BlendEventID = parameter;
        FillArray(n.m_ChildIndices, allocator, children);
        n.m_Blend1dData.Set(blob::NewRecord<Blend1dDataConstant>(allocator));
        FillArray(n.m_Blend1dData->m_ChildThresholdArray, allocator, thresholds);
    }
    void Direct(uint32_t node, std::initializer_list<uint32_t> children, std::initializer_list<uint32_t> parameters, bool normalized)
    {
        BlendTreeNodeConstant& n = Node(node);
        n.m_BlendType = 4;
        FillArray(n.m_ChildIndices, allocator, children);
        n.m_BlendDirectData.Set(blob::NewRecord<BlendDirectDataConstant>(allocator));
        FillArray(n.m_BlendDirectData->m_ChildBlendEventIDArray, allocator, parameters);
        n.m_BlendDirectData->m_NormalizedBlendValues = normalized;
    }
    // The default duration gives a time factor of 1, since the factor expected below is 1 /
    // duration.
    void Leaf(uint32_t node, uint32_t clip, float duration = 1.0f)
    {
        Node(node).m_ClipID = clip;
        Node(node).m_Duration = duration;
    }

    // Holds copies, so it outlives the output and workspace. nodeWeights is indexed like the
    // tree's nodes; leaves skips the weightless ones and isn't.
    struct Result
    {
        std::vector<BlendTreeLeaf> leaves; // the filled entries
        float averageDuration;
        std::vector<float> nodeWeights;
    };
    // The output and workspace are new in each call, so a tree can be evaluated again without
    // weights left over from an earlier run. capacity bounds how many leaves can be reported.
    Result Evaluate(const BlendTreeInput& input, uint32_t capacity = 8)
    {
        TrackingAllocator scratch;
        BlendTreeOutput* output = CreateBlendTreeOutput(capacity, scratch);
        BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(constant->m_NodeArray.count, scratch);
        EvaluateBlendTree(*constant, input, *output, *workspace, clips);
        Result result {{}, output->m_AverageDuration, {workspace->m_NodeWeights, workspace->m_NodeWeights + workspace->m_NodeCount}};
        // The first entry marked kBlendTreeNoClip ends the list, and the test on j ends it when
        // the output is full. A freshly created entry has clip id 0, which is a usable id, so the
        // marker has to come from the evaluation.
        for (uint32_t j = 0; j < capacity && output->m_Entries[j].m_ClipID != kBlendTreeNoClip; ++j)
            result.leaves.push_back(output->m_Entries[j]);
        DestroyBlendTreeWorkspace(workspace, scratch);
        DestroyBlendTreeOutput(output, scratch);
        EXPECT_EQ(scratch.LiveCount(), 0u);
        return result;
    }
};

std::vector<float> Weights1d(std::initializer_list<float> thresholds, float x)
{
    // Starts at -1, a weight no case expects, so a child left unwritten shows up as a mismatch.
    std::vector<float> weights(thresholds.size(), -1.0f);
    Blend1dWeights(thresholds.begin(), uint32_t(thresholds.size()), x, weights.data());
    return weights;
}

// Between two thresholds the neighbours share by distance: 0 and 2 at 0.5 give (2 - 0.5) / 2 =
// 0.75 and 0.25. Outside the range the end child takes everything, as at -3 and 7. The
// equal-threshold row sums to 2, so 1D weights don't always add up to 1.
TEST(BlendNodeWeights, OneDimensionalNodesShareBetweenNeighbouringThresholds)
{
    const struct
    {
        std::initializer_list<float> thresholds;
        float x;
        std::vector<float> expected;
    } cases[] = {
        {{0, 1}, 0.25f, {0.75f, 0.25f}},
        {{0, 1}, -3, {1, 0}},
        {{0, 1}, 7, {0, 1}},
        {{0, 2}, 0.5f, {0.75f, 0.25f}},
        {{0, 2}, 2, {0, 1}},
        {{0.5f, 0.5f}, 0.5f, {1, 1}}, // equal thresholds: both
        {{-1, 0, 4}, 2, {0, 0.5f, 0.5f}},
        {{-1, 0, 4}, -0.5f, {0.5f, 0.5f, 0}},
    };
    for (const auto& c : cases)
    {
        const std::vector<float> weights = Weights1d(c.thresholds, c.x);
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.expected[i], 1e-6f) << c.x << " child " << i;
    }
}

// What the two enclosing directions leave short of 1 goes to the centre child: (0.25, 0) gives
// 0.25 to (1, 0) and 0.75 to the centre. Without a centre it is split evenly: (0.5, 0) leaves 0.5,
// so 0.125 for each of four children, and (1, 0) ends at 0.5 + 0.125 = 0.625.
TEST(BlendNodeWeights, SimpleDirectionalNodesTakeTheTwoChildrenAroundTheInput)
{
    const std::vector<Vector2f> withCentre = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const std::vector<Vector2f> withoutCentre = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const std::vector<Vector2f> twoCentres = {{0, 0}, {1, 0}, {0, 0}};
    const struct
    {
        const std::vector<Vector2f>* positions;
        Vector2f input;
        std::vector<float> expected;
    } cases[] = {
        {&withCentre, {0.5f, 0.5f}, {0, 0.5f, 0.5f, 0, 0}},
        {&withCentre, {0.25f, 0}, {0.75f, 0.25f, 0, 0, 0}},
        {&withCentre, {2, 0}, {0, 1, 0, 0, 0}}, // the centre's share is negative: none
        {&withCentre, {0, 0}, {1, 0, 0, 0, 0}},
        {&withoutCentre, {0.5f, 0}, {0.625f, 0.125f, 0.125f, 0.125f}},
        {&withoutCentre, {0, 0}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {&twoCentres, {0.5f, 0.5f}, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        std::vector<float> weights(c.positions->size(), -1.0f);
        Blend2dSimpleDirectionalWeights(c.positions->data(), uint32_t(weights.size()), c.input.x, c.input.y, weights.data());
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.expected[i], 1e-6f) << c.input.x << "," << c.input.y << " child " << i;
    }
    float single = 0;
    Blend2dSimpleDirectionalWeights(withCentre.data() + 1, 1, 3, 4, &single);
    EXPECT_EQ(single, 1.0f);
}

// Two-dimensional freeform data for children at the positions, every child the neighbour of
// every other, with the pair tables as a tool derives them.
struct FreeformData
{
    TrackingAllocator allocator;
    Blend2dDataConstant* data = blob::NewRecord<Blend2dDataConstant>(allocator);
    uint32_t n;
    std::vector<Vector2f> pairs;

    // polar picks the table format and has to match the flag later given to Weights: the
    // directional function gets angles and relative lengths, the Cartesian one plain offsets with
    // inverse squared distances.
    FreeformData(std::vector<Vector2f> positions, bool polar)
        : n(uint32_t(positions.size()))
        , pairs(positions.size())
    {
        const auto length = [](Vector2f v) { return std::sqrt(v.x * v.x + v.y * v.y); };
        Vector2f* stored = blob::NewElements<Vector2f>(allocator, n);
        float* magnitudes = blob::NewElements<float>(allocator, n);
        Vector2f* vectors = blob::NewElements<Vector2f>(allocator, n * n);
        float* inverses = blob::NewElements<float>(allocator, n * n);
        for (uint32_t i = 0; i < n; ++i)
        {
            stored[i] = positions[i];
            magnitudes[i] = length(positions[i]);
            for (uint32_t j = 0; j < n; ++j)
            {
                const Vector2f& p = positions[i];
                const Vector2f& q = positions[j];
                // The step from child i to child j sits at i + j * n. With n = 2, child 0 to child
                // 1 is at index 2 and the way back at index 1.
                const size_t at = i + size_t(j) * n;
                if (polar)
                {
                    const float average = (length(p) + length(q)) / 2;
                    inverses[at] = average > 0 ? 1 / average : 0;
                    float angle = 0;
                    if (length(p) > 0 && length(q) > 0)
                    {
                        // The clamp keeps a cosine that rounds past 1 from becoming a NaN. acos
                        // gives no direction, so the cross product supplies the sign: (1, 0) to
                        // (0, 1) is +pi / 2, (1, 0) to (0, -1) is -pi / 2.
                        angle = std::acos(std::clamp((p.x * q.x + p.y * q.y) / (length(p) * length(q)), -1.0f, 1.0f));
                        if (p.x * q.y - p.y * q.x < 0)
                            angle = -angle;
                    }
                    vectors[at] = Vector2f(angle, (length(q) - length(p)) * inverses[at]);
                }
                else
                {
                    vectors[at] = Vector2f(q.x - p.x, q.y - p.y);
                    const float squared = vectors[at].x * vectors[at].x + vectors[at].y * vectors[at].y;
                    // Here the array holds inverse squared distances: an offset of (-1, 1) gives 1
                    // / 2. Coinciding positions, such as a child with itself, get 0 instead of a
                    // division by zero.
                    inverses[at] = squared > 0 ? 1 / squared : 0;
                }
            }
        }
        data->m_ChildPositionArray.Set(stored, n);
        data->m_ChildMagnitudeArray.Set(magnitudes, n);
        data->m_ChildPairVectorArray.Set(vectors, n * n);
        data->m_ChildPairAvgMagInvArray.Set(inverses, n * n);
        MotionNeighborList* lists = blob::NewElements<MotionNeighborList>(allocator, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            uint32_t* neighbours = blob::NewElements<uint32_t>(allocator, n - 1);
            for (uint32_t j = 0, k = 0; j < n; ++j)
            {
                if (j != i)
                    neighbours[k++] = j;
            }
            lists[i].m_NeighborArray.Set(neighbours, n - 1);
        }
        data->m_ChildNeighborListArray.Set(lists, n);
    }

    std::vector<float> Weights(float x, float y, bool polar)
    {
        std::vector<float> weights(n, -1.0f);
        if (polar)
            Blend2dFreeformDirectionalWeights(*data, n, x, y, weights.data(), pairs.data());
        else
            Blend2dFreeformCartesianWeights(*data, n, x, y, weights.data(), pairs.data());
        return weights;
    }
};

// A child's raw weight is the smallest, over its neighbours, of 1 minus the fraction of the way
// the input has moved towards that neighbour; dividing by the sum gives the final weights. In the
// inside case the raw weights 0.75, 0.25 and 0.25 sum to 1.25 and become 0.6, 0.2 and 0.2. In the
// last case the input is halfway in length from the centre to (1, 0), hence 0.5 each.
TEST(BlendNodeWeights, FreeformNodesFollowTheirGradientBands)
{
    const float diagonal = std::sqrt(0.5f);
    const struct
    {
        const char* what;
        std::vector<Vector2f> positions;
        bool polar;
        Vector2f input;
        std::vector<float> expected;
    } cases[] = {
        {"cartesian, between two", {{0, 0}, {1, 0}, {0, 1}}, false, {0.5f, 0}, {0.5f, 0.5f, 0}},
        {"cartesian, on a child", {{0, 0}, {1, 0}, {0, 1}}, false, {0, 1}, {0, 0, 1}},
        {"cartesian, inside", {{0, 0}, {1, 0}, {0, 1}}, false, {0.25f, 0.25f}, {0.6f, 0.2f, 0.2f}},
        {"directional, on a child", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, true, {1, 0}, {1, 0, 0, 0}},
        {"directional, between two", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, true, {diagonal, diagonal}, {0.5f, 0.5f, 0, 0}},
        {"directional, centre and one", {{0, 0}, {1, 0}}, true, {0.5f, 0}, {0.5f, 0.5f}},
    };
    for (const auto& c : cases)
    {
        FreeformData data(c.positions, c.polar);
        const std::vector<float> weights = data.Weights(c.input.x, c.input.y, c.polar);
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.expected[i], 1e-5f) << c.what << " child " << i;
    }
}

// A child's weight is its parameter's value. The first normalized row is divided by its sum of
// 1.4, but the last one sums to 0.8 and is expected unchanged, so a small sum isn't scaled up to
// 1.
TEST(BlendTreeEvaluation, DirectNodesWeighTheirOwnParameters)
{
    const struct
    {
        std::initializer_list<float> values;
        bool normalized;
        std::vector<float> expected;
    } cases[] = {
        {{0.8f, 0.6f, 0}, true, {0.8f / 1.4f, 0.6f / 1.4f, 0}},
        {{0.8f, 0.6f, 0}, false, {0.8f, 0.6f, 0}},
        // A negative value weighs 0 but still lowers the sum.
        {{0.8f, -0.5f, 0.9f}, true, {0.8f / 1.2f, 0, 0.9f / 1.2f}},
        {{0.5f, 0.2f, 0.1f}, true, {0.5f, 0.2f, 0.1f}},
    };
    for (const auto& c : cases)
    {
        Tree tree(4);
        tree.Direct(0, {1, 2, 3}, {1, 2, 3}, c.normalized);
        for (uint32_t leaf = 1; leaf < 4; ++leaf)
            tree.Leaf(leaf, leaf - 1);
        Parameters parameters(c.values);
        const Tree::Result result = tree.Evaluate(parameters.input);
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_NEAR(result.nodeWeights[i + 1], c.expected[i], 1e-6f) << c.normalized << " child " << i;
    }
    // An id of -1, or one the controller lacks, weighs 0.
    Tree unnamed(3);
    // The input holds just id 1, so neither id is found, and leaves of weight 0 aren't reported.
    unnamed.Direct(0, {1, 2}, {0xFFFFFFFF, 9}, false);
    unnamed.Leaf(1, 0);
    unnamed.Leaf(2, 1);
    Parameters parameters({0.5f});
    EXPECT_TRUE(unnamed.Evaluate(parameters.input).leaves.empty());
}

// With parameter 1 at 0.5 the root gives nodes 1 and 2 a half each. Parameter 2 at 1.0 sends node
// 1's half entirely to node 4, so leaves 2 and 4 are reported and leaf 3 drops out. The time
// factors are 1 / 2 and 1 / 0.5.
TEST(BlendTreeEvaluation, LeavesListTheirWeightsTimeFactorsAndOrdinals)
{
    // Root 1D over an inner 1D node and a leaf; the inner node over two leaves.
    Tree tree(5);
    tree.Blend1d(0, 1, {1, 2}, {0, 1});
    tree.Blend1d(1, 2, {3, 4}, {0, 1});
    tree.Leaf(2, 7, 2.0f);
    tree.Leaf(3, 0, 0.0f);
    tree.Leaf(4, 1, 0.5f);
    tree.Node(4).m_Mirror = true;
    tree.Node(4).m_CycleOffset = 0.25f;
    ClipMuscleConstant first;
    first.m_StartTime = 1.0f;
    first.m_StopTime = 3.0f;
    ClipMuscleConstant second;
    second.m_StopTime = 4.0f;
    tree.clips = {&first, &second};

    Parameters parameters({0.5f, 1.0f});
    const Tree::Result result = tree.Evaluate(parameters.input);
    ASSERT_EQ(result.leaves.size(), 2u);
    // In node order: node 2 is leaf 0; node 3 (weight 0) is skipped but counted, so node 4 is leaf 2.
    const BlendTreeLeaf& b = result.leaves[0];
    EXPECT_TRUE(b.m_ClipID == 7 && b.m_LeafIndex == 0 && !b.m_Mirror);
    EXPECT_FLOAT_EQ(b.m_Weight, 0.5f);
    EXPECT_FLOAT_EQ(b.m_TimeFactor, 0.5f);
    const BlendTreeLeaf& a = result.leaves[1];
    EXPECT_TRUE(a.m_ClipID == 1 && a.m_LeafIndex == 2 && a.m_Mirror && a.m_CycleOffset == 0.25f);
    EXPECT_FLOAT_EQ(a.m_Weight, 0.5f);
    EXPECT_FLOAT_EQ(a.m_TimeFactor, 2.0f);
    // |4 × 0.5| × 0.5 + (no clip 7: length 0) × 0.5; the total is 1.
    EXPECT_FLOAT_EQ(result.averageDuration, 1.0f);

    // Two leaves of 0.25: the weighted durations divided by 0.5. Duration 0: time factor 1.
    Tree half(3);
    // Not normalized, so the weights sum to 0.5. The average has to divide by that sum to reach 4
    // * 0.25 / 0.5 = 2 rather than 1.
    half.Direct(0, {1, 2}, {1, 2}, false);
    half.Leaf(1, 0, 0.0f);
    half.Leaf(2, 1, 1.0f);
    half.clips = {&first, &second};
    Parameters quarters({0.25f, 0.25f});
    const Tree::Result halves = half.Evaluate(quarters.input);
    ASSERT_EQ(halves.leaves.size(), 2u);
    EXPECT_EQ(halves.leaves[0].m_TimeFactor, 1.0f);
    EXPECT_FLOAT_EQ(halves.averageDuration, (0 * 0.25f + 4 * 0.25f) / 0.5f);

    // Nothing weighed: duration 1 and every entry empty.
    Parameters none({0.0f, 0.0f});
    const Tree::Result empty = half.Evaluate(none.input);
    EXPECT_TRUE(empty.leaves.empty());
    EXPECT_EQ(empty.averageDuration, 1.0f);
    Tree nothing(0);
    EXPECT_EQ(nothing.Evaluate(none.input).averageDuration, 1.0f);
}

// With parameter 1 at 0.25, node 1 weighs 0.75 and node 2 weighs 0.25. Node 2 can't find id 99 and
// passes its whole 0.25 to node 5; child weights left over from node 1 would give nodes 5 and 6
// 0.05 and 0.2 instead.
TEST(BlendTreeEvaluation, ANodeWithoutItsParameterPlaysItsFirstChild)
{
    // Root 1D (parameter 1) over two 1D nodes: node 1 reads parameter 2, node 2 a parameter the
    // controller lacks. Node 1's child weights must not leak into node 2's children.
    Tree tree(7);
    tree.Blend1d(0, 1, {1, 2}, {0, 1});
    tree.Blend1d(1, 2, {3, 4}, {0, 1});
    tree.Blend1d(2, 99, {5, 6}, {0, 1});
    for (uint32_t leaf = 3; leaf < 7; ++leaf)
        tree.Leaf(leaf, leaf);
    Parameters parameters({0.25f, 0.8f});
    const Tree::Result result = tree.Evaluate(parameters.input);
    EXPECT_NEAR(result.nodeWeights[3], 0.75f * 0.2f, 1e-6f);
    EXPECT_NEAR(result.nodeWeights[4], 0.75f * 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(result.nodeWeights[5], 0.25f);
    EXPECT_FLOAT_EQ(result.nodeWeights[6], 0.0f);

    // A 2D node needs both of its parameters.
    tree.Node(2).m_BlendType = 1;
    // Id 1 is found and 98 isn't, and the one known value must not be used alone: node 5 again
    // gets all of node 2's weight.
    tree.Node(2).m_BlendEventID = 1;
    tree.Node(2).m_BlendEventYID = 98;
    tree.Node(2).m_Blend2dData.Set(blob::NewRecord<Blend2dDataConstant>(tree.allocator));
    FillArray(tree.Node(2).m_Blend2dData->m_ChildPositionArray, tree.allocator, {Vector2f(1, 0), Vector2f(0, 1)});
    const Tree::Result twoD = tree.Evaluate(parameters.input);
    EXPECT_FLOAT_EQ(twoD.nodeWeights[5], 0.25f);
    EXPECT_FLOAT_EQ(twoD.nodeWeights[6], 0.0f);
}

// Records of size 0 have null arrays, and the destroy functions accept those as well as a null
// record. A new entry starts with clip id 0, not the empty marker, and a time factor of 1.
TEST(BlendTreeEvaluation, RecordsAreCreatedAsDescribedAndFreedWhole)
{
    TrackingAllocator allocator;
    BlendTreeOutput* output = CreateBlendTreeOutput(2, allocator);
    EXPECT_EQ(output->m_Capacity, 2u);
    EXPECT_EQ(output->m_AverageDuration, 0.0f);
    const BlendTreeLeaf& entry = output->m_Entries[1];
    EXPECT_TRUE(entry.m_Weight == 0 && entry.m_ClipID == 0 && entry.m_TimeFactor == 1.0f && !entry.m_Mirror && entry.m_CycleOffset == 0);
    BlendTreeOutput* none = CreateBlendTreeOutput(0, allocator);
    EXPECT_EQ(none->m_Entries, nullptr);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(3, allocator);
    EXPECT_EQ(workspace->m_NodeWeights[2] + workspace->m_ChildWeights[2], 0.0f);
    BlendTreeWorkspace* empty = CreateBlendTreeWorkspace(0, allocator);
    EXPECT_TRUE(empty->m_NodeWeights == nullptr && empty->m_ChildWeights == nullptr && empty->m_ChildPairs == nullptr);
    BlendTreeInput* input = CreateBlendTreeInput(allocator);
    EXPECT_EQ(input->m_Values, nullptr);
    DestroyBlendTreeInput(input, allocator);
    DestroyBlendTreeWorkspace(empty, allocator);
    DestroyBlendTreeWorkspace(workspace, allocator);
    DestroyBlendTreeOutput(none, allocator);
    DestroyBlendTreeOutput(output, allocator);
    DestroyBlendTreeOutput(nullptr, allocator);
    DestroyBlendTreeWorkspace(nullptr, allocator);
    DestroyBlendTreeConstant(nullptr, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);

    // A two-dimensional tree built piecewise is freed to the last array.
    Tree tree(3);
    BlendTreeNodeConstant& root = tree.Node(0);
    root.m_BlendType = 3;
    FillArray(root.m_ChildIndices, tree.allocator, {1u, 2u});
    Blend2dDataConstant* data = blob::NewRecord<Blend2dDataConstant>(tree.allocator);
    root.m_Blend2dData.Set(data);
    FillArray(data->m_ChildPositionArray, tree.allocator, {Vector2f(0, 0), Vector2f(1, 0)});
    // The i + j * n layout of FreeformData in Cartesian form: index 1 is child 1 to child 0, index
    // 2 the way back. The distance is 1, so both inverse squares are 1.
    FillArray(data->m_ChildPairVectorArray, tree.allocator, {Vector2f(0, 0), Vector2f(-1, 0), Vector2f(1, 0), Vector2f(0, 0)});
    FillArray(data->m_ChildPairAvgMagInvArray, tree.allocator, {0.0f, 1.0f, 1.0f, 0.0f});
    MotionNeighborList* lists = blob::NewElements<MotionNeighborList>(tree.allocator, 2);
    FillArray(lists[0].m_NeighborArray, tree.allocator, {1u});
    FillArray(lists[1].m_NeighborArray, tree.allocator, {0u});
    data->m_ChildNeighborListArray.Set(lists, 2);
    tree.Leaf(1, 0);
    tree.Leaf(2, 1);
    Parameters parameters({0.25f, 0.0f});
    root.m_BlendEventID = 1;
    root.m_BlendEventYID = 2;
    // The input (0.25, 0) is a quarter of the way to child 1, so child 0 keeps 1 - 0.25 and child
    // 1 keeps 1 - 0.75.
    const Tree::Result result = tree.Evaluate(parameters.input);
    EXPECT_NEAR(result.nodeWeights[1], 0.75f, 1e-6f);
    EXPECT_NEAR(result.nodeWeights[2], 0.25f, 1e-6f);
}
} // namespace
