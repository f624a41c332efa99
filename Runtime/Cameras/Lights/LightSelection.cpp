/*
 * Chooses which visible lights affect an object and hands their values to the device and shader
 * keywords. BuildObjectLightSet splits a scored candidate list into a main light, pixel lights,
 * vertex lights and a spherical harmonics remainder, and SelectForwardLights packs that result
 * into a byte buffer. The setup functions later turn a set or packed block into built-in shader
 * vectors, matrices, keywords and a texture. Sets and blocks hold plain pointers into the
 * VisibleLights they were built from, so that list must stay alive and unmoved until setup is
 * done.
 */
#include "Runtime/Cameras/Lights/LightSelection.h"

#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/TextureShaderInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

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
    // The first and last candidates lack a neighbour on one side and do not fade. This also turns
    // away -1, which the caller passes when no automatic pixel light filled the limit.
    if (at <= 0 || at >= count - 1)
        return false;
    const float above = candidates[at - 1].score;
    const float below = candidates[at + 1].score;
    // On false `fade` keeps the caller's value, so callers start it at 1.
    if (above - below >= 1000.0f)
        return false;
    // Scores are expected in falling order. With neighbours at 10 and 4, a score of 7 gives 3 /
    // 6.001, about 0.5; a light level with the one below it gets 0 and so swaps places without a
    // visible jump. The 0.001 avoids dividing by zero when both neighbours are equal.
    fade = Clamp01((candidates[at].score - below) / (above - below + 0.001f));
    return true;
}
} // namespace

// Gives 1 at the light and 1/26 at its range, so it never quite reaches 0. For range 10 and
// distance 5 the squared distance is 25, and 1 / (1 + 6.25) is about 0.14. The range must not be
// 0.
float LocalLightFalloff(float squaredDistance, float range)
{
    return 1.0f / (1.0f + 25.0f * squaredDistance / (range * range));
}

// The size of the bias matches the gap of 1000 at which FadeBetweenNeighbours stops fading, so
// change the two together.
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
        // The light shines along its Z axis; the harmonics take the direction towards the light,
        // hence the minus.
        const Vector3f direction = -light.m_LocalToWorld.GetAxisZ();
        sh.AddDirectionalLight(direction, ColorRGBAf(linear.r * weight, linear.g * weight, linear.b * weight, linear.a));
        return;
    }
    const Vector3f position = light.m_LocalToWorld.GetPosition();
    const Vector3f offset = position - centre;
    const float distance = Magnitude(offset);
    // A light practically at the centre has no usable direction, and dividing by its distance
    // would blow up, so the direction becomes zero.
    const Vector3f direction = distance > 1e-5f ? offset / distance : Vector3f(0.0f, 0.0f, 0.0f);
    const float range2 = light.m_Range * light.m_Range;
    const float extent2 = SqrMagnitude(extents);
    // The squared distance is not allowed below the squared extents, so a light inside a big
    // object does not light all of it at full strength. With range 10, squared extents 25 and
    // distance 3, 25 replaces 9 and the factor is 1 / 7.25.
    float a = 1.0f / (25.0f / range2 * std::max(distance * distance, extent2) + 1.0f);
    // An object larger than the light's range is dimmed further: squared extents 400 against a
    // squared range of 100 multiply the factor by 0.25.
    if (extent2 > range2)
        a *= range2 / extent2;
    const float w = weight * a;
    sh.AddDirectionalLight(direction, ColorRGBAf(linear.r * w, linear.g * w, linear.b * w, linear.a));
}

