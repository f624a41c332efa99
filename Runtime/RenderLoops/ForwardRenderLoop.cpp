/*
 * Draws a sorted list of objects with forward lighting, from choosing each object's subshader and
 * passes to issuing the batched draws. RenderForwardLoop fills in the shadow settings, then
 * BuildForwardPassEntries gives every object a light block and appends one entry per eligible
 * pass. A job sorts the entries while shadow maps and the camera target are prepared, and
 * RenderForwardPasses waits for it before walking them. Neighbouring entries that compare equal as
 * ForwardPassState keep the applied pass and can share a batch; a difference flushes and applies
 * anew. ForwardLoopData holds the state common to these steps and must outlive the sort and the
 * draws.
 */
#include "Runtime/RenderLoops/ForwardRenderLoop.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/PixelRect.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/ForwardLightBinders.h"
#include "Runtime/RenderLoops/ForwardShadows.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/RenderLoops/RenderObjectSorting.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <cmath>
#include <cstring>
#include <map>

// The vegetation test comes first and rejects a pass whatever its light mode. A vertex-lit object
// then takes "always" passes plus the one vertex mode that fits its lightmap: lightmapped with
// RGBM maps accepts kLightModeVertexLMRGBM and rejects both kLightModeVertex and
// kLightModeVertexLM. Otherwise the forward modes count, and the additive pass needs at least one
// per-pixel light, as it would draw nothing without one.
bool IsForwardPassEligible(bool softVegetation, bool passNeedsSoftVegetation, int lightMode, bool lightmapped,
    bool rgbmLightmaps, bool vertexLit, bool hasAdditionalPixelLights)
{
    if (passNeedsSoftVegetation && !softVegetation)
        return false;
    if (vertexLit)
    {
        switch (lightMode)
        {
        case ShaderDef::kLightModeAlways:
            return true;
        case ShaderDef::kLightModeVertex:
            return !lightmapped;
        case ShaderDef::kLightModeVertexLM:
            return lightmapped && !rgbmLightmaps;
        case ShaderDef::kLightModeVertexLMRGBM:
            return lightmapped && rgbmLightmaps;
        default:
            return false;
        }
    }
    return lightMode == ShaderDef::kLightModeAlways || lightMode == ShaderDef::kLightModeForwardBase
        || (lightMode == ShaderDef::kLightModeForwardAdd && hasAdditionalPixelLights);
}

// Collects the per-object values that must agree before two objects may share an applied pass. A
// missing node or renderer is accepted and gives no sheet and a fade of 0.
PassStateKey MakePassStateKey(const RenderObject& object)
{
    PassStateKey key;
    key.material = object.material;
    key.shader = object.shader;
    const BaseRenderer* renderer = object.node != nullptr ? object.node->renderer : nullptr;
    const ShaderPropertySheet* sheet = renderer != nullptr ? renderer->GetCustomProperties() : nullptr;
    // An empty sheet is recorded as none, so a renderer holding a sheet without properties still
    // matches one that has no sheet. MatchesAppliedKey makes the same reduction, and the two must
    // stay alike.
    if (sheet != nullptr && sheet->GetPropertyCount() > 0)
    {
        key.customProperties = sheet;
        key.customPropertiesHash = sheet->GetHash();
    }
    key.subshader = object.subshader;
    key.lightmapIndices = object.lightmapIndices;
    key.lodFade = object.node != nullptr ? object.node->lodFade : 0.0f;
    return key;
}

// Goes from cheap field compares to the sheet's values and ends with the fade. Positive fades
// match within sixteenths: 0.50 and 0.55 scale to 8.0 and 8.8 and share band 8, while 0.57 scales
// to 9.12 and counts as changed. Negative fades must agree to within 1e-6.
bool PassStateKeyChanged(const PassStateKey& a, const PassStateKey& b)
{
    if (a.material != b.material || a.shader != b.shader || a.customPropertiesHash != b.customPropertiesHash
        || a.lightmapIndices != b.lightmapIndices)
        return true;
    // Compared apart from the hash beside it: in one expression the two merge into one wide load
    // of a key whose narrow stores have just been made, which stalls on every render entry.
    if (a.subshader != b.subshader)
        return true;
    // The hash only narrows: a stale or colliding hash must not hand one sheet's values to another.
    const ShaderPropertySheet* sheetA = a.customProperties;
    const ShaderPropertySheet* sheetB = b.customProperties;
    if (sheetA != sheetB && (sheetA == nullptr || sheetB == nullptr || !sheetA->HasSameValues(*sheetB)))
        return true;
    // Most neighbours fade alike (not at all): equal fades match without the band arithmetic.
    if (a.lodFade == b.lodFade)
        return false;
    // Fades of different sign, or zero against nonzero, count as changed however close they are:
    // 0.01 and 0 would both fall into band 0 below if the signs were not compared first.
    const auto sign = [](float fade) { return fade > 0.0f ? 1 : (fade < 0.0f ? -1 : 0); };
    if (sign(a.lodFade) != sign(b.lodFade))
        return true;
    if (a.lodFade < 0.0f)
        return std::fabs(a.lodFade - b.lodFade) > 1e-6f;
    return std::floor(a.lodFade * 16.0f) != std::floor(b.lodFade * 16.0f);
}

// Returns the subshader index to draw with, or -1 for none, and stores a fresh choice in the
// object. The forward group is tried first unless the path is vertex lit, then the vertex group
// that fits the lightmap. vertexLit becomes true just when this call falls back to a vertex group;
// a second call on the same object finds the stored index and reports false, so the first answer
// has to be kept.
int ChooseForwardSubShader(RenderObject& object, bool vertexLitPath, bool& vertexLit)
{
    vertexLit = false;
    const ShaderDef::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->subShaders.empty())
        return -1;
    if (object.GetSubShaderIndex() == RenderObject::kSubShaderNotChosen)
    {
        const bool lightmapped = (object.lightmapIndices & 0xFFFFu) < kFirstReservedLightmapIndex;
        int chosen = vertexLitPath ? -1 : runtime->renderPathSubShader[ShaderDef::kRenderPathGroupForward];
        if (chosen < 0)
        {
            chosen = runtime->renderPathSubShader[lightmapped ? ShaderDef::kRenderPathGroupVertexLightmapped
                                                              : ShaderDef::kRenderPathGroupVertex];
            vertexLit = true;
            if (chosen < 0)
                return -1;
        }
        // The field shares its bits with the odd-negative-scale flag, which is carried over; the
        // mask keeps the choice within the low 15 bits.
        object.subshader
            = uint16_t((object.subshader & RenderObject::kOddNegativeScaleBit) | (uint16_t(chosen) & 0x7FFF));
    }
    // An index the object brought with it has not been checked against this shader, so it is
    // ranged here. The cast turns a negative index into a huge one, which fails the same test.
    const int subShaderIndex = object.GetSubShaderIndex();
    return size_t(subShaderIndex) < runtime->subShaders.size() ? subShaderIndex : -1;
}

