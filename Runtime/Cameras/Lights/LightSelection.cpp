#include "Runtime/Cameras/Lights/LightSelection.h"

#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kMaxVertexLights = 4;
constexpr int kMaxVertexLitLights = 8;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// The fade of the light at position `at` between its neighbours' scores; 1 across a gap of 1000
// or more (important and unimportant lights never fade into ordinary ones).
bool FadeBetweenNeighbours(const LightCandidate* candidates, int count, int at, float& fade)
{
    if (at <= 0 || at >= count - 1)
        return false;
    const float above = candidates[at - 1].score;
    const float below = candidates[at + 1].score;
    if (above - below >= 1000.0f)
        return false;
    fade = Clamp01((candidates[at].score - below) / (above - below + 0.001f));
    return true;
}
} // namespace

float LocalLightFalloff(float squaredDistance, float range)
{
    return 1.0f / (1.0f + 25.0f * squaredDistance / (range * range));
}

float RenderModeBias(int renderMode)
{
    return renderMode == 1 ? 1000.0f : (renderMode == 2 ? -1000.0f : 0.0f);
}

void AddLightToSH(SphericalHarmonicsL2& sh, const SharedLightData& light, const Vector3f& centre,
    const Vector3f& extents, float weight)
{
    const ColorRGBAf& linear = light.m_LinearColor;
    if (light.m_Type == kLightDirectional)
    {
        const Vector3f direction = -light.m_LocalToWorld.GetAxisZ();
        sh.AddDirectionalLight(direction, ColorRGBAf(linear.r * weight, linear.g * weight, linear.b * weight, linear.a));
        return;
    }
    const Vector3f position = light.m_LocalToWorld.GetPosition();
    const Vector3f offset = position - centre;
    const float distance = Magnitude(offset);
    const Vector3f direction = distance > 1e-5f ? offset / distance : Vector3f(0.0f, 0.0f, 0.0f);
    const float range2 = light.m_Range * light.m_Range;
    const float extent2 = SqrMagnitude(extents);
    float a = 1.0f / (25.0f / range2 * std::max(distance * distance, extent2) + 1.0f);
    if (extent2 > range2)
        a *= range2 / extent2;
    const float w = weight * a;
    sh.AddDirectionalLight(direction, ColorRGBAf(linear.r * w, linear.g * w, linear.b * w, linear.a));
}

void BuildObjectLightSet(ObjectLightSet& set, const LightCandidate* candidates, int count, const VisibleLights& lights,
    const ObjectLightRenderer& renderer, const ObjectLightSettings& settings)
{
    // Off-screen lights do not light renderers that only want on-screen ones.
    dynamic_array<LightCandidate> filtered(kMemTempAlloc);
    const bool vertexLit = (settings.flags & kObjectLightVertexLit) != 0;
    if (!vertexLit && renderer.onScreenLightsOnly)
    {
        for (int i = 0; i < count; ++i)
            if (!lights.lights[size_t(candidates[i].visibleIndex)].offScreen)
                filtered.push_back(candidates[i]);
        candidates = filtered.data();
        count = int(filtered.size());
    }
    set.mainLight = nullptr;
    set.pixelLightCount = set.vertexLightCount = 0;
    set.pixelFade = set.vertexFade = 1.0f;
    set.lights.clear();
    auto light = [&](int i) -> const VisibleLight& { return lights.lights[size_t(candidates[i].visibleIndex)]; };

    if (vertexLit)
    {
        set.sh.SetZero();
        for (int i = 0; i < std::min(count, kMaxVertexLitLights); ++i)
            set.lights.push_back(&light(i));
        set.vertexLightCount = int32_t(set.lights.size());
        return;
    }

    const bool lightmapped = (settings.flags & kObjectLightLightmapped) != 0;
    if (lights.hasMainLight && !lights.lights.empty())
    {
        const VisibleLight& first = lights.lights[0];
        if ((first.cullingMask & (1u << (renderer.layer & 31))) != 0 && !first.hasCookie
            && !(renderer.usesLightProbes && first.bakeState == 1))
            set.mainLight = &first;
    }
    if (renderer.usesLightProbes)
        set.sh.SetZero();
    else
        set.sh = settings.ambient;

    dynamic_array<const VisibleLight*> pixels(kMemTempAlloc);
    dynamic_array<const VisibleLight*> vertices(kMemTempAlloc);
    int lastAutomaticPixel = -1;
    for (int i = 0; i < count; ++i)
    {
        const VisibleLight& v = light(i);
        const bool realtimeOnLightmapped = lightmapped && v.bakeState == 0;
        if (candidates[i].visibleIndex == 0 && set.mainLight != nullptr && !realtimeOnLightmapped)
            continue;
        if (set.mainLight == nullptr && v.type == kLightDirectional && v.renderMode != 2 && !v.hasCookie
            && !realtimeOnLightmapped)
        {
            set.mainLight = &v;
            continue;
        }
        const bool pixelAllowed = (settings.flags & kObjectLightNoPixelLights) == 0;
        if (pixelAllowed
            && (v.renderMode == 1 || (v.renderMode == 0 && int(pixels.size()) < settings.pixelLightLimit)))
        {
            pixels.push_back(&v);
            if (int(pixels.size()) == settings.pixelLightLimit && v.renderMode != 1)
                lastAutomaticPixel = i;
            continue;
        }
        if (lightmapped)
            continue;
        if (v.type == kLightDirectional || int(vertices.size()) >= kMaxVertexLights)
            AddLightToSH(set.sh, *v.data, renderer.centre, renderer.extents, 1.0f);
        else
            vertices.push_back(&v);
    }

    bool capped = false;
    float pixelFade = 1.0f;
    if (FadeBetweenNeighbours(candidates, count, lastAutomaticPixel, pixelFade))
    {
        set.pixelFade = pixelFade;
        if (!lightmapped)
        {
            // The fading pixel light also lights per vertex with the rest of its weight.
            const VisibleLight& fading = light(lastAutomaticPixel);
            if (fading.type == kLightDirectional)
                AddLightToSH(set.sh, *fading.data, renderer.centre, renderer.extents, 1.0f - pixelFade);
            else
            {
                vertices.insert(vertices.begin(), &fading);
                if (int(vertices.size()) > kMaxVertexLights)
                {
                    vertices.resize_uninitialized(kMaxVertexLights);
                    capped = true;
                }
            }
        }
    }
    if (!vertices.empty())
    {
        const int k = int(pixels.size() + vertices.size()) - (capped ? 2 : 1);
        float vertexFade = 1.0f;
        if (FadeBetweenNeighbours(candidates, count, k, vertexFade))
            set.vertexFade = vertexFade;
    }
    for (const VisibleLight* p : pixels)
        set.lights.push_back(p);
    for (const VisibleLight* v : vertices)
        set.lights.push_back(v);
    set.pixelLightCount = int32_t(pixels.size());
    set.vertexLightCount = int32_t(vertices.size());
}

