#include "Runtime/AnimationClips/Tests/ControllerPlayableTestSupport.h"
#include "Runtime/Animator/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimationPosePlayable.h"
#include "Runtime/Animator/Tests/PlayableTestSupport.h"

#include <iterator>

namespace
{
AnimationLayerMixerPlayable* LayerMixerAtPort0(const AnimatorControllerPlayable& playable)
{
    AnimationPlayable* input = playable.GetInputCount() > 0 ? playable.GetAnimationInput(0) : nullptr;
    return input != nullptr ? input->AsLayerMixerPlayable() : nullptr;
}

// Moves the single layer to a new layer mixer and puts that in the old one's place.
void ReplaceLayerMixer(AnimatorControllerPlayable& playable, animrt::memory::Allocator& allocator)
{
    AnimationLayerMixerPlayable* old = LayerMixerAtPort0(playable);
    AnimationPlayable* layer = old->GetAnimationInput(0);
    DisconnectAnimationInput(*old, 0);
    AnimationLayerMixerPlayable* replacement = AnimationLayerMixerPlayable::Construct(allocator);
    ConnectAnimationPlayables(layer, replacement, 0, -1);
    DisconnectAnimationInput(playable, 0);
    ConnectAnimationPlayables(replacement, &playable, 0, 0);
    old->DestroySelf(allocator);
}
} // namespace

// The controller keeps the layer mixer it found and, for a single first layer, the weight and
// blending it gave it: both must be found again after any change to the graph.
TEST_F(ControllerPlayableTest, TheLayerMixerAndItsFirstLayerFollowEachGraphChange)
{
    struct Case
    {
        const char* name;
        bool rebuild; // another controller; else the layer mixer replaced in place
    };
    const Case cases[] = {{"another controller", true}, {"the layer mixer replaced at run time", false}};
    for (const Case& c : cases)
    {
        AnimatorController& additive = Controller({&Machine(1)}, {LayerSetup {0, 0, 1.0f, false, 1}});
        AnimatorController& first = c.rebuild ? Controller({&Machine(1)}, {LayerSetup {0}}) : additive;
        AnimatorControllerPlayable& playable = PlayableOn(&first);
        playable.UpdateStateMachines(0.1f);
        playable.UpdateStateMachines(0.1f);
        ASSERT_EQ(playable.GetLayerMixer(), LayerMixerAtPort0(playable)) << c.name;

        if (c.rebuild)
            playable.SetController(&additive);
        else
            ReplaceLayerMixer(playable, m_Allocator);
        playable.UpdateStateMachines(0.1f);

        AnimationLayerMixerPlayable* mixer = LayerMixerAtPort0(playable);
        ASSERT_NE(mixer, nullptr) << c.name;
        ASSERT_EQ(mixer->GetInputCount(), 1) << c.name;
        EXPECT_EQ(playable.GetLayerMixer(), mixer) << c.name;
        EXPECT_EQ(mixer->GetLayerDescriptor(0)->additive, 1) << c.name;
        EXPECT_EQ(mixer->GetInputWeight(0), 1.0f) << c.name;
    }
}

// Any other layer's weight is the state's, which a step may change: it is written every step.
TEST_F(ControllerPlayableTest, OnlyASingleFirstLayerKeepsItsWeightBetweenSteps)
{
    struct Case
    {
        const char* name;
        bool firstWithoutMachine; // layer 0 names no machine, so layer 1 takes port 0
        int port; // layer 1's
    };
    const Case cases[] = {{"two layers", false, 1}, {"the first layer without its machine", true, 0}};
    for (const Case& c : cases)
    {
        MachineBuilder& machine = Machine(1);
        MachineBuilder& second = Machine(1);
        AnimatorController& controller = c.firstWithoutMachine
            ? Controller({&machine}, {LayerSetup {5}, LayerSetup {0, 0, 0.5f}})
            : Controller({&machine, &second}, {LayerSetup {0}, LayerSetup {1, 0, 0.5f}});
        AnimatorControllerPlayable& playable = PlayableOn(&controller);
        playable.UpdateStateMachines(0.1f);
        ASSERT_NE(playable.GetLayerMixer(), nullptr) << c.name;
        EXPECT_EQ(playable.GetLayerMixer()->GetInputWeight(c.port), 0.5f) << c.name;
        ASSERT_TRUE(playable.SetLayerWeight(1, 0.25f)) << c.name;
        playable.UpdateStateMachines(0.1f);
        EXPECT_EQ(playable.GetLayerMixer()->GetInputWeight(c.port), 0.25f) << c.name;
    }
}

