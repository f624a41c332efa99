/*
 * Draws the casters of one light into a temporary render texture. RenderShadowMap waits for the
 * cull job, takes the texture from the pool, stores keywords and properties in the job record and
 * passes that record to the device, which runs RenderShadowMapJob. The light type then selects the
 * point, directional or spot path, and each path sets matrices and bias per view before calling
 * RenderShadowCasters. There the visible parts become keyed records that are sorted and drawn, so
 * that neighbours can share one applied pass. The job record carries state both ways, so it must
 * stay alive until the drawing is finished.
 */
#include "Runtime/RenderLoops/Shadows/ShadowMapRendering.h"

#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Materials/SharedMaterialData.h"
#include "Runtime/MeshRendering/BillboardProperties.h"
#include "Runtime/RenderLoops/ParallelIntroSort.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapJobHeader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kClearAll = 7;
constexpr uint32_t kShadowMapActivateFlags = 12; // colour and depth contents are not kept

// Slots of built-in shader vectors, looked up by name. A slot still at -1 counts as absent in
// SetBuiltinVector and GetBuiltinVector.
struct ShadowBuiltins
{
    int lightPositionRange = -1;
    int worldSpaceLightPos = -1;
    int shadowBias = -1;
    ShadowBuiltins()
    {
        FindBuiltinVector("_LightPositionRange", lightPositionRange);
        FindBuiltinVector("_WorldSpaceLightPos0", worldSpaceLightPos);
        FindBuiltinVector("radir_LightShadowBias", shadowBias);
    }
};

const ShadowBuiltins& Builtins()
{
    // The function-local static runs the name lookups once, on the first call, and C++ guarantees
    // that concurrent first calls construct it only once.
    static const ShadowBuiltins builtins;
    return builtins;
}

void SetBuiltinVector(GfxDevice& device, int index, const Vector4f& value)
{
    if (index >= 0)
        device.GetBuiltinParams().vectors[index] = value;
}

// An absent slot reads as a default vector, so a save and restore pair around it does nothing,
// because the matching write is skipped too.
Vector4f GetBuiltinVector(GfxDevice& device, int index)
{
    return index >= 0 ? device.GetBuiltinParams().vectors[index] : Vector4f();
}

// The buffers run in list order on the caller's pass context, so whatever they change in it also
// applies to the casters drawn afterwards.
void RunLightCommandBuffers(const ShadowMapJobHeader& job, int event, ShaderPassContext& context)
{
    const dynamic_array<RenderingCommandBuffer*>* list = job.activeLight->data->m_CommandBuffers.GetList(event);
    if (list == nullptr)
        return;
    for (RenderingCommandBuffer* buffer : *list)
        buffer->Execute(context);
}

// Callers pass a cube face from 0 to 5, or -1 for the directional and spot maps, which have no
// faces.
void ActivateAndClear(ShadowMapJobHeader& job, int face, ShaderPassContext& context, GfxDevice& device)
{
    RenderTexture::SetActive(job.shadowMap, 0, face, kShadowMapActivateFlags);
    device.Clear(kClearAll, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0, context);
}

void SetViewAndProjection(GfxDevice& device, const Matrix4x4f& view, const Matrix4x4f& projection)
{
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
}

// Doubled where rows run top down: the depth slope per texel is twice as steep there.
float LocalLightBias(const ShadowMapJobHeader& job)
{
    // A bias of 0.05 becomes 0.1 with a top-left texture origin and stays 0.05 otherwise.
    return GetGraphicsCaps().textureOriginTopLeft ? job.bias * 2.0f : job.bias;
}

// Adds the box's reach along the plane normal to the signed distance of its centre, so a box is
// rejected only when it lies wholly behind one plane. A centre at -3 with a reach of 2 gives -1
// and is out; a reach of 4 gives 1 and is kept. The test is conservative: a box beyond a frustum
// corner may still pass. Only the first four planes are used, so depth alone does not reject a
// caster here.
bool OutsideSidePlanes(const AABB& box, const Plane (&planes)[kPlaneFrustumCount])
{
    for (int i = 0; i < 4; ++i)
        if (planes[i].GetDistanceToPoint(box.m_Center) + Dot(Abs(planes[i].normal), box.m_Extent) < 0.0f)
            return true;
    return false;
}

