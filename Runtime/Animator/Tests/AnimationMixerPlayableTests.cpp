/*
 * Exercises nodes that combine or repeat animation values: a mixer that blends weighted inputs, a
 * layer mixer that stacks outputs and keeps them between evaluations, and a pose node that holds a
 * captured pose. Tests wire leaves of fixed values into a fixture, evaluate into its single
 * output, then read the values together with valuesMask, where 1 means written. The default float
 * is 10 and the default rotation is identity, so a result shows whether it came from an input, a
 * default or a blend. Probe leaves record the previous values handed down, which reveals what the
 * layer mixer carried over.
 */
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/Animator/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimationPosePlayable.h"
#include "Runtime/Animator/Tests/PlayableTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using animrt::math::float4;

// The weight missing from 1 goes to the defaults. At 0.5 the float is 0.5 × 4 + 0.5 × 10 = 7, and
// the rotations (0,0,1,0) and identity add up to (0,0,0.5,0.5), which normalises to 0.7071 in z
// and w.
TEST(AnimationMixerPlayable, OneInputBlendsTowardTheDefaultsBelowFullWeight)
{
    const float4 unnormalised(0, 0, 2, 0);
    const struct
    {
        float weight;
        float expectedFloat;
        float4 expectedRotation;
    } cases[] = {
        {1.0f, 4.0f, unnormalised}, // passes through untouched
        {0.5f, 7.0f, float4(0, 0, 0.70710677f, 0.70710677f)}, // halfway to default 10 and identity
    };
    for (const auto& c : cases)
    {
        PlayableFixture fixture;
        AnimationMixerPlayable* mixer = fixture.Node<AnimationMixerPlayable>();
        // Only the full-weight case gets the rotation of length 2, where an unchanged length
        // proves that nothing was blended. The half-weight case needs a unit rotation, or its
        // result would lean away from the halfway point.
        fixture.Connect(mixer, {{fixture.Leaf(4, c.weight == 1.0f ? unnormalised : float4(0, 0, 1, 0)), c.weight}});
        fixture.Evaluate(*mixer);
        EXPECT_FLOAT_EQ(fixture.Float(), c.expectedFloat) << c.weight;
        ExpectFloat4Near(fixture.Rotation(), c.expectedRotation, "rotation");
        EXPECT_EQ(fixture.output->valuesMask->m_FloatValues[0], 1);
        EXPECT_EQ(fixture.output->valuesMask->m_PositionValues[0], 0) << "nobody wrote it";
    }
}

// Exactly one input above weight 0, at weight 1, wherever it stands among the ports: its output as
// it is (here a rotation of length 2); any other mix blends, which renormalises.
TEST(AnimationMixerPlayable, OnlyALoneFullWeightInputPassesThrough)
{
    const float4 unnormalised(0, 0, 2, 0);
    // Any weight above 0 makes an input active, without a tolerance: 1e-7 beside a full weight
    // already forces a blend. A lone input at 2 is not at weight 1, so it blends as well.
    const struct
    {
        float weights[3];
        bool passes;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, 1.0f}, true},
        {{0.0f, 1.0f, 0.0f}, true},
        {{1.0f, 1.0f, 0.0f}, false},
        {{0.0f, 1.0f, 1e-7f}, false},
        {{0.0f, 0.999f, 0.0f}, false},
        {{2.0f, 0.0f, 0.0f}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.weights[0]) + " " + std::to_string(c.weights[1]) + " " + std::to_string(c.weights[2]));
        PlayableFixture fixture;
        AnimationMixerPlayable* mixer = fixture.Node<AnimationMixerPlayable>();
        fixture.Connect(mixer,
            {{fixture.Leaf(4, unnormalised), c.weights[0]}, {fixture.Leaf(4, unnormalised), c.weights[1]},
                {fixture.Leaf(4, unnormalised), c.weights[2]}});
        fixture.Evaluate(*mixer);
        // The three leaves hold the same rotation, so only its length tells the two paths apart: a
        // squared length of 4 when passed through, 1 after a blend.
        if (c.passes)
            EXPECT_EQ(fixture.Rotation(), unnormalised);
        else
            EXPECT_NEAR(animrt::math::dot(fixture.Rotation(), fixture.Rotation()), 1.0f, 1e-5f);
    }
}

