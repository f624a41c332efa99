/*
 * Exercises 3D attenuation, DSP units in groups and voices, and the recorded wave and spectrum of
 * a group, mostly through the mixed output. Constant input makes the expected gains easy to work
 * out by hand, and spectra are compared with a DFT written out in this file. Settings are changed
 * first and their effect is read from the next MixLeft. The rolloff callback talks to its test
 * through two globals, one for the answer it gives and one for the distance it was handed.
 */
#include "Platform/AudioKit/FourierAnalysis.h"
#include "Platform/AudioKit/Tests/AudioKitTestSupport.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace
{
using SpatialAnalysisTest = AudioKitFixture;

float gRolloffAnswer = 1.0f;
// Starts negative, which no distance can be, so a callback that never ran is noticed.
float gRolloffDistance = -1.0f;

float FixedRolloff(AudioKit::Channel*, float distance)
{
    gRolloffDistance = distance;
    return gRolloffAnswer;
}

// Ignores its input and fills the interleaved output, length x outChannels values. Attached to a
// group, it therefore replaces the signal rather than adding to it.
int WriteEighths(AudioKit::DSPState*, float*, float* out, unsigned int length, int, int outChannels)
{
    for (unsigned int i = 0; i < length * unsigned(outChannels); ++i)
        out[i] = 0.125f;
    return 0;
}

AudioKit::DSP* MakeGenerator(AudioKit::System& system)
{
    AudioKit::DSPDescription description {};
    description.read = &WriteEighths;
    AudioKit::DSP* unit = nullptr;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(0, system.createDSP(&description, &unit));
    return unit;
}

TEST_F(SpatialAnalysisTest, ThreeDVoiceIsAttenuatedByTheRolloffCallbackBlendedByItsLevel)
{
    ASSERT_EQ(0, m_System->set3DRolloffCallback(&FixedRolloff));
    const AudioKit::Vector3 listener {1.0f, 0.0f, 0.0f};
    ASSERT_EQ(0, m_System->set3DListenerAttributes(0, &listener, nullptr, nullptr, nullptr));
    // Looped, so that the voice is still sounding through all the mixes below.
    AudioKit::Channel* voice
        = Play(MakeSound(std::vector<float>(4800, 0.25f), 1, 48000, AudioKit::kModeLoopNormal | AudioKit::kMode3D));
    // The offset from the listener is (3, 4, 0), which gives the distance of 5 checked below.
    const AudioKit::Vector3 position {4.0f, 4.0f, 0.0f};
    ASSERT_EQ(0, voice->set3DAttributes(&position, nullptr));

    struct Case
    {
        float rolloff;
        float level;
        float expected;
    };
    // The gain is 1 + level x (rolloff - 1), applied to samples of 0.25. Rolloff 0.5 at level 0.5
    // gives 0.75, hence 0.1875. Level 0 ignores the callback altogether, and a NaN answer must end
    // as silence, not reach the output.
    for (const Case& c : {Case {0.5f, 1.0f, 0.125f}, Case {0.5f, 0.5f, 0.1875f}, Case {0.0f, 0.0f, 0.25f},
             Case {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f}})
    {
        gRolloffAnswer = c.rolloff;
        ASSERT_EQ(0, voice->set3DPanLevel(c.level));
        EXPECT_FLOAT_EQ(c.expected, MixLeft(16)[15]) << "rolloff " << c.rolloff << " level " << c.level;
    }
    EXPECT_FLOAT_EQ(5.0f, gRolloffDistance) << "the kit's own distance from listener 0";

    // If the callback still counted, this answer would halve the output to 0.125.
    gRolloffAnswer = 0.5f;
    ASSERT_EQ(0, voice->setMode(AudioKit::kMode2D));
    EXPECT_FLOAT_EQ(0.25f, MixLeft(16)[15]) << "a 2D voice is not attenuated";
    // The global outlives this test, so its initial value is put back.
    gRolloffAnswer = 1.0f;
}

TEST_F(SpatialAnalysisTest, RemovedUnitLeavesTheGroupStackAndEveryConnection)
{
    AudioKit::ChannelGroup* group = nullptr;
    ASSERT_EQ(0, m_System->createChannelGroup("Effects", &group));
    Play(MakeSound(std::vector<float>(64, 0.25f), 1), group);
    AudioKit::DSP* unit = MakeGenerator(*m_System);
    ASSERT_EQ(0, group->addDSP(unit, nullptr));
    // The generator's 0.125 has taken the place of the sound's 0.25.
    EXPECT_EQ(0.125f, MixLeft(1)[0]);

    ASSERT_EQ(0, unit->remove());
    AudioKit::DSP* head = nullptr;
    ASSERT_EQ(0, group->getDSPHead(&head));
    EXPECT_NE(unit, head);
    // Both start at -1, so counts that were never written would add up to -2 and not pass for 0.
    int inputs = -1;
    int outputs = -1;
    unit->getNumInputs(&inputs);
    unit->getNumOutputs(&outputs);
    EXPECT_EQ(0, inputs + outputs);
    EXPECT_EQ(0.25f, MixLeft(1)[0]) << "the group reaches the output again";
    ASSERT_EQ(0, unit->remove()) << "removing a detached unit is harmless";
}

TEST_F(SpatialAnalysisTest, PlayedUnitRendersIntoAVoiceUntilTheVoiceStops)
{
    AudioKit::ChannelGroup* group = nullptr;
    ASSERT_EQ(0, m_System->createChannelGroup("Effects", &group));
    AudioKit::DSP* unit = MakeGenerator(*m_System);
    ASSERT_EQ(0, group->addDSP(unit, nullptr));

    AudioKit::Channel* voice = nullptr;
    // The unit still sits in the group here, and playing it must take it out. The third argument
    // starts the voice paused, so the first mix is silent.
    ASSERT_EQ(0, m_System->playDSP(-1, unit, true, &voice));
    ASSERT_NE(nullptr, voice);
    AudioKit::DSP* head = nullptr;
    ASSERT_EQ(0, group->getDSPHead(&head));
    EXPECT_NE(unit, head) << "the unit left the group's stack";
    EXPECT_EQ(0.0f, MixLeft(4)[3]) << "started paused";
    ASSERT_EQ(0, voice->setPaused(false));
    ASSERT_EQ(0, voice->setVolume(0.5f));
    // The generator's 0.125 times the volume of 0.5.
    EXPECT_EQ(0.0625f, MixLeft(4)[3]);

    ASSERT_EQ(0, voice->stop());
    EXPECT_EQ(0.0f, MixLeft(4)[3]);
    int outputs = -1;
    unit->getNumOutputs(&outputs);
    EXPECT_EQ(0, outputs) << "the ended voice let go of the unit";
    EXPECT_EQ(AudioKit::kResultInvalidParam, m_System->playDSP(-1, nullptr, false, &voice));
}

// The DFT written out, in double, under the window formula.
std::vector<float> PlainMagnitudeDFT(const std::vector<float>& samples, int windowType, int bins)
{
    const int n = int(samples.size());
    std::vector<float> magnitudes(static_cast<size_t>(bins));
    for (int k = 0; k < bins; ++k)
    {
        std::complex<double> sum(0.0, 0.0);
        for (int i = 0; i < n; ++i)
            sum += double(samples[size_t(i)]) * AudioKit::SpectrumWindowWeight(windowType, i, n)
                * std::polar(1.0, -2.0 * 3.14159265358979323846 * double(k) * double(i) / double(n));
        // The factor 2 / n brings a sine lying exactly on a bin to its own amplitude under a flat
        // window: 0.5 in gives 0.5 out.
        magnitudes[size_t(k)] = float(2.0 * std::abs(sum) / double(n));
    }
    return magnitudes;
}

TEST_F(SpatialAnalysisTest, GroupSpectrumOfASineEqualsAPlainDFTUnderEachWindow)
{
    AudioKit::ChannelGroup* group = nullptr;
    ASSERT_EQ(0, m_System->createChannelGroup("Sine", &group));
    std::vector<float> sine(48000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f * float(std::sin(2.0 * 3.14159265358979323846 * 1000.0 * double(i) / 48000.0));
    Play(MakeSound(sine, 1), group);
    std::vector<float> spectrum(256);
    // This request must come before the MixLeft below, because recording begins with it; the
    // buffer is still silent now.
    ASSERT_EQ(0, group->getSpectrum(spectrum.data(), 256, 0, 0));
    EXPECT_EQ(0.0f, spectrum[10]) << "nothing recorded before the first request";

    MixLeft(3000);
    std::vector<float> wave(512);
    ASSERT_EQ(0, group->getWaveData(wave.data(), 512, 0));
    // The wave data is the newest 512 of the 3000 mixed frames, that is frames 2488 to 2999 of the
    // sine.
    for (size_t i = 0; i < wave.size(); ++i)
        ASSERT_FLOAT_EQ(sine[3000 - 512 + i], wave[i]) << "frame " << i;

    for (int window = 0; window <= 5; ++window)
    {
        ASSERT_EQ(0, group->getSpectrum(spectrum.data(), 256, 0, window));
        // The reference is computed from the captured wave, and nothing is mixed inside the loop,
        // so both sides transform the same 512 frames for each window. 256 bins correspond to 512
        // frames.
        const std::vector<float> expected = PlainMagnitudeDFT(wave, window, 256);
        for (size_t k = 0; k < spectrum.size(); ++k)
            ASSERT_NEAR(expected[k], spectrum[k], 2e-5f) << "window " << window << " bin " << k;
    }
    // The loop left the spectrum of window 5 in the buffer, so window 0 is fetched again.
    ASSERT_EQ(0, group->getSpectrum(spectrum.data(), 256, 0, 0));
    // A bin is 48000 / 512 = 93.75 Hz wide, and 1000 / 93.75 = 10.67 is nearest to bin 11.
    EXPECT_EQ(11, std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin())
        << "1 kHz lies at bin 10.67 of 512 frames at 48 kHz";

    EXPECT_EQ(AudioKit::kResultInvalidParam, group->getSpectrum(spectrum.data(), 100, 0, 0));
    // Window 6 is one past the last type tried in the loop above.
    EXPECT_EQ(AudioKit::kResultInvalidParam, group->getSpectrum(spectrum.data(), 256, 0, 6));
    EXPECT_EQ(AudioKit::kResultInvalidParam, group->getWaveData(wave.data(), 16385, 0));
}
} // namespace
