/*
 * Turns the renderers of one GI system into the albedo and emissive buffers the kit computes with.
 * The scene mapping yields one record per renderer, and the meta passes of its materials are drawn
 * at each record's lightmap transform into a temporary target. The pixels are read back,
 * post-processed to the system's texture size, copied into the system's own images and passed to
 * the kit. Drawing goes through state shared by the whole process: the default pass context's
 * property sheet, the device's built-in vectors and its current target, so globals and transforms
 * have to be set before a pass is applied. A second, cheaper route changes one instance's emission
 * in the kit's material workspace and rebuilds the emissive buffer without drawing.
 */
#include "Runtime/GlobalIllumination/GIAlbedoRendering.h"

#include "Platform/GIKit/GIKitMaterials.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceFrameScope.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GIAmbientColors.h"
#include "Runtime/GlobalIllumination/GIImageProcessing.h"
#include "Runtime/GlobalIllumination/GlobalIlluminationModule.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderTags.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <cstring>
#include <utility>

namespace
{
// Records carry instance ids instead of pointers, so the object is looked up again at each use.
// DrawRecord skips a record whose lookup gives null.
MeshRenderer* FindMeshRendererByInstanceID(InstanceID id)
{
    return Object::DynamicCast<MeshRenderer>(Object::IDToPointer(id));
}

// Both routes that build an emissive buffer pass this same value, so a colour change and a full
// render stay on one scale. Changing it for one of them alone would make their results differ.
constexpr float kEmissiveFixedPointMaximum = 97.0f;

// Ids of the float globals that SetMetaPassGlobals writes, resolved from their names once in the
// constructor.
struct MetaPassPropertyIds
{
    int32_t oneOverOutputBoost = FastPropertyName::kInvalid;
    int32_t maxOutputValue = FastPropertyName::kInvalid;
    int32_t useLinearSpace = FastPropertyName::kInvalid;
    MetaPassPropertyIds()
    {
        FastPropertyName::Init(oneOverOutputBoost, "radir_OneOverOutputBoost");
        FastPropertyName::Init(maxOutputValue, "radir_MaxOutputValue");
        FastPropertyName::Init(useLinearSpace, "radir_UseLinearSpace");
    }
};

const MetaPassPropertyIds& GetMetaPassPropertyIds()
{
    // Built on the first call, not during static initialisation, and kept for the life of the
    // process.
    static const MetaPassPropertyIds ids;
    return ids;
}

// Writes to the default pass context's sheet, the same context DrawRecord hands to SetPass. The
// name is resolved on every call, so this suits a few values per render better than a tight loop.
void SetGlobalVector(const char* name, const Vector4f& value)
{
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, name);
    GetDefaultPassContext().properties.SetVector(id, value, false);
}

void SetMetaPassGlobals(int32_t flags, int32_t mode)
{
    // Exactly one of the first two components is 1: the first when kGIMetaFirstVertexControl is
    // set, otherwise the second.
    SetGlobalVector("radir_MetaVertexControl",
        (flags & kGIMetaFirstVertexControl) != 0 ? Vector4f(1, 0, 0, 0) : Vector4f(0, 1, 0, 0));
    // Albedo mode switches the albedo output on even when its flag is missing. For example, flags
    // 6 in emission mode give (0, 1, 0, 0), while flags 1 in albedo mode give (1, 0, 0, 0).
    const float albedo = (flags & kGIMetaAlbedo) != 0 || mode == kGIMaterialImageAlbedo ? 1.0f : 0.0f;
    const float emission = (flags & (kGIMetaRealtimeEmission | kGIMetaBakedEmission)) != 0 ? 1.0f : 0.0f;
    SetGlobalVector("radir_MetaFragmentControl", Vector4f(albedo, emission, 0.0f, 0.0f));
    const LightmapSettings* settings = GetLightmapSettingsIfPresent();
    // Without lightmap settings the boost counts as 1, which makes the reciprocal below 1 as well.
    // A boost of 2 sends 0.5.
    const float boost = settings != nullptr ? settings->GetGISettings().m_AlbedoBoost : 1.0f;
    const MetaPassPropertyIds& ids = GetMetaPassPropertyIds();
    ShaderPropertySheet& globals = GetDefaultPassContext().properties;
    globals.SetFloat(ids.oneOverOutputBoost, false, 1.0f / boost);
    globals.SetFloat(ids.maxOutputValue, false, 0.97f);
    globals.SetFloat(ids.useLinearSpace, false, IsLinearShaderColorSpace() ? 1.0f : 0.0f);
}

