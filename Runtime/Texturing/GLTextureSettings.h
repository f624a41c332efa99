#pragma once

#include <cstdint>

// Sampler settings embedded in every texture; serialized as "GLTextureSettings".
struct GLTextureSettings
{
    int32_t m_FilterMode = 1; // 0 point, 1 bilinear, 2 trilinear
    int32_t m_Aniso = 1; // 0 switches anisotropy off
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = 0; // 0 repeat, 1 clamp

    void Reset() { *this = GLTextureSettings(); }
    // Filter and wrap values from files are clamped to the ones the device knows.
    void CheckConsistency();
    int32_t GetEffectiveAniso() const;
    // Pushes the settings to the main device for one device texture.
    void Apply(int32_t textureID, int dimension, bool hasMipMap, int colorSpace, int compareMode) const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

template<class TransferFunction> void GLTextureSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FilterMode, "m_FilterMode", 0);
    transfer.Transfer(m_Aniso, "m_Aniso", 0);
    transfer.Transfer(m_MipBias, "m_MipBias", 0);
    transfer.Transfer(m_WrapMode, "m_WrapMode", 0);
}