// Renders six views in turn. The visible masks are rewritten before each one, so bit 0 stands for
// the current face and the index given to RenderShadowCasters stays 0. After the loop the masks
// describe the last face only.
void RenderPointLightFaces(
    ShadowMapJobHeader& job, BillboardPropertiesScope& billboards, ShaderPassContext& context, GfxDevice& device)
{
    const ShadowBuiltins& builtins = Builtins();
    // The fourth component is the reciprocal range, 0.1 for a range of 10, so the range must not
    // be zero.
    SetBuiltinVector(device, builtins.lightPositionRange, Vector4f(job.lightPosition, 1.0f / job.range));
    SetBuiltinVector(device, builtins.worldSpaceLightPos, Vector4f(job.lightPosition, 1.0f));
    SetBuiltinVector(device, builtins.shadowBias, Vector4f(LocalLightBias(job), 0.0f, 0.0f, 0.0f));
    billboards.Set(true, Matrix4x4f::identity, job.lightPosition);
    for (int face = 0; face < 6; ++face)
    {
        ActivateAndClear(job, face, context, device);
        // Runs once per map, after the first clear, which would otherwise wipe what the buffers
        // draw, and before the matrices are set, so a buffer that changes them does not disturb
        // the face.
        if (face == 0)
            RunLightCommandBuffers(job, kLightEventBeforeShadowMap, context);
        SetViewAndProjection(device, job.faceView[face], job.faceProjection[face]);
        Matrix4x4f viewProjection;
        MultiplyMatrices4x4(job.faceProjection[face], job.faceView[face], viewProjection);
        Plane planes[kPlaneFrustumCount];
        ExtractFrustumPlanes(viewProjection, planes);
        for (ShadowCasterData& caster : job.casters)
            caster.visibleMask = OutsideSidePlanes(*caster.worldBounds, planes) ? 0 : 1;
        RenderShadowCasters(job, 0, context);
    }
}

// Soft shadows resolved on screen spread the normal offset over the wider filter.
float EffectiveNormalBias(const ShadowMapJobHeader& job)
{
    // All four conditions must hold for the wider offset: a normal bias of 0.4 then becomes 1.0,
    // and otherwise stays 0.4.
    if (job.shadowType == 2 && GetGraphicsCaps().shaderLevel >= 30 && job.quality.useScreenSpaceShadows
        && AreSoftShadowsEnabled())
        return job.normalBias * 2.5f;
    return job.normalBias;
}

// Draws all cascades into tiles of one texture. The target is activated and cleared once up front,
// because clearing it again for a later cascade could erase tiles already drawn.
void RenderDirectionalCascades(
    ShadowMapJobHeader& job, BillboardPropertiesScope& billboards, ShaderPassContext& context, GfxDevice& device)
{
    // The fourth component is 0 because this is a direction; the point and spot paths store a
    // position with 1.
    SetBuiltinVector(device, Builtins().worldSpaceLightPos, Vector4f(job.lightDirection, 0.0f));
    ActivateAndClear(job, -1, context, device);
    RunLightCommandBuffers(job, kLightEventBeforeShadowMap, context);
    const float normalBias = EffectiveNormalBias(job);
    for (int row = 0; row < job.rows; ++row)
    {
        for (int column = 0; column < job.columns; ++column)
        {
            // Tiles are numbered row by row: with two columns, row 1 column 0 is cascade 2. The
            // same number selects the cascade and the visibleMask bit, so rows times columns must
            // not exceed the cascade array.
            const int k = row * job.columns + column;
            const ShadowCascadeInfo& cascade = job.cascades[k];
            // The tile of a disabled cascade keeps its cleared contents.
            if (!cascade.enabled)
                continue;
            SetViewAndProjection(device, cascade.worldToView, cascade.projection);
            billboards.Set(false, cascade.worldToView, Vector3f(0.0f, 0.0f, 0.0f));
            // Read after the projection is set, since it is the device's own form of this
            // cascade's matrix. Its depth scale turns the bias into projected depth: 0.05 with an
            // entry of -0.1 gives 0.005. The normal bias is measured in texels, so 0.4 with texel
            // sizes 0.02 and 0.03 gives 0.012, and coarser cascades get a larger offset.
            const Matrix4x4f& p = device.GetDeviceProjectionMatrix();
            SetBuiltinVector(device, Builtins().shadowBias,
                Vector4f(-job.bias * p.Get(2, 2), 1.0f, normalBias * std::max(cascade.texelSizeX, cascade.texelSizeY),
                    0.0f));
            const int x = column * job.tileWidth;
            const int y = row * job.tileHeight;
            // A lone cascade keeps a one-texel border so clamped lookups read the cleared depth.
            if (job.cascadeCount == 1)
                device.SetViewport(RectInt{x + 1, y + 1, job.tileWidth - 2, job.tileHeight - 2});
            else
                device.SetViewport(RectInt{x, y, job.tileWidth, job.tileHeight});
            RenderShadowCasters(job, k, context);
        }
    }
}

