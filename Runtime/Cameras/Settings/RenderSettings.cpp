/*
 * Turns a scene's stored fog, ambient, halo and reflection values into live render state. Loading
 * the active settings and switching the active scene both lead to ApplyRenderSettings, which binds
 * the textures, rebuilds the ambient probe, writes the fog state and then hands the reflection to
 * the lighting code. Most setters just store a value, so a change shows after the next apply step.
 * The hooks and the active fog mode are file-wide state shared by all instances, so the settings
 * applied last decide what is drawn.
 */
#include "Runtime/Cameras/Settings/RenderSettings.h"

#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/TextureShaderInfo.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

RADIR_IMPLEMENT_OBJECT_CLASS(RenderSettings)
RADIR_IMPLEMENT_RUN_TRANSFER(RenderSettings)

namespace
{
constexpr TransferMetaFlags kRenderSettingsMeta = 0x800;
constexpr const char* kSoftCookieName = "Soft.psd";

RenderSettingsHooks gRenderSettingsHooks;
// Written by ApplyFog and read through GetActiveFogMode. It lags behind m_Fog and m_FogMode until
// ApplyFog runs again.
int gActiveFogMode = 0;

// Converts the three colour channels and passes alpha through unchanged, because alpha is not
// gamma encoded.
ColorRGBAf ToLinearRGB(const ColorRGBAf& color)
{
    return {GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a};
}

// Channels may come out negative, and UpdateAmbientProbe relies on that to darken one side of the
// probe.
ColorRGBAf ColorDifference(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

bool IsLinearColorSpaceActive()
{
    return GetActiveColorSpace() == 1;
}

// The device's built-in vectors the settings write, looked up by name once.
struct RenderSettingsVectors
{
    // An index starts at -1, which SetBuiltinVector skips, so a vector that was not found is never
    // written.
    int fogStart = -1, fogEnd = -1, fogDensity = -1, fogColor = -1, fogParams = -1;
    int ambientSky = -1, ambientEquator = -1, ambientGround = -1, lightModelAmbient = -1;

    RenderSettingsVectors()
    {
        FindBuiltinVector("radir_FogStart", fogStart);
        FindBuiltinVector("radir_FogEnd", fogEnd);
        FindBuiltinVector("radir_FogDensity", fogDensity);
        FindBuiltinVector("radir_FogColor", fogColor);
        FindBuiltinVector("radir_FogParams", fogParams);
        FindBuiltinVector("radir_AmbientSky", ambientSky);
        FindBuiltinVector("radir_AmbientEquator", ambientEquator);
        FindBuiltinVector("radir_AmbientGround", ambientGround);
        FindBuiltinVector("glstate_lightmodel_ambient", lightModelAmbient);
    }
};

// The lookups run on the first call and the result is kept for the life of the program. Later
// calls cost no name search.
const RenderSettingsVectors& GetRenderSettingsVectors()
{
    static const RenderSettingsVectors vectors;
    return vectors;
}

// Drops the write when the index is negative or there is no graphics device, so settings can be
// applied without a device.
void SetBuiltinVector(int index, const Vector4f& value)
{
    if (index >= 0 && HasGfxDevice())
        GetGfxDevice()->GetBuiltinParams().vectors[index] = value;
}

// A null texture still sets the property, with a default-constructed info, so the texture bound
// earlier under that name does not linger.
void SetGlobalTexture(const char* name, const Texture* texture)
{
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, name);
    ShaderTextureInfo info;
    if (texture != nullptr)
        info = GetShaderTextureInfo(*texture);
    GetDefaultPassContext().properties.SetTexture(id, &info);
}

void SetFogKeyword(const char* keyword, bool enabled)
{
    GetDefaultPassContext().keywords.Set(ShaderKeywordRegistry::GetOrCreate(keyword), enabled);
}
} // namespace

// Replaces the whole set. An entry left null in the new hooks switches off the one installed
// before.
void SetRenderSettingsHooks(const RenderSettingsHooks& hooks)
{
    gRenderSettingsHooks = hooks;
}

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode)
{
}

