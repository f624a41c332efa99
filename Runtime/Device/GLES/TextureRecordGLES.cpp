/*
 * Maps engine texture IDs to records that hold the GL name, the target index and the serial of the
 * last write. Uploads pass through PrepareTextureUploadGLES, which creates the record and GL name
 * on first use and deals with pending writes before the upload helpers run. Binding, labelling and
 * tile uploads only look records up and tolerate unknown IDs. The texture units cached in
 * DeviceStateGLES are shared with this code, so deleting a texture must also clear its name there.
 */
#include "Runtime/Device/GLES/TextureRecordGLES.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/TextureUploadGLES.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Device/TextureIdMap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Passed with each bind made here and written back to a unit when its texture is deleted, so that
// the unit refers to no sampler preset.
constexpr int kNoSamplerPresetGLES = 4;

// Creates the map on first use. Only the path that adds records calls this; lookups read the map
// pointer directly, so asking for an unknown ID doesn't allocate anything.
TextureIdMap& TextureMapGLES()
{
    if (GetTextureIdMap() == nullptr)
        CreateTextureIdMap();
    return *GetTextureIdMap();
}

} // namespace

// Returns null both when the map doesn't exist yet and when the ID has no entry, so callers handle
// the two cases alike.
TextureRecordGLES* FindTextureRecordGLES(int32_t textureID)
{
    TextureIdMap* map = GetTextureIdMap();
    if (map == nullptr)
        return nullptr;
    TextureIdMap::Bucket* bucket = map->Find(textureID);
    return bucket == nullptr ? nullptr : static_cast<TextureRecordGLES*>(bucket->value);
}

// The map stores a pointer, so the returned reference stays valid until the ID is deleted or
// unregistered, even if other records are added. A name of 0 marks a record that has no GL texture
// yet.
TextureRecordGLES& GetOrCreateTextureRecordGLES(int32_t textureID)
{
    if (TextureRecordGLES* record = FindTextureRecordGLES(textureID))
        return *record;
    // Built with placement new in labelled memory, so it must be released with FreeLabeled and the
    // same label, not with delete. No destructor runs on release, so the record must not gain
    // members that need one.
    void* memory = MallocLabeled(sizeof(TextureRecordGLES), 16, kMemGfxDevice, 0, __FILE__, __LINE__);
    TextureRecordGLES* record = new (memory) TextureRecordGLES();
    TextureMapGLES().Set(textureID, record);
    return *record;
}

// Issues the barrier at once, whereas SetTexturesGLES and the upload path only mark one for later.
// An unknown ID has no write to wait for and is ignored.
void IssueTextureBarrierIfStaleGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int kind, int32_t textureID)
{
    if (const TextureRecordGLES* record = FindTextureRecordGLES(textureID))
        IssueBarrierIfStale(gl, state.barriers, kind, record->lastWriteSerial);
}

// An unknown ID binds name 0 to the 2D target instead of skipping the unit, so the shader can't go
// on sampling whatever was bound there before.
void SetTexturesGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int count, const GfxTextureBinding* bindings)
{
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        if (const TextureRecordGLES* record = FindTextureRecordGLES(binding.textureID))
        {
            // Sampled after a random write: the next draw waits for the write to land.
            MarkBarrierIfStale(state.barriers, kBarrierTextureFetch, record->lastWriteSerial);
            BindDeviceTexture(gl, state, record->name, int(record->targetIndex), binding.textureUnit,
                kNoSamplerPresetGLES);
        }
        else
            BindDeviceTexture(gl, state, 0, 2, binding.textureUnit, kNoSamplerPresetGLES);
    }
}

// May be called before the first upload, in which case it creates the GL name. The dimension
// counts only then; a texture that already has a name keeps its stored target.
void SetTextureParamsGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int dimension,
    const GfxSamplerSettings& settings)
{
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(textureID);
    if (record.name == 0)
    {
        record.name = gl.GenTexture();
        record.targetIndex = uint32_t(dimension);
    }
    // GL applies texture parameters to the bound texture, so the bind has to come first. It takes
    // over unit 0, and going through the device state keeps the cached binding in step.
    BindDeviceTexture(gl, state, record.name, int(record.targetIndex), 0, kNoSamplerPresetGLES);
    // Mode 2 depends on mip maps, so without them it drops to 1; modes 0 and 1 pass through
    // unchanged.
    const int filter = settings.filterMode == 2 && !settings.hasMipMap ? 1 : settings.filterMode;
    // Colour space 1 means the texels were uploaded sRGB-encoded (linear rendering): sampling
    // decodes them, as on every back end. Skipping the decode would hand the shaders encoded values.
    constexpr int kDecodeSRGB = 0;
    gl.SetTextureParameters(int(record.targetIndex), filter, settings.wrapMode, settings.anisoLevel, settings.hasMipMap,
        settings.compareMode, settings.mipBias, kDecodeSRGB);
}

// Common first step of the uploads. The target index is stored only when the GL name is created,
// so a later upload with another index doesn't change the record.
TextureRecordGLES& PrepareTextureUploadGLES(
    GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int targetIndex)
{
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(textureID);
    if (record.name == 0)
    {
        record.name = gl.GenTexture();
        record.targetIndex = uint32_t(targetIndex);
    }
    MarkBarrierIfStale(state.barriers, kBarrierTextureUpdate, record.lastWriteSerial);
    // On devices that need it, the GPU is drained before an upload. The flag limits this costly
    // wait to the first upload of a frame.
    if (GetGraphicsCaps().finishBeforeTextureUpload && record.name != 0 && !state.finishedThisFrame)
    {
        gl.gl.glFinish();
        state.finishedThisFrame = true;
    }
    return record;
}

