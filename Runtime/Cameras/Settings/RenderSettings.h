#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/ObjectModel/LevelGameManager.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>

class Cubemap;
class Light;
namespace Radir
{
class Material;
}
class Texture2D;

// What the lighting code does for the render settings once it exists: the lights' halos and
// flares, the brightest directional light and the default reflection. Unset entries do nothing
// (no light, no reflection probe system).
struct RenderSettingsHooks
{
    void (*refreshLightHalosAndFlares)() = nullptr;
    Light* (*findBrightestDirectionalLight)() = nullptr;
    void (*setDefaultReflection)(Cubemap* cubemap, float intensity) = nullptr;
};
void SetRenderSettingsHooks(const RenderSettingsHooks& hooks);

// A scene's fog, ambient light, skybox, halo, flare, default reflection and sun (level manager
// slot 24). When the active scene's instance loads, and whenever the active scene changes, it
// pushes its values into the device's built-in vectors, the global pass context and the lighting
// code. Main thread only.
class RenderSettings : public LevelGameManager
{
    RADIR_OBJECT_CLASS(RenderSettings, LevelGameManager, 104)

public:
    static constexpr int kClassVersion = 6;
    enum FogMode : int32_t
    {
        kFogOff = 0,
        kFogLinear = 1,
        kFogExponential = 2,
        kFogExponentialSquared = 3,
    };
    enum AmbientMode : int32_t
    {
        kAmbientSkybox = 0,
        kAmbientTrilight = 1,
        kAmbientGradient = 2,
        kAmbientFlat = 3,
        kAmbientCustom = 4,
    };

    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override;

    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

    void ApplyRenderSettings();
    void ApplyFog();
    void SetupAmbient() const;
    void SetUseFog(bool fog);
    bool GetUseFog() const { return m_Fog; }
    float CalcFogFactor(float distance) const;

    Light* GetSun() const;
    Radir::Material* GetSkyboxMaterial() const;
    Texture2D* GetSpotCookie() const;
    ColorRGBAf GetAmbientSkyColorScaled() const;
    const SphericalHarmonicsL2& GetAmbientProbe() const { return m_ActiveAmbientProbe; }

    void SetFogMode(int mode) { m_FogMode = mode; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    void SetLinearFogRange(float start, float end)
    {
        m_LinearFogStart = start;
        m_LinearFogEnd = end;
    }
    void SetAmbientMode(int mode) { m_AmbientMode = mode; }
    void SetSkyboxMaterial(Radir::Material* material);
    void SetAmbientColors(const ColorRGBAf& sky, const ColorRGBAf& equator, const ColorRGBAf& ground)
    {
        m_AmbientSkyColor = sky;
        m_AmbientEquatorColor = equator;
        m_AmbientGroundColor = ground;
    }
    void SetAmbientIntensity(float intensity) { m_AmbientIntensity = intensity; }
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }
    int GetReflectionBounces() const { return m_ReflectionBounces; }
    const ColorRGBAf& GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    const ColorRGBAf& GetAmbientEquatorColor() const { return m_AmbientEquatorColor; }
    const ColorRGBAf& GetAmbientGroundColor() const { return m_AmbientGroundColor; }
    int GetAmbientMode() const { return m_AmbientMode; }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }

private:
    void UpdateAmbientProbe();
    void ApplyDefaultReflection() const;
    static void OnActiveSceneChanged(class RuntimeScene* previous, class RuntimeScene* next);

    bool m_Fog = false;
    ColorRGBAf m_FogColor {0.5f, 0.5f, 0.5f, 1.0f};
    int32_t m_FogMode = kFogExponentialSquared;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientSkyColor {0.212f, 0.227f, 0.259f, 1.0f};
    ColorRGBAf m_AmbientEquatorColor {0.114f, 0.125f, 0.133f, 1.0f};
    ColorRGBAf m_AmbientGroundColor {0.047f, 0.043f, 0.035f, 1.0f};
    float m_AmbientIntensity = 1.0f;
    int32_t m_AmbientMode = kAmbientSkybox;
    PPtr<Radir::Material> m_SkyboxMaterial;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    int32_t m_DefaultReflectionMode = 0;
    int32_t m_DefaultReflectionResolution = 128;
    int32_t m_ReflectionBounces = 1;
    float m_ReflectionIntensity = 1.0f;
    PPtr<Cubemap> m_CustomReflection;
    SphericalHarmonicsL2 m_AmbientProbe;
    PPtr<Cubemap> m_GeneratedSkyboxReflection;
    PPtr<Light> m_Sun;

    SphericalHarmonicsL2 m_ActiveAmbientProbe;
};

// The active scene's settings; null when it has none.
RenderSettings* GetRenderSettingsPtr();
RenderSettings& GetRenderSettings();
// The fog mode the render loops draw with: the settings' mode while fog is on, else 0.
int GetActiveFogMode();