// Both lightmap transforms of the draws that follow: on the global sheet and the device's
// built-in values a pass applied later reads.
void SetRecordLightmapST(const GIMetaRendererRecord& record)
{
    // Scale goes in x and y, offset in z and w, the same order BuildRendererRecords unpacks.
    const Vector4f st(record.scaleX, record.scaleY, record.offsetX, record.offsetY);
    GfxDevice& device = *GetGfxDevice();
    for (const char* name : {"radir_LightmapST", "radir_DynamicLightmapST"})
    {
        SetGlobalVector(name, st);
        // A name with no built-in slot is written to the property sheet only, and the index stays
        // unused.
        int builtin = -1;
        if (FindBuiltinVector(name, builtin))
            device.GetBuiltinParams().vectors[builtin] = st;
    }
}

// Albedo mode draws every material. Emission mode draws a material only if it emits in a way the
// flags ask for: with flags 2, a material that has only baked emission is skipped, and its area
// keeps the clear colour.
bool DrawsInMode(const Radir::Material& material, int32_t flags, int32_t mode)
{
    if (mode != kGIMaterialImageEmission)
        return true;
    return ((flags & kGIMetaRealtimeEmission) != 0 && HasRealtimeEmission(material))
        || ((flags & kGIMetaBakedEmission) != 0 && HasBakedEmission(material));
}

// Draws each material slot of one renderer, with the standard material standing in where a slot
// has no usable meta pass. A missing renderer, a missing mesh or an empty slot list ends the
// record quietly.
void DrawRecord(
    const GIMetaRendererRecord& record, int32_t flags, int32_t mode, Radir::Material* standard, int standardPass)
{
    MeshRenderer* renderer = FindMeshRendererByInstanceID(record.instanceID);
    if (renderer == nullptr)
        return;
    dynamic_array<std::pair<Radir::Material*, int>> pairs(kMemTempAlloc);
    for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        pairs.push_back({renderer->GetMaterial(slot), int(renderer->GetSubsetIndex(slot))});
    Mesh* mesh = renderer->GetCachedMesh();
    if (mesh == nullptr || pairs.empty())
        return;
    Mesh* additional = renderer->GetAdditionalVertexStreams();
    // Has to come before the SetPass calls below, since the pass picks up these values when it is
    // applied. The transform is shared by all slots of the renderer.
    SetRecordLightmapST(record);
    for (const auto& [slotMaterial, subMesh] : pairs)
    {
        Radir::Material* material = slotMaterial;
        int pass = GetMetaPassIndex(material);
        // The null test is needed beside the index test: for a null material GetMetaPassIndex
        // searches the error shader and may return a valid index.
        if (material == nullptr || pass < 0)
        {
            material = standard;
            pass = standardPass;
        }
        if (material == nullptr || pass < 0)
        {
            WriteLogEntry("GI: material does not have Meta pass, and could not find default material. Object will "
                          "not be affecting GI.\n",
                0, __FILE_NAME__, __LINE__, kLogModeLog, 0);
            // Only this slot is given up; the renderer's other slots are still drawn.
            continue;
        }
        // Tested after the fallback, so a slot that switched to the standard material is judged by
        // that material's emission flags.
        if (!DrawsInMode(*material, flags, mode))
            continue;
        const Shader* shader = material->GetShader();
        // GetMetaPassIndex searched the active subshader, so the same one must be named here for
        // the pass index to mean the same pass.
        const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
        if (const VertexChannelBinding* channels = material->SetPass(pass, GetDefaultPassContext(), subShader))
            DrawMeshSubMesh(*channels, *mesh, subMesh, additional);
    }
}

// Shared body of the albedo and emission entry points. The full-size image lives only in temporary
// memory here, and the destination is left untouched if rendering fails.
bool RenderPostProcessed(int32_t mode, int width, int height, const dynamic_array<GIMetaRendererRecord>& records,
    uint8_t* destination, int downsampleCount, int dilationPasses, int32_t flags, bool postProcess,
    const int32_t* chartMap)
{
    dynamic_array<uint8_t> image(kMemTempAlloc);
    if (!RenderGIMaterialImage(mode, width, height, records, flags, image))
        return false;
    return PostProcessGIImage(
        image.data(), width, height, destination, downsampleCount, dilationPasses, postProcess, chartMap);
}