void UploadTexture2DGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int dimension,
    const uint8_t* data, size_t size, int width, int height, int format, int mipCount, int colorSpace)
{
    const TextureRecordGLES& record = PrepareTextureUploadGLES(gl, state, textureID, dimension);
    // A 2D image has no separate faces and a depth of 1, hence the constants 0 and 1. Only colour
    // space 1 requests the sRGB format.
    UploadTextureGLES(gl, &state, record.name, 2, format, data, size, 0, width, height, 1, mipCount, colorSpace == 1);
}

void UploadTextureSubData2DGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, const uint8_t* data,
    size_t size, int mipLevel, int x, int y, int width, int height, int format, int colorSpace)
{
    const TextureRecordGLES& record = PrepareTextureUploadGLES(gl, state, textureID, 2);
    UploadTextureSubImageGLES(
        gl, &state, record.name, format, data, size, mipLevel, x, y, width, height, colorSpace == 1);
}

// Faces are square, so faceSize serves as both width and height, and faceDataSize gives the
// distance from one face's data to the next.
void UploadTextureCubeGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, const uint8_t* data,
    size_t size, size_t faceDataSize, int faceSize, int format, int mipCount, int colorSpace)
{
    const TextureRecordGLES& record = PrepareTextureUploadGLES(gl, state, textureID, 4);
    UploadTextureGLES(gl, &state, record.name, 4, format, data, size, faceDataSize, faceSize, faceSize, 1, mipCount,
        colorSpace == 1);
}

// Takes no colour space: volume textures are always uploaded as linear.
void UploadTexture3DGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, const uint8_t* data,
    size_t size, int width, int height, int depth, int format, int mipCount)
{
    const TextureRecordGLES& record = PrepareTextureUploadGLES(gl, state, textureID, 3);
    UploadTextureGLES(gl, &state, record.name, 3, format, data, size, 0, width, height, depth, mipCount, false);
}

SparseTextureInfo CreateSparseTextureRecordGLES(
    GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int width, int height, int format, int mipCount)
{
    const TextureRecordGLES& record = PrepareTextureUploadGLES(gl, state, textureID, 2);
    // The row is looked up without sRGB, so format 4 gives row 3. The ID is passed along with the
    // GL name because later tile uploads and the deletion refer to the sparse texture by ID.
    return CreateSparseTextureGLES(gl, &state, textureID, record.name, width, height,
        gl.tables.FormatRowForTexture(format, false), mipCount);
}

// Doesn't create a record: a tile for an unknown ID is dropped, so CreateSparseTextureRecordGLES
// has to run first.
void UploadSparseTextureTileRecordGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int tileX,
    int tileY, int mipLevel, const uint8_t* data, size_t size)
{
    if (const TextureRecordGLES* record = FindTextureRecordGLES(textureID))
        UploadSparseTileGLES(gl, &state, textureID, record->name, tileX, tileY, mipLevel, data, size);
}

// The order matters: the record supplies the name for clearing the units and for the GL delete, so
// its memory is freed last. An unknown ID is a no-op, which makes a second delete of the same ID
// harmless.
void DeleteTextureGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID)
{
    TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    if (record == nullptr)
        return;
    DeleteSparseTextureGLES(textureID);
    const int units = std::min(GetGraphicsCaps().maxTextureUnitsForDelete, GLInterfaceGLES::kTextureUnitCount);
    for (int unit = 0; unit < units; ++unit)
    {
        // GL may hand a deleted name out again. If the unit still listed it, the cache would claim
        // that a new texture with the same name was already bound.
        if (state.units[unit].texture == record->name)
        {
            state.units[unit].texture = kGLNoName;
            state.units[unit].samplerPreset = kNoSamplerPresetGLES;
        }
    }
    GetTextureIdMap()->Erase(textureID);
    gl.DeleteTexture(record->name);
    FreeLabeled(record, kMemGfxDevice);
}

// Adopts a GL texture created elsewhere, so uploads find a non-zero name and don't generate one.
void RegisterNativeTextureGLES(int32_t textureID, GLuint name, int targetIndex)
{
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(textureID);
    record.name = name;
    record.targetIndex = uint32_t(targetIndex);
}

// Counterpart of RegisterNativeTextureGLES: drops the record but leaves the GL texture alive,
// since its creator still owns it. DeleteTextureGLES would destroy it.
void UnregisterNativeTextureGLES(int32_t textureID)
{
    TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    if (record == nullptr)
        return;
    GetTextureIdMap()->Erase(textureID);
    FreeLabeled(record, kMemGfxDevice);
}

// Returns 0 for an unknown ID and also for a record whose GL texture hasn't been created yet.
GLuint GetNativeTextureNameGLES(int32_t textureID)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    return record == nullptr ? 0 : record->name;
}

void SetTextureNameGLES(GLInterfaceGLES& gl, int32_t textureID, const char* name)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    // The null check must precede strlen, which can't take a null pointer.
    if (record == nullptr || name == nullptr)
        return;
    gl.SetObjectLabel(kGLObjectTexture, record->name, GLsizei(std::strlen(name)), name);
}
