/*
 * Builds a screen-sized reflections buffer and then blends it into the emission buffer. The
 * default reflection fills the viewport first, and the sorted probes are blended over it as boxes
 * or full-screen quads, limited by the depth and stencil that the geometry pass left in the
 * camera's depth surface. Source values travel through the shared property sheet, so they must be
 * set before the material pass is applied and the shape drawn. RenderDeferredReflections has to
 * run before BlendDeferredReflections, which reads its result.
 */
#include "Runtime/RenderLoops/DeferredReflections.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/RenderLoops/DeferredLightPasses.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/TexEnvData.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

// Squared length of the half box: a box size of (2, 4, 4) gives 1 + 4 + 4 = 9. Squares sort in the
// same order as lengths, so no root is taken.
float HalfSizeSquared(const ReflectionProbeRecord* probe)
{
    if (probe == nullptr)
        return 0.0f;
    const Vector3f half = probe->boxSize * 0.5f;
    return half.x * half.x + half.y * half.y + half.z * half.z;
}

// One source's values, for the next draw.
void SetSourceValues(ShaderPropertySheet& sheet, int32_t textureID, const Vector4f& decode, const Vector3f& boxMin,
    const Vector3f& boxMax, const Vector4f& position, float blend)
{
    sheet.SetTextureID(DeferredPropertyID("radir_SpecCube0"), textureID, kTexDimCube);
    sheet.SetVector(DeferredPropertyID("radir_SpecCube0_HDR"), decode, false);
    sheet.SetVector(DeferredPropertyID("radir_SpecCube0_BoxMin"), Vector4f(boxMin.x, boxMin.y, boxMin.z, 1.0f), false);
    sheet.SetVector(DeferredPropertyID("radir_SpecCube0_BoxMax"), Vector4f(boxMax.x, boxMax.y, boxMax.z, 1.0f), false);
    sheet.SetVector(DeferredPropertyID("radir_SpecCube0_ProbePosition"), position, false);
    // The blend distance rides in w of the second cube's position; the second cube has no other
    // value set here.
    sheet.SetVector(DeferredPropertyID("radir_SpecCube1_ProbePosition"), Vector4f(0.0f, 0.0f, 0.0f, blend), false);
}

void DrawCube(Mesh* cube, const Matrix4x4f& matrix, const VertexChannelBinding& channels)
{
    if (cube == nullptr)
        return;
    for (uint32_t subMesh = 0; subMesh < cube->GetSubMeshCount(); ++subMesh)
        DrawMeshWithMatrix(channels, *cube, matrix, int(subMesh));
}

void SetBlend(Radir::Material& material, float source, float destination)
{
    material.SetFloat(DeferredPropertyID("_SrcBlend"), source);
    material.SetFloat(DeferredPropertyID("_DstBlend"), destination);
}

// Returns null when the pass can't be applied, and callers then skip their draw. Blend factors and
// sheet values must be in place before this call.
const VertexChannelBinding* ApplyPass(Radir::Material& material, int pass, ShaderPassContext& globals)
{
    Shader* shader = material.GetShader();
    return material.SetPass(pass, globals, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0);
}
} // namespace

// With equal importance, a squared half size of 9 sorts before 4, so the smaller probe is drawn
// later and lands on top. Two equal probes give false both ways, as std::stable_sort requires of
// its comparison.
bool CompareReflectionProbesForDeferred(const ReflectionProbeRecord* a, const ReflectionProbeRecord* b)
{
    const int importanceA = a != nullptr ? a->importance : 1;
    const int importanceB = b != nullptr ? b->importance : 1;
    if (importanceA != importanceB)
        return importanceA < importanceB;
    return HalfSizeSquared(a) > HalfSizeSquared(b);
}

int ChooseDeferredReflectionsFormat(bool hdr)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (hdr && caps.supportsRenderTextureFormat[2])
        return 2;
    return caps.supportsRenderTextureFormat[8] ? 8 : 0;
}

