#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Geometry/Plane.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

class Camera;
class Light;
class SharedLightData;

// One light that survives culling for a camera. Holds a counted reference to the light's shared
// data, released with the VisibleLights.
struct VisibleLight
{
    SharedLightData* data = nullptr;
    void* renderLoopSlot = nullptr;
    bool shadows = false;
    bool onScreen = false;
    int32_t bakeState = 0;
    uint32_t cullingMask = 0;
    bool touchesNearPlane = false;
    bool touchesFarPlane = false;
    AABB bounds;
    Rectf screenRect;
    bool hasCookie = false;
    int32_t renderMode = 0;
    int32_t type = 0;
    int32_t lightIndex = 0;
    Vector3f spherePosition {0.0f, 0.0f, 0.0f};
    float sphereRadius = 0.0f;
    float luminance = 0.0f;
    bool offScreen = false;
    float fade = 1.0f;
};

// A camera's visible lights: directional (main first), on-screen spot, on-screen point, off-screen
// spot, off-screen point.
struct VisibleLights
{
    VisibleLights();
    ~VisibleLights();
    VisibleLights(const VisibleLights&) = delete;
    VisibleLights& operator=(const VisibleLights&) = delete;
    // Drops every record and its reference.
    void Clear();

    dynamic_array<VisibleLight> lights;
    bool hasMainLight = false;
    int32_t directionalCount = 0;
    int32_t onScreenSpotCount = 0;
    int32_t onScreenPointCount = 0;
    int32_t offScreenSpotCount = 0;
    int32_t offScreenPointCount = 0;
    bool anyDirectionalShadows = false;
};

// What light culling needs of the camera.
struct LightCullingCamera
{
    uint32_t cullingMask = 0xFFFFFFFFu;
    const Plane* planes = nullptr;
    int planeCount = 0;
    Matrix4x4f worldToClip;
    Vector3f position {0.0f, 0.0f, 0.0f};
    Vector3f viewDirection {0.0f, 0.0f, 1.0f};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 0.0f;
    bool shadowsAllowed = false; // the camera allows shadows at all
    bool useShadowCullingSphere = false;
    Vector3f shadowCullingSphereCenter {0.0f, 0.0f, 0.0f};
    float shadowCullingSphereRadius = 0.0f;
};

bool IsLightRelevantForCamera(const SharedLightData& light, uint32_t cullingMask);
// The index of the brightest directional light (luminance, x16 with shadows); never one of render
// mode 2; the first of equal scores; -1 when none qualifies.
int SelectMainDirectionalLight(const SharedLightData* const* lights, int count);
float LightLuminance(const SharedLightData& light);
// The light volume's viewport rectangle (0..1) in front of the near plane; false when nothing of
// it is in front.
bool ComputeLightScreenRect(const SharedLightData& light, const LightCullingCamera& camera, Rectf& rect);
// Builds the camera's visible lights from the scene's light list: directional lights, then the
// spot and point lights tested as spheres against the planes in jobs of at least 16 lights.
void CullSceneLights(const LightCullingCamera& camera, VisibleLights& output);
// The brightest directional light of the scene (relevant ones only when asked); null for none.
Light* FindBrightestDirectionalLight(bool onlyRelevant);
