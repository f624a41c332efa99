/*
 * Covers what concerns a tree of playables as a whole: the order in which nodes are bound,
 * released and destroyed, how a rebind request becomes visible at the root, and what happens
 * around a root evaluation. Connections made while building a graph raise no request, whereas
 * connecting a playable directly to a node does, and PrepareEvaluation on the root clears it. A
 * root evaluation is a fixed sequence on one output: BeginRootEvaluation, the evaluation, then
 * EndRootEvaluation, after which the mask has the opposite meaning.
 */
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animator/Tests/PlayableTestSupport.h"

#include <gtest/gtest.h>

using animrt::math::float4;

// Parents are bound before their inputs and released or destroyed after them, with siblings in
// port order both ways.
TEST(AnimationPlayable, TreesBindPreOrderReleasePostOrderAndDestroyDepthFirst)
{
    PlayableFixture fixture;
    // The nodes keep the address of this list, and it goes out of scope before the fixture does.
    // The tree is therefore destroyed within the test, while the list still exists.
    std::vector<std::string> calls;
    FixedValuePlayable* root = fixture.Leaf(0);
    FixedValuePlayable* middle = fixture.Leaf(0);
    FixedValuePlayable* first = fixture.Leaf(0);
    FixedValuePlayable* second = fixture.Leaf(0);
    for (auto [node, name] : {std::pair {root, "root"}, {middle, "middle"}, {first, "first"}, {second, "second"}})
    {
        node->name = name;
        node->calls = &calls;
    }
    // An input port of -1 appends, so the order of these calls sets the port order: first at 0,
    // second at 1.
    ConnectAnimationPlayables(first, middle, 0, -1);
    ConnectAnimationPlayables(second, middle, 0, -1);
    ConnectAnimationPlayables(middle, root, 0, -1);

    BindTree(*root, fixture.context);
    EXPECT_EQ(calls, (std::vector<std::string> {"root:bind", "middle:bind", "first:bind", "second:bind"}));
    calls.clear();
    ReleaseTree(*root);
    EXPECT_EQ(calls, (std::vector<std::string> {"first:release", "second:release", "middle:release", "root:release"}));
    EXPECT_FALSE(middle->IsBound());
    calls.clear();
    // Destroys all four nodes, so none of the node pointers may be used after this.
    root->DestroyTree(fixture.allocator);
    EXPECT_EQ(calls, (std::vector<std::string> {"first:destroy", "second:destroy", "middle:destroy", "root:destroy"}));
    calls.clear(); // destroyed nodes note nothing more
}

TEST(AnimationPlayable, ADirectConnectionAsksEveryAncestorForARebindUntilPrepared)
{
    PlayableFixture fixture;
    AnimationMixerPlayable* root = fixture.Node<AnimationMixerPlayable>();
    AnimationMixerPlayable* middle = fixture.Node<AnimationMixerPlayable>();
    fixture.Connect(root, {{middle, 1.0f}});
    EXPECT_FALSE(root->NeedsRebind()) << "the graph builder's connections ask for nothing";

    FixedValuePlayable* leaf = fixture.Leaf(1);
    // The connection is made on the middle node only, yet the root must report it too, because the
    // root is what gets prepared.
    Playable::Connect(leaf, middle, 0, -1);
    EXPECT_TRUE(middle->NeedsRebind());
    EXPECT_TRUE(root->NeedsRebind());
    root->PrepareEvaluation(fixture.context, nullptr);
    EXPECT_FALSE(root->NeedsRebind());

    // The null connection takes port 1, behind the leaf at port 0, and is removed again. No
    // playable came or went, so no rebind is asked for.
    Playable::Connect(nullptr, middle, 0, -1);
    DisconnectAnimationInput(*middle, 1);
    EXPECT_FALSE(middle->NeedsRebind());
}