// An interrupted transition freezes the blend the last frame showed, captured from the single
// layer's kept output: that output must be kept even when every state writes defaults.
TEST_F(ControllerPlayableTest, AnInterruptedTransitionHoldsTheLastFramesBlend)
{
    struct Case
    {
        const char* name;
        bool everyStateWritesDefaults;
    };
    const Case cases[] = {{"every state writes defaults", true}, {"a state keeps unanimated values", false}};
    float frozen[2] = {};
    PlayableFixture fixtures[2]; // outlive the playables, bound to their layouts
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        MachineBuilder& machine = Machine(4);
        machine.State(3).m_WriteDefaultValues = c.everyStateWritesDefaults; // never entered
        AnimatorController& controller = Controller({&machine}, {LayerSetup {0}});
        AnimatorControllerPlayable& playable = PlayableOn(&controller);
        PlayableFixture& fixture = fixtures[i];
        const auto frame = [&] {
            playable.UpdateStateMachines(0.1f);
            BindTree(playable, fixture.context);
            playable.PrepareEvaluation(fixture.context, nullptr);
            PlayableEvaluationOutput* target = fixture.output;
            playable.Evaluate(fixture.context, fixture.input, &target);
            return fixture.output->values->m_FloatValues[0];
        };
        frame();
        AnimationPlayable* stateMixer = playable.GetStateMixerTable()[0].mixers[0];
        AnimationPlayable* first = stateMixer->GetAnimationInput(0);
        ASSERT_NE(first, nullptr) << c.name;
        // Stands in for the state's clip, which the fixture's layout does not bind.
        ASSERT_NE(first->GetAnimationInput(0), nullptr) << c.name;
        AnimationPlayable* clip = first->GetAnimationInput(0);
        DisconnectAnimationInput(*first, 0);
        clip->DestroyTree(m_Allocator);
        auto* leaf = ConstructAnimationPlayable<FixedValuePlayable>(m_Allocator);
        leaf->value = 2.0f;
        ConnectAnimationPlayables(leaf, first, 0, 0);
        EXPECT_EQ(frame(), 2.0f) << c.name;
        ASSERT_TRUE(playable.GotoState(0, MachineBuilder::StateID(1), 0.0f, 1.0f, 0.0f)) << c.name;
        const float blended = frame();
        EXPECT_GT(blended, 2.0f) << c.name;
        EXPECT_LT(blended, 10.0f) << c.name;
        ASSERT_TRUE(playable.GotoState(0, MachineBuilder::StateID(2), 0.0f, 1.0f, 0.0f)) << c.name;
        frozen[i] = frame();
        EXPECT_TRUE(MachineOf(playable).m_InInterruptedTransition) << c.name;
        AnimationPlayable* held = stateMixer->GetAnimationInput(0);
        auto* pose = held != nullptr ? dynamic_cast<AnimationPosePlayable*>(held) : nullptr;
        ASSERT_NE(pose, nullptr) << c.name;
        ASSERT_NE(pose->GetSnapshot(), nullptr) << c.name;
        EXPECT_EQ(pose->GetSnapshot()->values->m_FloatValues[0], blended) << c.name;
    }
    EXPECT_EQ(frozen[0], frozen[1]);
}
