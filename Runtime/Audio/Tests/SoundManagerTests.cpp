/*
 * Exercises the sound manager from opening a sound to releasing it, with real bank data in a
 * temporary file. A test starts the manager, asks for handles and makes channels from them, then
 * checks state before and after updates. Work left pending, such as a non-blocking open or a
 * refused call, is finished by Frame(), so the number of frames between two checks matters.
 * Injected failures and the kit's call record show retries and call order that the results alone
 * would hide.
 */
#include "Runtime/Audio/Tests/AudioTestSupport.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/Tests/SoundBankBuilder.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace
{
// A file holding some bytes and then a PCM16 bank of two mono samples of 64 frames.
class SoundManagerTest : public AudioManagerFixture
{
protected:
    // The stream closes when this method returns, so the whole bank is on disk before a test opens
    // it.
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        // The manager's update accepts only the main thread, so the thread running the tests has
        // to be declared as such.
        Thread::InitializeMainThreadID();
        BankBuilder bank;
        BankSample sample;
        sample.length = 64;
        BankSample second = sample;
        second.dataOffsetUnits = 4;
        bank.samples = {sample, second};
        // A sample of 64 mono 16-bit frames takes 128 bytes, so the two fill 256.
        bank.data.assign(256, 0x11);
        const std::vector<uint8_t> bytes = bank.Build();
        // The process ID keeps test processes running side by side from overwriting each other's
        // file.
        m_Path = testing::TempDir() + "sound-manager-" + std::to_string(getpid()) + ".bank";
        std::ofstream file(m_Path, std::ios::binary);
        // These eight bytes put the bank at offset 8, so a reader that ignores the resource's
        // offset would not find a bank.
        file.write("prefix..", 8);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        m_Resource.source = m_Path.c_str();
        m_Resource.offset = 8;
        m_Resource.size = bytes.size();
    }

    // The manager goes first, so its sounds are finished with before their file is deleted.
    void TearDown() override
    {
        AudioManagerFixture::TearDown();
        std::remove(m_Path.c_str());
    }

    // Dereferences the manager, so a test must call StartManager before using this or Frame().
    SoundManager& Sounds() { return *m_Manager->GetSoundManager(); }

    // The audio stage of a frame: the manager (and the kit's update), then the sound manager.
    void Frame()
    {
        m_Manager->Update();
        Sounds().Update();
    }

    // Keeps the recorded order and drops unrelated calls. The prefix must stand at position 0 and
    // includes the colons, so a "ChannelGroup::" call does not match.
    std::vector<std::string> ChannelCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& call : AudioKit::GetRecordedCalls())
        {
            if (call.rfind("Channel::", 0) == 0 || call == "System::playSound")
                calls.push_back(call);
        }
        return calls;
    }

    std::string m_Path;
    SoundResource m_Resource;
};

// Sharing depends on the flag alone: two equal requests with it give one instance, two equal
// requests without it give two.
TEST_F(SoundManagerTest, BlockingRequestsShareAnInstanceOnlyWithTheSharedFlag)
{
    StartManager();
    SoundHandle first = Sounds().GetHandle(m_Resource, 1, 0, kSoundHandleShared, nullptr, false);
    SoundHandle second = Sounds().GetHandle(m_Resource, 1, 0, kSoundHandleShared, nullptr, false);
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(SoundHandle::kLoaded, first.GetLoadState());
    EXPECT_EQ(first.GetInstance(), second.GetInstance());
    SoundHandle own = Sounds().GetHandle(m_Resource, 0, 0, 0, nullptr, false);
    SoundHandle ownToo = Sounds().GetHandle(m_Resource, 0, 0, 0, nullptr, false);
    EXPECT_NE(own.GetInstance(), ownToo.GetInstance()) << "without the flag each request opens its own";
    EXPECT_EQ(48000.0f, first->GetFrequency());
    // 64 / 48000 s is about 1.33 ms, hence the floor.
    EXPECT_EQ(1.0f, std::floor(first->GetLengthMS())) << "64 frames at 48 kHz";
}

// Letting go happens in two steps. The first Release leaves the copy holding the sound, the second
// moves it to the disposed ones, and only the update after that empties them.
TEST_F(SoundManagerTest, DroppingTheLastHandleDisposesAndTheNextUpdateReleases)
{
    StartManager();
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, 0, 0, nullptr, false);
    SoundHandle copy = handle;
    handle.Release();
    EXPECT_EQ(1u, Sounds().CountLive());
    copy.Release();
    EXPECT_EQ(1u, Sounds().CountDisposed());
    Sounds().Update();
    EXPECT_EQ(0u, Sounds().CountDisposed());
}