// Chooses and appends for a single object. The result tells whether a subshader was found, not
// whether anything was appended: true with no eligible pass leaves the entries unchanged.
bool AppendForwardPassEntries(RenderObject& object, int index, bool vertexLitPath, bool softVegetation,
    bool rgbmLightmaps, bool hasAdditionalPixelLights, dynamic_array<RenderPassEntry>& entries)
{
    bool vertexLit = false;
    const int subShaderIndex = ChooseForwardSubShader(object, vertexLitPath, vertexLit);
    if (subShaderIndex < 0)
        return false;
    AppendEligiblePassEntries(*object.shader->GetRuntimeShader()->subShaders[size_t(subShaderIndex)], object, index,
        vertexLit, softVegetation, rgbmLightmaps, hasAdditionalPixelLights, entries);
    return true;
}

// Walks the passes twice, because the first entry must already say whether others follow. With a
// base and an additive pass and no per-pixel light, one entry is appended with the first-pass bit
// alone; with such a light there are two, both carrying the multiple-passes bit and the first also
// the first-pass bit.
void AppendEligiblePassEntries(const ShaderDef::SubShader& subShader, const RenderObject& object, int index,
    bool vertexLit, bool softVegetation, bool rgbmLightmaps, bool hasAdditionalPixelLights,
    dynamic_array<RenderPassEntry>& entries)
{
    const bool lightmapped = (object.lightmapIndices & 0xFFFFu) < kFirstReservedLightmapIndex;
    const auto eligible = [&](const ShaderDef::Pass& pass)
    {
        return IsForwardPassEligible(softVegetation, pass.NeedsSoftVegetation(), pass.GetLightMode(), lightmapped,
            rgbmLightmaps, vertexLit, hasAdditionalPixelLights);
    };
    int eligibleCount = 0;
    for (const ShaderDef::Pass* pass : subShader.passes)
    {
        // Two eligible passes settle the question, so counting stops there; eligibleCount is
        // therefore 0, 1 or 2 and is no total.
        if (eligible(*pass) && ++eligibleCount == 2)
            break;
    }
    bool first = true;
    for (size_t j = 0; j < subShader.passes.size(); ++j)
    {
        const ShaderDef::Pass& pass = *subShader.passes[j];
        if (!eligible(pass))
            continue;
        RenderPassEntry entry;
        entry.pass = &pass;
        entry.objectIndex = index;
        // The index stored is the position in the subshader's full pass list, not among the
        // eligible ones, since ApplyPass receives it as such. If pass 0 is ineligible and pass 1
        // is taken, the entry holds index 1 together with the first-pass bit.
        entry.passWord = uint32_t(j & RenderPassEntry::kPassIndexMask)
            | ((uint32_t(pass.GetLightMode()) & 0xFFu) << RenderPassEntry::kLightModeShift)
            | (first ? RenderPassEntry::kFirstPassBit : 0u)
            | (eligibleCount >= 2 ? RenderPassEntry::kMultiplePassesBit : 0u);
        entries.push_back(entry);
        first = false;
    }
}

// Whether b's applied pass can also draw a. Two different entries need the same pass, an unchanged
// key and the same lights in the same order, with fades equal to within 1e-6. The blocks'
// harmonics are left out, because the loop binds them through the probe binder for every entry
// instead of with the pass.
bool ForwardPassStateEquals(const ForwardPassState& a, const ForwardPassState& b)
{
    if (a.entry == b.entry)
        return true;
    if (a.entry == nullptr || b.entry == nullptr || a.entry->pass != b.entry->pass || PassStateKeyChanged(a.key, b.key))
        return false;
    // One shared block settles it without comparing contents. Two different entries that both lack
    // a block do not match, since nothing shows that their lighting agrees.
    if (a.lights == b.lights)
        return a.lights != nullptr;
    if (a.lights == nullptr || b.lights == nullptr)
        return false;
    const ForwardLightBlock& x = *a.lights;
    const ForwardLightBlock& y = *b.lights;
    if (x.mainLight != y.mainLight || x.pixelLightCount != y.pixelLightCount
        || x.vertexLightCount != y.vertexLightCount)
        return false;
    const int count = x.pixelLightCount + x.vertexLightCount;
    if (count > 0 && std::memcmp(x.GetLights(), y.GetLights(), size_t(count) * sizeof(const VisibleLight*)) != 0)
        return false;
    return std::fabs(x.pixelFade - y.pixelFade) <= 1e-6f && std::fabs(x.vertexFade - y.vertexFade) <= 1e-6f;
}

namespace
{
using RenderableMap = std::multimap<int, Renderable*>;

// Draws the renderables from `next` whose queue is at or below `queue` (below when `inclusive`
// is false), each once.
void RenderRenderablesUpTo(RenderableMap::const_iterator& next, const RenderableMap::const_iterator end, int queue,
    bool inclusive, const CullingOutput& output, ShaderPassContext& context)
{
    // The iterator is the caller's and moves on with each draw, so successive calls resume where
    // the last one stopped. The map is ordered by queue: after an inclusive call for 2000, a call
    // for 2450 draws keys 2001 to 2450.
    for (; next != end && (inclusive ? next->first <= queue : next->first < queue); ++next)
        next->second->RenderRenderable(output, context);
}

// What one forward-loop call builds before it draws; freed with it.
struct ForwardLoopData
{
    // One offset per object, in list order; several objects may hold the same one. Offsets are
    // kept instead of pointers because the byte buffer can move as it grows while blocks are still
    // being added. Once building ends the buffer stays put, so block addresses can be compared
    // during drawing.
    dynamic_array<int32_t> lightBlockOffsets = dynamic_array<int32_t>(kMemTempAlloc);
    dynamic_array<uint8_t> lightBlocks = dynamic_array<uint8_t>(kMemTempAlloc);
    dynamic_array<RenderPassEntry> entries {kMemTempAlloc};
    ForwardShadows shadows;
    int pixelLightCount = 0;

