#pragma once

#include "Runtime/Player/QualitySetting.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cstdint>
#include <type_traits>

// A scene's global-illumination options, held by its lightmap settings and read in place by the
// real-time GI and the light-probe lookups.
struct GISettings
{
    static constexpr int kVersion = 2;

    float m_BounceScale = 1.0f;
    float m_IndirectOutputScale = 1.0f;
    float m_AlbedoBoost = 1.0f;
    float m_TemporalCoherenceThreshold = 1.0f;
    uint32_t m_EnvironmentLightingMode = 0; // 0 real-time environment, 1 baked
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;

    // Whether the real-time GI derives its environment input from the scene's environment
    // lighting: real-time lightmaps on, and the mode real-time or baked lightmaps off.
    bool UsesRealtimeEnvironment() const
    {
        return m_EnableRealtimeLightmaps && (m_EnvironmentLightingMode == 0 || !m_EnableBakedLightmaps);
    }

    static const char* GetTypeString() { return "GISettings"; }

    // 24 bytes: four floats, the mode, the two flags and two alignment bytes. Version 1 stored
    // the bool "m_DynamicEnv" in place of the mode: true or absent is the real-time mode.
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_BounceScale, "m_BounceScale");
        transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
        transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
        transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
        transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
        transfer.Transfer(m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
        transfer.Transfer(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
        transfer.Align();
        if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
        {
            if (transfer.IsStoredVersionAtMost(1))
            {
                bool dynamicEnvironment = true;
                ReadStoredFieldIfPresent(transfer, dynamicEnvironment, "m_DynamicEnv");
                m_EnvironmentLightingMode = dynamicEnvironment ? 0 : 1;
            }
        }
    }
};
