/*
 * Follows the audio manager from its stored settings through kit startup to scheduling and
 * pausing. The settings tests stream a record into a second manager and check what it holds after
 * CheckConsistency. The startup tests prepare a device profile or a failing kit call before
 * StartManager, then compare the resulting system, the log and the recorded kit calls.
 * Configuration changes are observed through a plain function handler that writes to a global
 * list. The scheduling tests advance the clock by mixing a known number of frames, so expected
 * start times can be computed exactly.
 */
#include "Runtime/Audio/Tests/AudioTestSupport.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioDSPState.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/TypeTree.h"

#include <vector>

namespace
{
using AudioManagerSettingsTest = AudioManagerFixture;

// The accepted ranges are 1 to 255 real voices, 1 to 4095 virtual voices, speaker modes 1 to 7 and
// a volume from 0 to 1. The first two rows leave these ranges on both sides, for example 300 real
// voices become 255 and a volume of -1 becomes 0; the third row lies inside and must come back
// unchanged.
TEST_F(AudioManagerSettingsTest, StoredValuesOutOfRangeAreClampedAfterLoading)
{
    const struct
    {
        int realVoices, virtualVoices, speakerMode;
        float volume;
        int expectedReal, expectedVirtual, expectedSpeaker;
        float expectedVolume;
    } cases[] = {
        {0, 5000, 0, 2.0f, 1, 4095, 1, 1.0f},
        {300, 0, 9, -1.0f, 255, 1, 7, 0.0f},
        {32, 512, 7, 0.5f, 32, 512, 7, 0.5f},
    };
    for (const auto& row : cases)
    {
        AudioManager& stored = CreateManager();
        stored.SetRealVoiceCount(row.realVoices);
        stored.SetVirtualVoiceCount(row.virtualVoices);
        stored.SetSpeakerMode(row.speakerMode);
        stored.SetVolume(row.volume);
        stored.SetDisableAudio(true);
        const std::vector<uint8_t> bytes = StreamedBytes(stored);

        AudioManager& loaded = CreateManager();
        ReadAudioSettings(loaded, bytes);
        // The getters are read only after this call, since a stored record may hold values outside
        // the ranges.
        loaded.CheckConsistency();
        EXPECT_EQ(row.expectedReal, loaded.GetRealVoiceCount());
        EXPECT_EQ(row.expectedVirtual, loaded.GetVirtualVoiceCount());
        EXPECT_EQ(row.expectedSpeaker, loaded.GetSpeakerMode());
        EXPECT_EQ(row.expectedVolume, loaded.GetVolume());
        EXPECT_TRUE(loaded.IsAudioDisabled());
    }
}

// An older record that stored only two of the fields.
struct OlderAudioSettings
{
    float m_Volume = 0.25f;
    int m_SampleRate = 22050;
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The stored names have to equal the manager's own, because a read through the type tree
        // matches fields by name.
        transfer.Transfer(m_Volume, "m_Volume");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
    }
};

TEST_F(AudioManagerSettingsTest, RecordWithoutSomeFieldsKeepsTheirDefaults)
{
    OlderAudioSettings older;
    TypeTree tree;
    {
        TypeTreeBuildTransfer build(tree, 0, &older, int32_t(sizeof(older)));
        // The root carries the manager's type name, so the tree describes an AudioManager record
        // that happens to have only two fields.
        build.BeginTransfer("Base", "AudioManager", &older, 0);
        older.Transfer(build);
        build.EndTransfer();
    }
    const std::vector<uint8_t> bytes = StreamedBytes(older);
    std::vector<uint8_t*> blocks = {const_cast<uint8_t*>(bytes.data())};
    // The whole record is a single block, so the block size and the total size are the same
    // number. The reader is given pointers into bytes, which therefore stays alive until the read
    // is done.
    MemoryCacherReadBlocks reader(blocks.data(), uint32_t(bytes.size()), bytes.size());
    TypeTreeReadTransfer read(tree.Root(), reader, 0, bytes.size(), 0);

    AudioManager& loaded = CreateManager();
    // Set before the read to a value that differs from the stored fields, so 7 afterwards proves
    // that the missing field was left alone.
    loaded.SetRealVoiceCount(7);
    loaded.RunTransfer(read);
    loaded.CheckConsistency();
    EXPECT_EQ(0.25f, loaded.GetVolume());
    EXPECT_EQ(22050, loaded.GetSampleRate());
    EXPECT_EQ(7, loaded.GetRealVoiceCount()) << "a missing field keeps its value";
    EXPECT_EQ(512, loaded.GetVirtualVoiceCount());
    EXPECT_EQ(2, loaded.GetSpeakerMode());
}