    const ForwardLightBlock& Block(int objectIndex) const
    {
        return GetForwardLightBlock(lightBlocks, lightBlockOffsets[size_t(objectIndex)]);
    }
};

// An exact test against zero: the smallest nonzero value in either element counts, and
// RenderForwardLoop then runs without shadows.
bool IsObliqueProjection(const Matrix4x4f& projection)
{
    return projection.m_Data[2] != 0.0f || projection.m_Data[6] != 0.0f;
}

// The null test on cullData has to precede the range test, which dereferences it. The same
// question is asked when receivers are collected and when entries are drawn, so both steps go by
// one rule.
bool ReceivesShadowsHere(const ForwardShadows& shadows, const RenderObject& object)
{
    return shadows.enabled && shadows.cullData != nullptr && object.node->renderer->GetReceiveShadows()
        && IsInShadowRange(*shadows.cullData, object.node->worldBounds);
}

// The lights of a "FORWARDBASE" pass, and the shadows of its main light when it has a map.
void SetupForwardBasePass(ForwardLoopData& data, const ForwardLightBlock& block, bool receivesShadows,
    ShaderPassContext& passContext, GfxDevice& device, float cameraFar)
{
    SetupForwardBaseLights(block, passContext, device);
    if (!receivesShadows || block.mainLight == nullptr)
        return;
    // A light can be missing from the records or have no map; the pass then draws unshadowed, with
    // the shadow keywords still off from the entry before.
    const ForwardShadowLight* record = data.shadows.Find(block.mainLight);
    if (record == nullptr || !record->HasShadowMap())
        return;
    SetupForwardShadowReceiver(*record, passContext, cameraFar, data.shadows.shadowDistance, data.shadows.fadeDistance);
    // The record kept as the main one counts as screen space whatever its type, and so does a
    // directional light in another record.
    const bool screenSpace = record == &data.shadows.main || block.mainLight->type == kLightDirectional;
    SetShadowKeywords(passContext.keywords, block.mainLight->type, block.mainLight->data->m_Shadows.m_Type, screenSpace,
        AreSoftShadowsEnabled());
}

// One additive draw per per-pixel light, each in the light's screen rectangle.
void DrawForwardAddLights(ForwardLoopData& data, RenderLoopContext& context, RenderObject& object,
    const RenderPassEntry& entry, const ForwardLightBlock& block, bool receivesShadows, RenderNodeBatcher& batcher,
    ShaderPassContext& passContext, GfxDevice& device)
{
    // The viewport bounds the light rectangles, and the scissor found on entry is what each local
    // light puts back after its draw. Without that, a directional light following a local one
    // would be clipped to the local light's rectangle.
    const RectInt viewport = RectfToRectInt(context.viewport);
    const bool scissorWasOn = device.IsScissorEnabled();
    const RectInt previousScissor = device.GetScissorRect();
    BaseRenderer& renderer = *object.node->renderer;
    RendererDrawData draw;
    draw.matrix = renderer.GetWorldMatrix();
    draw.transformType = renderer.GetTransformType();
    const VisibleLight* const* lights = block.GetLights();
    for (int i = 0; i < block.pixelLightCount; ++i)
    {
        const VisibleLight& light = *lights[i];
        // Only the last per-pixel light carries the fade, so a light near the limit can blend out
        // while the others keep full strength. With three lights and a pixelFade of 0.25 the fades
        // are 1, 1 and 0.25.
        const float fade = i == block.pixelLightCount - 1 ? block.pixelFade : 1.0f;
        SetupForwardAddLight(*light.data, passContext, fade, device);
        const bool local = light.type != kLightDirectional;
        if (local)
            SetLightScissorRect(light.screenRect, viewport, false, device);
        const bool lightShadows = receivesShadows && LightHasShadows(light);
        if (lightShadows)
        {
            const ForwardShadowLight* record = data.shadows.Find(&light);
            if (record != nullptr && record->HasShadowMap())
            {
                SetupForwardShadowReceiver(*record, passContext, context.camera->GetFar(), data.shadows.shadowDistance,
                    data.shadows.fadeDistance);
                SetShadowKeywords(
                    passContext.keywords, light.type, light.data->m_Shadows.m_Type, false, AreSoftShadowsEnabled());
            }
        }
        // The pass is applied again for every light, because its parameters, keywords and shadow
        // map have just changed. A null result skips this light's draw, but the keyword and
        // scissor resets below still run.
        const VertexChannelBinding* channels = object.material->ApplyPass(
            const_cast<ShaderDef::Pass&>(*entry.pass), passContext, object.shader, int(entry.GetPassIndex()));
        // Drawn at once instead of batched: the next light changes the state this draw depends on.
        // The caller has flushed earlier draws before coming here.
        if (channels != nullptr)
            batcher.RenderRendererNow(renderer, draw, object.subsetIndex, *channels);
        // Follows the draw of any light that casts shadows, even if no map was found for it, so
        // the next light starts with shadows off.
        if (lightShadows)
            SetShadowsOffKeyword(passContext.keywords);
        if (local)
            SetScissorEnabled(scissorWasOn, previousScissor, device);
    }
}

// Neighbours mostly share their pass, material, shader, light block, fade and values sheet (equal
// sprites share one sheet): those compare field by field against the applied key, without a key
// of their own. The object's own fields first, its renderer's sheet last.
inline bool MatchesAppliedKey(
    const ForwardPassState& current, const RenderPassEntry& entry, const RenderObject& object, const ForwardLightBlock& block)
{
    // Needs an applied entry, as current.entry is dereferenced without a test. A false answer
    // means no more than "not obviously equal": blocks are compared by address and fades exactly,
    // so fades of 0.50 and 0.55 fail here yet can still match in ForwardPassStateEquals.
    const PassStateKey& key = current.key;
    if (entry.pass != current.entry->pass || object.material != key.material || object.shader != key.shader
        || object.subshader != key.subshader || object.lightmapIndices != key.lightmapIndices || &block != current.lights)
        return false;
    const ShaderPropertySheet* sheet = object.node->renderer->GetCustomProperties();
    if (sheet != nullptr && sheet->GetPropertyCount() == 0)
        sheet = nullptr;
    // The same sheet address is not enough, because a sheet can be given other values after the
    // key was made; its current hash is checked against the one in the key.
    return sheet == key.customProperties && (sheet == nullptr || sheet->GetHash() == key.customPropertiesHash)
        && object.node->lodFade == key.lodFade;
}

// Whether an entry draws with the pass applied for `current`, as ForwardPassStateEquals answers:
// the field comparison first, the full one for any other entry.
bool SharesAppliedPass(
    const ForwardPassState& current, const RenderPassEntry& entry, const RenderObject& object, const ForwardLightBlock& block)
{
    if (MatchesAppliedKey(current, entry, object, block))
        return true;
    // The key is built only now, since making one reads the renderer's sheet and the quick
    // comparison has already settled most neighbours.
    ForwardPassState state;
    state.entry = &entry;
    state.key = MakePassStateKey(object);
    state.lights = &block;
    return ForwardPassStateEquals(state, current);
}

// Expects entries that are final except for their order, which the sort job behind sortFence may
// still be changing. Prepares shadow maps, target and per-loop bindings, then walks the entries:
// open a new queue, decide whether the applied pass still serves, bind the per-draw values, apply
// if needed, and hand the renderer to the batcher.
void RenderForwardPasses(RenderLoopContext& context, dynamic_array<RenderObject>& objects, ForwardLoopData& data,
    JobWaitHandle& sortFence, bool opaque, bool leftover, bool mainPass, uint32_t cameraSetupFlags)
{
    GfxDevice& device = *GetGfxDevice();
    ShaderPassContext& passContext = GetDefaultPassContext();
    Camera& camera = *context.camera;
    RenderManager* manager = GetRenderManagerPtr();
    // Static, so that the iterators taken below stay valid when there is no manager.
    static const RenderableMap kNoRenderables;
    const RenderableMap& renderables = manager != nullptr ? manager->GetRenderables() : kNoRenderables;
    // Starts at the first renderable whose queue is at or above queueBegin; those below lie
    // outside this loop's range and are not drawn by it.
    RenderableMap::const_iterator nextRenderable = renderables.lower_bound(context.queueBegin);
    const CullingOutput& output = *context.cullResults;

    const RectInt savedViewport = device.GetViewport();
    const bool savedScissorOn = device.IsScissorEnabled();
    const RectInt savedScissor = device.GetScissorRect();
    static int fadeCenterIndex = -1;
    // The slot is looked up by name once and kept across calls. While the name is not found the
    // index stays negative: the lookup is repeated on the next call and the write below is
    // skipped.
    if (fadeCenterIndex < 0)
        FindBuiltinVector("radir_ShadowFadeCenterAndType", fadeCenterIndex);
    const Vector4f fadeCenter
        = CalculateShadowFadeCenter(camera, data.shadows.shadowDistance, data.shadows.fadeDistance);
    if (fadeCenterIndex >= 0)
        device.GetBuiltinParams().vectors[fadeCenterIndex] = fadeCenter;

    // Shadow maps render before the target is set up and cleared.
    if (PrepareAndRenderForwardShadowMaps(data.shadows, passContext))
    {
        // The camera's setup is made again after the shadow work and before the clear and the
        // first draw, so that those go to the camera's target; the keywords return to the off
        // state that each pass setup starts from.
        Camera::SetupRenderFromCurrent(camera, passContext, kRenderFlagSetTarget | cameraSetupFlags);
        SetShadowsOffKeyword(passContext.keywords);
    }

    if (const LightmapSettings* lightmaps = GetLightmapSettingsIfPresent())
        SetLightmapDecodeValues(*lightmaps, passContext.properties);
    device.SetViewMatrix(context.worldToCamera);
    if (mainPass)
        camera.ClearTarget(false);
    // Runs after the clear, which would otherwise wipe what these buffers draw, and before the
    // first object.
    camera.GetCommandBuffers().Execute(
        opaque ? kCameraEventBeforeForwardOpaque : kCameraEventBeforeForwardAlpha, passContext);
    // Until this returns, the job may be reordering data.entries and reading the objects, so
    // neither may be touched above this line. The shadow and camera setup use the time the sort
    // takes.
    WaitForJobHandle(sortFence);

    RenderNodeBatcher batcher;
    batcher.Reserve(data.entries.size());
    LightProbeSHBinder shBinder(batcher);
    LightmapScaleOffsetBinder lightmapBinder(batcher);
    lightmapBinder.Reset();
    ReflectionProbeBinder reflectionBinder(batcher);
    reflectionBinder.Init();
    static const ReflectionData kNoReflection {};
    const ReflectionProbes* probes = GetReflectionProbes();
    // The reflection binder recognises the default by its address, so the fallback is a static
    // object and this reference is the one passed for every renderer below.
    const ReflectionData& defaultReflection = probes != nullptr ? probes->GetDefaultReflectionData() : kNoReflection;
    reflectionBinder.Bind(defaultReflection);

    RenderSettings* settings = GetRenderSettingsPtr();
    if (settings != nullptr)
        settings->SetupAmbient();
    const SphericalHarmonicsL2 kBlack;
    const SphericalHarmonicsL2& ambientProbe = settings != nullptr ? settings->GetAmbientProbe() : kBlack;
    const LightmapSettings* lightmaps = GetLightmapSettingsIfPresent();
    const float cameraFar = camera.GetFar();

    // With no probe at all every renderer takes the default reflection, known without reading it;
    // asked again after the renderables, whose callbacks run anything.
    const auto probesExist = []
    {
        const ReflectionProbes* present = GetReflectionProbes();
        return present != nullptr && present->GetProbeCount() > 0;
    };
    bool anyProbes = probesExist();
    // Whether batching is off changes only with the shader or with the fade being zero or not.
    const Shader* batchingShader = nullptr;
    // These starting values already answer for an object with no shader and no fade: batching
    // stays allowed for it without a query.
    bool batchingFaded = false;
    bool batchingDisabled = false;

    int lastQueue = -0x8000;
    ForwardPassState current;
    // Set when an entry needs a new pass state and cleared once the pass has been applied. The
    // channels of that application serve all following entries that share it; if they are null,
    // those entries are skipped too.
    bool mustApply = false;
    const VertexChannelBinding* channels = nullptr;
    const size_t entryCount = data.entries.size();
    for (size_t e = 0; e < entryCount; ++e)
    {
        const RenderPassEntry& entry = data.entries[e];
        if (e + kRendererPrefetchDistance < entryCount)
            PrefetchRendererFields(
                objects[size_t(data.entries[e + kRendererPrefetchDistance].objectIndex)].node->renderer);
        RenderObject& object = objects[size_t(entry.objectIndex)];
        // A higher queue opens here. Pending draws go out first, so that they land before the
        // renderables of the new queue. Renderables at the object's own queue are drawn before the
        // object, and a subset render skips them altogether.
        if (object.queue > lastQueue)
        {
            batcher.Flush();
            if (!context.renderSubset)
            {
                RenderRenderablesUpTo(nextRenderable, renderables.end(), object.queue, true, output, passContext);
                anyProbes = probesExist();
            }
            lastQueue = object.queue;
        }
        const ForwardLightBlock& block = data.Block(entry.objectIndex);
        const bool receivesShadows = ReceivesShadowsHere(data.shadows, object);
        const int lightMode = int((entry.passWord >> RenderPassEntry::kLightModeShift) & 0xFFu);
        BaseRenderer& renderer = *object.node->renderer;
        const float lodFade = object.node->lodFade;
        // The query is repeated for another shader or when the fade moves between zero and
        // nonzero; going from 0.3 to 0.6 keeps the cached answer.
        if (object.shader != batchingShader || (lodFade != 0.0f) != batchingFaded)
        {
            batchingShader = object.shader;
            batchingFaded = lodFade != 0.0f;
            batchingDisabled = object.shader != nullptr && object.shader->IsBatchingDisabled(lodFade);
        }

        // An additive entry takes the other branch even after an equal neighbour, because its
        // draws each apply the pass for their own light and leave no application to share.
        if (lightMode != ShaderDef::kLightModeForwardAdd && current.entry != nullptr
            && SharesAppliedPass(current, entry, object, block))
        {
            const bool multiplePasses = (entry.passWord & RenderPassEntry::kMultiplePassesBit) != 0;
            // The pass stays applied, but the pending batch is closed, so an object that is not
            // statically batched and has several passes, or is drawn in the leftover loop, is not
            // merged with the ones before it.
            if ((object.staticBatchIndex == 0 && (multiplePasses || leftover)) || batchingDisabled)
                batcher.Flush();
        }
        else
        {
            // Flushing has to come before the fade and scale setters, as pending draws still rely
            // on the old values. The scale bit is part of the subshader field in the key, so an
            // object that differs in it cannot share the applied pass and reaches this branch.
            batcher.Flush();
            current.entry = &entry;
            current.key = MakePassStateKey(object);
            current.lights = &block;
            SetLODFadeState(device, passContext.keywords, lodFade);
            SetOddNegativeScaleParam(device, (object.subshader & RenderObject::kOddNegativeScaleBit) != 0);
            mustApply = true;
            channels = nullptr;
        }

        // These values are not part of the pass state, so they are bound for every entry, shared
        // pass or not. Two objects in one lightmap with different scale-offsets keep the pass and
        // change only this binding. It happens before ApplyPass so that a fresh application sees
        // the values too.
        lightmapBinder.Apply(renderer, object.staticBatchIndex, object.lightmapIndices);
        // Only a base pass reads the harmonics selected for the object; every other light mode
        // gets the ambient probe.
        shBinder.BindUnchanging(lightMode == ShaderDef::kLightModeForwardBase ? block.sh : ambientProbe);
        if (anyProbes)
            reflectionBinder.BindRenderer(renderer, defaultReflection);
        else
            reflectionBinder.BindDefault(defaultReflection);

        if (lightMode == ShaderDef::kLightModeForwardAdd)
        {
            DrawForwardAddLights(data, context, object, entry, block, receivesShadows, batcher, passContext, device);
            // The additive draws applied the pass themselves. channels stays null, and the next
            // entry of another light mode has a different pass and so sets up its own state.
            mustApply = false;
            continue;
        }
        if (mustApply)
        {
            // Static index in the low half, dynamic in the high half: 0xFFFF0002 splits into
            // static 2 and dynamic 0xFFFF.
            const uint16_t staticIndex = uint16_t(object.lightmapIndices & 0xFFFFu);
            const uint16_t dynamicIndex = uint16_t(object.lightmapIndices >> 16);
            switch (lightMode)
            {
            case ShaderDef::kLightModeVertex:
            case ShaderDef::kLightModeVertexLM:
            case ShaderDef::kLightModeVertexLMRGBM:
                device.SetWorldMatrix(Matrix4x4f::identity);
                if (lightmaps != nullptr)
                    SetLightmapTexturesAndKeywords(*lightmaps, staticIndex, dynamicIndex, passContext.keywords);
                // The block's list holds its per-pixel lights first and its vertex lights after
                // them. With two of the first kind and three of the second, the vertex range
                // starts at element 2 and ends at element 4.
                SetupVertexLitLights(
                    block.vertexLightCount, block.GetLights() + block.pixelLightCount, passContext, device);
                break;
            case ShaderDef::kLightModeForwardBase:
                SetupForwardBasePass(data, block, receivesShadows, passContext, device, cameraFar);
                if (lightmaps != nullptr)
                    SetLightmapTexturesAndKeywords(*lightmaps, staticIndex, dynamicIndex, passContext.keywords);
                break;
            default:
                // Passes of the remaining modes are set up with a count of zero, so they do not
                // carry on with the vertex lights of an earlier pass.
                SetupVertexLitLights(0, nullptr, passContext, device);
                if (lightmaps != nullptr)
                    SetLightmapTexturesAndKeywords(*lightmaps, staticIndex, dynamicIndex, passContext.keywords);
                break;
            }
            // A failing pass (no channel bindings) draws nothing for its entries.
            channels = object.material->ApplyPass(
                const_cast<ShaderDef::Pass&>(*entry.pass), passContext, object.shader, int(entry.GetPassIndex()));
            mustApply = false;
            // Has to follow ApplyPass, which needs the keywords as the base setup left them.
            // Turning them off here means a later pass without shadows need not do it.
            if (lightMode == ShaderDef::kLightModeForwardBase)
                SetShadowsOffKeyword(passContext.keywords);
        }
        if (channels == nullptr)
            continue;
        const RendererDrawData draw {renderer.GetWorldMatrix(), renderer.GetTransformType()};
        batcher.AddRenderer(renderer, draw, object.subsetIndex, entry.pass, *channels, !batchingDisabled);
        // The entries after a batched one mostly continue its batch: one queue, the applied pass
        // field for field, this light block, no lightmap, no probe. Each would pass the steps
        // above flushing, binding and applying nothing, so it joins the pending batch at once.
        const PassStateKey& key = current.key;
        // Each condition guards a step that the inner loop leaves out. Both lightmap halves must
        // be reserved so that the scale-offsets stay identity, and the block must be the applied
        // one by address, since an entry can share the pass through a block that is merely equal
        // and has other harmonics.
        if (batchingDisabled || anyProbes || lightMode == ShaderDef::kLightModeForwardAdd || &block != current.lights
            || (key.lightmapIndices & 0xFFFFu) < kFirstReservedLightmapIndex
            || (key.lightmapIndices >> 16) < kFirstReservedLightmapIndex)
            continue;
        // JoinRendererBatch stands last because it is the one test that changes anything: it is
        // reached only by an entry that passed the others. When a test fails, e still points at
        // the entry before, so the outer loop handles the refused one in full.
        while (e + 1 < entryCount)
        {
            const RenderPassEntry& next = data.entries[e + 1];
            const RenderObject& nextObject = objects[size_t(next.objectIndex)];
            if (nextObject.queue > lastQueue
                || (nextObject.staticBatchIndex == 0
                    && ((next.passWord & RenderPassEntry::kMultiplePassesBit) != 0 || leftover))
                || !MatchesAppliedKey(current, next, nextObject, data.Block(next.objectIndex))
                || !batcher.JoinRendererBatch(*nextObject.node->renderer, nextObject.subsetIndex, next.pass, *channels))
                break;
            ++e;
            if (e + kRendererPrefetchDistance < entryCount)
                PrefetchRendererFields(
                    objects[size_t(data.entries[e + kRendererPrefetchDistance].objectIndex)].node->renderer);
        }
    }
    // The last batch has to go out while its keywords, viewport and scissor are still in force;
    // the lines below change all three.
    batcher.Flush();
    SetShadowsOffKeyword(passContext.keywords);
    device.SetViewport(savedViewport);
    SetScissorEnabled(savedScissorOn, savedScissor, device);
    // Draws what lies after the last object's queue. The bound is exclusive, so renderables at
    // queueEnd itself are left out, and with no entries at all this one call draws the whole
    // range.
    if (!context.renderSubset)
        RenderRenderablesUpTo(nextRenderable, renderables.end(), context.queueEnd, false, output, passContext);
    // The renderables may have set a view matrix of their own, so the camera's is put back before
    // the command buffers run.
    device.SetViewMatrix(context.worldToCamera);
    context.camera->GetCommandBuffers().Execute(
        opaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardAlpha, passContext);
}

// Bit for bit, as the probe binder compares what it bound: equal blocks bind equal values.
bool SameForwardLights(const dynamic_array<uint8_t>& blocks, int32_t a, int32_t b)
{
    // Stricter than ForwardPassStateEquals, with exact fades and the harmonics included, because a
    // match here discards one block and lets the other stand for both objects.
    const ForwardLightBlock& x = GetForwardLightBlock(blocks, a);
    const ForwardLightBlock& y = GetForwardLightBlock(blocks, b);
    const int count = x.pixelLightCount + x.vertexLightCount;
    return x.mainLight == y.mainLight && x.pixelLightCount == y.pixelLightCount
        && x.vertexLightCount == y.vertexLightCount && x.pixelFade == y.pixelFade && x.vertexFade == y.vertexFade
        && std::memcmp(&x.sh, &y.sh, sizeof(x.sh)) == 0
        && (count == 0 || std::memcmp(x.GetLights(), y.GetLights(), size_t(count) * sizeof(const VisibleLight*)) == 0);
}

// Whether an object's block is known without selecting: no light reaches it, no main light can be
// chosen and no probe is sampled, so it holds the ambient alone (vertex-lit: nothing). Two such
// objects of one lighting path get equal blocks.
bool HasLightlessBlock(const BaseRenderer& renderer, int lightCount, const VisibleLights& lights, uint32_t flags)
{
    if (lightCount != 0)
        return false;
    // Has to precede the main light and probe tests, neither of which matters to a vertex-lit
    // block: with no light reaching the object, such a block is empty.
    if ((flags & kObjectLightVertexLit) != 0)
        return true;
    return !(lights.hasMainLight && !lights.lights.empty()) && !ObjectUsesLightProbes(renderer, flags);
}

// What decides an object's pass entries besides the loop's settings.
struct PassEntryRun
{
    // The null start value equals no object's run, as an object gets here only with a subshader,
    // so the first one builds its entries in full.
    const ShaderDef::SubShader* subShader = nullptr;
    bool lightmapped = false;
    bool vertexLit = false;
    bool pixelLights = false;

