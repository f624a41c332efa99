#include "Runtime/AnimationCore/Constants/HumanPoseMask.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animator/Playables/PlayableGraphLines.h"
#include "Runtime/Animator/Tests/PlayableTestSupport.h"
#include "Runtime/CoreServices/Memory/Prefetch.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace
{
std::vector<const void*> Lines(const PlayableGraphLines& lines)
{
    std::vector<const void*> result;
    for (uint32_t i = 0; i < lines.GetCount(); ++i)
        result.push_back(lines.GetLine(i));
    return result;
}

// Every walk reads a mixer's first line: its vptr, port record and first inline ports on one.
static_assert(alignof(AnimationMixerPlayable) == kPrefetchLineBytes);

uintptr_t LineOf(const void* address)
{
    return reinterpret_cast<uintptr_t>(address) / kPrefetchLineBytes;
}

// An address the walk reads, unless the list already holds its line.
void ExpectLine(std::vector<const void*>& lines, const void* address)
{
    for (const void* line : lines)
    {
        if (LineOf(line) == LineOf(address))
            return;
    }
    lines.push_back(address);
}

// A node's own lines as a walk reads them: the node, its port record and its input ports.
void Expect(std::vector<const void*>& lines, const Playable& node)
{
    ExpectLine(lines, &node);
    ExpectLine(lines, &node.GetConnections());
    if (node.GetInputCount() > 0)
        ExpectLine(lines, node.GetConnections().inputs.data());
}

// Each line once: a second request for a line only takes a miss slot from the others.
void ExpectEachLineOnce(const PlayableGraphLines& lines)
{
    for (uint32_t i = 0; i < lines.GetCount(); ++i)
    {
        for (uint32_t j = 0; j < i; ++j)
            EXPECT_NE(LineOf(lines.GetLine(i)), LineOf(lines.GetLine(j))) << i << " and " << j;
    }
}
} // namespace

TEST(PlayableGraphLines, HoldTheRootsInputsThenEachNodeDepthFirst)
{
    PlayableFixture fixture;
    AnimationMixerPlayable* root = fixture.Node<AnimationMixerPlayable>();
    AnimationMixerPlayable* middle = fixture.Node<AnimationMixerPlayable>();
    FixedValuePlayable* first = fixture.Leaf(1.0f);
    FixedValuePlayable* second = fixture.Leaf(2.0f);
    FixedValuePlayable* last = fixture.Leaf(3.0f);
    ConnectAnimationPlayables(first, middle, 0, -1);
    ConnectAnimationPlayables(second, middle, 0, -1);
    fixture.Connect(root, {{middle, 1.0f}, {last, 0.0f}});

    PlayableGraphLines lines;
    lines.Record(*root);
    std::vector<const void*> expected {root->GetConnections().inputs.data()};
    for (const Playable* node : std::initializer_list<const Playable*> {middle, first, second, last})
        Expect(expected, *node);
    EXPECT_EQ(Lines(lines), expected);
    ExpectEachLineOnce(lines);
    // The mixers start a line, and hold their port record and inline ports on it.
    EXPECT_EQ(LineOf(root->GetConnections().inputs.data()), LineOf(root));
    EXPECT_EQ(LineOf(middle->GetConnections().inputs.data()), LineOf(middle));

    // A later walk of a smaller graph starts over.
    DisconnectAnimationInput(*root, 0);
    fixture.roots.push_back(middle);
    lines.Record(*root);
    expected = {root->GetConnections().inputs.data()};
    Expect(expected, *last);
    EXPECT_EQ(Lines(lines), expected);
    ExpectEachLineOnce(lines);
}

TEST(PlayableGraphLines, AGraphLongerThanTheListOrWithACycleEndsTheWalkWhenFull)
{
    PlayableFixture fixture;
    AnimationMixerPlayable* root = fixture.Node<AnimationMixerPlayable>();
    AnimationMixerPlayable* node = root;
    for (uint32_t depth = 0; depth < PlayableGraphLines::kCapacity; ++depth)
    {
        AnimationMixerPlayable* input = fixture.Node<AnimationMixerPlayable>();
        ConnectAnimationPlayables(input, node, 0, -1);
        node = input;
    }
    fixture.roots.push_back(root);
    PlayableGraphLines lines;
    lines.Record(*root);
    EXPECT_LE(lines.GetCount(), PlayableGraphLines::kCapacity);
    EXPECT_GE(lines.GetCount() + 3, PlayableGraphLines::kCapacity);
    ExpectEachLineOnce(lines);

    // Two nodes feeding each other: the walk must not go round for ever.
    AnimationMixerPlayable* a = fixture.Node<AnimationMixerPlayable>();
    AnimationMixerPlayable* b = fixture.Node<AnimationMixerPlayable>();
    ConnectAnimationPlayables(b, a, 0, -1);
    Playable::Connect(a, b, 0, -1);
    lines.Record(*a);
    EXPECT_LE(lines.GetCount(), PlayableGraphLines::kCapacity);
    std::vector<const void*> cycle {a->GetConnections().inputs.data()};
    Expect(cycle, *b);
    Expect(cycle, *a);
    EXPECT_EQ(Lines(lines), cycle);
    ExpectEachLineOnce(lines);
    // Broken again before the fixture destroys the trees.
    b->DisconnectInput(0);
    fixture.roots.push_back(a);
}

