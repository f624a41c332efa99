#include "Runtime/Device/GLES/TextureRecordGLES.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Device/TextureIdMap.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr int kNoSamplerPresetGLES = 4;

TextureIdMap& TextureMapGLES()
{
    if (GetTextureIdMap() == nullptr)
        CreateTextureIdMap();
    return *GetTextureIdMap();
}

// Bytes of the first `levels` levels of a volume: every level halves depth too.
int64_t VolumeChainSizeGLES(int width, int height, int depth, int format, int levels)
{
    int64_t total = 0;
    for (int level = 0; level < levels; ++level)
    {
        total += int64_t(CalculateImageSize(std::max(width >> level, 1), std::max(height >> level, 1), format))
            * std::max(depth >> level, 1);
    }
    return total;
}

bool RefuseShortUploadGLES(int32_t textureID, size_t size, int64_t needed)
{
    if (needed > 0 && int64_t(size) >= needed)
        return false;
    RADIR_LOG_ERROR(FormatString("Texture upload of id %d refused: %zu bytes of data, %lld needed", textureID,
        size, static_cast<long long>(needed))
                        .c_str());
    return true;
}

// Levels of uncompressed or compressed data uploaded as they are, with no format fallback; the
// texture upload code's converting path replaces it.
void UploadUnconvertedTextureGLES(GLInterfaceGLES& gl, GLuint name, int targetIndex, int format,
    const uint8_t* data, size_t faceStride, int width, int height, int depth, int mipCount, bool sRGB)
{
    const uint32_t row = gl.tables.FormatRowForTexture(format, sRGB);
    const int created = gl.CreateTextureStorage(name, targetIndex, row, mipCount, width, height, depth);
    const int dropped = mipCount - created;
    const int faces = targetIndex == 4 ? 6 : 1;
    for (int face = 0; face < faces; ++face)
    {
        const uint8_t* level = data + face * faceStride;
        for (int mip = 0; mip < mipCount; ++mip)
        {
            const int w = std::max(width >> mip, 1);
            const int h = std::max(height >> mip, 1);
            const int d = targetIndex == 3 ? std::max(depth >> mip, 1) : 1;
            const int32_t bytes = CalculateImageSize(w, h, format) * d;
            if (mip < mipCount - dropped)
                gl.UploadTextureLevel(name, targetIndex, faces == 6 ? face : -1, row, mip, w, h, d, bytes, level);
            level += bytes;
        }
    }
}
} // namespace

TextureRecordGLES* FindTextureRecordGLES(int32_t textureID)
{
    TextureIdMap* map = GetTextureIdMap();
    if (map == nullptr)
        return nullptr;
    TextureIdMap::Bucket* bucket = map->Find(textureID);
    return bucket == nullptr ? nullptr : static_cast<TextureRecordGLES*>(bucket->value);
}

TextureRecordGLES& GetOrCreateTextureRecordGLES(int32_t textureID)
{
    if (TextureRecordGLES* record = FindTextureRecordGLES(textureID))
        return *record;
    void* memory = MallocLabeled(sizeof(TextureRecordGLES), 16, kMemGfxDevice, 0, __FILE__, __LINE__);
    TextureRecordGLES* record = new (memory) TextureRecordGLES();
    TextureMapGLES().Set(textureID, record);
    return *record;
}

void SetTexturesGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int count, const GfxTextureBinding* bindings)
{
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        if (const TextureRecordGLES* record = FindTextureRecordGLES(binding.textureID))
            BindDeviceTexture(gl, state, record->name, int(record->targetIndex), binding.textureUnit,
                kNoSamplerPresetGLES);
        else
            BindDeviceTexture(gl, state, 0, 2, binding.textureUnit, kNoSamplerPresetGLES);
    }
}

void SetTextureParamsGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int dimension,
    const GfxSamplerSettings& settings)
{
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(textureID);
    if (record.name == 0)
    {
        record.name = gl.GenTexture();
        record.targetIndex = uint32_t(dimension);
    }
    BindDeviceTexture(gl, state, record.name, int(record.targetIndex), 0, kNoSamplerPresetGLES);
    const int filter = settings.filterMode == 2 && !settings.hasMipMap ? 1 : settings.filterMode;
    gl.SetTextureParameters(int(record.targetIndex), filter, settings.wrapMode, settings.anisoLevel,
        settings.hasMipMap, settings.compareMode, settings.mipBias, settings.colorSpace);
}