// A single view fills the whole map, so only mask bit 0 matters.
void RenderSpotView(
    ShadowMapJobHeader& job, BillboardPropertiesScope& billboards, ShaderPassContext& context, GfxDevice& device)
{
    SetBuiltinVector(device, Builtins().worldSpaceLightPos, Vector4f(job.lightPosition, 1.0f));
    ActivateAndClear(job, -1, context, device);
    RunLightCommandBuffers(job, kLightEventBeforeShadowMap, context);
    SetViewAndProjection(device, job.spotView, job.spotProjection);
    billboards.Set(false, job.spotView, Vector3f(0.0f, 0.0f, 0.0f));
    SetBuiltinVector(device, Builtins().shadowBias, Vector4f(LocalLightBias(job), 0.0f, 0.0f, 0.0f));
    RenderShadowCasters(job, 0, context);
}

// The state left by the last ApplyCasterPass, compared with each following record to decide
// whether the pass can be kept. Custom properties are compared by address, not content. Null
// channels mean that nothing can be drawn with this state.
struct AppliedCasterPass
{
    bool valid = false;
    uint32_t keyHigh = 0;
    const ShaderPropertySheet* customProperties = nullptr;
    float lodFade = 0.0f;
    const VertexChannelBinding* channels = nullptr;
    const ShaderDef::Pass* pass = nullptr;
    int forcedCull = -1;
};

// Adds one record for each part of each caster whose mask has the bit. The part range is half
// open, so an empty range adds nothing.
void CollectSortRecords(const ShadowMapJobHeader& job, int index, dynamic_array<ShadowSortRecord>& records)
{
    const Matrix4x4f& worldToClip = job.cullData.shadowWorldToClip;
    for (size_t c = 0; c < job.casters.size(); ++c)
    {
        const ShadowCasterData& caster = job.casters[c];
        if ((caster.visibleMask & (1 << index)) == 0)
            continue;
        const RenderNode& node = job.renderNodes.GetNode(caster.nodeIndex);
        const Vector4f clip = worldToClip.MultiplyVector4(Vector4f(caster.worldBounds->m_Center, 1.0f));
        // A centre with a zero w has no projected depth; 0 avoids the division and affects only
        // the sorting.
        const float depth = clip.w != 0.0f ? clip.z / clip.w : 0.0f;
        for (int64_t p = caster.firstPart; p < caster.endPart; ++p)
        {
            const ShadowCasterPartData& part = job.parts[size_t(p)];
            ShadowSortRecord record;
            record.key = MakeShadowSortKey((node.flags & kRenderNodeTwoSidedShadows) != 0,
                part.material->shadowCasterHash, node.meshHandle, depth);
            record.caster = int32_t(c);
            record.part = p;
            records.push_back(record);
        }
    }
}

// Applies the shadow pass of one part and records the result in `applied`. The keywords and the
// bias vector are changed only while the pass is applied and are then put back, so nothing from
// this material reaches the next one.
void ApplyCasterPass(const RenderNode& node, const ShadowCasterPartData& part, AppliedCasterPass& applied,
    ShaderPassContext& context, GfxDevice& device)
{
    const int forcedCull = (node.flags & kRenderNodeTwoSidedShadows) != 0 ? 0 : -1;
    if (forcedCull != applied.forcedCull)
    {
        device.SetForceCullMode(forcedCull);
        applied.forcedCull = forcedCull;
    }
    // Particle-like renderers (types 5 to 8) face the camera already: offsetting them along
    // their normals would pull them apart.
    const int biasIndex = Builtins().shadowBias;
    const Vector4f savedBias = GetBuiltinVector(device, biasIndex);
    // Only the normal offset is cleared: (0.005, 1, 0.012, 0) becomes (0.005, 1, 0, 0).
    if (node.rendererType >= 5 && node.rendererType <= 8)
        SetBuiltinVector(device, biasIndex, Vector4f(savedBias.x, savedBias.y, 0.0f, savedBias.w));
    const ShaderKeywordSet savedKeywords = context.keywords;
    context.keywords |= part.material->keywords;
    int passIndex = 0;
    ShaderDef::Pass* pass = part.shader->GetShadowCasterPass(part.subShaderIndex, passIndex);
    applied.pass = pass;
    applied.channels = nullptr;
    // Without a shadow pass the channels stay null, and DrawSortedCasters skips the parts that
    // share this state.
    if (pass != nullptr)
    {
        device.AddSetPassCall();
        applied.channels
            = ShaderDef::ApplyPass(*pass, part.material->stateHash, &part.material->properties, context, part.shader);
    }
    context.keywords = savedKeywords;
    SetBuiltinVector(device, biasIndex, savedBias);
}