// The weights add up to 2 and the float is not divided by that: 1 × 3 + 1 × 5 = 8, with no share
// left for the default 10. The rotations sum to (0,0,1,1) and are scaled back to length 1. The
// leaf of 100 has weight 0 and must leave no trace.
TEST(AnimationMixerPlayable, WeightsAboveOneKeepTheSumAndRenormaliseRotations)
{
    PlayableFixture fixture;
    AnimationMixerPlayable* mixer = fixture.Node<AnimationMixerPlayable>();
    fixture.Connect(mixer,
        {{fixture.Leaf(3, float4(0, 0, 0, 1)), 1.0f}, {fixture.Leaf(5, float4(0, 0, 1, 0)), 1.0f},
            {fixture.Leaf(100), 0.0f}});
    fixture.Evaluate(*mixer);
    EXPECT_FLOAT_EQ(fixture.Float(), 8.0f);
    ExpectFloat4Near(fixture.Rotation(), float4(0, 0, 0.70710677f, 0.70710677f), "renormalised");
}

TEST(AnimationMixerPlayable, NoActiveInputWritesNothing)
{
    PlayableFixture fixture;
    AnimationMixerPlayable* mixer = fixture.Node<AnimationMixerPlayable>();
    fixture.Connect(mixer, {{fixture.Leaf(3), 0.0f}});
    // Every mask entry starts as written, so the 0 found afterwards must come from the evaluation
    // and not from an output that was clear to begin with.
    SetValueMask(*fixture.output->valuesMask, true);
    fixture.Evaluate(*mixer);
    EXPECT_EQ(fixture.output->valuesMask->m_FloatValues[0], 0);
}

namespace
{
// The descriptor is dereferenced unchecked, so the index must name an existing layer; the caller
// connects the inputs first.
LayerDescriptor& Layer(AnimationLayerMixerPlayable& mixer, int layer)
{
    return *mixer.GetLayerDescriptor(layer);
}
} // namespace

// Were the weight of 0.25 applied against the default, the float would be 0.25 × 4 + 0.75 × 10 =
// 8.5. The exact 4 shows that a lone layer is taken whole.
TEST(AnimationLayerMixerPlayable, ASingleLayerIgnoresItsWeight)
{
    PlayableFixture fixture;
    AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
    fixture.Connect(mixer, {{fixture.Leaf(4), 0.25f}});
    fixture.Evaluate(*mixer);
    EXPECT_EQ(fixture.Float(), 4.0f);
    EXPECT_EQ(fixture.output->valuesMask->m_FloatValues[0], 1);
    EXPECT_EQ(mixer->GetLayerOutputs()[0]->values->m_FloatValues[0], 4.0f) << "kept for the next evaluation";
}

// An output no reader asks for is not kept; what the layer writes is the same either way.
TEST(AnimationLayerMixerPlayable, ASingleLayerOutputNobodyReadsIsNotKept)
{
    for (const bool unread : {false, true})
    {
        PlayableFixture fixture;
        AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
        fixture.Connect(mixer, {{fixture.Leaf(4, animrt::math::float4(0, 1, 0, 0)), 1.0f}});
        mixer->SetSingleLayerOutputUnread(unread);
        fixture.Evaluate(*mixer);
        EXPECT_EQ(fixture.Float(), 4.0f) << unread;
        EXPECT_EQ(fixture.Rotation().y, 1.0f) << unread;
        EXPECT_EQ(fixture.output->valuesMask->m_FloatValues[0], 1) << unread;
        // The kept output starts from the default 10 and still holds it when marked unread,
        // although the fixture's output received the 4 in both cases.
        EXPECT_EQ(mixer->GetLayerOutputs()[0]->values->m_FloatValues[0], unread ? 10.0f : 4.0f) << unread;
    }
}

namespace
{
// A leaf that reports the previous values it was given.
class PreviousValueProbe : public FixedValuePlayable
{
public:
    // -1 stands for no previous values at all, and differs from both the default 10 and the leaf
    // values used here.
    float seen = -1.0f;
    void Evaluate(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput** output) override
    {
        // Recorded before the base class runs, so nothing written by this evaluation can show up
        // in it.
        seen = input.previousValues != nullptr ? input.previousValues->m_FloatValues[0] : -1.0f;
        FixedValuePlayable::Evaluate(context, input, output);
    }
};

// A layer mixer of one layer, a probe of value 4.
struct ProbedLayer
{
    // Must stay the first member: members are initialised in declaration order, and the two below
    // are created through it.
    PlayableFixture fixture;
    AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
    PreviousValueProbe* leaf = fixture.Node<PreviousValueProbe>();

