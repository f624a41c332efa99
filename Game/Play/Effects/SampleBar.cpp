/*
 * Offsets an object vertically by one audio output sample, read afresh each frame. Start fixes the
 * resting position, the meter and, if asked, a random sample index that replaces the configured
 * one.
 */
#include "Game/Play/Effects/SampleBar.h"

#include "Game/GameNames.h"
#include "Game/Play/Effects/MusicBounce.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
void SampleBar::Construct()
{
    sampleIndex = 32;
    scale = 1.0f;
}

void SampleBar::Awake()
{
    DisableUnderToggleGroup(this);
}

void SampleBar::Start()
{
    cachedTransform = get_transform();
    startPosition = cachedTransform->get_localPosition();
    meter = AudioLevelMeter::get_Instance();
    // The upper bound of the integer range is exclusive, so the last index drawn is kSampleCount -
    // 1.
    if (randomIndex)
        sampleIndex = RadirEngine::Random::RangeInt(0, AudioLevelMeter::kSampleCount);
}

void SampleBar::Update()
{
    if (meter == nullptr)
        return;
    const float sample = (*meter->GetOutputSamples())[static_cast<size_t>(sampleIndex)];
    // Unlike MusicBounce there is no clamp, and samples can be negative: -0.5 with a scale of 2
    // puts the object 1 unit below its start.
    cachedTransform->set_localPosition(RadirEngine::Vector3::op_Addition(startPosition, {0.0f, sample * scale, 0.0f}));
}

RADIR_MANAGED_CLASS(SampleBar, RadirEngine::MonoBehaviour, kGameNamespace, "SampleBar")
{
    RADIR_FIELD(sampleIndex);
    RADIR_FIELD(randomIndex);
    RADIR_FIELD(scale);
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(startPosition).Private();
    RADIR_FIELD(meter).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(OnBecameVisible).Private();
    RADIR_METHOD(OnBecameInvisible).Private();
}
} // namespace Game
