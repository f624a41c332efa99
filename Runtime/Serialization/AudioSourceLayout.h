#pragma once

#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/AnimationCurveTransfer.h"

#include <cstdint>

// Reference targets named as the stored type texts name them ("PPtr<AudioClip>"); the audio
// classes take their place once they exist.
struct AudioClipReference
{
    static constexpr const char* kClassName = "AudioClip";
};
struct AudioMixerGroupReference
{
    static constexpr const char* kClassName = "AudioMixerGroup";
};

// The stored fields of an audio source after its Behaviour part, layout version 4. The audio
// source component transfers its Behaviour part and then these.
class AudioSourceLayout
{
public:
    static constexpr int kLayoutVersion = 4;
    static constexpr int32_t kRolloffModeCustom = 2;

    // Rebuilds the rolloff curve of version 1 data from its factor and volume range (the audio
    // subsystem installs it).
    using LegacyRolloffConversion
        = void (*)(AudioSourceLayout& source, float rolloffFactor, float minVolume, float maxVolume);
    static void SetLegacyRolloffConversion(LegacyRolloffConversion conversion);

    static const char* GetTypeString() { return "AudioSource"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    PPtr<AudioMixerGroupReference> m_OutputAudioMixerGroup;
    PPtr<AudioClipReference> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Spatialize = false;
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    int32_t m_RolloffMode = 0;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_ReverbZoneMixCustomCurve;
    // Set by the tree-driven read when the data has another layout version; the component's
    // consistency check adjusts the older curves by it.
    uint8_t m_OlderData = 0;

private:
    // Fields 1 to 21; the tree-driven read finds each by name wherever the stored layout put it.
    template<class TransferFunction> void TransferFields(TransferFunction& transfer);
    void ReadVersion1(TypeTreeReadTransfer& transfer);
    void RescaleDistanceCurves();
};

// The streamed kinds and the tree build: fields 1 to 21 in order, aligned to 4 after the three
// groups of byte fields.
template<class TransferFunction> void AudioSourceLayout::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kLayoutVersion);
    TransferFields(transfer);
}

template<class TransferFunction> void AudioSourceLayout::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_OutputAudioMixerGroup, "OutputAudioMixerGroup");
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 0x800);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Transfer(m_Spatialize, "Spatialize");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
}

// The tree-driven read upgrades older layouts: version 1 data ends after "Loop" and becomes a
// custom rolloff; version 2 stored its curves over distance instead of 0..1.
template<> void AudioSourceLayout::Transfer(TypeTreeReadTransfer& transfer);