    ProbedLayer()
    {
        leaf->value = 4;
        fixture.Connect(mixer, {{leaf, 1.0f}});
    }
};
} // namespace

// A single layer whose output is unread gives no previous values (no state of it inherits any);
// one kept gives its own output of the last evaluation.
TEST(AnimationLayerMixerPlayable, ASingleLayerGivesPreviousValuesOnlyWhenItsOutputIsRead)
{
    // When kept, the first evaluation sees the default 10 and the second the 4 written by the
    // first. When unread, the pointer handed down is null both times, which the probe reports as
    // -1. The mixer's result is 4 throughout.
    const struct
    {
        bool unread;
        float firstSeen;
        float secondSeen;
    } cases[] = {{false, 10.0f, 4.0f}, {true, -1.0f, -1.0f}};
    for (const auto& c : cases)
    {
        ProbedLayer layer;
        PlayableFixture& fixture = layer.fixture;
        AnimationLayerMixerPlayable* mixer = layer.mixer;
        PreviousValueProbe* leaf = layer.leaf;
        mixer->SetSingleLayerOutputUnread(c.unread);
        fixture.Evaluate(*mixer);
        EXPECT_EQ(leaf->seen, c.firstSeen) << c.unread;
        EXPECT_EQ(fixture.Float(), 4.0f) << c.unread;
        fixture.Evaluate(*mixer);
        EXPECT_EQ(leaf->seen, c.secondSeen) << c.unread;
        EXPECT_EQ(fixture.Float(), 4.0f) << c.unread;
    }
}

// The first layer's output is held apart from the kept outputs' array: it follows them when they
// are made again for a new binding, and goes with them.
TEST(AnimationLayerMixerPlayable, TheFirstLayerOutputFollowsTheKeptOutputs)
{
    const struct
    {
        const char* name;
        bool bindAgain;
        float seen; // the previous value the layer is given after the outputs went
    } cases[] = {{"bound again", true, 10.0f}, {"left unbound", false, -1.0f}};
    for (const auto& c : cases)
    {
        ProbedLayer layer;
        PlayableFixture& fixture = layer.fixture;
        AnimationLayerMixerPlayable* mixer = layer.mixer;
        PreviousValueProbe* leaf = layer.leaf;
        // Two evaluations are needed before the unbind: the first fills the kept output, the
        // second proves that the leaf is really given it.
        fixture.Evaluate(*mixer);
        fixture.Evaluate(*mixer);
        ASSERT_EQ(leaf->seen, 4.0f) << c.name;
        mixer->Unbind();
        EXPECT_EQ(mixer->GetLayerOutput(0), nullptr) << c.name;
        if (c.bindAgain)
            mixer->Bind(fixture.context);
        // After a new Bind the separately held pointer must equal the first element of the new
        // array. Without one the array is empty and the pointer has to be null, not left pointing
        // at the released output.
        ASSERT_EQ(mixer->GetLayerOutput(0), mixer->GetLayerOutputs().empty() ? nullptr : mixer->GetLayerOutputs()[0])
            << c.name;
        // Evaluate takes an array of output pointers, so a single target is passed as the address
        // of a local pointer.
        PlayableEvaluationOutput* target = fixture.output;
        mixer->Evaluate(fixture.context, fixture.input, &target);
        // New outputs start from the defaults, so the leaf sees 10 and not the 4 from before the
        // unbind; without outputs it is given null.
        EXPECT_EQ(leaf->seen, c.seen) << c.name;
    }
}

