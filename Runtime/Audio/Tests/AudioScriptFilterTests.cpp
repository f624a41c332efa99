/*
 * Tests script behaviours that process audio. The clip has one constant value, so a single output
 * sample tells what happened to it: 0.25 is untouched, 0.5 doubled and 0 silent. AddScript
 * attaches a script class by name, PlayingSource makes the looping source it works on, and a test
 * then plays, runs Frame and reads Mix. Tests that mix by hand see a change of state in the next
 * Mix; the last one restarts the manager with a clock and lets the mixer thread call the script.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/Tests/AudioTestScripts.h"
#include "Runtime/Audio/filters/AudioCustomFilter.h"
#include "Runtime/Audio/filters/ScriptFilterBufferPool.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
std::atomic<double> gFilterTestClock {0.0};

double FilterTestClock()
{
    return gFilterTestClock.load();
}

class AudioScriptFilterTest : public AudioSceneFixture
{
protected:
    MonoBehaviour& AddScript(Radir::GameObject& gameObject, const char* className)
    {
        ScriptingClassPtr klass = FindScriptingClass("AudioTestScripts.dll", "", className);
        EXPECT_NE(nullptr, klass) << className;
        CoreString error;
        // The global function is called here, not the fixture's template, because it takes the
        // script class. It knows nothing of m_Objects, so the behaviour is listed below for
        // TearDown.
        auto* behaviour
            = static_cast<MonoBehaviour*>(::AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
        EXPECT_NE(nullptr, behaviour) << error.c_str();
        m_Objects.push_back(behaviour);
        return *behaviour;
    }

    AudioSource& PlayingSource(bool withClip = true)
    {
        AudioSource& source = MakeSource(withClip ? &MakeClip() : nullptr);
        // Looping keeps the source sounding past the clip's 4,800 frames; the doubling test alone
        // mixes five blocks, or 5,120 frames.
        source.SetLoop(true);
        return source;
    }
};

TEST_F(AudioScriptFilterTest, BufferPoolIsReadyAsSoonAsTheKitRuns)
{
    // Made on the main thread at the kit's start, not by whichever audio thread needs it first.
    const ScriptFilterBufferPool* pool = m_Manager->GetScriptBufferPool();
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(1024u * 8u, pool->GetFilterArrayLength()) << "a block of the widest channel layout";
}

TEST_F(AudioScriptFilterTest, DoublingFilterDoublesTheOutputAndDisablingItBypassesTheSameDSP)
{
    AudioSource& source = PlayingSource();
    MonoBehaviour& filter = AddScript(source.GetGameObject(), "DoublingFilter");
    source.Play();
    Frame();
    const std::vector<float> doubled = Mix(1024);
    EXPECT_EQ(2.0f * kBankValue, doubled[0]);
    EXPECT_EQ(2.0f * kBankValue, doubled[2047]);
    EXPECT_EQ(2, AudioTests::DoublingFilter::s_Channels.load()) << "frames of the input's channels";

    // Kept to show that disabling only bypasses: the same pointer must come back once the
    // behaviour is enabled again.
    AudioKit::DSP* dsp = filter.GetFilterDSP();
    ASSERT_NE(nullptr, dsp);
    filter.SetEnabled(false);
    EXPECT_EQ(kBankValue, Mix(1024)[10]) << "a disabled behaviour's filter is bypassed";
    filter.SetEnabled(true);
    EXPECT_EQ(dsp, filter.GetFilterDSP()) << "enabling again keeps the DSP";
    EXPECT_EQ(2.0f * kBankValue, Mix(1024)[10]);

    source.SetBypassEffects(true);
    EXPECT_EQ(kBankValue, Mix(1024)[10]) << "bypassing the source's effects bypasses its filters";
    source.SetBypassEffects(false);
    EXPECT_EQ(2.0f * kBankValue, Mix(1024)[10]);
}

// The filter is muted after OnDisable, not before it; an OnDisable that enables the behaviour
// again leaves it playing.
TEST_F(AudioScriptFilterTest, DisablingMutesTheFilterAfterOnDisableUnlessOnDisableEnablesItAgain)
{
    AudioSource& source = PlayingSource();
    MonoBehaviour& filter = AddScript(source.GetGameObject(), "DisableWatchingFilter");
    source.Play();
    Frame();
    ASSERT_EQ(2.0f * kBankValue, Mix(1024)[10]);
    AudioKit::DSP* dsp = filter.GetFilterDSP();
    ASSERT_NE(nullptr, dsp);

    // The hook below captures nothing, so what it reads and writes has to be static.
    static AudioKit::DSP* s_Dsp;
    static bool s_BypassedInOnDisable;
    static bool s_EnableAgain;
    s_Dsp = dsp;
    // Starts as true so that a false afterwards can only come from the hook having run and found
    // the filter still playing.
    s_BypassedInOnDisable = true;
    s_EnableAgain = false;
    AudioTests::DisableWatchingFilter::s_OnDisable = [](AudioTests::DisableWatchingFilter* self)
    {
        s_Dsp->getBypass(&s_BypassedInOnDisable);
        if (s_EnableAgain)
            static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(self))->SetEnabled(true);
    };
    filter.SetEnabled(false);
    EXPECT_FALSE(s_BypassedInOnDisable) << "OnDisable runs while the filter still plays";
    EXPECT_EQ(kBankValue, Mix(1024)[10]) << "muted once OnDisable has run";

    filter.SetEnabled(true);
    EXPECT_EQ(2.0f * kBankValue, Mix(1024)[10]);
    s_EnableAgain = true;
    filter.SetEnabled(false);
    // Cleared so that no later disable, such as one during teardown, runs this test's hook.
    AudioTests::DisableWatchingFilter::s_OnDisable = nullptr;
    EXPECT_TRUE(filter.GetEnabled());
    EXPECT_EQ(2.0f * kBankValue, Mix(1024)[10]) << "enabled again by its OnDisable, it keeps playing";
}

TEST_F(AudioScriptFilterTest, ScriptWithoutTheMethodNeverGetsAFilterAndOneAddedLaterJoinsAtOnce)
{
    AudioSource& source = PlayingSource();
    MonoBehaviour& quiet = AddScript(source.GetGameObject(), "QuietScript");
    source.Play();
    Frame();
    EXPECT_EQ(nullptr, quiet.GetAudioCustomFilter());
    EXPECT_EQ(kBankValue, Mix(64)[10]);

    // No Frame or second Play comes between this and the mix, so adding the script must itself put
    // the filter into the playing chain.
    AddScript(source.GetGameObject(), "DoublingFilter");
    EXPECT_EQ(2.0f * kBankValue, Mix(64)[10]) << "the component-added message chains the new filter";
}

TEST_F(AudioScriptFilterTest, ThrowingFilterLeavesItsBlockSilentAndIsLoggedOncePerBlock)
{
    AudioSource& source = PlayingSource();
    AddScript(source.GetGameObject(), "ThrowingFilter");
    source.Play();
    Frame();
    Messages().clear();
    // One call for 3,072 frames still reaches the filter as three blocks of 1,024, so it throws
    // and logs three times. Zeros, not the clip's 0.25, show that the input is not passed through
    // either.
    const std::vector<float> mixed = Mix(3 * 1024);
    for (float sample : mixed)
        ASSERT_EQ(0.0f, sample) << "no block was written";
    EXPECT_EQ(3u, CountLogged("ArgumentException"));
}

TEST_F(AudioScriptFilterTest, ClipLessSourcePlaysItsFilterAndWithoutOneWarns)
{
    AudioSource& generator = PlayingSource(false);
    AddScript(generator.GetGameObject(), "ConstantFilter");
    generator.Play();
    Frame();
    EXPECT_TRUE(generator.IsPlaying());
    const std::vector<float> mixed = Mix(4096);
    EXPECT_EQ(0.125f, mixed[0]);
    EXPECT_EQ(0.125f, mixed[8191]) << "continuously";
    generator.Stop(true);
    EXPECT_EQ(nullptr, generator.GetPlayingDSP());
    EXPECT_EQ(0.0f, Mix(64)[10]);

    AudioSource& empty = PlayingSource(false);
    empty.GetGameObject().SetName("Empty");
    empty.Play();
    EXPECT_TRUE(Logged("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                       "audiosource (Empty)."));
}

TEST_F(AudioScriptFilterTest, FilterClaimedByTheListenerIsNotPlayedByTheSourceOfTheSameObject)
{
    Radir::GameObject& both = MakeGameObject("Both");
    // The listener has to be there before the script is added, as the first to claim the filter
    // keeps it. Play on the source then logs the conflict and leaves it without a DSP.
    AddComponent<AudioListener>(both);
    AudioSource& source = AddComponent<AudioSource>(both);
    MonoBehaviour& filter = AddScript(both, "ConstantFilter");
    ASSERT_NE(nullptr, filter.GetAudioCustomFilter());
    EXPECT_NE(nullptr, filter.GetAudioCustomFilter()->GetListener());
    source.Play();
    EXPECT_TRUE(Logged("GameObject has both an AudioSource and an AudioListener attached. While built-in filters "
                       "like lowpass are instantiated separately, the custom script DSP filter components may only be "
                       "used by either the AudioSource or AudioListener at a time. In this case it was attached to "
                       "the AudioListener first, so it remains connected to this."));
    EXPECT_EQ(nullptr, source.GetPlayingDSP());
}

TEST_F(AudioScriptFilterTest, DestroyingTheFilterBehaviourWhilePlayingTakesItOutOfTheChain)
{
    AudioSource& source = PlayingSource();
    MonoBehaviour& filter = AddScript(source.GetGameObject(), "DoublingFilter");
    source.Play();
    Frame();
    EXPECT_EQ(2.0f * kBankValue, Mix(64)[10]);
    // The reference is dead after this line. No Frame follows, so the destruction itself must
    // unhook the filter.
    Destroy(&filter);
    EXPECT_EQ(kBankValue, Mix(64)[10]);
}

TEST_F(AudioScriptFilterTest, FilterBypassSurvivesAKitRestart)
{
    AudioSource& source = PlayingSource();
    MonoBehaviour& filter = AddScript(source.GetGameObject(), "DoublingFilter");
    filter.SetEnabled(false);
    ASSERT_NE(nullptr, filter.GetFilterDSP());
    m_Manager->SetDSPBufferSize(512);
    m_Manager->ApplySettings();
    // Fetched anew because the restart makes a new DSP. Its bypass must follow the behaviour,
    // which was disabled before the restart and not touched since.
    AudioKit::DSP* dsp = filter.GetFilterDSP();
    ASSERT_NE(nullptr, dsp) << "made again after the restart";
    bool bypass = false;
    dsp->getBypass(&bypass);
    EXPECT_TRUE(bypass);
}

// The mixer thread runs the script, attached to the runtime, while the main thread plays on and
// finally destroys the filter's behaviour in the middle of the mix.
TEST_F(AudioScriptFilterTest, FilterRunsOnTheMixerThreadAndItsBehaviourCanGoWhileItMixes)
{
    // SetUp has already started a manager that is mixed by hand. It is replaced because the
    // profile with a clock has to be in place before a manager starts.
    DestroyManager();
    AudioKit::DeviceProfile profile;
    profile.sampleRate = 48000;
    profile.clock = &FilterTestClock;
    AudioKit::SetDeviceProfile(profile);
    gFilterTestClock = 0.0;
    StartManager();

    AudioSource& source = PlayingSource();
    MonoBehaviour& filter = AddScript(source.GetGameObject(), "DoublingFilter");
    source.Play();
    Frame();
    // The counter is static and may hold calls from earlier tests, so progress is measured from
    // here.
    const int before = AudioTests::DoublingFilter::s_Calls.load();
    // A mixer thread that never calls the script ends in a failed check after 20 seconds rather
    // than a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (AudioTests::DoublingFilter::s_Calls.load() < before + 20 && std::chrono::steady_clock::now() < deadline)
    {
        // Each pass adds 5 ms, or 240 frames, so 20 blocks of 1,024 frames need about 86 passes.
        // Load and store are separate steps, which works because only one thread writes at a time.
        gFilterTestClock = gFilterTestClock.load() + 0.005;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(AudioTests::DoublingFilter::s_Calls.load(), before + 20) << "the mixer thread ran the script";

    std::atomic<bool> running {true};
    std::thread clock([&running] {
        while (running)
        {
            gFilterTestClock = gFilterTestClock.load() + 0.002;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Destroy(&filter);
    // Read once Destroy has returned. The clock thread goes on driving the mixer for a while, and
    // a single late call would change the count.
    const int after = AudioTests::DoublingFilter::s_Calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    running = false;
    clock.join();
    EXPECT_EQ(after, AudioTests::DoublingFilter::s_Calls.load()) << "no call after the behaviour went";
    Frame();
}
} // namespace