void SetLightKeywords(ShaderPassContext& context, int type, bool hasCookie)
{
    // Keyword ids 0-4: "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE".
    for (int32_t id = 0; id <= 4; ++id)
        context.keywords.Disable(id);
    switch (type)
    {
    case kLightSpot: context.keywords.Enable(0); break;
    case kLightDirectional: context.keywords.Enable(hasCookie ? 2 : 1); break;
    case kLightPoint: context.keywords.Enable(hasCookie ? 4 : 3); break;
    default: break;
    }
}

bool ComputeLightMatrix(const SharedLightData& light, Matrix4x4f& matrix)
{
    Matrix4x4f m;
    switch (light.m_Type)
    {
    case kLightPoint:
    {
        const float inverse = 1.0f / light.m_Range;
        m.SetScale(Vector3f(inverse, inverse, inverse));
        break;
    }
    case kLightDirectional:
    {
        if (!light.m_HasCookie)
            return false;
        const float inverse = 1.0f / light.m_CookieSize;
        m.SetScale(Vector3f(inverse, inverse, 0.0f));
        m.Get(0, 3) = 0.5f;
        m.Get(1, 3) = 0.5f;
        break;
    }
    case kLightSpot:
    {
        const float inverse = 1.0f / light.m_Range;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(inverse, inverse, inverse));
        Matrix4x4f projection;
        projection.SetIdentity();
        projection.Get(3, 0) = 0.0f;
        projection.Get(3, 1) = 0.0f;
        projection.Get(3, 2) = 2.0f / light.m_SpotCotangent;
        projection.Get(3, 3) = 0.0f;
        MultiplyMatrices4x4(projection, scale, m);
        break;
    }
    default: return false;
    }
    MultiplyMatrices4x4(m, light.m_WorldToLocal, matrix);
    return true;
}

void SetLightScissorRect(const Rectf& lightRect, const RectInt& viewport, bool relativeToViewport, GfxDevice& device)
{
    float x = lightRect.x * float(viewport.width);
    float y = lightRect.y * float(viewport.height);
    const float width = lightRect.width * float(viewport.width);
    const float height = lightRect.height * float(viewport.height);
    if (!relativeToViewport)
    {
        x += float(viewport.x);
        y += float(viewport.y);
    }
    RectInt scissor;
    scissor.x = int(std::floor(x + 0.5f));
    scissor.y = int(std::floor(y + 0.5f));
    scissor.width = int(x + width + 0.5f) - scissor.x;
    scissor.height = int(y + height + 0.5f) - scissor.y;
    device.SetScissorRect(scissor);
}