TEST(AnimationLayerMixerPlayable, LayersOverrideOrAddAndOnlyOverridesCarryRootMotion)
{
    const struct
    {
        bool additive;
        uint8_t affectsRootMotion;
        float expectedFloat;
        float expectedVelocity;
    } cases[] = {
        {false, 1, 6.0f, 3.0f}, // halfway from 4 to 8; velocity halfway from 2 to 4
        {false, 0, 6.0f, 2.0f}, // the layer's skeleton mask leaves out the root motion node
        {true, 1, 8.0f, 2.0f}, // 4 + 0.5 × 8; additive layers never move the root
    };
    // The last case keeps affectsRootMotion at 1, so its velocity of 2 shows that being additive
    // is enough to leave the root alone.
    for (const auto& c : cases)
    {
        PlayableFixture fixture(true);
        AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
        FixedValuePlayable* base = fixture.Leaf(4);
        FixedValuePlayable* top = fixture.Leaf(8);
        base->velocity = float4(2, 0, 0, 0);
        top->velocity = float4(4, 0, 0, 0);
        fixture.Connect(mixer, {{base, 1.0f}, {top, 0.5f}});
        // The base layer carries root motion in all cases, which makes its velocity of 2 the
        // result whenever the top layer adds nothing.
        Layer(*mixer, 0).affectsRootMotion = 1;
        Layer(*mixer, 1).affectsRootMotion = c.affectsRootMotion;
        Layer(*mixer, 1).additive = c.additive ? 1 : 0;
        fixture.Evaluate(*mixer);
        EXPECT_FLOAT_EQ(fixture.Float(), c.expectedFloat) << c.additive << int(c.affectsRootMotion);
        EXPECT_FLOAT_EQ(fixture.output->motion->m_Velocity.x, c.expectedVelocity)
            << c.additive << int(c.affectsRootMotion);
        EXPECT_EQ(fixture.output->valuesMask->m_FloatValues[0], 1) << "written after the final inversion";
        // No leaf writes the position, so it must read as unwritten in the same sense of the mask
        // as the float above.
        EXPECT_EQ(fixture.output->valuesMask->m_PositionValues[0], 0);
    }
}

TEST(AnimationLayerMixerPlayable, LaterLayersReadTheFirstLayersOutputAsPreviousValues)
{
    PlayableFixture fixture;
    AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
    PreviousValueProbe* first = fixture.Node<PreviousValueProbe>();
    PreviousValueProbe* second = fixture.Node<PreviousValueProbe>();
    first->value = 4;
    second->value = 8;
    fixture.Connect(mixer, {{first, 1.0f}, {second, 1.0f}});
    fixture.Evaluate(*mixer);
    EXPECT_EQ(first->seen, 10.0f) << "the defaults the outputs start from";
    EXPECT_EQ(second->seen, 4.0f) << "the first layer of this evaluation";
    // A new value separates the two sources: the first layer must still see the old 4, the second
    // already the 5 of this evaluation. With 4 left in place both would read the same.
    first->value = 5;
    fixture.Evaluate(*mixer);
    EXPECT_EQ(first->seen, 4.0f) << "its own output of the last evaluation";
    EXPECT_EQ(second->seen, 5.0f);
}

TEST(AnimationPosePlayable, RepeatsThePoseOfTheFrameItWasCreatedIn)
{
    PlayableFixture fixture;
    AnimationPosePlayable* pose = fixture.Node<AnimationPosePlayable>();
    fixture.roots.push_back(pose);
    BindTree(*pose, fixture.context);
    // Requested before the first PrepareEvaluation, which takes the pose from the layer output it
    // is given.
    pose->SetCaptureRequested(true);

    PlayableEvaluationOutput* layer = CreateNodeOutput(*fixture.constant, false, false, true, fixture.allocator);
    layer->values->m_FloatValues[0] = 3.0f;
    layer->valuesMask->m_FloatValues[0] = 1;
    // The first round captures 3. The later rounds hand over 7 and 9, and the pose has to ignore
    // them because the request has been used up.
    for (float later : {3.0f, 7.0f, 9.0f})
    {
        layer->values->m_FloatValues[0] = later;
        pose->PrepareEvaluation(fixture.context, layer);
        PlayableEvaluationOutput* target = fixture.output;
        pose->Evaluate(fixture.context, fixture.input, &target);
        EXPECT_EQ(fixture.Float(), 3.0f) << later;
        EXPECT_EQ(fixture.output->valuesMask->m_FloatValues[0], 1);
    }
    // This output was created by the test outside the node tree, so the test frees it, with the
    // allocator it came from.
    FreeNodeOutput(layer, fixture.allocator);
}
