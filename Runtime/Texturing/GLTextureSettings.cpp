/*
 * Limits sampler settings to known values, works out the effective anisotropy and hands the result
 * to the graphics device. The global limits are set through Texture and read when Apply runs, so a
 * texture takes up new limits only at its next Apply.
 */
#include "Runtime/Texturing/GLTextureSettings.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Texturing/Texture.h"

#include <algorithm>

namespace
{
int32_t s_UserMinAniso = 1;
int32_t s_UserMaxAniso = 16;
} // namespace

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

int32_t GLTextureSettings::GetEffectiveAniso() const
{
    // Point filtering and level 0 switch anisotropy off before the global minimum can raise it.
    // With limits 2 and 8 and bilinear filtering, level 0 gives 1, level 1 gives 2 and level 16
    // gives 8.
    if (m_FilterMode == 0 || m_Aniso == 0)
        return 1;
    if (m_Aniso < s_UserMinAniso)
        return s_UserMinAniso;
    return std::min(m_Aniso, s_UserMaxAniso);
}

void GLTextureSettings::Apply(int32_t textureID, int dimension, bool hasMipMap, int colorSpace, int compareMode) const
{
    // Without a device the call does nothing; the settings stay in this object for a later Apply.
    if (!HasGfxDevice())
        return;
    GfxSamplerSettings sampler;
    sampler.filterMode = m_FilterMode;
    sampler.wrapMode = m_WrapMode;
    sampler.anisoLevel = GetEffectiveAniso();
    sampler.hasMipMap = hasMipMap;
    sampler.colorSpace = colorSpace;
    sampler.compareMode = compareMode;
    sampler.mipBias = m_MipBias;
    GetGfxDevice()->SetTextureParams(textureID, dimension, sampler);
}

// The limits live beside the one reader of them, the effective level.
void Texture::SetGlobalAnisoLimits(int32_t minAniso, int32_t maxAniso)
{
    // Out-of-range limits are reported but kept: the quality level owns them.
    s_UserMinAniso = minAniso;
    s_UserMaxAniso = maxAniso;
    if (minAniso <= 0)
        RADIR_LOG_ERROR("gUserMinAniso < 1");
    if (maxAniso > 16)
        RADIR_LOG_ERROR("gUserMaxAniso > 16");
}

void Texture::GetGlobalAnisoLimits(int32_t& minAniso, int32_t& maxAniso)
{
    minAniso = s_UserMinAniso;
    maxAniso = s_UserMaxAniso;
}