// While the sound is opening, the channel exists without a kit channel and its setters fill a
// buffer. The update that starts the channel passes the buffer on in a fixed order, which is not
// the order of the setters here.
TEST_F(SoundManagerTest, ChannelAskedForWhileOpeningStartsWithItsBufferedValuesInOrder)
{
    StartManager();
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, AudioKit::kModeNonBlocking, 0, nullptr, false);
    ASSERT_EQ(SoundHandle::kOpeningBank, handle.GetLoadState());
    SoundChannel channel = handle.CreateChannel(false);
    ASSERT_FALSE(channel.IsNull());
    EXPECT_EQ(nullptr, channel->GetKitChannel());

    const AudioKit::Vector3 position {1, 2, 3};
    const AudioKit::Vector3 velocity {4, 5, 6};
    channel->set3DSpread(10.0f);
    channel->set3DPanLevel(2.0f);
    channel->set3DMinMaxDistance(1.0f, 2.0f);
    channel->set3DDopplerLevel(0.5f);
    channel->set3DAttributes(&position, &velocity);
    channel->setPan(0.25f);
    channel->setDelay(AudioKit::kDelayDSPClockStart, 0, 100);
    channel->setDelay(AudioKit::kDelayEndMilliseconds, 0, 7); // stored, never applied
    channel->setPriority(3);
    channel->setChannelGroup(m_Manager->GetChannelGroup_FX_UseVolume());
    channel->SetPositionPCM(5);
    channel->SetLoop(true);
    channel->setMute(true);
    channel->volume = 0.5f;
    channel->pitch = 2.0f;
    // Preset to 9 so that a getter that writes nothing cannot pass the check.
    unsigned int high = 9;
    unsigned int low = 9;
    channel->getDelay(AudioKit::kDelayEndMilliseconds, &high, &low);
    EXPECT_EQ(7u, low) << "answered from the buffer";

    // Recording starts just before the frame, so the list holds what starting the channel does and
    // nothing from the setup.
    AudioKit::SetCallRecording(true);
    Frame();
    ASSERT_NE(nullptr, channel->GetKitChannel());
    const std::vector<std::string> calls = ChannelCalls();
    // Only one setDelay is expected although two delays were buffered. Unpausing comes last, when
    // the channel already has its values.
    const std::vector<std::string> expected = {"System::playSound", "Channel::setUserData", "Channel::setCallback",
        "Channel::getFrequency", "Channel::setMute", "Channel::setMode", "Channel::setPosition",
        "Channel::setChannelGroup", "Channel::setPriority", "Channel::setDelay", "Channel::setPan",
        "Channel::set3DAttributes", "Channel::set3DDopplerLevel", "Channel::set3DMinMaxDistance",
        "Channel::set3DPanLevel", "Channel::set3DSpread", "Channel::setVolume", "Channel::setFrequency",
        "Channel::setPaused"};
    ASSERT_GE(calls.size(), expected.size());
    // Compares only the start of the list, so further channel calls later in the frame are
    // allowed.
    EXPECT_EQ(expected, std::vector<std::string>(calls.begin(), calls.begin() + long(expected.size())));
    float volume = 0.0f;
    channel->GetKitChannel()->getVolume(&volume);
    EXPECT_EQ(0.5f, volume);
    float frequency = 0.0f;
    channel->GetKitChannel()->getFrequency(&frequency);
    // 2.0 * 48000 = 96000.
    EXPECT_EQ(96000.0f, frequency) << "pitch times the sound's own rate";
}

// Fills a parameter buffer by hand and applies it to a running kit channel, then reads the values
// back from the kit.
TEST_F(SoundManagerTest, BufferedConeReachesTheChannelAfterThe3DAttributes)
{
    StartManager();
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, 0, 0, nullptr, false);
    SoundChannel channel = handle.CreateChannel(true);
    AudioKit::Channel* kit = channel->GetKitChannel();
    ASSERT_NE(nullptr, kit);
    SoundChannelInstance::ParameterBuffer buffer;
    buffer.position = {1, 0, 0};
    buffer.coneOrientation = {0, 1, 0};
    buffer.coneInsideAngle = 30.0f;
    buffer.coneOutsideAngle = 90.0f;
    buffer.coneOutsideVolume = 0.25f;
    buffer.dopplerLevel = 0.5f;
    // The fields are written directly, without the channel's setters, so the bits that mark them
    // as changed have to be set here. The exact list expected below also shows that unmarked
    // fields do not reach the kit.
    buffer.dirtyA = (1 << 0) | (1 << 2) | (1 << 3) | (1 << 6);
    buffer.dirtyB = 1 << 15;
    AudioKit::SetCallRecording(true);
    buffer.Apply(kit);
    EXPECT_EQ((std::vector<std::string> {"Channel::set3DAttributes", "Channel::set3DConeOrientation",
                  "Channel::set3DConeSettings", "Channel::set3DDopplerLevel"}),
        ChannelCalls());
    // Applying clears the marks, so the same values are not sent again by a later call.
    EXPECT_EQ(0, buffer.dirtyA);
    AudioKit::Vector3 orientation {};
    kit->get3DConeOrientation(&orientation);
    EXPECT_EQ(1.0f, orientation.y);
    float inside = 0, outside = 0, volume = 0;
    kit->get3DConeSettings(&inside, &outside, &volume);
    EXPECT_EQ(30.0f, inside);
    EXPECT_EQ(90.0f, outside);
    EXPECT_EQ(0.25f, volume);
}