RenderSettings::~RenderSettings() = default;

void RenderSettings::InitializeClass()
{
    // Transfer asks for the second name of each pair. The renames let data stored under the first
    // name reach the same field.
    TypeTreeReadTransfer::RegisterFieldRename(kClassName, "m_Ambient", "m_AmbientLight");
    TypeTreeReadTransfer::RegisterFieldRename(kClassName, "m_AmbientSkyboxAmount", "m_AmbientIntensity");
    GetGlobalCallbacks().activeSceneChanged.Register(&RenderSettings::OnActiveSceneChanged);
    CreateReflectionProbes();
}

void RenderSettings::CleanupClass()
{
    // Must pass the same function as InitializeClass registered, or the callback would stay in
    // place after the class is gone.
    GetGlobalCallbacks().activeSceneChanged.Unregister(&RenderSettings::OnActiveSceneChanged);
    DestroyReflectionProbes();
}

// Ignores both scenes and asks the manager table instead, which yields null when the active scene
// has no settings.
void RenderSettings::OnActiveSceneChanged(RuntimeScene*, RuntimeScene*)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->ApplyRenderSettings();
}

// Repeats the member initialisers in the header and adds the built-in spot cookie, so a changed
// default has to be changed in both places. m_ActiveAmbientProbe is not touched here and keeps its
// old value until UpdateAmbientProbe runs.
void RenderSettings::Reset()
{
    Super::Reset();
    m_Fog = false;
    m_FogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    m_FogMode = kFogExponentialSquared;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientSkyColor = {0.212f, 0.227f, 0.259f, 1.0f};
    m_AmbientEquatorColor = {0.114f, 0.125f, 0.133f, 1.0f};
    m_AmbientGroundColor = {0.047f, 0.043f, 0.035f, 1.0f};
    m_AmbientIntensity = 1.0f;
    m_AmbientMode = kAmbientSkybox;
    m_SkyboxMaterial = PPtr<Radir::Material>();
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture = PPtr<Texture2D>();
    // By id: the cookie loads when first used, not when a scene is made.
    m_SpotCookie
        = PPtr<Texture2D>(GetBuiltinResourceManager().GetResourceInstanceID(Texture2D::kClassID, kSoftCookieName));
    // Mode 0 makes ApplyDefaultReflection pick the generated skybox cubemap; another value picks
    // the custom one.
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_ReflectionIntensity = 1.0f;
    m_CustomReflection = PPtr<Cubemap>();
    m_AmbientProbe.SetZero();
    m_GeneratedSkyboxReflection = PPtr<Cubemap>();
    m_Sun = PPtr<Light>();
}

// Brings stored values into the ranges the rest of the class expects. The inline setters do not go
// through these limits.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    // Start 50 with end 20 becomes end 50.01. Equal values pass unchanged, and ApplyFog has its
    // own guard against a zero range.
    if (m_LinearFogEnd < m_LinearFogStart)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, 2);
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, 5);
}

// Settings of a scene that is not active must not overwrite the global state. They are applied
// later, when OnActiveSceneChanged finds them in the slot.
void RenderSettings::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    if (GetRenderSettingsPtr() == this)
        ApplyRenderSettings();
}

