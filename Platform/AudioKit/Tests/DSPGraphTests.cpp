/*
 * Checks the graph of processing units and channel groups by the level that reaches the output.
 * The tests send constant or counting samples through doubling units, group volumes and pauses, so
 * the route a sound took shows in numbers that can be worked out by hand. After rewiring the graph
 * they mix a frame or two more to see that the sound still arrives. The last test turns to
 * injected failures and the recording of calls.
 */
#include "Platform/AudioKit/Tests/AudioKitTestSupport.h"

#include <cstring>

namespace
{
using DSPGraphTest = AudioKitFixture;

int DoubleIt(AudioKit::DSPState*, float* in, float* out, unsigned int length, int inChannels, int)
{
    // The samples are interleaved, so one pass over frames times channels covers them all. The
    // output width is ignored, which relies on it being the same as the input's.
    for (unsigned int i = 0; i < length * unsigned(inChannels); ++i)
        out[i] = in[i] * 2.0f;
    return 0;
}

AudioKit::DSP* MakeDoubler(AudioKit::System& system, const char* name)
{
    AudioKit::DSPDescription description {};
    // The description starts zeroed and the copy stops one byte short of the array, so even a name
    // that is cut off stays terminated.
    std::strncpy(description.name, name, sizeof(description.name) - 1);
    description.read = &DoubleIt;
    AudioKit::DSP* unit = nullptr;
    EXPECT_EQ(0, system.createDSP(&description, &unit));
    return unit;
}

TEST_F(DSPGraphTest, AddedUnitsStackAboveTheGroupAndReleasingOneSplicesTheChainAgain)
{
    AudioKit::ChannelGroup* group = nullptr;
    ASSERT_EQ(0, m_System->createChannelGroup("Effects", &group));
    Play(MakeSound(std::vector<float>(64, 0.25f), 1), group);
    AudioKit::DSP* first = MakeDoubler(*m_System, "First");
    AudioKit::DSP* second = MakeDoubler(*m_System, "Second");
    ASSERT_EQ(0, group->addDSP(first, nullptr));
    ASSERT_EQ(0, group->addDSP(second, nullptr));
    AudioKit::DSP* head = nullptr;
    ASSERT_EQ(0, group->getDSPHead(&head));
    EXPECT_EQ(second, head);
    // 0.25 doubled twice is 1.0. Either order of the two units gives this level, so only the head
    // check above tells which one is on top.
    EXPECT_EQ(1.0f, MixLeft(1)[0]);

    ASSERT_EQ(0, first->setBypass(true));
    EXPECT_EQ(0.5f, MixLeft(1)[0]);
    ASSERT_EQ(0, second->release());
    ASSERT_EQ(0, group->getDSPHead(&head));
    EXPECT_EQ(first, head);
    // The remaining unit is still bypassed, so the samples pass through it at their own level.
    EXPECT_EQ(0.25f, MixLeft(1)[0]) << "the group still reaches the output";
}

TEST_F(DSPGraphTest, ConnectionThatWouldCloseALoopIsRefused)
{
    AudioKit::DSP* a = MakeDoubler(*m_System, "A");
    AudioKit::DSP* b = MakeDoubler(*m_System, "B");
    ASSERT_EQ(0, b->addInput(a, nullptr));
    // Unit b already reads from a, so this would close a loop of two units; the next line tries a
    // loop of one.
    EXPECT_EQ(AudioKit::kResultInvalidParam, a->addInput(b, nullptr));
    EXPECT_EQ(AudioKit::kResultInvalidParam, a->addInput(a, nullptr));
    int inputs = -1;
    ASSERT_EQ(0, a->getNumInputs(&inputs));
    EXPECT_EQ(0, inputs);
}

TEST_F(DSPGraphTest, ReleasedGroupHandsItsChannelsAndChildrenToTheMaster)
{
    AudioKit::ChannelGroup* parent = nullptr;
    AudioKit::ChannelGroup* child = nullptr;
    ASSERT_EQ(0, m_System->createChannelGroup("Parent", &parent));
    ASSERT_EQ(0, m_System->createChannelGroup("Child", &child));
    ASSERT_EQ(0, parent->addGroup(child));
    ASSERT_EQ(0, parent->setVolume(0.5f));
    Play(MakeSound(std::vector<float>(64, 1.0f), 1), parent);
    Play(MakeSound(std::vector<float>(64, 0.25f), 1), child);
    // The parent's volume covers its own channel and the child group's: (1.0 + 0.25) * 0.5 =
    // 0.625.
    EXPECT_EQ(0.625f, MixLeft(1)[0]);
    EXPECT_EQ(AudioKit::kResultInvalidParam, child->addGroup(parent)) << "a group under itself";

    ASSERT_EQ(0, parent->release());
    AudioKit::ChannelGroup* above = nullptr;
    ASSERT_EQ(0, child->getParentGroup(&above));
    EXPECT_EQ(m_Master, above);
    EXPECT_EQ(1.25f, MixLeft(1)[0]) << "both still heard, without the released volume";
}

TEST_F(DSPGraphTest, PausedGroupHoldsItsChannelsInPlace)
{
    AudioKit::ChannelGroup* group = nullptr;
    ASSERT_EQ(0, m_System->createChannelGroup("Paused", &group));
    Play(MakeSound(Ramp(16), 1), group);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // further macro arguments.
    EXPECT_EQ((std::vector<float> {0, 1}), MixLeft(2));
    ASSERT_EQ(0, group->setPaused(true));
    EXPECT_EQ((std::vector<float> {0, 0}), MixLeft(2));
    ASSERT_EQ(0, group->setPaused(false));
    EXPECT_EQ((std::vector<float> {2, 3}), MixLeft(2));
}

TEST_F(DSPGraphTest, InjectedRefusalsAnswerWithoutEffectAndCallsAreRecorded)
{
    AudioKit::SetCallRecording(true);
    AudioKit::ClearRecordedCalls();
    // The final 1 limits the refusal to one call, so the second creation goes through. The refused
    // call is recorded all the same.
    AudioKit::FailCalls("System::createChannelGroup", AudioKit::kResultMemory, 1);
    AudioKit::ChannelGroup* group = nullptr;
    EXPECT_EQ(AudioKit::kResultMemory, m_System->createChannelGroup("Refused", &group));
    EXPECT_EQ(nullptr, group);
    EXPECT_EQ(0, m_System->createChannelGroup("Accepted", &group));
    AudioKit::SetCallRecording(false);
    // The kit's own calls (the new group joining the master) are not the caller's.
    EXPECT_EQ((std::vector<std::string> {"System::createChannelGroup Refused", "System::createChannelGroup Accepted"}),
        AudioKit::GetRecordedCalls());
}
} // namespace
