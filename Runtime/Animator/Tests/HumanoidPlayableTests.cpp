#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/Animator/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimationPosePlayable.h"
#include "Runtime/Animator/Tests/HumanoidAvatar.h"
#include "Runtime/Animator/Tests/PlayableTestSupport.h"

#include <gtest/gtest.h>

using animrt::math::float4;

namespace
{
// A leaf that also writes a fixed human pose (into both poses) and a gravity weight.
class FixedPosePlayable : public FixedValuePlayable
{
public:
    float muscle = 0.0f; // body muscle 0
    float finger = 0.0f; // first finger muscle of both hands
    float4 rootRotation {0, 0, 0, 1};
    float gravityWeight = 0.0f;

    void Evaluate(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput** output) override
    {
        FixedValuePlayable::Evaluate(context, input, output);
        PlayableEvaluationOutput& out = **output;
        for (HumanPose* pose : {out.humanPose, out.secondHumanPose})
        {
            if (pose == nullptr)
                continue;
            HumanPoseClear(*pose);
            pose->m_DoFArray[0] = muscle;
            pose->m_LeftHandPose.m_DoFArray[0] = finger;
            pose->m_RightHandPose.m_DoFArray[0] = finger;
            pose->m_RootX.q = rootRotation;
        }
        if (out.motion != nullptr)
            out.motion->m_GravityWeight = gravityWeight;
    }
};

// The playable fixture with a humanoid context over HumanoidAvatar: an output with motion and two
// human poses.
struct HumanoidPlayableFixture : PlayableFixture
{
    HumanoidAvatar avatar {allocator};

    HumanoidPlayableFixture()
    {
        FreeNodeOutput(output, allocator);
        output = CreateNodeOutput(*constant, false, true, false, allocator);
        context.humanoid = 1;
        context.noSecondHumanPose = 0;
        context.avatarConstant = avatar.constant;
    }
    FixedPosePlayable* Pose(float muscle, float finger, const float4& rootRotation = float4(0, 0, 0, 1))
    {
        FixedPosePlayable* leaf = Node<FixedPosePlayable>();
        leaf->muscle = muscle;
        leaf->finger = finger;
        leaf->rootRotation = rootRotation;
        return leaf;
    }
    const HumanPose& First() const { return *output->humanPose; }
    const HumanPose& Second() const { return *output->secondHumanPose; }
};

// Every mask bit but the ones named.
HumanPoseMask MaskWithout(std::initializer_list<uint32_t> bits)
{
    HumanPoseMask mask = FullHumanPoseMask();
    uint32_t* words[3] = {&mask.word0, &mask.word1, &mask.word2};
    for (uint32_t bit : bits)
        *words[bit / 32] &= ~(1u << (bit % 32));
    return mask;
}
} // namespace

TEST(HumanoidMixer, HumanPosesBlendByWeightAndRotationsCompleteTowardIdentity)
{
    const float4 halfTurn(0, 0, 1, 0);
    const float4 quarterTurn(0, 0, 0.70710677f, 0.70710677f);
    const struct
    {
        const char* what;
        std::vector<float> weights;
        float expectedMuscle;
        float4 expectedRoot;
        float expectedGravity;
    } cases[] = {
        // Muscles scaled, the root half way to the identity, the gravity weight divided back.
        {"one input at 0.5", {0.5f}, 2.0f, quarterTurn, 0.8f},
        {"one input at 1.0 passes through", {1.0f}, 4.0f, halfTurn, 0.8f},
        // The second input holds muscle 6 and the identity: sums kept, the root renormalised.
        {"weights summing to 2", {1.0f, 1.0f}, 10.0f, quarterTurn, 0.5f},
    };
    for (const auto& c : cases)
    {
        HumanoidPlayableFixture fixture;
        AnimationMixerPlayable* mixer = fixture.Node<AnimationMixerPlayable>();
        FixedPosePlayable* first = fixture.Pose(4, 1, halfTurn);
        first->gravityWeight = 0.8f;
        if (c.weights.size() == 1)
            fixture.Connect(mixer, {{first, c.weights[0]}});
        else
        {
            FixedPosePlayable* second = fixture.Pose(6, 1);
            second->gravityWeight = 0.2f;
            fixture.Connect(mixer, {{first, c.weights[0]}, {second, c.weights[1]}});
        }
        fixture.Evaluate(*mixer);
        for (const HumanPose* pose : {&fixture.First(), &fixture.Second()})
        {
            EXPECT_FLOAT_EQ(pose->m_DoFArray[0], c.expectedMuscle) << c.what;
            ExpectFloat4Near(pose->m_RootX.q, c.expectedRoot, c.what);
        }
        EXPECT_NEAR(fixture.output->motion->m_GravityWeight, c.expectedGravity, 1e-6f) << c.what;
    }
}

