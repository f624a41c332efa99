/*
 * Plays, pauses, seeks, stops and reroutes native audio sources, and checks what reaches the mix
 * and what state the source keeps. Play() only schedules the main channel, which begins at the
 * next Frame(), while one-shots are audible without one. The device is mixed by hand, so audio
 * time advances through Mix() and positions and delays can be compared as exact frame counts. A
 * second suite at the end checks that repeated starts take their channel memory from pools.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"

#include <cmath>
#include <limits>

namespace
{
class AudioSourceTest : public AudioSceneFixture
{
protected:
    // Returns the largest absolute sample, or 0 for an empty buffer, so a peak of 0 means that no
    // sample was audible. A NaN sample goes unnoticed, because std::max(peak, NaN) keeps peak.
    static float Peak(const std::vector<float>& samples)
    {
        float peak = 0.0f;
        for (float sample : samples)
            peak = std::max(peak, std::fabs(sample));
        return peak;
    }

    // The position is counted in PCM frames, not seconds. The channel must exist, so callers run
    // Play() and Frame() first.
    static uint32_t PositionOf(const SoundChannel& channel)
    {
        unsigned int position = 0;
        channel->GetKitChannel()->getPosition(&position, AudioKit::kTimeUnitPCM);
        return position;
    }

    // The start clock comes back as two 32-bit halves. The high half is widened before the shift,
    // because shifting a 32-bit value by 32 is undefined; high 1 and low 5 give 4294967301.
    static uint64_t DelayOf(const SoundChannel& channel)
    {
        unsigned int high = 0;
        unsigned int low = 0;
        channel->getDelay(1, &high, &low);
        return uint64_t(high) << 32 | low;
    }
};

TEST_F(AudioSourceTest, PlayStartsAtTheNextAudioUpdate)
{
    AudioSource& source = MakeSource(&MakeClip());
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "waiting for its start counts as playing";
    // Mixed before any Frame(), so the source is scheduled but has no sound yet.
    EXPECT_EQ(0.0f, Peak(Mix(256)));
    Frame();
    EXPECT_TRUE(source.IsPlaying());
    // 256 frames are 512 interleaved samples. Checking the first and the last one shows that the
    // sound starts on the first frame and fills the block.
    const std::vector<float> mixed = Mix(256);
    EXPECT_NEAR(kBankValue * 0.5f, mixed[0], 1e-4f);
    EXPECT_NEAR(kBankValue * 0.5f, mixed[511], 1e-4f);
}

TEST_F(AudioSourceTest, PauseStopsTheOutputAndPlayResumesWhereItStopped)
{
    AudioSource& source = MakeSource(&MakeClip());
    source.Play();
    Frame();
    Mix(1000);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // These 500 frames must not move the playhead: the position read next is still 1000, not 1500.
    EXPECT_EQ(0.0f, Peak(Mix(500)));
    const uint32_t pausedAt = PositionOf(source.GetMainChannel());
    EXPECT_EQ(1000u, pausedAt);

    source.Play(-5.0); // the start time of a resumed source does not count
    EXPECT_TRUE(source.IsPlaying());
    // Read before any mixing, so a restart or a jump caused by the -5.0 would show as a different
    // position.
    EXPECT_EQ(pausedAt, PositionOf(source.GetMainChannel()));
    EXPECT_GT(Peak(Mix(100)), 0.0f);
    EXPECT_EQ(pausedAt + 100, PositionOf(source.GetMainChannel()));
}

TEST_F(AudioSourceTest, PlayOnAPlayingSourceRestartsFromTheStoredTime)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    // Seconds become frames at the clip's rate, which is 48 kHz here: 0.05 x 48000 is 2400.
    const struct
    {
        float seconds;
        uint32_t stored;
    } cases[] = {
        {0.05f, 2400},
        {0.0f, 0},
        // A negative time starts at the beginning instead of wrapping around.
        {-1.0f, 0},
    };
    for (const auto& row : cases)
    {
        // From the second row on the source is still playing, so Play() has to restart it and not
        // merely leave it running.
        source.SetTime(row.seconds);
        EXPECT_EQ(row.stored, source.GetSamplePosition()) << row.seconds;
        source.Play();
        Frame();
        EXPECT_EQ(row.stored, PositionOf(source.GetMainChannel())) << row.seconds;
        // Moves the playhead off the stored position. Without this the last row would find the
        // channel at 0 even if Play() had not restarted it.
        Mix(64);
    }

    // The clip's current rate counts, not the one it was made with: 2.0 x 44100 is 88200.
    clip.m_Frequency = 44100;
    source.SetTime(2.0f);
    EXPECT_EQ(88200u, source.GetSamplePosition());
    // Without a clip there is no rate to multiply by, so the same 2 seconds store 0 instead of
    // leaving 88200 behind.
    source.SetClip(nullptr);
    source.SetTime(2.0f);
    EXPECT_EQ(0u, source.GetSamplePosition());
}

TEST_F(AudioSourceTest, StopEndsTheMainChannelAndEveryOneShotAndLeavesTheManager)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    source.PlayOneShot(clip, 0.5f);
    source.PlayOneShot(clip, 0.5f);
    source.Play();
    Frame();
    // The main channel and both one-shots share the dry group, so its channel count covers all
    // three.
    int playing = 0;
    source.GetDryGroup()->getNumChannels(&playing);
    EXPECT_EQ(3, playing);
    EXPECT_EQ(2u, source.GetOneShotCount());
    EXPECT_NEAR(kBankValue * 2.0f, Mix(16)[0], 1e-4f) << "one full and two half-volume channels";

    // No Frame() follows before the checks: stopping takes effect at once, unlike starting the
    // main channel.
    source.Stop(true);
    source.GetDryGroup()->getNumChannels(&playing);
    EXPECT_EQ(0, playing);
    EXPECT_EQ(0u, source.GetOneShotCount());
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    // Being in the active list and being scheduled to start are separate states, so both are
    // checked. A source left in either could still be visited by the manager.
    EXPECT_FALSE(source.GetAudioNode().IsInList());
    EXPECT_FALSE(m_Manager->IsSourceScheduled(source));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(0.0f, Peak(Mix(16)));
}

TEST_F(AudioSourceTest, OneShotsPlayAtOnceAndEndOnTheirOwn)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    source.PlayOneShot(clip, 1.0f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(kBankValue, Mix(16)[0], 1e-4f) << "no wait for the next update";
    // Together with the 16 frames already mixed this runs past the end of the clip. The count is
    // read only after another update.
    Mix(kBankFrames);
    Frame();
    EXPECT_EQ(0u, source.GetOneShotCount());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, MainChannelEndsUnlessItLoops)
{
    AudioSource& source = MakeSource(&MakeClip());
    source.SetLoop(true);
    source.Play();
    Frame();
    // Two whole passes and 10 frames more: a channel that does not loop would have ended after the
    // first pass.
    Mix(kBankFrames * 2 + 10);
    Frame();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(Peak(Mix(16)), 0.0f);

    // Looping is switched off while the channel is running, so the change has to reach the live
    // channel. At most one pass is left at this point, which makes kBankFrames enough to end it.
    source.SetLoop(false);
    Mix(kBankFrames);
    Frame();
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.GetAudioNode().IsInList()) << "an ended source stays active until it is stopped";
}

TEST_F(AudioSourceTest, DisabledSourceWarnsOnEveryCallAndPlaysNothing)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    source.SetEnabled(false);
    source.Play();
    source.Play();
    source.PlayOneShot(clip, 1.0f);
    // Two calls of Play() and one of PlayOneShot() give three warnings, so a repeated warning is
    // not suppressed.
    EXPECT_EQ(3u, CountLogged("Can not play a disabled audio source"));
    // The update would start a scheduled source, so silence after it shows that the refused calls
    // scheduled nothing.
    Frame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(0.0f, Peak(Mix(64)));
}

TEST_F(AudioSourceTest, DestroyedClipPlaysNothing)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    // The source is not told about this and still has the clip assigned. It has to notice the loss
    // when played and then behaves as if it had no clip.
    Destroy(&clip);
    source.Play();
    Frame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Logged("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                       "audiosource (Source)."));
}

// Playing on awake with nothing to play is silent: only an explicit Play tells the user so.
TEST_F(AudioSourceTest, ASourceAddedWithoutClipOrFilterWarnsOnlyWhenPlayed)
{
    AudioSource& source = MakeSource(nullptr);
    EXPECT_EQ(0u, CountLogged("Only custom filters can be played"));
    source.Play();
    EXPECT_EQ(1u, CountLogged("Only custom filters can be played"));
}

TEST_F(AudioSourceTest, NegativeStartTimeWaitsAfterTheNextUpdateAndForAnyAudioPause)
{
    AudioSource& source = MakeSource(&MakeClip());
    // Moves the clock away from 0, so a start time computed from 0 instead of the current clock
    // would be caught.
    Mix(1000);
    source.Play(-0.5);
    Frame();
    // A start of -0.5 means half a second of waiting, 0.5 x 48000 = 24000 frames. The clock is
    // read right after Frame() with no mixing between, so it is the same value the start was
    // computed from.
    const uint64_t startClock = m_Manager->GetDSPClock() + 24000;
    EXPECT_EQ(startClock, DelayOf(source.GetMainChannel()));
    EXPECT_EQ(0.0f, Peak(Mix(2000)));

    m_Manager->SetPause(true);
    // 4800 frames pass while the manager is paused, and the start moves back by the same 4800. The
    // pause therefore does not use up any of the waiting time.
    Mix(4800);
    m_Manager->SetPause(false);
    EXPECT_EQ(startClock + 4800, DelayOf(source.GetMainChannel()));
    // Mixes exactly up to the moved start, so the next 16 frames are the first that can be heard.
    Mix(uint32_t(startClock + 4800 - m_Manager->GetDSPClock()));
    EXPECT_GT(Peak(Mix(16)), 0.0f);
}

TEST_F(AudioSourceTest, BypassSettingsChooseTheGroupsParents)
{
    AudioSource& source = MakeSource(&MakeClip());
    // The groups must exist before their parents can be read. One Play() is enough, as the loop
    // below reroutes the live groups without restarting.
    source.Play();
    // Bypassing the source's effects takes the dry group out from under the wet one. Bypassing the
    // listener's effects selects the manager's NoFX group as the target. The last row repeats the
    // first to show that both settings can be undone.
    const struct
    {
        bool bypassEffects;
        bool bypassListenerEffects;
        bool dryUnderWet;
        bool underNoFX;
    } cases[] = {
        {false, false, true, false},
        {true, false, false, false},
        {true, true, false, true},
        {false, true, true, true},
        {false, false, true, false},
    };
    for (const auto& row : cases)
    {
        source.SetBypassEffects(row.bypassEffects);
        source.SetBypassListenerEffects(row.bypassListenerEffects);
        AudioKit::ChannelGroup* target = row.underNoFX ? m_Manager->GetChannelGroup_NoFX_UseVolume()
                                                       : m_Manager->GetChannelGroup_FX_UseVolume();
        AudioKit::ChannelGroup* dryParent = nullptr;
        source.GetDryGroup()->getParentGroup(&dryParent);
        AudioKit::ChannelGroup* wetParent = nullptr;
        source.GetWetGroup()->getParentGroup(&wetParent);
        EXPECT_EQ(row.dryUnderWet ? source.GetWetGroup() : target, dryParent)
            << row.bypassEffects << " " << row.bypassListenerEffects;
        // With the source's effects bypassed the dry group hangs directly below the target, and
        // the wet group's parent is left unchecked.
        if (row.dryUnderWet)
        {
            EXPECT_EQ(target, wetParent) << row.bypassEffects << " " << row.bypassListenerEffects;
        }
    }
}

TEST_F(AudioSourceTest, PitchRefusesNonFiniteValuesAndReversedCompressedStreams)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    source.SetPitch(1.5f);
    source.SetPitch(std::numeric_limits<float>::infinity());
    source.SetPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(1.5f, source.GetPitch());
    EXPECT_TRUE(Logged("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"));
    EXPECT_TRUE(Logged("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"));

    source.SetPitch(-1.0f);
    EXPECT_EQ(-1.0f, source.GetPitch()) << "PCM plays backwards";
    // A negative pitch is refused only for a clip that is both compressed and streamed. The
    // refused -0.5 leaves the earlier -1.0 in place, although that value is negative too.
    clip.m_CompressionFormat = 1;
    clip.m_LoadType = SampleClip::kStreaming;
    source.SetPitch(-0.5f);
    EXPECT_EQ(-1.0f, source.GetPitch());
    EXPECT_TRUE(Logged("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored!"));
    // The compression format stays 1, so the load type alone decides that the same -0.5 is now
    // accepted.
    clip.m_LoadType = SampleClip::kDecompressOnLoad;
    source.SetPitch(-0.5f);
    EXPECT_EQ(-0.5f, source.GetPitch());
}

TEST_F(AudioSourceTest, ResetAndConstructionGiveDifferentPanLevels)
{
    // Created straight from the class registry, so the constructor's curve can be seen before
    // Reset() replaces it.
    AudioSource& source = *static_cast<AudioSource*>(
        Object::CreateByClassID(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(&source);
    ASSERT_EQ(1, source.GetPanLevelCurve().GetKeyCount());
    EXPECT_EQ(1.0f, source.GetPanLevelCurve().GetKey(0).value) << "as constructed";
    // Moved off 1 first, so that the volume of 1 at the end can only come from Reset().
    source.SetVolume(0.25f);
    source.Reset();
    ASSERT_EQ(1, source.GetPanLevelCurve().GetKeyCount());
    EXPECT_EQ(0.0f, source.GetPanLevelCurve().GetKey(0).value) << "after a reset";
    EXPECT_EQ(2, source.GetRolloffCurve().GetKeyCount());
    EXPECT_EQ(1.0f, source.GetVolume());
}
} // namespace

namespace
{
class AudioSourceSteadyTest : public AudioSceneFixture
{
};

// Channel objects and their weak-pointer blocks are made and ended at every start: once a round
// has run, further rounds take them from the pools, not from the heap.
TEST_F(AudioSourceSteadyTest, OneShotsStartedAndStoppedAgainReuseTheirChannelMemory)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    source.SetPlayOnAwake(false);
    // Each round has two one-shots and a main channel started together, then stops them all, which
    // hands three channels back before the next round begins.
    const auto round = [&] {
        source.PlayOneShot(clip, 1.0f);
        source.PlayOneShot(clip, 0.5f);
        source.Play();
        Frame();
        source.Stop(true);
        Frame();
    };
    round();
    // Read after the first round, when the pools have grown to what one round needs. The ten
    // further rounds start 30 channels and must leave both counts unchanged.
    const size_t channels = SoundChannelInstance::GetBlockPool().GetHeapAllocationCount();
    const size_t blocks = AudioWeakPtr<SoundChannelInstance>::GetBlockPool().GetHeapAllocationCount();
    for (int i = 0; i < 10; ++i)
        round();
    EXPECT_EQ(channels, SoundChannelInstance::GetBlockPool().GetHeapAllocationCount());
    EXPECT_EQ(blocks, AudioWeakPtr<SoundChannelInstance>::GetBlockPool().GetHeapAllocationCount());
}
} // namespace
