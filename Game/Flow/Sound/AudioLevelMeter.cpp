/*
 * Turns raw output samples into a root-mean-square loudness and eases `level` towards it once per
 * Update. Both sample buffers and the loudness sit behind dirty flags: the first reader clears a
 * flag, later readers share the stored result, and LateUpdate sets all three again. Awake has to
 * run before the getters, as it creates the arrays they fill and return.
 */
#include "Game/Flow/Sound/AudioLevelMeter.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"

#include <cmath>

namespace Game
{
void AudioLevelMeter::Awake()
{
    source = GetComponent<RadirEngine::AudioSource>();
    spectrum = managed::ArrayOf<float>::New(kSampleCount);
    output = managed::ArrayOf<float>::New(kSampleCount);
    spectrumDirty = true;
    outputDirty = true;
    levelDirty = true;
}

managed::ArrayOf<float>* AudioLevelMeter::GetOutputSamples()
{
    // Callers get the shared buffer itself, and the next fetch overwrites it, so values needed for
    // longer must be copied.
    if (outputDirty && source != nullptr)
        source->GetOutputData(output, 0);
    outputDirty = false;
    return output;
}

managed::ArrayOf<float>* AudioLevelMeter::GetSpectrum()
{
    if (spectrumDirty && source != nullptr)
        source->GetSpectrumData(spectrum, 0, RadirEngine::FFTWindow::Triangle);
    spectrumDirty = false;
    return spectrum;
}

float AudioLevelMeter::get_Rms()
{
    if (!levelDirty)
        return rms;
    managed::ArrayOf<float>* samples = GetOutputSamples();
    float sum = 0.0f;
    for (uint32_t i = 0; i < samples->GetLength(); ++i)
        sum += (*samples)[i] * (*samples)[i];
    // A constant signal of 0.5 sums to 1024 × 0.25 = 256, and the root of 256 / 1024 gives back
    // 0.5.
    rms = std::sqrt(sum / static_cast<float>(kSampleCount));
    levelDirty = false;
    return rms;
}

void AudioLevelMeter::Update()
{
    const float loudness = get_Rms();
    const float dt = RadirEngine::Time::get_deltaTime();
    // With a frame of 0.02 s the factor is 0.2 when rising and 0.08 when falling: a level of 0
    // under a loudness of 0.5 moves to 0.1.
    level = RadirEngine::Mathf::Interpolate(level, loudness, dt * (loudness > level ? kRiseRate : kFallRate));
    if (source != nullptr)
        source->set_pitch(RadirEngine::Time::get_timeScale());
}

// After every reader of this frame: the next read fetches fresh data.
void AudioLevelMeter::LateUpdate()
{
    spectrumDirty = true;
    outputDirty = true;
    levelDirty = true;
}

RADIR_MANAGED_CLASS(AudioLevelMeter, LazySingletonBehaviour<AudioLevelMeter>, kGameNamespace, "AudioLevelMeter")
{
    RADIR_FIELD(source).Private();
    RADIR_FIELD(spectrumDirty).Private();
    RADIR_FIELD(spectrum).Private();
    RADIR_FIELD(outputDirty).Private();
    RADIR_FIELD(output).Private();
    RADIR_FIELD(levelDirty).Private();
    RADIR_FIELD(rms).Private();
    RADIR_FIELD(level).Private();
    RADIR_METHOD(get_Level);
    RADIR_METHOD(GetOutputSamples);
    RADIR_METHOD(GetSpectrum);
    RADIR_METHOD(get_Rms);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(LateUpdate).Private();
}
} // namespace Game