// The same sequence serves reading and writing, so the order and names of these calls must stay in
// step with stored data. A change in the meaning of a field needs a higher kClassVersion and an
// upgrade step at the end.
template<class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Fog, "m_Fog", kRenderSettingsMeta);
    // The bool may leave the stream off its alignment boundary, so it is padded before the colour.
    transfer.Align();
    ColorRGBAfTransferProxy fogColor {m_FogColor};
    transfer.Transfer(fogColor, "m_FogColor", kRenderSettingsMeta);
    transfer.Transfer(m_FogMode, "m_FogMode", kRenderSettingsMeta);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kRenderSettingsMeta);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kRenderSettingsMeta);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kRenderSettingsMeta);
    ColorRGBAfTransferProxy sky {m_AmbientSkyColor};
    ColorRGBAfTransferProxy equator {m_AmbientEquatorColor};
    ColorRGBAfTransferProxy ground {m_AmbientGroundColor};
    transfer.Transfer(sky, "m_AmbientSkyColor");
    transfer.Transfer(equator, "m_AmbientEquatorColor");
    transfer.Transfer(ground, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kRenderSettingsMeta);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    transfer.Transfer(m_CustomReflection, "m_CustomReflection", kRenderSettingsMeta);
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    transfer.Transfer(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", kRenderSettingsMeta);
    transfer.Transfer(m_Sun, "m_Sun");

    // The upgrades run from oldest to newest and build on each other. Version 1 data first gets
    // one colour in all three fields and flat mode, then passes the version 4 step without change,
    // and finally has its intensities converted.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Before the three-colour ambient there was one colour.
        if (transfer.IsStoredVersionAtMost(1))
        {
            ColorRGBAfTransferProxy light {m_AmbientSkyColor};
            transfer.Transfer(light, "m_AmbientLight");
            m_AmbientEquatorColor = m_AmbientSkyColor;
            m_AmbientGroundColor = m_AmbientSkyColor;
            m_AmbientMode = kAmbientFlat;
        }
        // Flat mode takes its colour from the sky field in UpdateAmbientProbe, while this older
        // data kept it in the equator field.
        if (transfer.IsStoredVersionAtMost(4) && m_AmbientMode == kAmbientFlat)
            m_AmbientSkyColor = m_AmbientEquatorColor;
        // Older intensities were stored in linear space.
        if (transfer.IsStoredVersionAtMost(5))
        {
            // UpdateAmbientProbe multiplies the intensity in before converting to linear, so it
            // has to be a gamma-space value. An intensity of 1 stays 1.
            if (m_AmbientMode != kAmbientTrilight && IsLinearColorSpaceActive())
                m_AmbientIntensity = LinearToGammaSpace(m_AmbientIntensity);
            m_ReflectionIntensity = LinearToGammaSpace(m_ReflectionIntensity);
        }
    }
}

// Pushes everything except the ambient vectors, which SetupAmbient writes on its own call. The
// probe, fog and textures are set before the hooks run, so the lighting code is called with the
// new state in place.
void RenderSettings::ApplyRenderSettings()
{
    SetGlobalTexture("_LightTextureB0", GetAttenuationTexture());
    // Falls back to loading the built-in cookie by name when the stored reference does not
    // resolve. The member itself is updated, so GetSpotCookie then returns the same texture.
    if (DereferencePPtr(m_SpotCookie) == nullptr)
        m_SpotCookie = PPtr<Texture2D>(GetBuiltinResourceManager().GetResource<Texture2D>(kSoftCookieName));
    UpdateAmbientProbe();
    ApplyFog();
    Texture2D* halo = DereferencePPtr(m_HaloTexture);
    SetGlobalTexture("_HaloFalloff", halo != nullptr ? halo : GetHaloTexture());
    if (gRenderSettingsHooks.refreshLightHalosAndFlares != nullptr)
        gRenderSettingsHooks.refreshLightHalosAndFlares();
    ApplyDefaultReflection();
}