TEST(PlayableGraphLines, RecordIfChangedKeepsTheListUntilAnyNodesInputsChange)
{
    PlayableFixture fixture;
    AnimationMixerPlayable* root = fixture.Node<AnimationMixerPlayable>();
    FixedValuePlayable* first = fixture.Leaf(1.0f);
    fixture.Connect(root, {{first, 1.0f}});
    PlayableGraphLines lines;
    lines.RecordIfChanged(*root);
    const std::vector<const void*> one = Lines(lines);
    ASSERT_FALSE(one.empty());

    // A weight is no change of shape; the list stays as the walk left it.
    root->SetInputWeight(0, 0.5f);
    lines.RecordIfChanged(*root);
    EXPECT_EQ(Lines(lines), one);

    // Each change of the ports makes the next call walk again.
    FixedValuePlayable* second = fixture.Leaf(2.0f);
    fixture.roots.push_back(second);
    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"connect", [&] { ConnectAnimationPlayables(second, root, 0, -1); }},
        {"disconnect", [&] { DisconnectAnimationInput(*root, 1); }},
        {"clear", [&] { root->ClearInputs(); }},
    };
    for (const Change& change : changes)
    {
        const std::vector<const void*> before = Lines(lines);
        change.apply();
        lines.RecordIfChanged(*root);
        PlayableGraphLines fresh;
        fresh.Record(*root);
        EXPECT_NE(Lines(fresh), before) << change.name;
        EXPECT_EQ(Lines(lines), Lines(fresh)) << change.name;
    }
    fixture.roots.push_back(first);
}

// With many Animators a controller's frame meets each line of its clip playable cold, once in the
// state machine's step and again in the evaluation: what the evaluation reads keeps to one line,
// and the step's stamp to that line and the next.
TEST(AnimationClipPlayable, AFrameReadsThreeLinesOfTheNode)
{
    PlayableFixture fixture;
    AnimationClipPlayable* clip = fixture.Node<AnimationClipPlayable>();
    const AnimationClipPlayable::Memory& memory = clip->GetMemory();
    const void* evaluated[] = {&memory.clipConstant, &memory.clipBinding, &memory.clipMemory, &memory.clipOutput,
        &clip->m_Time, &clip->m_PreviousTime, &clip->m_TimeScale, &clip->m_CycleOffset, &clip->m_Mirror,
        &clip->m_WriteDefaultValues};
    for (const void* field : evaluated)
        EXPECT_EQ(LineOf(field), LineOf(&memory)) << "an evaluated field lies off the evaluation's line";
    const void* stamped[] = {&clip->m_EventFlags, &clip->m_StateMachineState, &clip->m_StateInfo,
        &clip->m_StateInfo.loop};
    std::set<uintptr_t> lines {LineOf(clip), LineOf(&memory)};
    for (const void* field : stamped)
        lines.insert(LineOf(field));
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(LineOf(&clip->m_StateInfo.loop), LineOf(&memory) + 1);
}

// The descriptor of a one-layer mixer is held in the node: set before more layers connect, it
// stays with its layer when the descriptors move to the heap, and the new layers start cleared.
TEST(AnimationLayerMixerPlayable, DescriptorsOfTheFirstLayerOutliveMoreLayersConnecting)
{
    const HumanPoseMask bodyMask {};
    for (const int layers : {1, 2, 5})
    {
        PlayableFixture fixture;
        const ValueArrayMask* valueMask = fixture.output->valuesMask;
        AnimationLayerMixerPlayable* mixer = fixture.Node<AnimationLayerMixerPlayable>();
        fixture.Connect(mixer, {{fixture.Leaf(4), 1.0f}});
        ASSERT_NE(mixer->GetLayerDescriptor(0), nullptr) << layers;
        *mixer->GetLayerDescriptor(0) = LayerDescriptor {1, 1, valueMask, &bodyMask};
        for (int port = 1; port < layers; ++port)
            ConnectAnimationPlayables(fixture.Leaf(5), mixer, 0, -1);
        ASSERT_EQ(mixer->GetInputCount(), layers);
        const LayerDescriptor& first = *mixer->GetLayerDescriptor(0);
        EXPECT_EQ(first.affectsRootMotion, 1) << layers;
        EXPECT_EQ(first.additive, 1) << layers;
        EXPECT_EQ(first.valueMask, valueMask) << layers;
        EXPECT_EQ(first.bodyMask, &bodyMask) << layers;
        for (int port = 1; port < layers; ++port)
        {
            const LayerDescriptor& added = *mixer->GetLayerDescriptor(port);
            EXPECT_EQ(added.affectsRootMotion, 0) << layers << " " << port;
            EXPECT_EQ(added.additive, 0) << layers << " " << port;
            EXPECT_EQ(added.valueMask, nullptr) << layers << " " << port;
            EXPECT_EQ(added.bodyMask, nullptr) << layers << " " << port;
        }
    }
}