// The same call has two answers. Before the kit channel exists it succeeds without looking at the
// pointer; afterwards the kit rejects the null, and the failed expression appears in the log.
TEST_F(SoundManagerTest, ReverbPropertiesWithoutAnAnswerBufferAreReportedByTheKit)
{
    StartManager();
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, AudioKit::kModeNonBlocking, 0, nullptr, false);
    SoundChannel channel = handle.CreateChannel(false);
    ASSERT_EQ(nullptr, channel->GetKitChannel());
    EXPECT_EQ(AudioKit::kResultOK, channel->getReverbProperties(nullptr)) << "waiting: nothing to ask";
    Frame();
    ASSERT_NE(nullptr, channel->GetKitChannel());
    EXPECT_EQ(AudioKit::kResultInvalidParam, channel->getReverbProperties(nullptr));
    EXPECT_TRUE(Logged("m_FMODChannel->getReverbProperties(reverbproperties)"));
}

// The stop must win over the pending start: the frame that could have played the sound makes no
// channel call, and both handles read empty afterwards. The extra update then releases the
// disposed sound.
TEST_F(SoundManagerTest, ChannelStoppedWhilePendingNeverStartsAndItsSoundIsDisposed)
{
    StartManager();
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, AudioKit::kModeNonBlocking, 0, nullptr, false);
    SoundChannel channel = handle.CreateChannel(false);
    channel->Stop();
    AudioKit::SetCallRecording(true);
    Frame();
    EXPECT_TRUE(ChannelCalls().empty());
    EXPECT_TRUE(handle.IsNull()) << "disposed: the handle reads empty";
    EXPECT_TRUE(channel.IsNull());
    Sounds().Update();
    EXPECT_EQ(0u, Sounds().CountDisposed());
}

// With a single virtual voice the first channel uses up the supply. The second request gives an
// empty channel and a warning.
TEST_F(SoundManagerTest, OutOfVirtualChannelsWarnsAndGivesNoChannel)
{
    StartManager([](AudioManager& m) { m.SetVirtualVoiceCount(1); });
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, 0, 0, nullptr, false);
    SoundChannel first = handle.CreateChannel(false);
    EXPECT_FALSE(first.IsNull());
    SoundChannel second = handle.CreateChannel(false);
    EXPECT_TRUE(second.IsNull());
    EXPECT_TRUE(Logged("Ran out of virtual channels. Sound will not be played."));
}

TEST_F(SoundManagerTest, DeferredChannelOfALoadedSoundIsStartedByALaterUpdate)
{
    StartManager();
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, 0, 0, nullptr, false);
    // Refuses exactly one call, so the first attempt to play fails and the one made by the next
    // frame succeeds.
    AudioKit::FailCalls("System::playSound", AudioKit::kResultNotReady, 1);
    SoundChannel channel = handle.CreateChannel(false);
    ASSERT_FALSE(channel.IsNull());
    EXPECT_EQ(nullptr, channel->GetKitChannel());
    EXPECT_TRUE(Logged("Streaming system overload -- deferring playback. FMOD Error: "));
    Frame();
    EXPECT_NE(nullptr, channel->GetKitChannel()) << "left silent until stopped before";
}

// A position beyond the 64 frames is an error handed straight back, while "not ready" is handed
// back and also remembered for later updates.
TEST_F(SoundManagerTest, SeekAnswersTheKitsResultAndRetriesWhenNotReady)
{
    StartManager();
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, 0, 0, nullptr, false);
    // Made paused, so playback cannot move the position that is checked at the end.
    SoundChannel channel = handle.CreateChannel(true);
    ASSERT_NE(nullptr, channel->GetKitChannel());
    EXPECT_EQ(AudioKit::kResultInvalidParam, channel->SetPositionPCM(1000)) << "past the sound's end";
    // Two refusals: one is used up by the seek below and one by the first frame, so the second
    // frame's attempt gets through.
    AudioKit::FailCalls("Channel::setPosition", AudioKit::kResultNotReady, 2);
    EXPECT_EQ(AudioKit::kResultNotReady, channel->SetPositionPCM(10));
    Frame(); // refused once more
    Frame();
    unsigned int position = 0;
    channel->GetKitChannel()->getPosition(&position, AudioKit::kTimeUnitPCM);
    EXPECT_EQ(10u, position);
}