TextureRecordGLES& PrepareTextureUploadGLES(GLInterfaceGLES& gl, int32_t textureID, int targetIndex)
{
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(textureID);
    if (record.name == 0)
    {
        record.name = gl.GenTexture();
        record.targetIndex = uint32_t(targetIndex);
    }
    return record;
}

void UploadTexture2DGLES(GLInterfaceGLES& gl, int32_t textureID, int dimension, const uint8_t* data, size_t size,
    int width, int height, int format, int mipCount, int colorSpace)
{
    // Short data would have GL read past the caller's buffer.
    if (data == nullptr || RefuseShortUploadGLES(textureID, size, CalculateMipChainSize(width, height, format, mipCount)))
        return;
    const TextureRecordGLES& record = PrepareTextureUploadGLES(gl, textureID, dimension);
    UploadUnconvertedTextureGLES(gl, record.name, 2, format, data, 0, width, height, 1, mipCount, colorSpace == 1);
}

void UploadTextureSubData2DGLES(GLInterfaceGLES& gl, int32_t textureID, const uint8_t* data, size_t size,
    int mipLevel, int x, int y, int width, int height, int format, int colorSpace)
{
    const int32_t bytes = CalculateImageSize(width, height, format);
    if (data == nullptr || RefuseShortUploadGLES(textureID, size, bytes))
        return;
    const TextureRecordGLES& record = PrepareTextureUploadGLES(gl, textureID, 2);
    const uint32_t row = gl.tables.FormatRowForTexture(format, colorSpace == 1);
    gl.UploadTextureRegion(record.name, 2, row, mipLevel, x, y, 0, width, height, 1, bytes, data);
}

void UploadTextureCubeGLES(GLInterfaceGLES& gl, int32_t textureID, const uint8_t* data, size_t size,
    size_t faceDataSize, int faceSize, int format, int mipCount, int colorSpace)
{
    const int64_t face = CalculateMipChainSize(faceSize, faceSize, format, mipCount);
    if (data == nullptr || RefuseShortUploadGLES(textureID, faceDataSize, face)
        || RefuseShortUploadGLES(textureID, size, int64_t(faceDataSize) * 5 + face))
        return;
    const TextureRecordGLES& record = PrepareTextureUploadGLES(gl, textureID, 4);
    UploadUnconvertedTextureGLES(
        gl, record.name, 4, format, data, faceDataSize, faceSize, faceSize, 1, mipCount, colorSpace == 1);
}

void UploadTexture3DGLES(GLInterfaceGLES& gl, int32_t textureID, const uint8_t* data, size_t size, int width,
    int height, int depth, int format, int mipCount)
{
    if (data == nullptr
        || RefuseShortUploadGLES(textureID, size, VolumeChainSizeGLES(width, height, depth, format, mipCount)))
        return;
    const TextureRecordGLES& record = PrepareTextureUploadGLES(gl, textureID, 3);
    UploadUnconvertedTextureGLES(gl, record.name, 3, format, data, 0, width, height, depth, mipCount, false);
}

void DeleteTextureGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID)
{
    TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    if (record == nullptr)
        return;
    const int units = std::min(GetGraphicsCaps().maxTextureUnitsForDelete, GLInterfaceGLES::kTextureUnitCount);
    for (int unit = 0; unit < units; ++unit)
    {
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

void RegisterNativeTextureGLES(int32_t textureID, GLuint name, int targetIndex)
{
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(textureID);
    record.name = name;
    record.targetIndex = uint32_t(targetIndex);
}

void UnregisterNativeTextureGLES(int32_t textureID)
{
    TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    if (record == nullptr)
        return;
    GetTextureIdMap()->Erase(textureID);
    FreeLabeled(record, kMemGfxDevice);
}

GLuint GetNativeTextureNameGLES(int32_t textureID)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    return record == nullptr ? 0 : record->name;
}

void SetTextureNameGLES(GLInterfaceGLES& gl, int32_t textureID, const char* name)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    if (record == nullptr || name == nullptr)
        return;
    gl.SetObjectLabel(kGLObjectTexture, record->name, GLsizei(std::strlen(name)), name);
}