// The kit's lookup scratch and the two calls that make the instance's emission dynamic.
bool SetInstanceEmission(RadiosityData& data, const Hash128& instanceHash, const float linear[4])
{
    const size_t bytes = Enlighten::CalcMaterialGuidsLookupWorkspaceSize(data.materialData);
    void* lookup = Geo::GeoAlignedMalloc(bytes, 16, "MaterialGuidsLookupWorkspace");
    if (lookup == nullptr)
        return false;
    const Geo::GeoGuid instance {instanceHash.u64[0], instanceHash.u64[1]};
    // All bits set in both halves. Passing it for the other two guids leaves the instance as the
    // only one that selects materials.
    const Geo::GeoGuid any {~uint64_t(0), ~uint64_t(0)};
    Enlighten::DynamicMaterialWorkspace* workspace = data.GetDynamicMaterialWorkspace();
    const bool dynamic
        = Enlighten::InitialiseMaterialEmissiveAsDynamic(workspace, data.materialData, instance, any, any, lookup);
    // The colour is set only once the emission has been made dynamic; if the first call fails, the
    // second is not made.
    const bool set = dynamic
        && Enlighten::SetMaterialEmissiveColour(workspace, data.materialData, instance, any, any, lookup, linear);
    // Reached whether or not the kit calls succeeded, so the scratch is released on both outcomes.
    Geo::GeoAlignedFree(lookup, "MaterialGuidsLookupWorkspace");
    return set;
}

// Appends one record per renderer of the system. An unknown system adds none, and the render that
// follows then yields just the cleared image.
void BuildRendererRecords(
    const EnlightenSceneMapping& mapping, const Hash128& systemId, dynamic_array<GIMetaRendererRecord>& records)
{
    const int system = mapping.FindSystemByInputHash(systemId);
    if (system < 0)
        return;
    const EnlightenRendererInformation* renderers = mapping.GetSystemRenderer(system);
    const int count = mapping.GetSystemRendererCount(system);
    for (int i = 0; renderers != nullptr && i < count; ++i)
    {
        const EnlightenRendererInformation& info = renderers[i];
        const InstanceID id = info.renderer.GetInstanceID();
        // Mesh renderers keep no transform of their own inside the system.
        const MeshRenderer* renderer = FindMeshRendererByInstanceID(id);
        const Vector4f st = EnlightenSceneMapping::GetRendererDynamicLightmapST(renderer, nullptr, info);
        // The texture scale and offset keep their defaults of 1 and 0; only the lightmap transform
        // is filled in.
        GIMetaRendererRecord record;
        record.instanceID = id;
        record.scaleX = st.x;
        record.scaleY = st.y;
        record.offsetX = st.z;
        record.offsetY = st.w;
        records.push_back(record);
    }
}
} // namespace

bool HasRealtimeEmission(const Radir::Material& material)
{
    // Mask 5 keeps bits 0 and 2. Flags 3 pass, as 3 & 5 is 1, while flags 5 fail because the black
    // bit survives the mask.
    return (material.GetLightmapFlags() & 5u) == 1u;
}

bool HasBakedEmission(const Radir::Material& material)
{
    // Mask 6 keeps bits 1 and 2. Flags 3 pass, as 3 & 6 is 2, while flags 6 and 7 both leave 6 and
    // fail.
    return (material.GetLightmapFlags() & 6u) == 2u;
}

Radir::Material* GetStandardMaterial()
{
    return Radir::GetDefaultMaterial();
}

int GetMetaPassIndex(const Radir::Material* material)
{
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    const ShaderDef::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : -1;
    if (runtime == nullptr || subShader < 0 || size_t(subShader) >= runtime->subShaders.size())
        return -1;
    const auto& passes = runtime->subShaders[size_t(subShader)]->passes;
    // Searching from the end makes the last match win: with meta passes at indices 0 and 2, the
    // result is 2.
    for (int pass = int(passes.size()) - 1; pass >= 0; --pass)
        if (passes[size_t(pass)]->GetLightMode() == ShaderDef::kLightModeMeta)
            return pass;
    return -1;
}

// The globals and the fallback pass depend only on the arguments, so they are set up once ahead of
// the records. The caller must already have set the target and matrices.
void RenderMetaPass(int32_t flags, const dynamic_array<GIMetaRendererRecord>& records, int32_t mode)
{
    SetMetaPassGlobals(flags, mode);
    Radir::Material* standard = GetStandardMaterial();
    const int standardPass = standard != nullptr ? GetMetaPassIndex(standard) : -1;
    for (const GIMetaRendererRecord& record : records)
        DrawRecord(record, flags, mode, standard, standardPass);
}