// Walks the sorted records and applies a pass only when the state changes; the batcher collects
// the draws in between.
void DrawSortedCasters(
    ShadowMapJobHeader& job, const ShadowSortRecord* records, int count, ShaderPassContext& context, GfxDevice& device)
{
    RenderNodeBatcher batcher;
    batcher.SetRenderNodes(&job.renderNodes);
    AppliedCasterPass applied;
    for (int i = 0; i < count; ++i)
    {
        const ShadowSortRecord& record = records[i];
        const ShadowCasterData& caster = job.casters[size_t(record.caster)];
        const RenderNode& node = job.renderNodes.GetNode(caster.nodeIndex);
        const ShadowCasterPartData& part = job.parts[size_t(record.part)];
        // The returned box is ignored; the call is made so that a dirty renderer is brought up to
        // date before it is drawn.
        if (node.renderer != nullptr && (node.renderer->IsTransformDirty() || node.renderer->IsBoundsDirty()))
            node.renderer->GetWorldAABB();
        // The upper half holds the two-sided flag and the material sort id, so parts that differ
        // only in mesh or depth can share one applied pass.
        const uint32_t keyHigh = uint32_t(record.key >> 32);
        const bool reuse = applied.valid && keyHigh == applied.keyHigh
            && node.customProperties == applied.customProperties && SameLODFade(caster.lodFade, applied.lodFade);
        if (reuse)
        {
            // The pass stays applied, but the pending batch is closed so that this part is not
            // merged with earlier ones.
            if (part.shader->IsBatchingDisabled(caster.lodFade))
                batcher.Flush();
        }
        else
        {
            // Pending draws belong to the old state and must be issued before it changes. The LOD
            // fade state comes next, because ApplyCasterPass builds on the keywords in the
            // context.
            batcher.Flush();
            SetLODFadeState(device, context.keywords, caster.lodFade);
            ApplyCasterPass(node, part, applied, context, device);
            applied.valid = true;
            applied.keyHigh = keyHigh;
            applied.customProperties = node.customProperties;
            applied.lodFade = caster.lodFade;
        }
        // The state still counts as applied, so later records with the same state are skipped
        // without trying the pass again.
        if (applied.channels == nullptr)
            continue;
        // A node with a live renderer and a negative data offset is drawn through the renderer,
        // using the node's matrix; the others are drawn from the node itself.
        if (node.renderer != nullptr && node.rendererDataOffset < 0)
        {
            RendererDrawData draw;
            draw.matrix = node.worldMatrix;
            draw.transformType = node.transformType;
            batcher.AddRenderer(*node.renderer, draw, part.subsetIndex, applied.pass, *applied.channels);
        }
        else
            batcher.AddRenderNode(caster.nodeIndex, part.subsetIndex, applied.pass, *applied.channels);
    }
    // The last batch has no following record to flush it, and it must go out before the forced
    // cull mode is lifted.
    batcher.Flush();
    if (applied.forcedCull != -1)
        device.SetForceCullMode(-1);
}
} // namespace

// Two-sided, sort id 5, mesh handle 0x10002 and depth 0.5 give 0x8000000500021FFF: the handle
// keeps its low 16 bits, and 0.5 * 16383 truncates to 8191. Masking the sort id to 31 bits keeps a
// negative one out of the two-sided bit. Depth is clamped first, so it cannot spill into the mesh
// bits.
uint64_t MakeShadowSortKey(bool twoSided, int32_t materialSortID, uint32_t meshHandle, float clipDepth)
{
    const float depth = std::clamp(clipDepth, 0.0f, 1.0f);
    return (uint64_t(twoSided ? 1 : 0) << 63) | (uint64_t(uint32_t(materialSortID) & 0x7fffffffu) << 32)
        | (uint64_t(meshHandle & 0xffffu) << 16) | uint64_t(uint32_t(depth * 16383.0f));
}

// Only keys are compared, so callers must not rely on the order of records with equal keys.
void ParallelSortShadowKeys(ShadowSortRecord* records, int count, int* spawnedJobs)
{
    JobWaitHandle fence = ScheduleParallelIntroSort(
        records, records + count, [](const ShadowSortRecord& a, const ShadowSortRecord& b) { return a.key < b.key; },
        spawnedJobs);
    WaitForJobHandle(fence);
}

