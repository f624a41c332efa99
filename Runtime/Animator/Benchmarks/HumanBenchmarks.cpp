// The humanoid steps of one frame for a humanoid of 55 bones: a muscle pose retargeted to the
// skeleton, its limb twist spread, and the IK pass with look-at and all four goals; the time per
// call is meant to be read beside a 33.3 ms frame. And the fast sine and two-argument arc tangent
// beside the C library's sinf and atan2f over the same 1024 arguments.
#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanIK.h"
#include "Runtime/Animator/Tests/HumanRig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using namespace animrt::math;

constexpr int kTrigArguments = 1024;

struct HumanoidFrame
{
    // Declared ahead of the poses because their initializers call rig.NewPose().
    HumanRig rig;
    SkeletonPose* local = rig.NewPose();
    SkeletonPose* global = rig.NewPose();
    SkeletonPose* scratch = rig.NewPose();
    // pose is the fixed input that Run only reads; work is the copy that the retarget and IK steps
    // use.
    HumanPose pose;
    HumanPose work;

    HumanoidFrame()
    {
        pose.m_RootX.t = float4(0, 0.95f, 0, 0);
        // Gives every muscle its own repeatable value between -0.3 and 0.3.
        for (uint32_t m = 0; m < HumanPose::kDoFCount; ++m)
            pose.m_DoFArray[m] = 0.3f * std::sin(float(m));
        for (uint32_t f = 0; f < 20; ++f)
        {
            pose.m_LeftHandPose.m_DoFArray[f] = 0.2f * std::cos(float(f));
            pose.m_RightHandPose.m_DoFArray[f] = -0.2f * std::cos(float(f));
        }
        const float4 goals[4] = {float4(0.12f, 0.15f, 0.1f, 0), float4(-0.1f, 0.1f, -0.05f, 0),
            float4(0.4f, 1.2f, 0.3f, 0), float4(-0.45f, 1.3f, 0.2f, 0)};
        for (uint32_t g = 0; g < 4; ++g)
        {
            pose.m_GoalArray[g].m_X
                = {goals[g], quatNormalize(float4(0.1f * float(g), 0.2f, 0, 1)), float4(1, 1, 1, 1)};
            // Full weight on position but partial weights on rotation and hint, so the goals are
            // not all simply on or off.
            pose.m_GoalArray[g].m_WeightT = 1.0f;
            pose.m_GoalArray[g].m_WeightR = 0.8f;
            pose.m_GoalArray[g].m_HintT = goals[g] + float4(0, 0.3f, 0.4f, 0);
            pose.m_GoalArray[g].m_HintWeightT = 0.5f;
        }
        pose.m_LookAtPosition = float4(1, 1.7f, 2, 0);
        pose.m_LookAtWeight = float4(0.5f, 0.3f, 0.8f, 1);
    }

    // Runs the steps in dependency order: muscles to local pose, global pose, twist, global pose
    // again, then IK on the result. Each step reads what the one before left in local, global or
    // work.
    void Run()
    {
        HumanPoseToSkeletonPose(*rig.body, pose, nullptr, xform(), work, *local, *global);
        ComputeGlobalPose(*rig.skeleton, *local, *global);
        DistributeLimbTwist(*rig.body, *local, *global);
        // Global transforms derive from the local ones, so they are rebuilt after the twist step;
        // otherwise IK would start from the pose before it.
        ComputeGlobalPose(*rig.skeleton, *local, *global);
        // The IK solver reads its targets from work, so the look-at and the goal weights and hints
        // are copied over after the retarget call has used work. The goals' m_X is not set here.
        work.m_LookAtPosition = pose.m_LookAtPosition;
        work.m_LookAtWeight = pose.m_LookAtWeight;
        for (uint32_t g = 0; g < 4; ++g)
        {
            work.m_GoalArray[g].m_WeightT = pose.m_GoalArray[g].m_WeightT;
            work.m_GoalArray[g].m_WeightR = pose.m_GoalArray[g].m_WeightR;
            work.m_GoalArray[g].m_HintT = pose.m_GoalArray[g].m_HintT;
            work.m_GoalArray[g].m_HintWeightT = pose.m_GoalArray[g].m_HintWeightT;
        }
        SolveHumanIKCore(*rig.body, work, *local, *global, *scratch);
    }
};

void BM_HumanoidRetargetTwistAndIK(benchmark::State& state)
{
    HumanoidFrame frame;
    for (auto _ : state)
    {
        frame.Run();
        // Exposes the pose pointer to the optimizer; together with the clobber below, this makes
        // the writes behind it count as used.
        benchmark::DoNotOptimize(frame.local->m_X.Get());
        benchmark::ClobberMemory();
    }
    state.counters["bones"] = double(frame.rig.skeleton->m_NodeCount);
}
BENCHMARK(BM_HumanoidRetargetTwistAndIK)->Unit(benchmark::kMicrosecond);

// Evenly spaced from -6 up to but not including 6, in steps of 12 / 1024, about 0.0117. Index 512
// is exactly 0.
std::vector<float> TrigArguments()
{
    std::vector<float> arguments(kTrigArguments);
    for (int i = 0; i < kTrigArguments; ++i)
        arguments[i] = -6.0f + 12.0f * float(i) / float(kTrigArguments);
    return arguments;
}

// The function is a template argument, so the call target is known at compile time and can be
// inlined.
template<float (*Sine)(float)> void SineLoop(benchmark::State& state)
{
    const std::vector<float> arguments = TrigArguments();
    for (auto _ : state)
    {
        // Summing makes each result count; without a use, the calls could be dropped.
        float sum = 0.0f;
        for (float a : arguments)
            sum += Sine(a);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTrigArguments);
}

template<float (*ArcTangent)(float, float)> void ArcTangentLoop(benchmark::State& state)
{
    const std::vector<float> arguments = TrigArguments();
    for (auto _ : state)
    {
        float sum = 0.0f;
        // Pairs each argument with its mirror: i = 0 gives y = -6 and x of about 5.99. y is 0 at i
        // = 512 while x is 0 at i = 511, so the pair (0, 0) never occurs.
        for (int i = 0; i < kTrigArguments; ++i)
            sum += ArcTangent(arguments[i], arguments[kTrigArguments - 1 - i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTrigArguments);
}

// These small wrappers give each function the exact signature the loop templates take.
float EngineSine(float a)
{
    return fastSin(a);
}
float LibrarySine(float a)
{
    return sinf(a);
}
float LibraryArcTangent(float y, float x)
{
    return atan2f(y, x);
}

void BM_FastSine(benchmark::State& state)
{
    SineLoop<EngineSine>(state);
}
void BM_PeerSinf(benchmark::State& state)
{
    SineLoop<LibrarySine>(state);
}
void BM_FastArcTangent2(benchmark::State& state)
{
    ArcTangentLoop<FastArcTangent2>(state);
}
void BM_PeerAtan2f(benchmark::State& state)
{
    ArcTangentLoop<LibraryArcTangent>(state);
}
BENCHMARK(BM_FastSine);
BENCHMARK(BM_PeerSinf);
BENCHMARK(BM_FastArcTangent2);
BENCHMARK(BM_PeerAtan2f);
} // namespace