    bool operator==(const PassEntryRun&) const = default;
};

// The lights, shadow receivers and pass entries of every object, in list order.
void BuildForwardPassEntries(
    RenderLoopContext& context, dynamic_array<RenderObject>& objects, ForwardLoopData& data, bool vertexLitPath)
{
    // Runs through the objects once with three shortcuts, each based on the previous object: the
    // cached subshader choice, the shared light block and the copied pass entries. Each must give
    // what the full path would give, so a new input to one of those decisions also has to join the
    // comparison that guards its shortcut.
    const bool softVegetation = GetSoftVegetation();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool rgbmLightmaps = caps.maxTextureImageUnits >= 3 && caps.gl.hasES3Compatibility;
    CullingOutput& output = *context.cullResults;
    // The light lists are written by scheduled work, which has to finish before GetLights or the
    // renderers array is read below.
    if (output.objectLights.scheduled)
        output.objectLights.Wait();

    ObjectLightSettings lightSettings;
    lightSettings.pixelLightLimit = data.pixelLightCount;
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        lightSettings.ambient = settings->GetAmbientProbe();
    uint32_t probeFlags = 0;
    if (const LightmapSettings* lightmaps = GetLightmapSettingsIfPresent())
        probeFlags = (lightmaps->HasLightProbeTetrahedra() ? kObjectLightProbesHaveTetrahedra : 0u)
            | (lightmaps->HasLightProbes() ? kObjectLightProbesHavePositions : 0u);

    data.lightBlockOffsets.reserve(objects.size());
    data.lightBlocks.reserve(objects.size() * kForwardLightBlockReserve);
    data.entries.reserve(objects.size());
    ObjectLightSet scratch;
    dynamic_array<LightCandidate> candidates(kMemTempAlloc);
    PassEntryRun previousRun;
    size_t previousRunCount = 0;
    int32_t previousBlock = -1;
    uint32_t previousLightless = 0; // 0: the previous block had lights; else its vertex-lit bit + 1
    // Objects of one shader come in runs: the choice depends on the shader, the lightmap and the
    // subshader given, so it is made once per run of them.
    struct SubShaderChoice
    {
        const Shader* shader = nullptr;
        bool lightmapped = false;
        int given = -1;
        uint16_t chosen = 0;
        int index = -1;
        bool vertexLit = false;
        const ShaderDef::SubShader* subShader = nullptr;
    } choice;
    for (size_t n = 0; n < objects.size(); ++n)
    {
        RenderObject& object = objects[n];
        const bool lightmapped = (object.lightmapIndices & 0xFFFFu) < kFirstReservedLightmapIndex;
        bool vertexLit = false;
        int subShaderIndex;
        // A null shader does not hit the cache. A failed choice does: its index of -1 is kept, so
        // the rest of the run is skipped without asking the shader again. choice.given is the
        // index before choosing, since the call overwrites the object's field.
        if (object.shader != nullptr && object.shader == choice.shader && lightmapped == choice.lightmapped
            && object.GetSubShaderIndex() == choice.given)
        {
            object.subshader = uint16_t((object.subshader & RenderObject::kOddNegativeScaleBit) | choice.chosen);
            subShaderIndex = choice.index;
            vertexLit = choice.vertexLit;
        }
        else
        {
            choice.shader = object.shader;
            choice.lightmapped = lightmapped;
            choice.given = object.GetSubShaderIndex();
            subShaderIndex = ChooseForwardSubShader(object, vertexLitPath, vertexLit);
            choice.chosen = uint16_t(object.GetSubShaderIndex());
            choice.index = subShaderIndex;
            choice.vertexLit = vertexLit;
            choice.subShader = subShaderIndex >= 0
                ? object.shader->GetRuntimeShader()->subShaders[size_t(subShaderIndex)].get()
                : nullptr;
        }
        if (subShaderIndex < 0)
        {
            // A placeholder that keeps the offsets aligned with the object indices. The object
            // gets no entries, so its block is not looked up while drawing.
            data.lightBlockOffsets.push_back(0);
            continue;
        }
        const ShaderDef::SubShader& subShader = *choice.subShader;

        const size_t nodeIndex = size_t(object.node - output.visibleNodes.data());
        int lightCount = 0;
        // An object whose node index lies outside visibleNodes gets a null list, and lightCount
        // stays 0.
        const ObjectLightEntry* lights
            = nodeIndex < output.visibleNodes.size() ? output.objectLights.GetLights(nodeIndex, lightCount) : nullptr;
        // Rebuilt for each object, as the flags depend on the choice just made. A lightmapped
        // forward object whose subshader has no additive pass gets the lightmapped and the
        // no-pixel-lights flags, because its per-pixel lights would have no pass to draw them.
        lightSettings.flags = probeFlags | (lightmapped ? kObjectLightLightmapped : 0u)
            | (vertexLit ? kObjectLightVertexLit : 0u)
            | (!vertexLit && !subShader.hasForwardAddPass ? kObjectLightNoPixelLights : 0u);
        const uint32_t lightless
            = HasLightlessBlock(*object.node->renderer, lightCount, output.visibleLights, lightSettings.flags)
            ? (lightSettings.flags & kObjectLightVertexLit) + 1u
            : 0u;
        // Neighbours in the list mostly share their lights (a field of unlit sprites has one set):
        // one block serves the run, so the buffer stays small and equal states compare by address.
        // A run of lightless objects is known equal before any selection.
        int32_t offset = previousBlock;
        // Selection is skipped when this object and the previous one are both lightless on the
        // same path. The path is part of the value, 1 for forward and the vertex-lit bit plus 1
        // otherwise, so a change of path still selects.
        if (lightless == 0 || lightless != previousLightless)
        {
            candidates.resize_initialized(size_t(lightCount));
            for (int i = 0; i < lightCount; ++i)
                candidates[size_t(i)] = LightCandidate {lights[i].lightIndex, lights[i].importance};
            ObjectLightRenderer lit;
            lit.source = object.node->renderer;
            lit.layer = lit.source->GetLayer();
            lit.centre = object.node->worldBounds.m_Center;
            lit.extents = object.node->worldBounds.m_Extent;
            lit.onScreenLightsOnly = !(nodeIndex < output.objectLights.renderers.size()
                && output.objectLights.renderers[nodeIndex].litByOffscreenLight);
            offset = SelectForwardLights(
                data.lightBlocks, scratch, candidates.data(), lightCount, output.visibleLights, lit, lightSettings);
            if (previousBlock >= 0 && SameForwardLights(data.lightBlocks, previousBlock, offset))
            {
                // The block just selected is the last in the buffer, so cutting the buffer at its
                // offset removes exactly that block. If the previous block is at 0 and the new one
                // at 256, the size returns to 256 and this object also takes 0.
                data.lightBlocks.resize_uninitialized(size_t(offset));
                offset = previousBlock;
            }
        }
        previousBlock = offset;
        previousLightless = lightless;
        data.lightBlockOffsets.push_back(offset);
        // Valid until the next selection, which may grow the buffer and move it. The inner loop
        // below selects nothing and can go on using it.
        const ForwardLightBlock& block = data.Block(int(n));

        if (ReceivesShadowsHere(data.shadows, object))
            CollectForwardShadowReceivers(
                data.shadows, object.node->worldBounds, block, subShader.forwardAddUsesShadows);

        // A run of objects of one subshader and lighting path takes the same passes: the
        // previous object's entries are copied with this object's index.
        const PassEntryRun run {&subShader, lightmapped, vertexLit, block.pixelLightCount > 0};
        const size_t first = data.entries.size();
        if (run == previousRun)
        {
            // Skipped objects append nothing, so the previous object's entries are still the last
            // ones. With first at 6 and a count of 2, entries 4 and 5 are copied to 6 and 7; a
            // count of 0 copies nothing. The copy is made by value, as push_back may move the
            // array it reads from.
            for (size_t i = 0; i < previousRunCount; ++i)
            {
                RenderPassEntry entry = data.entries[first - previousRunCount + i];
                entry.objectIndex = int(n);
                data.entries.push_back(entry);
            }
        }
        else
        {
            AppendEligiblePassEntries(
                subShader, object, int(n), vertexLit, softVegetation, rgbmLightmaps, run.pixelLights, data.entries);
        }
        previousRun = run;
        previousRunCount = data.entries.size() - first;
        if (lightless == 0)
            continue;
        // The objects after a lightless one mostly continue its run: the same subshader choice
        // and no light to select, so the same block and the same passes, known without asking
        // again what the run fixed.
        while (n + 1 < objects.size())
        {
            RenderObject& nextObject = objects[n + 1];
            const bool nextLightmapped = (nextObject.lightmapIndices & 0xFFFFu) < kFirstReservedLightmapIndex;
            if (nextObject.shader != choice.shader || nextLightmapped != choice.lightmapped
                || nextObject.GetSubShaderIndex() != choice.given)
                break;
            const size_t nextNode = size_t(nextObject.node - output.visibleNodes.data());
            int nextLightCount = 0;
            if (nextNode < output.visibleNodes.size())
                output.objectLights.GetLights(nextNode, nextLightCount);
            if (!HasLightlessBlock(
                    *nextObject.node->renderer, nextLightCount, output.visibleLights, lightSettings.flags))
                break;
            ++n;
            nextObject.subshader = uint16_t((nextObject.subshader & RenderObject::kOddNegativeScaleBit) | choice.chosen);
            data.lightBlockOffsets.push_back(offset);
            if (ReceivesShadowsHere(data.shadows, nextObject))
                CollectForwardShadowReceivers(
                    data.shadows, nextObject.node->worldBounds, block, subShader.forwardAddUsesShadows);
            // Taken anew for each object, since the entries have grown by one run each time; it
            // points at those of the object just before.
            const size_t runStart = data.entries.size() - previousRunCount;
            for (size_t i = 0; i < previousRunCount; ++i)
            {
                RenderPassEntry entry = data.entries[runStart + i];
                entry.objectIndex = int(n);
                data.entries.push_back(entry);
            }
        }
    }
}
} // namespace

