#include "Runtime/Serialization/AudioSourceLayout.h"

#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>

namespace
{
AudioSourceLayout::LegacyRolloffConversion s_LegacyRolloffConversion = nullptr;
} // namespace

void AudioSourceLayout::SetLegacyRolloffConversion(LegacyRolloffConversion conversion)
{
    s_LegacyRolloffConversion = conversion;
}

template<> void AudioSourceLayout::Transfer(TypeTreeReadTransfer& transfer)
{
    transfer.SetVersion(kLayoutVersion);
    if (!transfer.IsCurrentVersion())
        m_OlderData = 1;
    if (transfer.IsStoredVersion(1))
    {
        ReadVersion1(transfer);
        return;
    }

    TransferFields(transfer);
    if (transfer.IsStoredVersion(2))
        RescaleDistanceCurves();
}

// The first layout: a clip, volume and pitch, a linear volume range with a rolloff factor, and a
// loop flag; nothing after "Loop" was stored.
void AudioSourceLayout::ReadVersion1(TypeTreeReadTransfer& transfer)
{
    float minVolume = 0.0f;
    float maxVolume = 1.0f;
    float rolloffFactor = 1.0f;
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(minVolume, "m_MinVolume");
    transfer.Transfer(maxVolume, "m_MaxVolume");
    transfer.Transfer(rolloffFactor, "m_RolloffFactor");
    transfer.Transfer(m_Loop, "Loop");
    if (s_LegacyRolloffConversion != nullptr)
        s_LegacyRolloffConversion(*this, rolloffFactor, minVolume, maxVolume);
    m_RolloffMode = kRolloffModeCustom;
}

// Version 2 curves run over distance; the current ones over 0..1 of the maximum distance. A
// maximum distance that is not a positive number would turn every key time into infinity or NaN,
// so such curves stay as stored.
void AudioSourceLayout::RescaleDistanceCurves()
{
    if (!(m_MaxDistance > 0.0f) || !std::isfinite(m_MaxDistance))
        return;
    const float factor = 1.0f / m_MaxDistance;
    m_RolloffCustomCurve.ScaleTime(factor);
    m_PanLevelCustomCurve.ScaleTime(factor);
    m_SpreadCustomCurve.ScaleTime(factor);
}