// An instance with this flag carries one channel, so a second channel makes the handle move on to
// a new instance linked to the first. Unloading through the newer one must reach both, or the
// older sound would keep playing.
TEST_F(SoundManagerTest, DynamicUnloadDisposesEverySiblingOfAOneChannelSound)
{
    StartManager();
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, 0, kSoundHandleOneChannel, nullptr, false);
    SoundHandle::Instance* first = handle.GetInstance();
    SoundChannel a = handle.CreateChannel(false);
    SoundChannel b = handle.CreateChannel(false);
    ASSERT_NE(first, handle.GetInstance()) << "the second channel opened a sibling";
    EXPECT_EQ(handle.GetInstance(), first->siblingNext);
    Sounds().DynamicUnload(handle.GetInstance());
    EXPECT_TRUE(a.IsNull());
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(2u, Sounds().CountDisposed());
}

TEST_F(SoundManagerTest, WrongSuggestedTypeIsRetriedWithDetection)
{
    StartManager();
    AudioKit::CreateSoundInfo info {};
    info.cbsize = 216;
    // The bank's place in the file is given through the info record here; the size and offset
    // arguments of CreateSound are left at zero.
    info.length = uint32_t(m_Resource.size);
    info.fileOffset = uint32_t(m_Resource.offset);
    info.suggestedSoundType = 3; // not a bank
    SoundHandle::Instance* instance = nullptr;
    ASSERT_EQ(0, Sounds().CreateSound(m_Path.c_str(), 0, &info, 0, 0, nullptr, &instance));
    ASSERT_NE(nullptr, instance);
    // The retry resets the type in the caller's own record, which is how the test can tell that it
    // took place.
    EXPECT_EQ(AudioKit::kSoundTypeUnknown, info.suggestedSoundType);
    // CreateSound yields a bare instance, which has to be wrapped in a handle before its state can
    // be asked.
    SoundHandle handle = Sounds().GetHandleFromKitSound(instance, 0, nullptr);
    EXPECT_EQ(SoundHandle::kLoaded, handle.GetLoadState());

    // A file that cannot be opened gives an empty handle and a logged error.
    SoundResource missing = m_Resource;
    missing.source = (m_Path + ".missing").c_str();
    EXPECT_TRUE(Sounds().GetHandle(missing, 0, 0, 0, nullptr, false).IsNull());
    EXPECT_TRUE(Logged("Error: Cannot create FMOD::Sound instance for resource "));
}

// The tags mark what a kit object's user data points to, and AudioClip::FromKitSound compares one
// before it casts. Recomputing them with zlib ties each constant to its text.
TEST(SoundUserDataTest, TypeTagsAreTheCRC32OfTheirTexts)
{
    for (const auto& [text, tag] : {std::pair {kSoundInstanceTypeText, SoundInstanceUserDataTag()},
             std::pair {kSoundChannelInstanceTypeText, SoundChannelInstanceUserDataTag()}})
    {
        // The length leaves out the terminating zero, so that byte is not part of the checksum.
        const uLong expected = crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text)));
        EXPECT_EQ(uint32_t(expected), tag) << text;
    }
    // The lengths are pinned as well, so an accidental edit of a text shows up by itself.
    EXPECT_EQ(88u, std::strlen(kSoundInstanceTypeText));
    EXPECT_EQ(87u, std::strlen(kSoundChannelInstanceTypeText));
}

TEST_F(SoundManagerTest, CallFromAnotherThreadLogsAndStops)
{
    StartManager();
    // Fetched on the main thread, so Update is the only manager call made from the other one.
    SoundManager* sounds = &Sounds();
    // The process runs the scripting runtime's threads: the child starts afresh rather than from a
    // fork of them (a forked child may not start threads under ThreadSanitizer).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The log goes to standard output; the death test reads standard error. The child's own SetUp
    // wrote a bank its TearDown never removes, so it removes it before it dies.
    const std::string path = m_Path;
    // The redirect has to come before the thread starts, because the message is written during
    // Update. The pattern is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(
        {
            std::remove(path.c_str());
            dup2(STDERR_FILENO, STDOUT_FILENO);
            std::thread([sounds] { sounds->Update(); }).join();
        },
        "Function void SoundManager::Update\\(\\) may only be called from main thread!");
    // The flag holds for the whole process, so it is set back for the tests that follow.
    GTEST_FLAG_SET(death_test_style, "fast");
}
} // namespace