TEST(HumanoidLayerMixer, LayersBlendHumanPosesWithinTheirBodyMasksAndTheAvatarsHands)
{
    const float4 quarterTurn(0, 0, 0.70710677f, 0.70710677f);
    const float4 halfQuarterTurn(0, 0, 0.4472136f, 0.8944272f); // vector part halved, renormalised
    const struct
    {
        const char* what;
        bool additive;
        float weight;
        HumanPoseMask mask;
        bool avatarHasLeftHand;
        float muscle;
        float leftFinger;
        float rightFinger;
        float4 root;
        float secondMuscle; // the second pose follows only a layer whose mask holds the root
    } cases[] = {
        {"override", false, 1.0f, FullHumanPoseMask(), true, 6, 5, 5, quarterTurn, 6},
        // Neither layer may write the missing hand: it stays at the reset value.
        {"an avatar without a left hand", false, 1.0f, FullHumanPoseMask(), false, 6, 0, 5, quarterTurn, 6},
        {"a mask without the root", false, 1.0f, MaskWithout({0}), true, 6, 5, 5, float4(0, 0, 0, 1), 2},
        {"a mask without muscle 0", false, 1.0f, MaskWithout({1}), true, 2, 5, 5, quarterTurn, 2},
        // Base 2 plus 0.5 × 6; the layer's rotation scaled toward the identity.
        {"additive at 0.5", true, 0.5f, FullHumanPoseMask(), true, 5, 3.5f, 3.5f, halfQuarterTurn, 5},
    };
    for (const auto& c : cases)
    {
        HumanoidPlayableFixture fixture;
        fixture.avatar.Body().m_HasLeftHand = c.avatarHasLeftHand;
        AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
        fixture.Connect(mixer, {{fixture.Pose(2, 1), 1.0f}, {fixture.Pose(6, 5, quarterTurn), c.weight}});
        mixer->GetLayerDescriptor(1)->additive = c.additive ? 1 : 0;
        mixer->GetLayerDescriptor(1)->bodyMask = &c.mask;
        fixture.Evaluate(*mixer);
        const HumanPose& pose = fixture.First();
        EXPECT_FLOAT_EQ(pose.m_DoFArray[0], c.muscle) << c.what;
        EXPECT_FLOAT_EQ(pose.m_LeftHandPose.m_DoFArray[0], c.leftFinger) << c.what;
        EXPECT_FLOAT_EQ(pose.m_RightHandPose.m_DoFArray[0], c.rightFinger) << c.what;
        ExpectFloat4Near(pose.m_RootX.q, c.root, c.what);
        EXPECT_FLOAT_EQ(fixture.Second().m_DoFArray[0], c.secondMuscle) << c.what;
    }
}

TEST(HumanoidLayerMixer, ASingleLayerResetsWhatItsBodyMaskLeavesOut)
{
    HumanoidPlayableFixture fixture;
    AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
    fixture.Connect(mixer, {{fixture.Pose(6, 5, float4(0, 0, 1, 0)), 0.25f}});
    const HumanPoseMask mask = MaskWithout({0, 57});
    mixer->GetLayerDescriptor(0)->bodyMask = &mask;
    fixture.Evaluate(*mixer);
    for (const HumanPose* pose : {&fixture.First(), &fixture.Second()})
    {
        EXPECT_EQ(pose->m_DoFArray[0], 6.0f) << "weight ignored";
        EXPECT_EQ(pose->m_LeftHandPose.m_DoFArray[0], 0.0f);
        EXPECT_EQ(pose->m_RightHandPose.m_DoFArray[0], 5.0f);
        ExpectFloat4Near(pose->m_RootX.q, float4(0, 0, 0, 1), "root reset");
    }
    EXPECT_EQ(mixer->GetLayerOutputs()[0]->humanPose->m_DoFArray[0], 6.0f) << "kept for the next evaluation";
}

TEST(HumanoidPosePlayable, RepeatsTheHumanPoseOfItsCreationFrame)
{
    HumanoidPlayableFixture fixture;
    AnimationPosePlayable* pose = fixture.Node<AnimationPosePlayable>();
    fixture.roots.push_back(pose);
    BindTree(*pose, fixture.context);
    pose->SetCaptureRequested(true);

    PlayableEvaluationOutput* layer = CreateNodeOutput(*fixture.constant, false, true, false, fixture.allocator);
    for (float later : {3.0f, 7.0f})
    {
        for (HumanPose* human : {layer->humanPose, layer->secondHumanPose})
        {
            HumanPoseClear(*human);
            human->m_DoFArray[0] = later;
        }
        layer->motion->m_GravityWeight = later;
        pose->PrepareEvaluation(fixture.context, layer);
        PlayableEvaluationOutput* target = fixture.output;
        pose->Evaluate(fixture.context, fixture.input, &target);
        EXPECT_EQ(fixture.First().m_DoFArray[0], 3.0f) << later;
        EXPECT_EQ(fixture.Second().m_DoFArray[0], 3.0f) << later;
        EXPECT_EQ(fixture.output->motion->m_GravityWeight, 3.0f) << later;
    }
    FreeNodeOutput(layer, fixture.allocator);
}

