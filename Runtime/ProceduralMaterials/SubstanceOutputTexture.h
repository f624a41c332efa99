#pragma once

#include "Runtime/Image/TextureFormat.h"

#include <cstddef>
#include <cstdint>

// The kit's record of one generated output (the kit's 16-byte layout). Pixel buffers that reach
// the engine are allocated by AllocateSubstanceOutput and freed by FreeSubstanceOutput.
struct SubstanceOutputTexture
{
    void* buffer = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelFormat = 0;
    uint8_t channelsOrder = 0;
    uint8_t mipmapCount = 0; // 0: the full chain
    uint8_t padding = 0;
};
static_assert(sizeof(SubstanceOutputTexture) == 16);

void* AllocateSubstanceOutput(size_t size, size_t alignment);
void FreeSubstanceOutput(void* buffer);

// The texture format an output of kit pixel format `kitFormat` uploads as; false for a kit format
// the engine does not expect, which uploads as RGBA32.
bool GetSubstanceOutputTextureFormat(int32_t kitFormat, TextureFormat& format);
// The mip count the upload uses: the record's, or the full chain when it is 0.
int32_t GetSubstanceOutputMipCount(const SubstanceOutputTexture& output);
// Bytes of the whole mip chain the upload reads from the buffer.
int32_t GetSubstanceOutputChainSize(const SubstanceOutputTexture& output);