// The order of the steps is fixed: the shadow settings decide which receivers are collected while
// the entries are built, the sort needs the complete entries, and the shadow textures and jobs are
// released after the last draw that can use them.
void RenderForwardLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects, bool opaque, bool leftover,
    bool mainPass, uint32_t cameraSetupFlags)
{
    Camera& camera = *context.camera;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool vertexLitPath = context.cullResults->renderingPath == 0;

    ForwardLoopData data;
    // Zero on the vertex-lit path or without quality settings. This is the limit given to light
    // selection, not a count of lights found.
    data.pixelLightCount = vertexLitPath || quality == nullptr ? 0 : quality->GetCurrent().pixelLightCount;
    ForwardShadows& shadows = data.shadows;
    shadows.shadowDistance = quality != nullptr ? quality->GetCurrentShadowDistance() : 0.0f;
    shadows.cullData = context.shadowCullData;
    shadows.worldToCamera = context.worldToCamera;
    // Transparent and vertex-lit loops run without shadows, as do cameras without shadow culling
    // data. additionalAllowed below builds on this value, so it has to be set afterwards.
    shadows.enabled = opaque && !vertexLitPath && context.shadowCullData != nullptr && AreShadowsEnabled(true)
        && !IsObliqueProjection(camera.GetProjectionMatrix());
    const BuildSettings* build = GetBuildSettingsPtr();
    shadows.additionalAllowed = shadows.enabled && build != nullptr && build->hasLocalLightShadows;

    BuildForwardPassEntries(context, objects, data, vertexLitPath);

    // Cameras have no opaque sort mode yet (0).
    const bool buckets = UseDistanceBuckets(0);
    // The job works directly on data.entries and the objects' storage, so neither may be resized
    // or freed until RenderForwardPasses has waited on the fence.
    JobWaitHandle fence = opaque ? ScheduleOpaquePassSort(data.entries, objects.data(), buckets)
                                 : ScheduleTransparentPassSort(data.entries, objects.data(), buckets);
    RenderForwardPasses(context, objects, data, fence, opaque, leftover, mainPass, cameraSetupFlags);
    ReleaseForwardShadowTextures(shadows);
    ReleaseForwardShadowJobs(shadows);
}
