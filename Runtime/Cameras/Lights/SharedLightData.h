#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/Cameras/Camera/CommandBufferLists.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>

class Texture;
class Transform;

// The stored name of a light's lens-flare reference; the flare asset class is not built.
struct FlareReference
{
    static constexpr const char* kClassName = "Flare";
};

enum LightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3,
};

struct ShadowSettings
{
    int32_t m_Type = 0; // 0 no shadows; anything else casts them
    int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;
    float m_NearPlane = 0.2f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", 0x800);
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_NormalBias, "m_NormalBias");
        transfer.Transfer(m_NearPlane, "m_NearPlane");
    }
};

// The shading values of a light, derived from its settings and matrices.
struct LightPrecalc
{
    Vector4f positionOrDirection {0.0f, 0.0f, 0.0f, 1.0f};
    Vector4f spotDirection {0.0f, 0.0f, 1.0f, 1.0f};
    Vector4f color {0.0f, 0.0f, 0.0f, 1.0f};
    float range = 0.0f;
    float attenuationFactor = 0.0f;
    float spotAngle = 0.0f;
    int32_t type = kLightDirectional;
};

// Everything rendering reads of a light, shared by reference count with culling and render jobs:
// the owning light changes only a private copy (Light::MakeDataUnique), so a job never sees a
// half-changed record. Fields are main-thread data while the count is 1.
class SharedLightData : public ThreadSharedObject
{
public:
    SharedLightData() = default;
    // A copy of every field after the reference count; the command buffers are copied as new
    // buffers, so the two records never share one.
    void CopyFrom(const SharedLightData& source);

    void SetDefaults();
    // Clamps stored values and drops cookies of the wrong kind (a non-square spot cookie with an
    // error naming the owner).
    void ValidateLightData();
    void PrecalcLightData();
    void FillShadingRecord();
    void SetLightTransform(const Transform& transform);
    // "m_Resolution" of the shadows, or the current quality level's when it is -1.
    int GetLightShadowResolution() const;

    // The label the record was allocated with; every Release names it. Not copied.
    MemoryLabel m_MemoryLabel = kMemBaseObject;
    int32_t m_OwnerID = 0;
    ColorRGBAf m_Color {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_Type = kLightPoint;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_SpotCotangent = 3.7320507f;
    float m_SpotInverseCosine = 1.0352762f;
    int32_t m_RenderMode = 0;
    int32_t m_Lightmapping = 4;
    bool m_HasCookie = false;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    PPtr<FlareReference> m_Flare;
    PPtr<Texture> m_Cookie;
    ShadowSettings m_Shadows;
    LightPrecalc m_Precalc;
    ColorRGBAf m_LinearColor {1.0f, 1.0f, 1.0f, 1.0f};
    // Per light event; released with the record.
    CommandBufferLists m_CommandBuffers {kLightEventCount};
    Matrix4x4f m_LocalToWorld = Matrix4x4f::identity;
    Matrix4x4f m_WorldToLocal = Matrix4x4f::identity;
};