// Chooses between the stored probe and one built from the ambient colours. Skybox mode without a
// material falls through to the last branch and gets the plain sky colour.
void RenderSettings::UpdateAmbientProbe()
{
    if ((m_AmbientMode == kAmbientSkybox && DereferencePPtr(m_SkyboxMaterial) != nullptr)
        || m_AmbientMode == kAmbientCustom)
    {
        // The stored probe is taken as it is, without m_AmbientIntensity.
        m_ActiveAmbientProbe = m_AmbientProbe;
        return;
    }
    // The probe is always built in linear space, whatever the colour space.
    const ColorRGBAf sky = ToLinearRGB(m_AmbientSkyColor * m_AmbientIntensity);
    // Intensity is multiplied in before the conversion, so it acts on the gamma-space colour and
    // its effect on the linear result is not proportional.
    const ColorRGBAf equator = ToLinearRGB(m_AmbientEquatorColor * m_AmbientIntensity);
    const ColorRGBAf ground = ToLinearRGB(m_AmbientGroundColor * m_AmbientIntensity);
    // The calls below add to the probe, so the previous result has to be cleared first.
    m_ActiveAmbientProbe.SetZero();
    if (m_AmbientMode == kAmbientTrilight || m_AmbientMode == kAmbientGradient)
    {
        // The equator colour is the base from all directions, and the lights from above and below
        // add just the difference to it. With linear values of 0.8 sky, 0.5 equator and 0.1
        // ground, the upper light adds 0.3 and the lower one adds -0.4.
        m_ActiveAmbientProbe.AddAmbient(equator);
        m_ActiveAmbientProbe.AddDirectionalLight(Vector3f(0.0f, 1.0f, 0.0f), ColorDifference(sky, equator));
        m_ActiveAmbientProbe.AddDirectionalLight(Vector3f(0.0f, -1.0f, 0.0f), ColorDifference(ground, equator));
    }
    else
        m_ActiveAmbientProbe.AddAmbient(sky);
}

// Writes the fog vectors, colour and keywords together, so that shaders never combine the keyword
// of one mode with the numbers of another.
void RenderSettings::ApplyFog()
{
    gActiveFogMode = m_Fog ? m_FogMode : kFogOff;
    // These values are written when fog is off, so nothing from an earlier fog remains in the
    // device's vectors.
    float start = 10000.0f;
    float end = 20000.0f;
    float density = 0.0f;
    Vector4f params(0.0f, 0.0f, 0.0f, 0.0f);
    if (gActiveFogMode != kFogOff)
    {
        start = m_LinearFogStart;
        end = m_LinearFogEnd;
        density = m_FogDensity;
        // The scaling lets a shader use exp2 in place of exp. With density 0.01 at distance 100, x
        // gives 1.2011, and exp2 of minus its square is about 0.368, the same as exp(-1).
        params.x = density * 1.2011224f; // density / sqrt(ln 2)
        params.y = density * 1.442695f; // density / ln 2
        const float range = end - start;
        // A range near zero would divide by almost nothing, so z and w stay 0. For start 100 and
        // end 300, z is -0.005 and w is 1.5, and distance * z + w runs from 1 at the start to 0 at
        // the end.
        if (gActiveFogMode == kFogLinear && std::fabs(range) > 0.0001f)
        {
            params.z = -1.0f / range;
            params.w = end / range;
        }
    }
    const RenderSettingsVectors& vectors = GetRenderSettingsVectors();
    SetBuiltinVector(vectors.fogStart, Vector4f(start, start, start, start));
    SetBuiltinVector(vectors.fogEnd, Vector4f(end, end, end, end));
    SetBuiltinVector(vectors.fogDensity, Vector4f(density, density, density, density));
    SetBuiltinVector(vectors.fogParams, params);
    const ColorRGBAf color = IsLinearColorSpaceActive() ? ToLinearRGB(m_FogColor) : m_FogColor;
    SetBuiltinVector(vectors.fogColor, Vector4f(color.r, color.g, color.b, color.a));

    // The keywords are global and keep their state, so the three are cleared before at most one is
    // set.
    SetFogKeyword("FOG_LINEAR", false);
    SetFogKeyword("FOG_EXP", false);
    SetFogKeyword("FOG_EXP2", false);
    static constexpr const char* kFogKeywords[] = {nullptr, "FOG_LINEAR", "FOG_EXP", "FOG_EXP2"};
    // SetFogMode accepts any int. This check keeps an unknown mode from reading past the table,
    // and keeps mode 0 away from its null entry.
    if (gActiveFogMode >= kFogLinear && gActiveFogMode <= kFogExponentialSquared)
        SetFogKeyword(kFogKeywords[gActiveFogMode], true);
}