// A request made at run time on any node of a graph is seen from the root until one preparation,
// and only once: the next preparation finds nothing, and a later request is seen again. The
// node's family, kept next to the flag, is read by every walk and stays intact.
TEST(AnimationPlayable, ARunTimeRebindRequestOnAnyNodeLastsUntilOnePreparation)
{
    PlayableFixture fixture;
    AnimationLayerMixerPlayable* root = AnimationLayerMixerPlayable::Construct(fixture.allocator);
    AnimationMixerPlayable* middle = fixture.Node<AnimationMixerPlayable>();
    AnimationClipPlayable* clip = AnimationClipPlayable::Construct(fixture.allocator);
    FixedValuePlayable* leaf = fixture.Leaf(1);
    ConnectAnimationPlayables(clip, middle, 0, -1);
    ConnectAnimationPlayables(leaf, middle, 0, -1);
    fixture.Connect(root, {{middle, 1.0f}});
    const struct
    {
        const char* name;
        AnimationPlayable* node;
    } cases[] = {{"layer mixer", root}, {"mixer", middle}, {"clip", clip}, {"leaf", leaf}};
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.name);
        ASSERT_FALSE(root->NeedsRebind());
        // The second round shows that clearing the flag leaves it able to be raised again.
        for (int request = 0; request < 2; ++request)
        {
            // Raises the request without changing the graph: no playable is passed, and the checks
            // after this loop find the same inputs in the same ports.
            item.node->SetInputConnection(nullptr, -1);
            EXPECT_TRUE(item.node->GetNeedsRebindFlag());
            EXPECT_TRUE(root->NeedsRebind()) << "request " << request;
            root->PrepareEvaluation(fixture.context, nullptr);
            EXPECT_FALSE(root->NeedsRebind()) << "request " << request;
            // A second preparation with no request in between must not bring the old one back.
            root->PrepareEvaluation(fixture.context, nullptr);
            EXPECT_FALSE(root->NeedsRebind()) << "request " << request;
        }
        EXPECT_EQ(item.node->GetFamily(), AnimationPlayable::kFamily);
        EXPECT_EQ(root->GetAnimationInput(0), middle);
        EXPECT_EQ(middle->GetAnimationInput(0), clip);
        EXPECT_EQ(middle->GetAnimationInput(1), leaf);
    }
}

TEST(AnimationPlayable, TheRootEvaluationFillsUnwrittenValuesWithDefaultsAndLeavesTheMaskInverted)
{
    PlayableFixture fixture(true);
    AnimationMixerPlayable* root = fixture.Node<AnimationMixerPlayable>();
    fixture.roots.push_back(root);
    // Stale values are planted first. The mixer has no inputs and writes nothing, so finding 10
    // and a zero position later proves that the end step replaced them.
    fixture.output->values->m_FloatValues[0] = 3.0f;
    fixture.output->values->m_PositionValues[0] = float4(5, 5, 5, 0);

    BeginRootEvaluation(fixture.context, fixture.input, *fixture.output);
    fixture.Evaluate(*root);
    EndRootEvaluation(fixture.context, fixture.input, *fixture.output);
    EXPECT_EQ(fixture.Float(), 10.0f);
    EXPECT_EQ(fixture.output->values->m_PositionValues[0], float4());
    EXPECT_EQ(fixture.output->valuesMask->m_FloatValues[0], 1) << "1 marks a value nobody wrote";
    EXPECT_EQ(fixture.output->valuesMask->m_PositionValues[0], 1);
}

TEST(AnimationPlayable, TheRootEvaluationTurnsDisplacementsIntoVelocities)
{
    // The leaf's 2 is a displacement unless velocities are blended linearly. It is divided by the
    // frame time, 2 / 0.5 = 4, and a frame time of 0 gives 0 instead of a division by zero. With
    // linear blending it is already a velocity and stays 2 for either frame time.
    const struct
    {
        float deltaTime;
        bool linearVelocityBlending;
        float expected;
    } cases[] = {{0.5f, false, 4.0f}, {0.0f, false, 0.0f}, {0.0f, true, 2.0f}, {0.5f, true, 2.0f}};
    for (const auto& c : cases)
    {
        PlayableFixture fixture(true);
        FixedValuePlayable* leaf = fixture.Leaf(1);
        leaf->velocity = float4(2, 0, 0, 0);
        fixture.roots.push_back(leaf);
        // The frame is filled in before the begin step, so all three steps work with the same time
        // and mode.
        fixture.frame.m_DeltaTime = c.deltaTime;
        fixture.frame.m_LinearVelocityBlending = c.linearVelocityBlending;
        BeginRootEvaluation(fixture.context, fixture.input, *fixture.output);
        fixture.Evaluate(*leaf);
        EndRootEvaluation(fixture.context, fixture.input, *fixture.output);
        EXPECT_EQ(fixture.output->motion->m_Velocity.x, c.expected) << c.deltaTime << " " << c.linearVelocityBlending;
        // The frame time is stored with the motion in both modes, including 0.
        EXPECT_EQ(fixture.output->motion->m_DeltaTime, c.deltaTime);
    }
}
