/*
 * Stores a light's settings and derives from them the values that rendering reads.
 * ValidateLightData forces the settings into their allowed ranges but recomputes nothing, so
 * PrecalcLightData has to follow it. SetLightTransform must also come before PrecalcLightData,
 * because FillShadingRecord takes the position and direction from the stored matrix. After a
 * change of settings or transform, the shading record stays stale until it is filled again.
 */
#include "Runtime/Cameras/Lights/SharedLightData.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/Texture.h"

#include <algorithm>
#include <cmath>

// Copies the derived values and matrices along with the settings, so the copy needs no precalc of
// its own. A field added to the class is carried over only if it is also listed here.
void SharedLightData::CopyFrom(const SharedLightData& source)
{
    m_OwnerID = source.m_OwnerID;
    m_Color = source.m_Color;
    m_CullingMask = source.m_CullingMask;
    m_Type = source.m_Type;
    m_Intensity = source.m_Intensity;
    m_Range = source.m_Range;
    m_SpotAngle = source.m_SpotAngle;
    m_CookieSize = source.m_CookieSize;
    m_SpotCotangent = source.m_SpotCotangent;
    m_SpotInverseCosine = source.m_SpotInverseCosine;
    m_RenderMode = source.m_RenderMode;
    m_Lightmapping = source.m_Lightmapping;
    m_HasCookie = source.m_HasCookie;
    m_DrawHalo = source.m_DrawHalo;
    m_ActuallyLightmapped = source.m_ActuallyLightmapped;
    m_Flare = source.m_Flare;
    m_Cookie = source.m_Cookie;
    m_Shadows = source.m_Shadows;
    m_Precalc = source.m_Precalc;
    m_LinearColor = source.m_LinearColor;
    m_CommandBuffers.CopyFrom(source.m_CommandBuffers);
    m_LocalToWorld = source.m_LocalToWorld;
    m_WorldToLocal = source.m_WorldToLocal;
}

void SharedLightData::SetDefaults()
{
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_CullingMask = 0xFFFFFFFFu;
    m_Type = kLightPoint;
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    // The derived values of those defaults, so a reset light is whole before its next precalc.
    m_SpotCotangent = 3.7320507f;
    m_SpotInverseCosine = 1.0352762f;
    m_RenderMode = 0;
    m_Lightmapping = 4;
    m_HasCookie = false;
    m_DrawHalo = false;
    m_LinearColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Shadows = ShadowSettings();
}

void SharedLightData::ValidateLightData()
{
    if (Texture* cookie = m_Cookie)
    {
        const bool cube = cookie->QueryClassID() == Cubemap::kClassID;
        // A point light takes only a cubemap and the other types take anything but one; a mismatch
        // drops the cookie without a message.
        if ((m_Type == kLightPoint) != cube)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            RADIR_LOG_ERROR_OBJECT("Spotlight cookies must be square (width and height must be equal)", m_OwnerID);
            m_Cookie = PPtr<Texture>();
        }
    }
    m_Type = std::clamp(m_Type, 0, 3);
    // Values other than 1, 2 and 4 fall back to 4, the same value SetDefaults uses.
    if (m_Lightmapping != 1 && m_Lightmapping != 2 && m_Lightmapping != 4)
        m_Lightmapping = 4;
    m_Range = std::max(m_Range, 0.0f);
    // Keeping the angle within 1 to 179 degrees keeps the sine and cosine of its half away from
    // zero, and PrecalcLightData divides by both.
    m_SpotAngle = std::clamp(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_NormalBias = std::clamp(m_Shadows.m_NormalBias, 0.0f, 3.0f);
    // Relies on the range clamped above. The lower bound is 1% of the range, at most 0.1: range 5
    // gives 0.05, range 50 gives 0.1.
    m_Shadows.m_NearPlane = std::clamp(m_Shadows.m_NearPlane, std::min(m_Range * 0.01f, 0.1f), 10.0f);
}

void SharedLightData::PrecalcLightData()
{
    m_HasCookie = static_cast<Texture*>(m_Cookie) != nullptr;
    const float i = m_Intensity;
    // Intensity is multiplied in before the conversion, so it goes through the gamma curve too;
    // alpha is only scaled. This colour is converted whatever the active colour space.
    m_LinearColor = ColorRGBAf(GammaToLinearSpace(i * m_Color.r), GammaToLinearSpace(i * m_Color.g),
        GammaToLinearSpace(i * m_Color.b), i * m_Color.a);
    const float half = m_SpotAngle * 0.5f * 3.14159265358979f / 180.0f;
    m_SpotCotangent = std::cos(half) / std::sin(half);
    m_SpotInverseCosine = 1.0f / std::cos(half);
    FillShadingRecord();
}

// Flattens the light into m_Precalc. A w of 1 marks a position and 0 a direction, and a spot angle
// of -1 means there is no cone. An area light gets only its type, colour and range, so the other
// fields keep their earlier values.
void SharedLightData::FillShadingRecord()
{
    LightPrecalc& p = m_Precalc;
    const Vector3f position = m_LocalToWorld.GetPosition();
    const Vector3f forward = m_LocalToWorld.GetAxisZ();
    p.type = m_Type;
    switch (m_Type)
    {
    case kLightSpot:
        p.positionOrDirection = Vector4f(position, 1.0f);
        p.spotDirection = Vector4f(forward, 0.0f);
        // Range 10 gives 25 / 100 = 0.25. A zero range gives 0 instead of dividing by zero.
        p.attenuationFactor = m_Range != 0.0f ? 25.0f / (m_Range * m_Range) : 0.0f;
        p.spotAngle = m_SpotAngle;
        break;
    case kLightDirectional:
        p.positionOrDirection = Vector4f(forward, 0.0f);
        p.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        p.attenuationFactor = 0.0f;
        p.spotAngle = -1.0f;
        break;
    case kLightPoint:
        p.positionOrDirection = Vector4f(position, 1.0f);
        p.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        p.attenuationFactor = m_Range != 0.0f ? 25.0f / (m_Range * m_Range) : 0.0f;
        p.spotAngle = -1.0f;
        break;
    case kLightArea:
        break;
    default:
        RADIR_LOG_ERROR_OBJECT("Unsupported light type", m_OwnerID);
        break;
    }
    ColorRGBAf color(
        m_Intensity * m_Color.r, m_Intensity * m_Color.g, m_Intensity * m_Color.b, m_Intensity * m_Color.a);
    // Unlike m_LinearColor, the record's colour is converted only when the active colour space is
    // 1, and alpha is left out of the loop.
    if (GetActiveColorSpace() == 1)
    {
        for (int c = 0; c < 3; ++c)
            color[c] = GammaToLinearSpace(color[c]);
    }
    p.color = Vector4f(color.r, color.g, color.b, color.a);
    p.range = m_Range;
}

// Leaves the shading record untouched, so FillShadingRecord must run afterwards for a move to show
// there.
void SharedLightData::SetLightTransform(const Transform& transform)
{
    m_LocalToWorld = transform.GetLocalToWorldMatrixNoScale();
    m_WorldToLocal = transform.GetWorldToLocalMatrixNoScale();
}

// A resolution of -1 defers to the current quality level, or to 0 when there are no quality
// settings.
int SharedLightData::GetLightShadowResolution() const
{
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
}