TEST(HumanoidRootEvaluation, BeginClearsTheHumanPosesAndEndTurnsMotionIntoVelocities)
{
    HumanoidPlayableFixture fixture;
    FixedPosePlayable* root = fixture.Pose(4, 1);
    root->velocity = float4(1, 0, 0, 0);
    fixture.roots.push_back(root);
    for (HumanPose* pose : {fixture.output->humanPose, fixture.output->secondHumanPose})
        pose->m_DoFArray[1] = 5.0f;
    fixture.frame.m_DeltaTime = 0.5f;

    BeginRootEvaluation(fixture.context, fixture.input, *fixture.output);
    EXPECT_EQ(fixture.First().m_DoFArray[1], 0.0f);
    EXPECT_EQ(fixture.Second().m_DoFArray[1], 0.0f);
    PlayableEvaluationOutput* target = fixture.output;
    root->Evaluate(fixture.context, fixture.input, &target);
    EndRootEvaluation(fixture.context, fixture.input, *fixture.output);
    // A humanoid has motion without generic root motion being asked for.
    EXPECT_EQ(fixture.output->motion->m_DeltaTime, 0.5f);
    EXPECT_EQ(fixture.output->motion->m_Velocity.x, 2.0f);
    EXPECT_EQ(fixture.First().m_DoFArray[0], 4.0f);
}

TEST(HumanoidLayerMixer, AHumanoidsLayerMovesTheBodyWhenItsMaskHoldsTheRoot)
{
    const struct
    {
        const char* what;
        bool additive;
        HumanPoseMask mask;
        float expectedVelocity;
    } cases[] = {
        {"override", false, FullHumanPoseMask(), 4.0f},
        {"override without the root", false, MaskWithout({0}), 2.0f},
        {"additive", true, FullHumanPoseMask(), 2.0f},
    };
    for (const auto& c : cases)
    {
        HumanoidPlayableFixture fixture;
        AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
        FixedPosePlayable* base = fixture.Pose(2, 1);
        FixedPosePlayable* top = fixture.Pose(6, 5);
        base->velocity = float4(2, 0, 0, 0);
        top->velocity = float4(4, 0, 0, 0);
        fixture.Connect(mixer, {{base, 1.0f}, {top, 1.0f}});
        // No generic root motion is asked for: the human part alone carries the body's motion.
        mixer->GetLayerDescriptor(1)->affectsRootMotion = 0;
        mixer->GetLayerDescriptor(1)->additive = c.additive ? 1 : 0;
        mixer->GetLayerDescriptor(1)->bodyMask = &c.mask;
        fixture.Evaluate(*mixer);
        EXPECT_EQ(fixture.output->motion->m_Velocity.x, c.expectedVelocity) << c.what;
    }
}

TEST(HumanoidLayerMixer, UnboundItRebindsItsStoredOutputsForTheNewContext)
{
    HumanoidPlayableFixture fixture;
    AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
    fixture.Connect(mixer, {{fixture.Pose(2, 1), 1.0f}, {fixture.Pose(6, 5), 1.0f}});
    AnimationPosePlayable* pose = fixture.Node<AnimationPosePlayable>();
    fixture.roots.push_back(pose);
    fixture.context.humanoid = 0; // bound first without an avatar
    fixture.Evaluate(*mixer);
    BindTree(*pose, fixture.context);
    ASSERT_EQ(mixer->GetLayerOutputs()[0]->humanPose, nullptr);
    ASSERT_EQ(pose->GetSnapshot()->humanPose, nullptr);

    // The Animator drops its bindings and binds the graph to its new context.
    mixer->Unbind();
    pose->Unbind();
    fixture.context.humanoid = 1;
    fixture.Evaluate(*mixer);
    BindTree(*pose, fixture.context);
    ASSERT_NE(mixer->GetLayerOutputs()[0]->humanPose, nullptr);
    EXPECT_EQ(mixer->GetLayerOutputs()[1]->humanPose->m_DoFArray[0], 6.0f);
    EXPECT_EQ(fixture.First().m_DoFArray[0], 6.0f);
    EXPECT_NE(pose->GetSnapshot()->humanPose, nullptr);
}