bool RenderGIMaterialImage(int32_t mode, int width, int height, const dynamic_array<GIMetaRendererRecord>& records,
    int32_t flags, dynamic_array<uint8_t>& image)
{
    // Four bytes per texel, multiplied as size_t so that large sizes do not overflow int. The
    // bytes stay undefined until the read-back fills them.
    image.resize_uninitialized(size_t(width) * size_t(height) * 4);
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    GfxDevice& device = *GetGfxDevice();
    // Emission asks for a linear target, albedo for the default conversion. The sRGB write state
    // set below follows whichever target comes back.
    const int readWrite = mode == kGIMaterialImageEmission ? RenderBufferManager::kReadWriteLinear
                                                           : RenderBufferManager::kReadWriteDefault;
    RenderTexture* target = pool != nullptr
        ? pool->GetTempBuffer(width, height, 0, device.GetDefaultRenderTextureFormat(), 0, readWrite, 1)
        : nullptr;
    if (target == nullptr)
        return false;
    bool readBack = false;
    // Saved before the target's own setting replaces it and put back at the end.
    const bool srgbWrite = device.GetSRGBWrite();
    {
        const GfxDeviceFrameScope frame(device);
        device.SetSRGBWrite(target->GetSRGBReadWrite());
        RenderTexture::SetActive(target, 0, -1);
        // Texels no triangle reaches stay zero in all four channels, alpha included.
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0, 0, 0, 0), 1.0f, 0,
            GetDefaultPassContext());
        {
            const DeviceMatricesScope matrices;
            const bool invert = device.GetInvertProjectionMatrix();
            device.SetInvertProjectionMatrix(false);
            Matrix4x4f projection;
            // Maps the unit square onto the whole target, so positions in the system's UV space
            // land on their texels whatever the image size.
            projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
            device.SetProjectionMatrix(projection);
            device.SetViewMatrix(Matrix4x4f::identity);
            device.SetWorldMatrix(Matrix4x4f::identity);
            RenderMetaPass(flags, records, mode);
            // Thin triangles the solid pass misses still leave their edges.
            const bool wireframe = device.GetWireframe();
            device.SetWireframe(true);
            RenderMetaPass(flags, records, mode);
            device.SetWireframe(wireframe);
            // Wraps the caller's buffer with a row pitch of width * 4, so the read-back lands
            // there directly.
            ImageReference view(width, height, width * 4, kTexFormatARGB32, image.data());
            // Must run while the target is still active and before it returns to the pool, where
            // it may be handed out again.
            readBack = device.ReadbackImage(view, 0, 0, width, height, 0, 0);
            device.SetInvertProjectionMatrix(invert);
        }
        pool->ReleaseTempBuffer(target);
    }
    SwizzleARGBToRGBA(image.data(), int64_t(width) * height);
    device.SetSRGBWrite(srgbWrite);
    // Selects the back buffer, not the target that was active on entry. A caller in the middle of
    // drawing to another target has to select it again.
    RenderTexture::SetBackBufferActive();
    return readBack;
}

