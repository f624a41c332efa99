/*
 * Forwards the device's texture calls to functions that work on texture records, passing the GL
 * layer and device state where they are needed. Callers name textures by id; GL names appear only
 * when a native texture is registered or queried. Debug labels for textures and buffers are set
 * here too.
 */
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"

#include <cstdint>
#include <cstring>

// Textures over their records in the texture-id map, and debug labels.

void GfxDeviceGLES::SetTextures(int, int count, const GfxTextureBinding* textures)
{
    // The first argument is not used; each binding has to carry all that SetTexturesGLES needs.
    SetTexturesGLES(m_GL, m_State, count, textures);
}

void GfxDeviceGLES::SetTextureParams(int32_t textureID, int dimension, const GfxSamplerSettings& settings)
{
    SetTextureParamsGLES(m_GL, m_State, textureID, dimension, settings);
}

void GfxDeviceGLES::UploadTexture2D(int32_t textureID, int dimension, const uint8_t* data, size_t size, int width,
    int height, int format, int mipCount, uint32_t, int colorSpace)
{
    // The unnamed flags argument is dropped, here and in the cube and 3D uploads.
    UploadTexture2DGLES(m_GL, m_State, textureID, dimension, data, size, width, height, format, mipCount, colorSpace);
}

void GfxDeviceGLES::UploadTextureSubData2D(int32_t textureID, const uint8_t* data, size_t size, int mipLevel, int x,
    int y, int width, int height, int format, int colorSpace)
{
    UploadTextureSubData2DGLES(m_GL, m_State, textureID, data, size, mipLevel, x, y, width, height, format, colorSpace);
}

void GfxDeviceGLES::UploadTextureCube(int32_t textureID, const uint8_t* data, size_t size, size_t faceDataSize,
    int faceSize, int format, int mipCount, uint32_t, int colorSpace)
{
    UploadTextureCubeGLES(m_GL, m_State, textureID, data, size, faceDataSize, faceSize, format, mipCount, colorSpace);
}

void GfxDeviceGLES::UploadTexture3D(int32_t textureID, const uint8_t* data, size_t size, int width, int height,
    int depth, int format, int mipCount, uint32_t)
{
    // Unlike the 2D and cube uploads, this one has no colour space to pass on.
    UploadTexture3DGLES(m_GL, m_State, textureID, data, size, width, height, depth, format, mipCount);
}

SparseTextureInfo GfxDeviceGLES::CreateSparseTexture(int32_t textureID, int width, int height, int format, int mipCount)
{
    return CreateSparseTextureRecordGLES(m_GL, m_State, textureID, width, height, format, mipCount);
}

void GfxDeviceGLES::UploadSparseTextureTile(
    int32_t textureID, int tileX, int tileY, int mipLevel, const uint8_t* data, size_t size)
{
    UploadSparseTextureTileRecordGLES(m_GL, m_State, textureID, tileX, tileY, mipLevel, data, size);
}

void GfxDeviceGLES::DeleteTexture(int32_t textureID)
{
    // Also reached from FramebufferHooksGLES when a surface's texture is deleted, so both ways
    // share one deletion path.
    DeleteTextureGLES(m_GL, m_State, textureID);
}

void GfxDeviceGLES::RegisterNativeTexture(int32_t textureID, void* nativeTexture)
{
    // The pointer is not an address: its value is the GL texture name, cut to the width of GLuint.
    // GetNativeTexturePointer does the reverse, so name 7 comes back as the pointer value 7.
    RegisterNativeTextureGLES(textureID, GLuint(reinterpret_cast<uintptr_t>(nativeTexture)), 2);
}

void GfxDeviceGLES::UnregisterNativeTexture(int32_t textureID)
{
    UnregisterNativeTextureGLES(textureID);
}

void* GfxDeviceGLES::GetNativeTexturePointer(int32_t textureID)
{
    // A texture name of 0 comes back as a null pointer.
    return reinterpret_cast<void*>(uintptr_t(GetNativeTextureNameGLES(textureID)));
}

void GfxDeviceGLES::SetTextureName(int32_t textureID, const char* name)
{
    SetTextureNameGLES(m_GL, textureID, name);
}

void GfxDeviceGLES::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (buffer == nullptr || name == nullptr)
        return;
    // Any kind other than index is cast to a vertex buffer without a check, so only these two
    // kinds may be passed.
    const DataBufferGLES* data = buffer->kind == kGfxBufferIndex
        ? static_cast<IndexBufferGLES*>(buffer)->GetDataBuffer()
        : static_cast<VertexBufferGLES*>(buffer)->GetDataBuffer();
    // A buffer may have no data buffer, and then there is nothing to label. The length leaves out
    // the terminating zero.
    if (data != nullptr)
        m_GL.SetObjectLabel(kGLObjectBuffer, data->GetName(), GLsizei(std::strlen(name)), name);
}
