#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

// Textures, samplers and uploads. Until GL texture records exist uploads are dropped and every
// texture reads as unbound.

void GfxDeviceGLES::SetTextures(int, int, const GfxTextureBinding*) { }

void GfxDeviceGLES::SetTextureParams(int32_t, int, const GfxSamplerSettings&) { }

void GfxDeviceGLES::UploadTexture2D(int32_t, int, const uint8_t*, size_t, int, int, int, int, uint32_t, int) { }

void GfxDeviceGLES::UploadTextureSubData2D(int32_t, const uint8_t*, size_t, int, int, int, int, int, int, int) { }

void GfxDeviceGLES::UploadTextureCube(int32_t, const uint8_t*, size_t, size_t, int, int, int, uint32_t, int) { }

void GfxDeviceGLES::UploadTexture3D(int32_t, const uint8_t*, size_t, int, int, int, int, int, uint32_t) { }

void GfxDeviceGLES::DeleteTexture(int32_t) { }