// Expects candidates in falling score order, with each visibleIndex valid in `lights`. The earlier
// contents of `set` are replaced. Each candidate takes the first role that fits: main, pixel,
// vertex, then harmonics.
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
        // From here on `candidates` points into `filtered`, so that array has to live until the
        // function ends. Neighbours for fading are then the filtered ones too.
        candidates = filtered.data();
        count = int(filtered.size());
    }
    set.mainLight = nullptr;
    set.pixelLightCount = set.vertexLightCount = 0;
    set.pixelFade = set.vertexFade = 1.0f;
    set.lights.clear();
    auto light = [&](int i) -> const VisibleLight& { return lights.lights[size_t(candidates[i].visibleIndex)]; };

    // Vertex-lit objects take the first eight candidates as they come: no main light, no ambient
    // or probe harmonics, and both fades stay 1.
    if (vertexLit)
    {
        set.sh.SetZero();
        for (int i = 0; i < std::min(count, kMaxVertexLitLights); ++i)
            set.lights.push_back(&light(i));
        set.vertexLightCount = int32_t(set.lights.size());
        return;
    }

    const bool lightmapped = (settings.flags & kObjectLightLightmapped) != 0;
    const bool usesLightProbes = renderer.source != nullptr ? ObjectUsesLightProbes(*renderer.source, settings.flags)
                                                            : renderer.usesLightProbes;
    // The main light sits at index 0 of the visible lights and is tried directly, whether or not
    // it is among the candidates.
    if (lights.hasMainLight && !lights.lights.empty())
    {
        const VisibleLight& first = lights.lights[0];
        // The layer is masked to 0..31 so that the shift stays defined.
        if ((first.cullingMask & (1u << (renderer.layer & 31))) != 0 && !first.hasCookie
            && !(usesLightProbes && first.bakeState == 1))
            set.mainLight = &first;
    }
    // Objects that use probes start from black because their probe is added at the end; the others
    // start from the scene's ambient.
    if (usesLightProbes)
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
        // Index 0 already lights the object as the main light, so taking it again here would count
        // it twice. The exception is a light of bake state 0 on a lightmapped object, which goes
        // on to the pixel lights.
        if (candidates[i].visibleIndex == 0 && set.mainLight != nullptr && !realtimeOnLightmapped)
            continue;
        // With no main light so far, the best-scored directional candidate without a cookie takes
        // the role. Render mode 2 is left out.
        if (set.mainLight == nullptr && v.type == kLightDirectional && v.renderMode != 2 && !v.hasCookie
            && !realtimeOnLightmapped)
        {
            set.mainLight = &v;
            continue;
        }
        const bool pixelAllowed = (settings.flags & kObjectLightNoPixelLights) == 0;
        // Render mode 1 is taken even beyond the limit and still uses up places. With a limit of
        // 2, one such light leaves room for a single automatic one.
        if (pixelAllowed
            && (v.renderMode == 1 || (v.renderMode == 0 && int(pixels.size()) < settings.pixelLightLimit)))
        {
            pixels.push_back(&v);
            // Remembers the automatic light that filled the last place, since it is the one that
            // would drop out next and so must fade. If a mode 1 light fills that place, nothing
            // fades.
            if (int(pixels.size()) == settings.pixelLightLimit && v.renderMode != 1)
                lastAutomaticPixel = i;
            continue;
        }
        // Lightmapped objects drop what is left over: no vertex lights and no harmonics from it.
        if (lightmapped)
            continue;
        // The vertex slots hold only local lights, so directional lights go to the harmonics, as
        // does everything after the fourth vertex light.
        if (v.type == kLightDirectional || int(vertices.size()) >= kMaxVertexLights)
            AddLightToSH(set.sh, *v.data, renderer.centre, renderer.extents, 1.0f);
        else
            vertices.push_back(&v);
    }

    // The last vertex light's candidate: counted before the fading pixel light joins the vertex
    // lights, one lower when that pushed the last one out.
    const int selectedCount = int(pixels.size() + vertices.size());
    bool capped = false;
    float pixelFade = 1.0f;
    if (FadeBetweenNeighbours(candidates, count, lastAutomaticPixel, pixelFade))
    {
        set.pixelFade = pixelFade;
        if (!lightmapped)
        {
            // The fading pixel light also lights per vertex with the rest of its weight.
            const VisibleLight& fading = light(lastAutomaticPixel);
            // A directional light has no place among the vertex lights, so its remaining weight
            // goes to the harmonics. At a pixel fade of 0.7 that is 0.3.
            if (fading.type == kLightDirectional)
                AddLightToSH(set.sh, *fading.data, renderer.centre, renderer.extents, 1.0f - pixelFade);
            else
            {
                // It has to go first: the base pass weights vertex slot 0 with 1 - pixelFade.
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
        // Take six candidates that became two pixel and four vertex lights. Normally k is 5, the
        // last one. If the fading pixel light pushed number 5 out, k is 4, the last that remains.
        const int k = selectedCount - (capped ? 2 : 1);
        float vertexFade = 1.0f;
        if (FadeBetweenNeighbours(candidates, count, k, vertexFade))
            set.vertexFade = vertexFade;
    }
    // Pixel lights come first and vertex lights directly after; the base pass finds the latter by
    // starting at pixelLightCount.
    for (const VisibleLight* p : pixels)
        set.lights.push_back(p);
    for (const VisibleLight* v : vertices)
        set.lights.push_back(v);
    set.pixelLightCount = int32_t(pixels.size());
    set.vertexLightCount = int32_t(vertices.size());

    SphericalHarmonicsL2 probe;
    // The probe is added on top of the lights already gathered in the harmonics, so it must not
    // overwrite them.
    if (usesLightProbes && renderer.source != nullptr && GetRendererLightProbe(*renderer.source, renderer.centre, probe))
        set.sh.AddWeighted(probe, 1.0f);
}

// Appends one block followed directly by its light pointers. The result is a byte offset and not a
// pointer, because the next append may move the buffer.
int32_t SelectForwardLights(dynamic_array<uint8_t>& buffer, ObjectLightSet& scratch, const LightCandidate* candidates,
    int count, const VisibleLights& lights, const ObjectLightRenderer& renderer, const ObjectLightSettings& settings)
{
    BuildObjectLightSet(scratch, candidates, count, lights, renderer, settings);
    const int32_t offset = int32_t(buffer.size());
    const size_t pointers = scratch.lights.size() * sizeof(const VisibleLight*);
    buffer.resize_uninitialized(buffer.size() + sizeof(ForwardLightBlock) + pointers);
    // The address is taken only after the resize, which may have moved the storage.
    ForwardLightBlock* block = new (buffer.data() + offset) ForwardLightBlock();
    static_cast<ObjectLightHeader&>(*block) = scratch;
    if (pointers != 0)
        std::memcpy(static_cast<void*>(block + 1), scratch.lights.data(), pointers);
    return offset;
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

// Builds the transform from world space to the light's texture space. On false, for a directional
// light without a cookie or an unknown type, `matrix` is left untouched.
bool ComputeLightMatrix(const SharedLightData& light, Matrix4x4f& matrix)
{
    Matrix4x4f m;
    switch (light.m_Type)
    {
    case kLightPoint:
    {
        // Scales by the range, so a point at the edge of the light has length 1: with range 10, a
        // point 5 units away has length 0.5.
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
        // Moves the light's axis to the middle of the cookie. With size 10, local x from -5 to 5
        // maps to 0..1; depth is flattened to 0.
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
        // Makes w grow with depth, so dividing by it projects the cone. With range 10, cotangent 1
        // and x = z = 4, the scaled x is 0.4 and w is 0.8, which gives 0.5.
        projection.Get(3, 2) = 2.0f / light.m_SpotCotangent;
        projection.Get(3, 3) = 0.0f;
        MultiplyMatrices4x4(projection, scale, m);
        break;
    }
    default: return false;
    }
    // World to light space is applied first, then the scaling or projection.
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
    // The right edge is rounded and the left one subtracted, rather than rounding the width, so
    // rectangles sharing an edge also meet in pixels. From x 10.6 and width 20.3, the edges are 11
    // and 31 and the width 20.
    scissor.width = int(x + width + 0.5f) - scissor.x;
    scissor.height = int(y + height + 0.5f) - scissor.y;
    device.SetScissorRect(scissor);
}

bool ObjectUsesLightProbes(const BaseRenderer& renderer, uint32_t flags)
{
    // A scene without probes answers before the renderer is read: the forward loop asks this of
    // every object, and that read alone would bring each renderer's lines into the cache there.
    if ((flags & (kObjectLightProbesHaveTetrahedra | kObjectLightProbesHavePositions)) == 0)
        return false;
    const int usage = renderer.GetLightProbeUsage();
    const bool available = (usage == 1 && (flags & kObjectLightProbesHaveTetrahedra) != 0)
        || (usage == 2 && (flags & kObjectLightProbesHavePositions) != 0);
    // Both lightmap indices must lie in the reserved range; an object with a real static or
    // dynamic lightmap does not use probes.
    return available && renderer.GetLightmapIndex() >= kFirstReservedLightmapIndex
        && renderer.GetDynamicLightmapIndex() >= kFirstReservedLightmapIndex;
}

namespace
{
// Built-in value indices of the light values, looked up once.
struct LightShaderIndices
{
    // -1 stands for a value without an index; SetLightVector and ApplyLightMatrix then skip the
    // write.
    int worldSpaceLightPos = -1;
    int lightColor = -1;
    int lightMatrix = -1;
    int fourPosX = -1, fourPosY = -1, fourPosZ = -1, fourAtten = -1;
    int vertexColor[kMaxVertexLitLights] {};
    int vertexPosition[kMaxVertexLitLights] {};
    int vertexSpotDirection[kMaxVertexLitLights] {};
    int vertexAtten[kMaxVertexLitLights] {};
    int vertexLightParams = -1;
    int32_t lightTexture = FastPropertyName::kInvalid;

    LightShaderIndices()
    {
        FindBuiltinVector("_WorldSpaceLightPos0", worldSpaceLightPos);
        FindBuiltinVector("_LightColor0", lightColor);
        FindBuiltinMatrix("_LightMatrix0", lightMatrix);
        FindBuiltinVector("radir_4LightPosX0", fourPosX);
        FindBuiltinVector("radir_4LightPosY0", fourPosY);
        FindBuiltinVector("radir_4LightPosZ0", fourPosZ);
        FindBuiltinVector("radir_4LightAtten0", fourAtten);
        FindBuiltinVector("radir_VertexLightParams", vertexLightParams);
        char name[32];
        for (int i = 0; i < kMaxVertexLitLights; ++i)
        {
            std::snprintf(name, sizeof(name), "radir_LightColor%d", i);
            FindBuiltinVector(name, vertexColor[i]);
            std::snprintf(name, sizeof(name), "radir_LightPosition%d", i);
            FindBuiltinVector(name, vertexPosition[i]);
            std::snprintf(name, sizeof(name), "radir_SpotDirection%d", i);
            FindBuiltinVector(name, vertexSpotDirection[i]);
            std::snprintf(name, sizeof(name), "radir_LightAtten%d", i);
            FindBuiltinVector(name, vertexAtten[i]);
        }
        FastPropertyName::Init(lightTexture, "_LightTexture0");
    }
};

const LightShaderIndices& GetLightShaderIndices()
{
    // Built on the first call and kept for the whole run, so the name lookups are not repeated per
    // object.
    static const LightShaderIndices indices;
    return indices;
}

void SetLightVector(GfxDevice& device, int index, const Vector4f& value)
{
    if (index >= 0)
        device.GetBuiltinParams().vectors[index] = value;
}

constexpr int32_t kVertexLightKeyword = 24;

void ApplyLightMatrix(const SharedLightData& light, GfxDevice& device)
{
    Matrix4x4f matrix;
    const int index = GetLightShaderIndices().lightMatrix;
    // When the light has no matrix, the one from an earlier light stays in place.
    if (index >= 0 && ComputeLightMatrix(light, matrix))
        device.GetBuiltinParams().matrices[index] = matrix;
}
} // namespace

void SetLightColorAndTexture(const SharedLightData& light, ShaderPassContext& context, float fade, GfxDevice& device)
{
    const LightShaderIndices& indices = GetLightShaderIndices();
    const Vector4f& color = light.m_Precalc.color;
    SetLightVector(device, indices.lightColor, Vector4f(color.x * fade, color.y * fade, color.z * fade, color.w * fade));

    const Texture* texture = nullptr;
    Texture* cookie = DereferencePPtr(light.m_Cookie);
    switch (light.m_Type)
    {
    case kLightPoint: texture = cookie != nullptr ? static_cast<const Texture*>(cookie) : GetAttenuationTexture(); break;
    case kLightDirectional: texture = cookie; break;
    case kLightSpot:
        // A spot light's own cookie wins over the scene's default one from the render settings, if
        // those exist.
        if (cookie != nullptr)
            texture = cookie;
        else if (RenderSettings* settings = GetRenderSettingsPtr())
            texture = settings->GetSpotCookie();
        break;
    default: break;
    }
    // A directional light without a cookie ends here, and the texture property keeps its earlier
    // value.
    if (texture == nullptr)
        return;
    const ShaderTextureInfo info = GetShaderTextureInfo(*texture);
    context.properties.SetTexture(indices.lightTexture, &info);
}

namespace
{
void SetupForwardBaseLightValues(const ObjectLightHeader& header, const VisibleLight* const* lights,
    ShaderPassContext& context, GfxDevice& device)
{
    const VisibleLight* const mainLight = header.mainLight;
    const int pixelLightCount = header.pixelLightCount;
    const float pixelFade = header.pixelFade;
    const float vertexFade = header.vertexFade;
    const LightShaderIndices& indices = GetLightShaderIndices();
    // Positions are stored by axis, one vector for the x of all four lights and so on. Unused
    // slots keep position 0 and attenuation 1, and their black colour makes them add nothing.
    Vector4f posX(0.0f, 0.0f, 0.0f, 0.0f), posY = posX, posZ = posX, atten(1.0f, 1.0f, 1.0f, 1.0f);
    const int vertexCount = std::min<int>(header.vertexLightCount, kMaxVertexLights);
    Vector4f colors[kMaxVertexLights];
    for (int i = 0; i < kMaxVertexLights; ++i)
    {
        Vector4f& color = colors[i];
        color = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        if (i < vertexCount)
        {
            const SharedLightData& light = *lights[pixelLightCount + i]->data;
            const Vector3f position = light.m_LocalToWorld.GetPosition();
            posX[i] = position.x;
            posY[i] = position.y;
            posZ[i] = position.z;
            // The same 25 / range² factor as in LocalLightFalloff; range 10 gives 0.25.
            atten[i] = 25.0f / (light.m_Range * light.m_Range);
            float weight = 1.0f;
            // Slot 0 is tested first, so while a pixel light fades a lone vertex light gets 1 -
            // pixelFade and not vertexFade.
            if (i == 0 && pixelFade != 1.0f)
                weight = 1.0f - pixelFade;
            else if (i == vertexCount - 1)
                weight = vertexFade;
            const Vector4f& c = light.m_Precalc.color;
            color = Vector4f(c.x * weight, c.y * weight, c.z * weight, c.w * weight);
        }
    }
    if (vertexCount > 0)
    {
        for (int i = 0; i < kMaxVertexLights; ++i)
            SetLightVector(device, indices.vertexColor[i], colors[i]);
        SetLightVector(device, indices.fourPosX, posX);
        SetLightVector(device, indices.fourPosY, posY);
        SetLightVector(device, indices.fourPosZ, posZ);
        SetLightVector(device, indices.fourAtten, atten);
        // Without vertex lights the vectors keep old values, which is why the keyword has to be
        // switched off in that case.
        context.keywords.Enable(kVertexLightKeyword);
    }
    else
        context.keywords.Disable(kVertexLightKeyword);

    if (mainLight == nullptr)
    {
        // Only the colour is cleared; black makes the position, matrix and texture left from
        // earlier irrelevant.
        SetLightVector(device, indices.lightColor, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const SharedLightData& main = *mainLight->data;
    SetLightVector(device, indices.worldSpaceLightPos, Vector4f(-main.m_LocalToWorld.GetAxisZ(), 0.0f));
    ApplyLightMatrix(main, device);
    SetLightKeywords(context, main.m_Type, main.m_HasCookie);
    SetLightColorAndTexture(main, context, 1.0f, device);
}
} // namespace

void SetupForwardBaseLights(const ObjectLightSet& set, ShaderPassContext& context, GfxDevice& device)
{
    SetupForwardBaseLightValues(set, set.lights.data(), context, device);
}

void SetupForwardBaseLights(const ForwardLightBlock& block, ShaderPassContext& context, GfxDevice& device)
{
    SetupForwardBaseLightValues(block, block.GetLights(), context, device);
}

void SetupForwardAddLight(const SharedLightData& light, ShaderPassContext& context, float fade, GfxDevice& device)
{
    // w tells the kinds apart: 0 marks a direction towards the light, 1 a position.
    const Vector4f position = light.m_Type == kLightDirectional ? Vector4f(-light.m_LocalToWorld.GetAxisZ(), 0.0f)
                                                                : Vector4f(light.m_LocalToWorld.GetPosition(), 1.0f);
    SetLightVector(device, GetLightShaderIndices().worldSpaceLightPos, position);
    ApplyLightMatrix(light, device);
    SetLightKeywords(context, light.m_Type, light.m_HasCookie);
    SetLightColorAndTexture(light, context, fade, device);
}

void SetupVertexLitLights(int count, const VisibleLight* const* lights, ShaderPassContext& context, GfxDevice& device)
{
    const LightShaderIndices& indices = GetLightShaderIndices();
    // Positions and directions are written in view space, so the camera's view matrix must be on
    // the device before this call.
    const Matrix4x4f& view = device.GetViewMatrix();
    const int n = std::clamp(count, 0, kMaxVertexLitLights);
    bool anySpot = false;
    bool anyLocal = false;
    for (int i = 0; i < n; ++i)
    {
        const VisibleLight& visible = *lights[i];
        const LightPrecalc& precalc = visible.data->m_Precalc;
        const float fade = visible.fade;
        SetLightVector(device, indices.vertexColor[i],
            Vector4f(precalc.color.x * fade, precalc.color.y * fade, precalc.color.z * fade, 1.0f));
        const Vector3f stored(precalc.positionOrDirection.x, precalc.positionOrDirection.y, precalc.positionOrDirection.z);
        const float range2 = precalc.range * precalc.range;
        if (precalc.type == kLightDirectional)
            SetLightVector(device, indices.vertexPosition[i], Vector4f(-view.MultiplyVector3(stored), 0.0f));
        else
            SetLightVector(device, indices.vertexPosition[i], Vector4f(view.MultiplyPoint3(stored), 1.0f));
        if (precalc.type == kLightSpot)
        {
            const Vector3f spot(precalc.spotDirection.x, precalc.spotDirection.y, precalc.spotDirection.z);
            SetLightVector(device, indices.vertexSpotDirection[i], Vector4f(-view.MultiplyVector3(spot), 0.0f));
            const float angle = precalc.spotAngle * 3.14159265f / 180.0f;
            const float outer = std::cos(angle * 0.5f);
            // The falloff runs from half the half-angle to the cone's edge. For 60 degrees, cos
            // 30° is 0.866 and cos 15° is 0.966, so the inverse is about 10. At angle 0 both
            // cosines are equal and 1 replaces the division by zero.
            const float difference = std::cos(angle * 0.25f) - outer;
            SetLightVector(device, indices.vertexAtten[i],
                Vector4f(outer, difference != 0.0f ? 1.0f / difference : 1.0f, precalc.attenuationFactor, range2));
            anySpot = true;
        }
        else
        {
            SetLightVector(device, indices.vertexSpotDirection[i], Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
            // -1 is the smallest possible cosine, so a cone limit of -1 excludes no direction.
            SetLightVector(device, indices.vertexAtten[i], Vector4f(-1.0f, 1.0f, precalc.attenuationFactor, range2));
        }
        if (precalc.type != kLightDirectional)
            anyLocal = true;
    }
    // Slots past the count are blackened, or lights of the previous object would still show in
    // them.
    for (int i = n; i < kMaxVertexLitLights; ++i)
    {
        SetLightVector(device, indices.vertexColor[i], Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        SetLightVector(device, indices.vertexPosition[i], Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
    SetLightVector(device, indices.vertexLightParams, Vector4f(float(n), 0.0f, 1.0f, 0.0f));
    for (int32_t id = 0; id <= 4; ++id)
        context.keywords.Disable(id);
    // One keyword covers the whole group, and spot wins over point. With directional lights alone,
    // none of the five is on.
    if (anySpot)
        context.keywords.Enable(0);
    else if (anyLocal)
        context.keywords.Enable(3);
}

void SetScissorEnabled(bool enabled, const RectInt& rect, GfxDevice& device)
{
    // `rect` is read only when enabling.
    if (enabled)
        device.SetScissorRect(rect);
    else
        device.DisableScissor();
}