bool RenderAlbedoImage(int width, int height, const dynamic_array<GIMetaRendererRecord>& records, uint8_t* destination,
    int downsampleCount, int dilationPasses, int32_t flags, bool postProcess, const int32_t* chartMap)
{
    if (!HasGfxDevice() || GetGfxDevice()->GetRenderer() == kGfxRendererNull)
    {
        RADIR_LOG_ERROR("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return RenderPostProcessed(kGIMaterialImageAlbedo, width, height, records, destination, downsampleCount,
        dilationPasses, flags, postProcess, chartMap);
}

// Has no device check of its own. In RenderSystemAlbedoAndEmission the albedo render comes first
// and stops the work when there is no rendering device.
bool RenderEmissionImage(int width, int height, const dynamic_array<GIMetaRendererRecord>& records,
    uint8_t* destination, int downsampleCount, int dilationPasses, int32_t flags, bool postProcess,
    const int32_t* chartMap)
{
    return RenderPostProcessed(kGIMaterialImageEmission, width, height, records, destination, downsampleCount,
        dilationPasses, flags, postProcess, chartMap);
}

bool RenderSystemAlbedoAndEmission(const Hash128& systemId, bool emissionEnabled, bool includeBakedEmission)
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    if (manager == nullptr)
        return false;
    RadiosityData* data = manager->GetDataStore().FindSystemData(manager->FindDataHash(systemId));
    if (data == nullptr)
        return false;
    uint8_t* albedo = data->GetAlbedoTextureData();
    uint8_t* emissive = data->GetEmissiveTextureData();
    Enlighten::AlbedoBuffer* albedoBuffer = data->GetAlbedoBuffer();
    Enlighten::EmissiveBuffer* emissiveBuffer = data->GetEmissiveBuffer();
    Enlighten::DynamicMaterialWorkspace* workspace = data->GetDynamicMaterialWorkspace();
    int32_t width = 0;
    int32_t height = 0;
    if (albedo == nullptr || emissive == nullptr || albedoBuffer == nullptr || emissiveBuffer == nullptr
        || workspace == nullptr || data->materialData == nullptr || !data->GetAlbedoTextureSize(width, height))
        return false;
    // Size of the finished image, not the rendered one. For a 64 x 32 system, 128 x 64 texels are
    // drawn, one halving brings them to 64 x 32, and the scratch holds 8192 bytes.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    auto* scratch = static_cast<uint8_t*>(MallocLabeled(bytes, 16, kMemTempAlloc, 0, "", __LINE__));
    if (scratch == nullptr)
        return false;
    dynamic_array<GIMetaRendererRecord> records(kMemTempAlloc);
    if (const EnlightenSceneMapping* mapping = manager->GetSceneMapping())
        BuildRendererRecords(*mapping, systemId, records);
    // The chart map covers the image at twice the size, one id per texel.
    const EcmData* charts = data->ecmData;
    // The map is used only when it matches the doubled render size exactly, since it is indexed
    // per rendered texel. Otherwise post-processing runs without one.
    const int32_t* chartMap = charts != nullptr && charts->width == 2 * width && charts->height == 2 * height
        ? reinterpret_cast<const int32_t*>(charts->data)
        : nullptr;
    bool rendered = RenderAlbedoImage(2 * width, 2 * height, records, scratch, 1, 1, kGIMetaAlbedo, true, chartMap);
    // Copied only after success, so a failed albedo render leaves the system's previous image as
    // it was.
    if (rendered)
        std::memcpy(albedo, scratch, bytes);
    // With emission off the image is cleared instead of skipped, so the emissive buffer built
    // below holds no light from an earlier render.
    if (rendered && !emissionEnabled)
        std::memset(emissive, 0, bytes);
    else if (rendered)
    {
        const int32_t flags
            = includeBakedEmission ? kGIMetaRealtimeEmission | kGIMetaBakedEmission : kGIMetaRealtimeEmission;
        rendered = RenderEmissionImage(2 * width, 2 * height, records, scratch, 1, 1, flags, true, chartMap);
        if (rendered)
            std::memcpy(emissive, scratch, bytes);
    }
    FreeLabeled(scratch, kMemTempAlloc);
    if (!rendered)
        return false;
    // These describe the system's own images, not the scratch, which is already freed here.
    const Enlighten::MaterialTexture albedoTexture {albedo, width, height, width * 4};
    const Enlighten::MaterialTexture emissiveTexture {emissive, width, height, width * 4};
    if (!Enlighten::InitialiseAlbedoBufferFromTexture(workspace, data->materialData, albedoTexture, 1, albedoBuffer))
        return false;
    return Enlighten::InitialiseEmissiveBufferFromTexture(
        workspace, data->materialData, emissiveTexture, 1, emissiveBuffer, kEmissiveFixedPointMaximum);
}

// Changes one instance's emission in the kit's workspace, then rebuilds the whole emissive buffer.
// All the needed parts are checked first, so a missing one returns false before anything is
// changed.
bool SetSystemEmissiveColour(const Hash128& instanceHash, RadiosityData* data, const float colour[4])
{
    if (data == nullptr)
        return false;
    Enlighten::DynamicMaterialWorkspace* workspace = data->GetDynamicMaterialWorkspace();
    uint8_t* emissive = data->GetEmissiveTextureData();
    Enlighten::EmissiveBuffer* buffer = data->GetEmissiveBuffer();
    if (workspace == nullptr || emissive == nullptr || buffer == nullptr || data->materialData == nullptr)
        return false;
    const float linear[4] = {
        GammaToLinearChannel(colour[0]), GammaToLinearChannel(colour[1]), GammaToLinearChannel(colour[2]), colour[3]};
    int32_t width = 0;
    int32_t height = 0;
    // The emission must be set before the buffer is rebuilt from the workspace below. If that
    // fails, the size is not queried and the existing buffer stays.
    if (!SetInstanceEmission(*data, instanceHash, linear) || !data->GetAlbedoTextureSize(width, height))
        return false;
    const Enlighten::MaterialTexture texture {emissive, width, height, width * 4};
    return Enlighten::InitialiseEmissiveBufferFromTexture(
        workspace, data->materialData, texture, 1, buffer, kEmissiveFixedPointMaximum);
}
