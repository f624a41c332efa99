/*
 * Drives the script-facing audio calls from the managed side: a test builds native sources and
 * clips through the fixture, fetches their managed wrappers, calls script methods and then looks
 * at the native object, the log or the mixed samples. Playback follows a fixed order, because
 * Play() only schedules the main channel: Frame() starts it and Mix() then produces its samples.
 * The last test leaves the wrappers aside and checks how a mixer group reference is stored,
 * remapped and used for routing.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "ScriptApi/Audio/AudioSource.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"

#include <cmath>
#include <limits>

namespace
{
class AudioScriptInterfaceTest : public AudioSceneFixture
{
protected:
    static RadirEngine::AudioSource* Wrapper(AudioSource& source)
    {
        // The cast is unchecked, so it relies on the wrapper of a native AudioSource being the
        // script class of the same name.
        return static_cast<RadirEngine::AudioSource*>(GetManagedWrapper(&source));
    }

    // The class name of the managed exception a call raised; "" when none.
    template<class F> static std::string Raised(F&& call)
    {
        // Only managed exceptions are turned into a name. Any other C++ exception leaves the
        // helper and reaches the test framework.
        try
        {
            call();
        }
        catch (const managed::ThrownException& thrown)
        {
            return thrown.GetException()->GetClass()->GetFullName();
        }
        return "";
    }
};

TEST_F(AudioScriptInterfaceTest, AllEighteenCallsAreRegisteredUnderTheirScriptNames)
{
    // Internal calls are found by the exact string "Namespace.Class::method", so a name changed on
    // one side alone shows up here as a null lookup. Output data and spectrum are registered under
    // their Helper names, while the tests below call GetOutputData and GetSpectrumData.
    const char* const names[] = {"RadirEngine.AudioClip::get_length", "RadirEngine.AudioSource::get_volume",
        "RadirEngine.AudioSource::set_volume", "RadirEngine.AudioSource::set_pitch",
        "RadirEngine.AudioSource::set_time", "RadirEngine.AudioSource::get_clip", "RadirEngine.AudioSource::set_clip",
        "RadirEngine.AudioSource::Play", "RadirEngine.AudioSource::Stop",
        "RadirEngine.AudioSource::INTERNAL_CALL_Pause", "RadirEngine.AudioSource::get_isPlaying",
        "RadirEngine.AudioSource::PlayOneShot", "RadirEngine.AudioSource::set_loop",
        "RadirEngine.AudioSource::set_bypassEffects", "RadirEngine.AudioSource::set_bypassListenerEffects",
        "RadirEngine.AudioSource::set_bypassReverbZones", "RadirEngine.AudioSource::GetOutputDataHelper",
        "RadirEngine.AudioSource::GetSpectrumDataHelper"};
    // EXPECT instead of ASSERT lets one run list every name that does not resolve.
    for (const char* name : names)
        EXPECT_NE(nullptr, managed::InternalCalls::Resolve(name)) << name;
}

TEST_F(AudioScriptInterfaceTest, PlayWithADelayWarnsOnceAndStartsThatMuchLater)
{
    AudioSource& source = MakeSource(&MakeClip());
    source.SetLoop(true);
    RadirEngine::AudioSource* script = Wrapper(source);
    // Drops whatever the set-up logged, so the counts below come from the script calls alone.
    Messages().clear();
    script->Play();
    EXPECT_EQ(0u, CountLogged("deprecated"));
    // Ends the undelayed start, so that it cannot break the silence expected during the delay.
    script->Stop();

    // The fixture mixes at 48 kHz: 44,100 samples of delay are one second, 48,000 frames.
    script->Play(uint64_t(44100));
    EXPECT_EQ(1u, CountLogged("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"));
    Frame();
    // Samples are interleaved in pairs, so frame n begins at index 2 x n: index 95998 is the last
    // silent frame and 96000 the first audible one. The 16 extra frames make index 96000 exist.
    const std::vector<float> mixed = Mix(48000 + 16);
    EXPECT_EQ(0.0f, mixed[2 * 47999]);
    EXPECT_EQ(kBankValue, mixed[2 * 48000]);
}

TEST_F(AudioScriptInterfaceTest, PitchThatIsNotFiniteIsRefusedWithItsOwnWarning)
{
    AudioSource& source = MakeSource(&MakeClip());
    source.SetPitch(1.5f);
    RadirEngine::AudioSource* script = Wrapper(source);
    // The words "from script" in the expected texts tell this check apart from the one in
    // AudioSource::SetPitch, which logs a different message for the same values.
    script->set_pitch(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(Logged("Attempt to set pitch to infinite value from script ignored!"));
    script->set_pitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(Logged("Attempt to set pitch to NaN value from script ignored!"));
    EXPECT_EQ(1.5f, source.GetPitch());
    script->set_pitch(0.5f);
    EXPECT_EQ(0.5f, source.GetPitch());
}

TEST_F(AudioScriptInterfaceTest, OneShotOfNoClipDoesNothingAndADestroyedSourceThrows)
{
    AudioSource& source = MakeSource(nullptr);
    RadirEngine::AudioSource* script = Wrapper(source);
    // The source is alive here and only the clip is null, which is silently accepted and starts no
    // channel.
    EXPECT_EQ("", Raised([&] { script->PlayOneShot(nullptr, 1.0f); }));
    EXPECT_EQ(0u, source.GetOneShotCount());
    AudioClip& clip = MakeClip();
    auto* managedClip = static_cast<RadirEngine::AudioClip*>(GetManagedWrapper(&clip));
    script->PlayOneShot(managedClip);
    EXPECT_EQ(1u, source.GetOneShotCount());

    // The managed wrapper outlives its native source. The clip passed below is still valid, so the
    // exception can only come from the missing source.
    Destroy(&source);
    EXPECT_EQ("System.NullReferenceException", Raised([&] { script->PlayOneShot(managedClip, 1.0f); }));
    EXPECT_EQ("System.NullReferenceException", Raised([&] { script->set_volume(0.5f); }));
}

TEST_F(AudioScriptInterfaceTest, SetTimeSeeksBySecondsTimesTheClipFrequency)
{
    AudioClip& clip = MakeClip(false);
    // A rate other than the mixer's 48 kHz shows which one is used: 2.5 x 44100 is 110250, whereas
    // the mixer's rate would give 120000.
    clip.m_Frequency = 44100;
    AudioSource& source = MakeSource(&clip);
    Wrapper(source)->set_time(2.5f);
    EXPECT_EQ(110250u, source.GetSamplePosition());
    // Compares the native clip behind the returned wrapper, not the wrapper object itself.
    EXPECT_EQ(&clip, ScriptingObjectGetCachedPtr(Wrapper(source)->get_clip()));
    EXPECT_FLOAT_EQ(clip.GetLength(), static_cast<RadirEngine::AudioClip*>(GetManagedWrapper(&clip))->get_length());
}

TEST_F(AudioScriptInterfaceTest, SpectrumAndOutputDataComeFromTheDryGroup)
{
    AudioSource& source = MakeSource(&MakeClip());
    source.SetLoop(true);
    RadirEngine::AudioSource* script = Wrapper(source);
    auto* samples = managed::ArrayOf<float>::New(256);
    script->GetOutputData(samples, 0);
    EXPECT_EQ(0.0f, (*samples)[0]) << "no dry group yet";

    source.Play();
    Frame();
    script->GetOutputData(samples, 0); // starts the group's history
    // 1024 frames are four times the 256 samples asked for, so the history can fill the whole
    // array before the second read.
    Mix(1024);
    script->GetOutputData(samples, 0);
    EXPECT_EQ(kBankValue, (*samples)[255]);

    auto* spectrum = managed::ArrayOf<float>::New(128);
    // Nothing is mixed between this call and the direct one, so both see the same history and can
    // be compared for exact equality. The window is passed as a plain 3 below, which also pins the
    // value of the script enum.
    script->GetSpectrumData(spectrum, 0, RadirEngine::FFTWindow::Hanning);
    std::vector<float> direct(128);
    ASSERT_EQ(0, source.GetDryGroup()->getSpectrum(direct.data(), 128, 0, 3));
    for (size_t k = 0; k < direct.size(); ++k)
        ASSERT_EQ(direct[k], (*spectrum)[k]) << "bin " << k;
}

TEST_F(AudioScriptInterfaceTest, MixerGroupReferenceIsStoredUnchangedAndPlaysThroughTheManagersGroups)
{
    AudioSource& source = MakeSource(&MakeClip());
    // This id resolves to no loaded group, so storing, remapping and playing all run with a
    // reference that leads nowhere.
    source.GetLayout().m_OutputAudioMixerGroup.SetInstanceID(InstanceID(987654));
    const std::vector<uint8_t> bytes = StreamedBytes(source);
    EXPECT_EQ(bytes, StreamedBytes(source)) << "writing twice gives the same bytes";

    // The remapping pass is shown the group, then the clip, and an unchanged id stays unchanged.
    struct IdentityRemap : GenerateIDFunctor
    {
        InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags) override
        {
            // The order of the recorded ids is part of the check, since the assertions below read
            // them by position.
            seen.push_back(id);
            return id;
        }
        std::vector<InstanceID> seen;
    } identity;
    PPtrRemapTransfer remap(identity, true);
    source.RunTransfer(remap);
    // After the component's own reference to its game object.
    ASSERT_EQ(3u, identity.seen.size());
    EXPECT_EQ(InstanceID(987654), identity.seen[1]);
    EXPECT_EQ(source.GetClip()->GetInstanceID(), identity.seen[2]);
    EXPECT_EQ(InstanceID(987654), source.GetLayout().m_OutputAudioMixerGroup.GetInstanceID());

    // The groups are parented by Play() itself, so the parent can be read before the next update.
    source.Play();
    AudioKit::ChannelGroup* parent = nullptr;
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), parent) << "no mixer resolves: the manager's group";
    Frame();
    EXPECT_EQ(kBankValue, Mix(64)[10]);
}
} // namespace
