#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>

class GLInterfaceGLES;
struct DeviceStateGLES;
struct GfxSamplerSettings;
struct GfxTextureBinding;

// Object kinds of the label calls.
enum GLObjectKindGLES : int
{
    kGLObjectBuffer = 0,
    kGLObjectProgram = 2,
    kGLObjectTexture = 8,
    kGLObjectRenderbuffer = 9,
    kGLObjectFramebuffer = 10,
};

// What the GL back end keeps per texture id in the process-wide TextureIdMap. Main thread only.
struct TextureRecordGLES
{
    GLuint name = 0; // 0 until made
    uint64_t lastWriteSerial = 0; // barrier serial after the last random write, 0 never written
    uint32_t targetIndex = 2; // 2 2D, 3 3D, 4 cube map
    int32_t renderTextureFormat = -1; // of the colour surface made for it, -1 none
};

// Null when the map holds no record for the id.
TextureRecordGLES* FindTextureRecordGLES(int32_t textureID);
// Inserts {0, 0, 2} when the id is absent.
TextureRecordGLES& GetOrCreateTextureRecordGLES(int32_t textureID);

// glMemoryBarrier of the barrier kind now when the texture was written as an image since that
// kind's last issue (resolves, depth copies and grabs into it must see the writes).
void IssueTextureBarrierIfStaleGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int kind, int32_t textureID);

// The texture operations of the GL device; `state` is the device's texture-unit table.
void SetTexturesGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int count, const GfxTextureBinding* bindings);
void SetTextureParamsGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int dimension,
    const GfxSamplerSettings& settings);
// The record of an upload's texture with its GL name made (target index for a new name). With
// the finish-before-upload workaround, the frame's first upload waits for the GPU first.
TextureRecordGLES& PrepareTextureUploadGLES(
    GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int targetIndex);
// Uploads through the texture upload code, which refuses data shorter than the levels need.
void UploadTexture2DGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int dimension,
    const uint8_t* data, size_t size, int width, int height, int format, int mipCount, int colorSpace);
void UploadTextureSubData2DGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, const uint8_t* data,
    size_t size, int mipLevel, int x, int y, int width, int height, int format, int colorSpace);
void UploadTextureCubeGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, const uint8_t* data,
    size_t size, size_t faceDataSize, int faceSize, int format, int mipCount, int colorSpace);
void UploadTexture3DGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, const uint8_t* data,
    size_t size, int width, int height, int depth, int format, int mipCount);
SparseTextureInfo CreateSparseTextureRecordGLES(
    GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int width, int height, int format, int mipCount);
void UploadSparseTextureTileRecordGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int tileX,
    int tileY, int mipLevel, const uint8_t* data, size_t size);
void DeleteTextureGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID);
void RegisterNativeTextureGLES(int32_t textureID, GLuint name, int targetIndex);
void UnregisterNativeTextureGLES(int32_t textureID);
// 0 when unknown.
GLuint GetNativeTextureNameGLES(int32_t textureID);
void SetTextureNameGLES(GLInterfaceGLES& gl, int32_t textureID, const char* name);
