// Local-to-global conversion of a 60-node skeleton pose, 10,000 times, beside a plain loop of the
// same parent-child products as 4x4 matrices; and a root-motion mix of 8 inputs beside a plain
// weighted sum of the same vectors.
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
using namespace animrt::math;

constexpr uint32_t kSkeletonNodes = 60;
// With 60 nodes, one iteration handles 600,000 node transforms.
constexpr int kPoseConversions = 10000;

// Five chains of twelve nodes hanging from the root, a rig's usual shape.
struct BenchmarkRig
{
    animrt::memory::ChainedAllocator allocator;
    Skeleton skeleton {};
    // The skeleton is pointed at the data of these two vectors, so they get their full size here
    // and must not be resized afterwards.
    std::vector<SkeletonNode> nodes = std::vector<SkeletonNode>(kSkeletonNodes);
    std::vector<uint32_t> ids = std::vector<uint32_t>(kSkeletonNodes);
    SkeletonPose* local = CreateSkeletonPose(kSkeletonNodes, allocator);
    SkeletonPose* global = CreateSkeletonPose(kSkeletonNodes, allocator);

    BenchmarkRig()
    {
        for (uint32_t i = 0; i < kSkeletonNodes; ++i)
        {
            // Nodes 1, 13, 25, 37 and 49 hang from the root, and the others follow their
            // predecessor: node 13 has parent 0, node 14 has parent 13. A parent always has the
            // lower index, which the matrix peer's single forward pass needs.
            nodes[i] = {i == 0 ? -1 : ((i - 1) % 12 == 0 ? 0 : int32_t(i) - 1), -1};
            ids[i] = i;
            // Translations and rotations vary by node, and the rotations are normalised to be
            // valid unit quaternions.
            local->m_X.Get()[i] = {float4(0.1f * float(i % 7), 0.5f, 0, 0), quatNormalize(float4(0.05f * float(i % 5), 0.1f, 0, 1)),
                float4(1, 1, 1, 1)};
        }
        skeleton.m_NodeCount = kSkeletonNodes;
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
    }
};

void BM_ComputeGlobalPose(benchmark::State& state)
{
    BenchmarkRig rig;
    for (auto _ : state)
    {
        for (int n = 0; n < kPoseConversions; ++n)
        {
            ComputeGlobalPose(rig.skeleton, *rig.local, *rig.global);
            // The inputs never change, so without this the compiler could treat the repeated
            // conversions as redundant.
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(rig.global->m_X.Get()[kSkeletonNodes - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kPoseConversions * kSkeletonNodes);
}
BENCHMARK(BM_ComputeGlobalPose)->Unit(benchmark::kMillisecond);

// The peer: the locals as column-major 4x4 matrices, each global a full 4x4 product.
using Matrix4 = std::array<float, 16>;

// The element at a row and column sits at column * 4 + row, so r[13] is row 1 of a times column 3
// of b. The result applies b first and then a, which is why the parent's global is passed as a.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r {};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            r[column * 4 + row] = sum;
        }
    }
    return r;
}

void BM_PlainMatrixProductsPeer(benchmark::State& state)
{
    BenchmarkRig rig;
    std::vector<Matrix4> local(kSkeletonNodes);
    std::vector<Matrix4> global(kSkeletonNodes);
    for (uint32_t i = 0; i < kSkeletonNodes; ++i)
    {
        // Converted once ahead of the timed loop, so the peer measures matrix products alone.
        const SkeletonMatrix m = XformToMatrix(rig.local->m_X.Get()[i]);
        for (int c = 0; c < 4; ++c)
        {
            const float4& column = m.m_Columns[c];
            local[i][c * 4 + 0] = column.x;
            local[i][c * 4 + 1] = column.y;
            local[i][c * 4 + 2] = column.z;
            // The bottom row is written as 0, 0, 0, 1, whatever the fourth component of the column
            // holds.
            local[i][c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
        }
    }
    for (auto _ : state)
    {
        for (int n = 0; n < kPoseConversions; ++n)
        {
            // The root's parent index is -1, which would become a huge index once cast to
            // unsigned, so the root is copied and the loop starts at 1.
            global[0] = local[0];
            for (uint32_t i = 1; i < kSkeletonNodes; ++i)
                global[i] = Multiply(global[uint32_t(rig.nodes[i].m_ParentIndex)], local[i]);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(global.back());
    }
    state.SetItemsProcessed(state.iterations() * kPoseConversions * kSkeletonNodes);
}
BENCHMARK(BM_PlainMatrixProductsPeer)->Unit(benchmark::kMillisecond);

constexpr int kMotionInputs = 8;

// Each input gets its own velocity, turn and translation from k, and the same transform serves as
// motion, start and stop.
std::vector<RootMotionOutput> MotionInputs()
{
    std::vector<RootMotionOutput> inputs(kMotionInputs);
    for (int k = 0; k < kMotionInputs; ++k)
    {
        RootMotionOutput& input = inputs[size_t(k)];
        input.m_Velocity = float4(float(k), 1, 0, 0);
        input.m_AngularVelocity = float4(0, 0.1f * float(k), 0, 0);
        input.m_MotionX = {float4(float(k), 0, 1, 0), quatNormalize(float4(0, 0.1f * float(k), 0, 1)), float4(1, 1, 1, 1)};
        input.m_MotionStartX = input.m_MotionX;
        input.m_MotionStopX = input.m_MotionX;
        input.m_GravityWeight = 1.0f;
    }
    return inputs;
}

void BM_RootMotionMixEightInputs(benchmark::State& state)
{
    const std::vector<RootMotionOutput> inputs = MotionInputs();
    const RootMotionFlags flags {true, false, HumanPoseMask()};
    RootMotionOutput mix;
    for (auto _ : state)
    {
        // mix lives outside the loop, so it is zeroed before each pass; otherwise the inputs would
        // pile up across iterations.
        RootMotionZero(mix);
        float sum = 0.0f;
        for (const RootMotionOutput& input : inputs)
        {
            RootMotionAddWeighted(mix, input, flags, 0.125f);
            // 0.125 is exact in binary, so eight additions give exactly 1 for the completing call.
            sum += 0.125f;
        }
        RootMotionComplete(mix, flags, sum);
        benchmark::DoNotOptimize(mix.m_MotionX);
    }
}
BENCHMARK(BM_RootMotionMixEightInputs);

// The peer: the same eleven vectors per input summed with the weight, nothing aligned or normalised.
void BM_PlainMotionWeightedSumPeer(benchmark::State& state)
{
    const std::vector<RootMotionOutput> inputs = MotionInputs();
    // Two velocities plus translation, rotation and scale of three transforms: 2 + 3 * 3 = 11.
    std::array<float4, 11> sum;
    for (auto _ : state)
    {
        sum.fill(float4());
        for (const RootMotionOutput& input : inputs)
        {
            const float4* vectors[11] = {&input.m_Velocity, &input.m_AngularVelocity, &input.m_MotionX.t, &input.m_MotionX.q,
                &input.m_MotionX.s, &input.m_MotionStartX.t, &input.m_MotionStartX.q, &input.m_MotionStartX.s, &input.m_MotionStopX.t,
                &input.m_MotionStopX.q, &input.m_MotionStopX.s};
            // The bound is the size of sum, so the pointer table above must have as many entries.
            for (size_t v = 0; v < sum.size(); ++v)
                sum[v] = sum[v] + 0.125f * *vectors[v];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainMotionWeightedSumPeer);
} // namespace