// Draws one view and puts back the view and world matrices that were current on entry. With no
// visible part it returns before touching device state.
int RenderShadowCasters(ShadowMapJobHeader& job, int index, ShaderPassContext& context)
{
    GfxDevice& device = *GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    dynamic_array<ShadowSortRecord> records(kMemTempAlloc);
    records.reserve(job.parts.size());
    CollectSortRecords(job, index, records);
    const int count = int(records.size());
    ParallelSortShadowKeys(records.data(), count);
    // Counted per view, so a part visible in three cascades adds three.
    device.GetFrameStats().shadowCasters += count;
    if (count == 0)
        return 0;
    // The depth bias is active only for the caster draws and is zeroed below, which keeps it away
    // from the command buffers.
    device.SetGlobalDepthBias(1.0f, 1.0f);
    DrawSortedCasters(job, records.data(), count, context, device);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    device.SetGlobalDepthBias(0.0f, 0.0f);
    return count;
}

void RenderShadowMapJob(void* userData)
{
    ShadowMapJobHeader& job = *static_cast<ShadowMapJobHeader*>(userData);
    GfxDevice& device = *GetGfxDevice();
    // A fresh context is filled from the copies in the job, so the body does not use the caller's
    // context.
    ShaderPassContext context;
    context.keywords = job.savedKeywords;
    context.properties.CopyFrom(job.savedProperties);
    // Depth must be written solid whatever the device was asked to draw the scene as.
    const int32_t renderStateOverride = device.GetRenderStateOverride();
    device.SetRenderStateOverride(0);
    {
        // The inner block ends the billboard scope before the closing command buffers run and
        // before the keywords are stored back in the job.
        BillboardPropertiesScope billboards(context.keywords, device.GetBuiltinParams());
        device.SetInvertCulling(job.lightType == kShadowLightPoint);
        if (job.lightType == kShadowLightPoint)
            RenderPointLightFaces(job, billboards, context, device);
        else if (job.lightType == kShadowLightDirectional)
            RenderDirectionalCascades(job, billboards, context, device);
        else
            RenderSpotView(job, billboards, context, device);
    }
    device.SetInvertCulling(false);
    RunLightCommandBuffers(job, kLightEventAfterShadowMap, context);
    job.savedProperties.CopyFrom(context.properties);
    job.savedKeywords = context.keywords;
    // The casters refer to these nodes by index, so this must follow the last draw, and the job
    // cannot be drawn a second time.
    job.renderNodes.Cleanup();
    device.SetRenderStateOverride(renderStateOverride);
}

RenderTexture* RenderShadowMap(ShadowMapJobHeader& job, ShaderPassContext& context)
{
    // The caster cull writes the light's values into the job (its shadow type among them).
    if (!job.cullFence.IsEmpty())
        WaitForJobHandle(job.cullFence);
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* map = pool->GetTempBuffer(job.width, job.height, 1, job.format,
        job.isCube ? RenderBufferManager::kRequestCube : 0, RenderBufferManager::kReadWriteLinear, 1);
    if (map == nullptr)
        return nullptr;
    map->SetName("Shadowmap");
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Formats other than the native shadow map one stay unfiltered. With that format, shadowFlagA
    // is enough by itself; otherwise screen-space or soft shadows are needed and shadowFlagB must
    // be clear.
    const bool filtered = job.format == RenderTexture::kFormatShadowMap
        && (caps.shadowFlagA || ((job.quality.useScreenSpaceShadows || job.shadowType == 2) && !caps.shadowFlagB));
    map->SetFilterMode(filtered ? 1 : 0);
    map->ApplySettings();
    if (!map->IsCreated() && !map->Create())
    {
        // A texture that cannot be created goes back to the pool here. On success it remains
        // taken, and both the job and the caller hold a pointer to it.
        pool->ReleaseTempBuffer(map);
        return nullptr;
    }
    // The body reads these fields, so they must be filled before the device is given the job.
    job.shadowMap = map;
    job.savedKeywords = context.keywords;
    job.savedProperties.CopyFrom(context.properties);
    GetGfxDevice()->ExecuteAsync(&RenderShadowMapJob, &job, &job.cullFence);
    // Only the property sheet is copied back; the caller's keywords are left as they were.
    context.properties.CopyFrom(job.savedProperties);
    return map;
}