void RenderDeferredReflections(RenderLoopContext& context, Radir::Material& material, RenderTexture* cameraTarget,
    RenderTexture*& buffer, bool hdr, ShaderPassContext& globals)
{
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    const int format = ChooseDeferredReflectionsFormat(hdr);
    const RectInt pixels = camera.GetPixelRectInt();
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    buffer = pool != nullptr ? pool->GetTempBuffer(pixels.width, pixels.height, 0, format, 0, 0, 1) : nullptr;
    if (buffer == nullptr)
    {
        char message[64];
        std::snprintf(message, sizeof(message), "Failed to create RenderTexture with format %d", format);
        RADIR_LOG_WARNING(message);
        return;
    }
    buffer->SetName("Deferred Reflections");
    buffer->SetFilterMode(0);
    buffer->Create();
    SetBuiltinRenderTexture(context, 14, buffer);
    RenderSurfaceBase* color = buffer->GetColorSurface();
    // The camera's own depth surface is bound beside the new colour buffer, so probe boxes can be
    // tested against the scene's depth and stencil.
    RenderTexture::SetActiveMRT(1, &color,
        cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface(), &buffer, 0, -1,
        0);
    // Colour alone is cleared, because the probe draws below still need the depth and stencil of
    // the geometry pass.
    device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, globals);
    device.SetNegativeScaleFrontFace(false);
    camera.GetCommandBuffers().Execute(kCameraEventBeforeReflections, globals);

    const float nearPlane = camera.GetNear();
    const float farPlane = camera.GetFar();
    const Vector3f eye = camera.GetPosition();
    const Vector3f axis = camera.GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(axis);
    // The camera looks down its negative Z axis, hence the minus. An axis too short to normalise
    // gives a zero vector instead of a division by zero.
    const Vector3f forward = length > 1e-5f ? -axis / length : Vector3f(0.0f, 0.0f, 0.0f);

    RasterStateDesc frontCull;
    frontCull.cullMode = kCullFront;
    const DeviceRasterState* cullFront = device.CreateRasterState(frontCull);
    DepthStateDesc greaterDesc;
    greaterDesc.depthFunction = kDeferredCompareGreater;
    const DeviceDepthState* greater = device.CreateDepthState(greaterDesc);
    DepthStateDesc alwaysDesc;
    alwaysDesc.depthFunction = kCompareAlways;
    const DeviceDepthState* always = device.CreateDepthState(alwaysDesc);
    const DeviceStencilState* disabled = device.CreateStencilState(StencilStateDesc());
    device.SetStencilState(disabled, 0);
    Mesh* cube = GetBuiltinResourceManager().GetResource<Mesh>("Cube.fbx");

    const float infinity = std::numeric_limits<float>::infinity();
    ShaderPropertySheet& sheet = globals.properties;
    ReflectionProbes* probes = GetReflectionProbes();
    if (probes != nullptr)
    {
        const ReflectionProbeSlot& fallback = probes->GetDefaultReflectionData().slots[0];
        // The default reflection has no box, so its bounds are infinite, and the zero in w of the
        // position is the value a probe without box projection also gets.
        SetSourceValues(sheet, int32_t(fallback.textureID), fallback.decodeValues,
            Vector3f(-infinity, -infinity, -infinity), Vector3f(infinity, infinity, infinity),
            Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    }
    globals.properties.SetFloat(DeferredPropertyID("_LightAsQuad"), false, 1.0f);
    SetBlend(material, 1.0f, 0.0f);
    if (const VertexChannelBinding* channels = ApplyPass(material, 0, globals))
    {
        // With a depth test that passes everywhere, the fallback covers the viewport whatever
        // depth is stored. The quad sits at 1.001 times the near distance so the near plane
        // doesn't clip it.
        device.SetDepthState(always);
        DrawViewportRectQuad(context, *channels, 0.0f, 1.0f, 0.0f, 1.0f, nearPlane * 1.001f);
    }

    dynamic_array<ReflectionProbeRecord*> sorted(kMemTempAlloc);
    for (int i = 0; probes != nullptr && i < probes->GetProbeCount(); ++i)
        sorted.push_back(probes->GetProbe(i));
    // Later probes blend over earlier ones, so order shows in the image. The stable sort keeps
    // probes that compare equal in registration order, which stops overlapping ones from swapping.
    std::stable_sort(sorted.begin(), sorted.end(), &CompareReflectionProbesForDeferred);
    SetBlend(material, 5.0f, 10.0f);
    for (const ReflectionProbeRecord* probe : sorted)
    {
        // With a blend of 0 the grown box equals the probe's bounds, while the shader still gets
        // 0.001 from the std::max below and so never sees zero.
        const float blend = 0.0f;
        const AABB bounds = GetReflectionProbeBounds(*probe);
        const Vector3f centre = bounds.m_Center;
        const Vector3f extent = bounds.m_Extent;
        const Vector3f position = GetReflectionProbePosition(*probe);
        const Vector3f grown = extent + Vector3f(blend, blend, blend);
        Matrix4x4f box;
        // An extent is half a size, so (1, 2, 3) gives a scale of (2, 4, 6), which fits a cube
        // mesh of side 1. The centre goes into the translation column afterwards.
        box.SetScale(grown * 2.0f);
        box.Get(0, 3) = centre.x;
        box.Get(1, 3) = centre.y;
        box.Get(2, 3) = centre.z;
        SetSourceValues(sheet, GetReflectionProbeTextureID(*probe), GetReflectionProbeDecodeValues(*probe),
            centre - extent, centre + extent,
            Vector4f(position.x, position.y, position.z, probe->boxProjection ? 1.0f : 0.0f), std::max(blend, 0.001f));
        // The box is judged by its bounding sphere along the view direction, a being the centre's
        // distance and r the radius. With near 0.3, far 1000 and r = 5, a centre 10 ahead spans 5
        // to 15 and touches neither plane, so it is stencil marked. A centre 3 ahead spans -2 to 8
        // and counts as a near hit. A sphere reaching both planes is drawn as a quad.
        const float a = Dot(centre - eye, forward);
        const float r = Magnitude(grown);
        const bool nearHit = nearPlane * 1.001f >= a - r;
        const bool farHit = farPlane * 0.999f <= a + r;
        const bool quad = nearHit && farHit;
        globals.properties.SetFloat(DeferredPropertyID("_LightAsQuad"), false, quad ? 1.0f : 0.0f);
        const bool mark = !nearHit && !farHit;
        if (mark)
        {
            if (const VertexChannelBinding* channels = BeginStencilVolumeMark(device, globals, 0, 128))
                DrawCube(cube, box, *channels);
            device.SetBlendState(device.CreateBlendState(BlendStateDesc()));
        }
        // Applied after the marking draw, which binds a pass of its own, and after _LightAsQuad is
        // set for this probe.
        const VertexChannelBinding* channels = ApplyPass(material, 0, globals);
        if (channels == nullptr)
            continue;
        if (quad)
        {
            DrawViewportRectQuad(context, *channels, 0.0f, 1.0f, 0.0f, 1.0f, nearPlane * 1.001f);
            continue;
        }
        // The near plane may cut away the box's front faces, so its back faces are drawn instead.
        // These overrides follow ApplyPass so that the pass's own raster and depth state can't
        // replace them.
        if (nearHit)
        {
            device.SetRasterState(cullFront);
            device.SetDepthState(greater);
        }
        StencilStateDesc stencil;
        stencil.enabled = 1;
        stencil.frontCompare = stencil.backCompare = kDeferredCompareEqual;
        // Bit 128 is set on all pixels the geometry pass drew. A marked probe also needs bit 16,
        // so it compares against 128 + 16 = 144. A stencil value of 145 passes, since 145 & 144 =
        // 144.
        stencil.readMask = mark ? 144 : 128;
        stencil.writeMask = mark ? 16 : 255;
        // Zero is written on every outcome, but the write mask of 16 confines it to the mark: 145
        // becomes 129. The box thus wipes its mark before the next probe is tested.
        if (mark)
            stencil.frontPass = stencil.frontFail = stencil.frontDepthFail = stencil.backPass = stencil.backFail
                = stencil.backDepthFail = kDeferredStencilZero;
        device.SetStencilState(device.CreateStencilState(stencil), mark ? 144 : 128);
        DrawCube(cube, box, *channels);
    }
    device.SetStencilState(disabled, 0);
    camera.GetCommandBuffers().Execute(kCameraEventAfterReflections, globals);
}

void BlendDeferredReflections(RenderLoopContext& context, Radir::Material& material, RenderTexture* buffer,
    RenderTexture* emission, bool hdr, ShaderPassContext& globals)
{
    // The blend uses pass 1, so the material needs at least two passes.
    if (material.GetShader() == nullptr || material.GetPassCount() <= 1)
        return;
    SetBlend(material, hdr ? 1.0f : 2.0f, hdr ? 1.0f : 0.0f);
    if (buffer != nullptr)
        globals.properties.SetTextureID(
            DeferredPropertyID("_CameraReflectionsTexture"), buffer->GetTextureID(), buffer->GetDimension());
    globals.properties.SetFloat(DeferredPropertyID("_LightAsQuad"), false, 1.0f);
    // Switching to the emission buffer also unbinds the reflections buffer as a target before it
    // is sampled.
    RenderTexture::SetActive(emission);
    Shader* shader = material.GetShader();
    if (const VertexChannelBinding* channels = material.SetPass(1, globals, shader->GetActiveSubShaderIndex()))
        DrawViewportRectQuad(context, *channels, 0.0f, 1.0f, 0.0f, 1.0f, context.camera->GetNear() * 1.001f);
}