void RenderSettings::ApplyDefaultReflection() const
{
    if (gRenderSettingsHooks.setDefaultReflection == nullptr)
        return;
    // The result may be null, and the hook receives it as it is.
    Cubemap* cubemap = DereferencePPtr(m_DefaultReflectionMode != 0 ? m_CustomReflection : m_GeneratedSkyboxReflection);
    gRenderSettingsHooks.setDefaultReflection(cubemap, m_ReflectionIntensity);
}

// Writes the ambient colours to the device's built-in vectors. Unlike UpdateAmbientProbe it
// converts to linear only when the linear colour space is active.
void RenderSettings::SetupAmbient() const
{
    const bool linear = IsLinearColorSpaceActive();
    const float s = m_AmbientIntensity;
    const auto scaled = [linear, s](const ColorRGBAf& color)
    {
        // The colour is converted first and scaled afterwards, and the scale covers alpha too.
        const ColorRGBAf rgb = linear ? ToLinearRGB(color) : color;
        return Vector4f(s * rgb.r, s * rgb.g, s * rgb.b, s * rgb.a);
    };
    const RenderSettingsVectors& vectors = GetRenderSettingsVectors();
    const Vector4f sky = scaled(m_AmbientSkyColor);
    SetBuiltinVector(vectors.ambientSky, sky);
    SetBuiltinVector(vectors.ambientEquator, scaled(m_AmbientEquatorColor));
    SetBuiltinVector(vectors.ambientGround, scaled(m_AmbientGroundColor));
    // Half the sky colour: a sky channel of 0.212 at intensity 1 in gamma space is written as
    // 0.106.
    SetBuiltinVector(vectors.lightModelAmbient, Vector4f(sky.x * 0.5f, sky.y * 0.5f, sky.z * 0.5f, sky.w * 0.5f));
}

// Takes effect at once, unlike the inline fog setters, which wait for the next ApplyFog.
void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}

// Returns how much fog covers a point, from 0 for none towards 1. It uses the exponential-squared
// curve and reads just the fog switch and the density: density 0.01 at distance 100 gives x = 1
// and a factor of about 0.632.
float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    const float x = m_FogDensity * distance;
    return 1.0f - std::exp(-(x * x));
}

// A sun assigned in the scene wins over the brightest directional light. The result is null when
// neither is there, so callers have to check.
Light* RenderSettings::GetSun() const
{
    if (Light* sun = DereferencePPtr(m_Sun))
        return sun;
    return gRenderSettingsHooks.findBrightestDirectionalLight != nullptr
        ? gRenderSettingsHooks.findBrightestDirectionalLight()
        : nullptr;
}

Radir::Material* RenderSettings::GetSkyboxMaterial() const
{
    return DereferencePPtr(m_SkyboxMaterial);
}

// Only stores the reference. In skybox mode the choice of ambient probe depends on it, and that is
// made again at the next ApplyRenderSettings.
void RenderSettings::SetSkyboxMaterial(Radir::Material* material)
{
    m_SkyboxMaterial = PPtr<Radir::Material>(material);
}

Texture2D* RenderSettings::GetSpotCookie() const
{
    return DereferencePPtr(m_SpotCookie);
}

// Works on the colour as stored, with no colour space conversion.
ColorRGBAf RenderSettings::GetAmbientSkyColorScaled() const
{
    return m_AmbientSkyColor * m_AmbientIntensity;
}

RenderSettings* GetRenderSettingsPtr()
{
    return static_cast<RenderSettings*>(GetGameManagerPtr(kRenderSettingsSlot));
}

// Dereferences the slot without a check, so use it where settings are known to exist and
// GetRenderSettingsPtr elsewhere.
RenderSettings& GetRenderSettings()
{
    return *static_cast<RenderSettings*>(GetGameManager(kRenderSettingsSlot));
}

int GetActiveFogMode()
{
    return gActiveFogMode;
}