TEST_F(AudioManagerSettingsTest, EveryCutOfTheRecordLoadsIntoRangeWithoutHarm)
{
    AudioManager& stored = CreateManager();
    stored.SetVolume(0.75f);
    stored.SetDisableAudio(true);
    const std::vector<uint8_t> bytes = StreamedBytes(stored);
    testing::internal::CaptureStdout();
    // Runs from the empty record to the complete one, both included, so the data ends once at
    // every byte position, including the middle of a value.
    for (size_t length = 0; length <= bytes.size(); ++length)
    {
        AudioManager& loaded = CreateManager();
        loaded.SetDisableAudio(true);
        ReadAudioSettings(loaded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        loaded.CheckConsistency();
        loaded.OnAfterLoad(kAwakeFromFileLoad);
        // Which fields survive depends on the cut, so only the bounds are checked. A volume that
        // is not a number would fail as well, because its comparison with 1 is false.
        EXPECT_GE(loaded.GetRealVoiceCount(), 1);
        EXPECT_GE(loaded.GetVirtualVoiceCount(), 1);
        EXPECT_GE(loaded.GetSpeakerMode(), 1);
        EXPECT_LE(loaded.GetVolume(), 1.0f);
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(AudioManagerSettingsTest, DisabledAudioNeverCallsTheKit)
{
    // Recording starts before the manager does, so a kit call made during startup would be caught
    // too.
    AudioKit::SetCallRecording(true);
    AudioManager& manager = StartManager([](AudioManager& m) { m.SetDisableAudio(true); });
    manager.Update();
    manager.FixedUpdate();
    manager.SetPausedByPlayer(true);
    manager.ApplySettings();
    EXPECT_EQ(0u, manager.GetDSPClock());
    EXPECT_EQ(nullptr, manager.GetAudioKitSystem());
    // The manager is destroyed before the list is examined, which includes shutdown in the check.
    // The front of the list is read only if the expectation fails, so an empty list is no problem.
    DestroyManager();
    EXPECT_TRUE(AudioKit::GetRecordedCalls().empty()) << AudioKit::GetRecordedCalls().front();
}

using AudioManagerStartupTest = AudioManagerFixture;

TEST_F(AudioManagerStartupTest, RateTheDeviceRefusesIsReplacedByTheDeviceRateSilently)
{
    AudioKit::DeviceProfile profile = ManualProfile();
    profile.maxSampleRate = 48000;
    AudioKit::SetDeviceProfile(profile);
    // 96000 is above the device's limit of 48000, so startup has to settle for 48000, and it must
    // do so without logging.
    AudioManager& manager = StartManager([](AudioManager& m) { m.SetSampleRate(96000); });
    ASSERT_NE(nullptr, manager.GetAudioKitSystem());
    int rate = 0;
    manager.GetAudioKitSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(48000, rate);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(AudioManagerStartupTest, RefusedInitFallsBackToTheNoSoundOutput)
{
    // The last argument limits the failure to one call. The first init is refused and the second,
    // with the null output, can succeed.
    AudioKit::FailCalls("System::init", AudioKit::kResultOutputInit, 1);
    AudioManager& manager = StartManager();
    ASSERT_NE(nullptr, manager.GetAudioKitSystem());
    int output = -1;
    manager.GetAudioKitSystem()->getOutput(&output);
    EXPECT_EQ(AudioKit::kOutputNoSound, output);
    EXPECT_TRUE(Logged("FMOD failed to initialize the output device, attempting to initialize the null output."));
    // Having a channel group shows that the setup went on after the fallback instead of stopping
    // at a bare system.
    EXPECT_NE(nullptr, manager.GetChannelGroup_NoFX_UseVolume());
}

TEST_F(AudioManagerStartupTest, RefusedOutputConfigurationDisablesAudioForTheRun)
{
    // Unlike a refused init, this failure has no fallback: the system is gone, audio counts as
    // disabled and the error code is kept.
    AudioKit::FailCalls("System::setSoftwareChannels", AudioKit::kResultInvalidParam, 1);
    AudioManager& manager = StartManager();
    EXPECT_EQ(nullptr, manager.GetAudioKitSystem());
    EXPECT_TRUE(manager.IsAudioDisabled());
    EXPECT_TRUE(Logged("FMOD failed to set software channel count ... An invalid parameter was passed to this function."));
    EXPECT_EQ(AudioKit::kResultInvalidParam, manager.GetLastErrorCode());

    // Recording begins after the failed start, so the list holds only what ApplySettings does. The
    // configured failure is used up by then; a new attempt could succeed, and the empty list shows
    // that none is made.
    AudioKit::SetCallRecording(true);
    manager.ApplySettings();
    EXPECT_TRUE(AudioKit::GetRecordedCalls().empty()) << "disabled is final";
}

TEST_F(AudioManagerStartupTest, SpeakerModeAboveTheDevicesIsLoweredExceptTheEncodedPair)
{
    const struct
    {
        int setting;
        int maxOfDevice;
        int expected;
        bool warns;
    } cases[] = {
        {5, 7, 2, false}, // the device's control panel says stereo
        {7, 7, 7, false}, // passed through
        {7, 6, 2, true}, // passed through, refused, stereo
        {1, 7, 1, false},
    };
    for (const auto& row : cases)
    {
        AudioKit::DeviceProfile profile = ManualProfile();
        profile.maxSpeakerMode = row.maxOfDevice;
        // The profile has to be set before the manager starts, because the speaker mode is
        // negotiated during startup.
        AudioKit::SetDeviceProfile(profile);
        // The third row logs the fallback and the fourth expects no such message, so the log must
        // be emptied between rows.
        Messages().clear();
        AudioManager& manager = StartManager([&](AudioManager& m) { m.SetSpeakerMode(row.setting); });
        ASSERT_NE(nullptr, manager.GetAudioKitSystem());
        int mode = 0;
        manager.GetAudioKitSystem()->getSpeakerMode(&mode);
        EXPECT_EQ(row.expected, mode) << "setting " << row.setting;
        EXPECT_EQ(row.warns,
            Logged("FMOD could not set speaker mode to the one specified in the project settings. Falling back to "
                   "stereo."));
    }
}

// The handler is a plain function without a context argument, so its results go to a global list
// that a test clears before use.
std::vector<bool> gNotifications;

void RecordNotification(bool deviceWasChanged)
{
    gNotifications.push_back(deviceWasChanged);
}

TEST_F(AudioManagerStartupTest, NewDSPBufferSizeRestartsTheKitAndNotifiesScriptsOnce)
{
    gNotifications.clear();
    AudioManager::SetConfigurationChangedHandler(&RecordNotification);
    AudioManager& manager = StartManager();
    const AudioKit::System* first = manager.GetAudioKitSystem();
    manager.ApplySettings();
    // Applying the same settings again must not reach the handler; only a real difference restarts
    // the kit.
    EXPECT_TRUE(gNotifications.empty()) << "unchanged settings restart nothing";

    manager.SetDSPBufferSize(512);
    manager.ApplySettings();
    ASSERT_NE(nullptr, manager.GetAudioKitSystem());
    unsigned int length = 0;
    manager.GetAudioKitSystem()->getDSPBufferSize(&length, nullptr);
    EXPECT_EQ(512u, length);
    // The new size has to arrive in two places: the restarted kit and the shared DSP state.
    EXPECT_EQ(512, GetAudioDSPState().dspBufferSize.load());
    // Exactly one entry, and false because the change came from the settings and not from the
    // device.
    EXPECT_EQ(std::vector<bool> {false}, gNotifications);
    (void)first;
}

AudioManager* gReapplyingManager;

void ReapplyInsideNotification(bool deviceWasChanged)
{
    gNotifications.push_back(deviceWasChanged);
    // Alternates between 512 and 256 so that the nested call always finds a change; with an
    // unchanged size nothing would restart and the recursion would end by itself.
    gReapplyingManager->SetDSPBufferSize(gReapplyingManager->GetDSPBufferSize() == 512 ? 256 : 512);
    gReapplyingManager->ApplySettings();
}

// The outer call applies 512 and notifies, the handler applies 256 and notifies again, and the
// second handler call applies 512. That third entry is cut off with one message, which leaves two
// notifications.
TEST_F(AudioManagerStartupTest, HandlerThatReappliesIsCutAtTheThirdEntry)
{
    gNotifications.clear();
    AudioManager::SetConfigurationChangedHandler(&ReapplyInsideNotification);
    AudioManager& manager = StartManager();
    // The handler works through this pointer, so it has to be set before ApplySettings can call
    // it.
    gReapplyingManager = &manager;
    manager.SetDSPBufferSize(512);
    manager.ApplySettings();
    EXPECT_EQ(2u, gNotifications.size());
    EXPECT_EQ(1u, CountLogged("It appears that OnAudioConfigurationChanged is being called recursively and therefore "
                              "the calls have been aborted after two recursions."));
    EXPECT_NE(nullptr, manager.GetAudioKitSystem());
}

TEST_F(AudioManagerStartupTest, DeviceListChangeSelectsTheFirstDriverAndNotifiesWithDeviceChanged)
{
    gNotifications.clear();
    AudioManager::SetConfigurationChangedHandler(&RecordNotification);
    AudioManager& manager = StartManager();
    manager.GetAudioKitSystem()->NotifyDeviceListChanged();
    manager.Update();
    EXPECT_EQ(std::vector<bool> {true}, gNotifications);

    // A driver the kit cannot select leads to a reset on the next update.
    AudioKit::FailCalls("System::setDriver", AudioKit::kResultOutputDriverCall, 1);
    manager.GetAudioKitSystem()->NotifyDeviceListChanged();
    // The warning is expected before the next update; the restart itself is left to that update.
    EXPECT_TRUE(Logged("Default audio device was changed, but the audio system failed to initialize it (An error "
                       "occurred talking to the output driver.). Attempting to reset sound system."));
    // Recording starts after the notification, so an init found in the list must come from the
    // update below.
    AudioKit::SetCallRecording(true);
    manager.Update();
    bool restarted = false;
    for (const std::string& call : AudioKit::GetRecordedCalls())
        restarted |= call == "System::init";
    EXPECT_TRUE(restarted);
}

// A source in the manager's lists that records what the manager asks of it.
class RecordingSource : public AudioElement
{
public:
    // Keeps the clock it was given and returns true to report the start as carried out, after
    // which the manager is expected to hold the source in its active list.
    bool ApplyScheduledStart(uint64_t dspClock) override
    {
        startClock = dspClock;
        return true;
    }
    void RefreshPauseState() override { ++pauseRefreshes; }
    uint64_t startClock = 0;
    int pauseRefreshes = 0;
};

using AudioManagerScheduleTest = AudioManagerFixture;

TEST_F(AudioManagerScheduleTest, ScheduledTimesCountPausesAndNegativeTimesCountFromNow)
{
    AudioManager& manager = StartManager();
    AudioKit::System& system = *manager.GetAudioKitSystem();
    // Half a second at 48000 frames per second. Mixing moves the clock, so the test decides
    // exactly how much time passes.
    ASSERT_EQ(0, system.mixFrames(nullptr, 24000));
    RecordingSource paused;
    manager.AddAudioSource(paused);
    manager.SetPausedByPlayer(true);
    ASSERT_EQ(0, system.mixFrames(nullptr, 24000));
    manager.SetPausedByPlayer(false);
    // One refresh for pausing and one for resuming.
    EXPECT_EQ(2, paused.pauseRefreshes);
    // Only the 24000 frames mixed during the pause count, not the 24000 mixed before it.
    EXPECT_EQ(24000u, manager.GetPausedDSPTime());

    RecordingSource atOneSecond;
    RecordingSource inOneSecond;
    // A time of 1.0 s is 48000 frames, and the 24000 paused frames are added, giving a start at
    // 72000. A negative time is instead a distance from the current clock, to which its 48000
    // frames are added.
    manager.ScheduleSource(atOneSecond, 1.0);
    manager.ScheduleSource(inOneSecond, -1.0);
    manager.Update();
    EXPECT_EQ(48000u + 24000u, atOneSecond.startClock);
    EXPECT_EQ(manager.GetDSPClock() + 48000u, inOneSecond.startClock);
    EXPECT_TRUE(atOneSecond.GetAudioNode().IsInList()) << "started sources join the active list";
}

TEST_F(AudioManagerScheduleTest, PlayerPauseReachesTheDSPStateFlags)
{
    AudioManager& manager = StartManager();
    manager.Update();
    EXPECT_EQ(kAudioDSPStateRunning, GetAudioDSPState().flags.load());
    manager.SetPausedByPlayer(true);
    // The flags are compared after an update, which is when a changed pause has to be visible in
    // the shared state.
    manager.Update();
    EXPECT_EQ(kAudioDSPStateRunning | kAudioDSPStatePlayerPaused, GetAudioDSPState().flags.load());
    EXPECT_TRUE(manager.IsAudioPaused(true));
    manager.SetPausedByPlayer(false);
    manager.SetPause(true);
    // The player pause is lifted and only SetPause is in force. The argument true then answers no
    // and false answers yes, so true asks about the player's pause alone.
    EXPECT_FALSE(manager.IsAudioPaused(true));
    EXPECT_TRUE(manager.IsAudioPaused(false));
}
} // namespace
