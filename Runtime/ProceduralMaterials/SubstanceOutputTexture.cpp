/*
 * Allocates and frees the pixel buffers of generated outputs, and derives an output's texture
 * format, mip count and total byte size from the kit's record. The disk cache takes its sizes from
 * here, so a changed format or mip rule also changes which cache files are accepted.
 */
#include "Runtime/ProceduralMaterials/SubstanceOutputTexture.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

void* AllocateSubstanceOutput(size_t size, size_t alignment)
{
    return RADIR_MALLOC_ALIGNED(kMemSubstance, size, alignment);
}

void FreeSubstanceOutput(void* buffer)
{
    if (buffer != nullptr)
        RADIR_FREE(kMemSubstance, buffer);
}

bool GetSubstanceOutputTextureFormat(int32_t kitFormat, TextureFormat& format)
{
    switch (kitFormat)
    {
    case 0:
        format = kTexFormatRGBA32;
        return true;
    case 1:
        format = kTexFormatDXT1;
        return true;
    case 7:
        format = kTexFormatPVRTC_RGBA_4BPP;
        return true;
    case 11:
        format = kTexFormatETC1_RGB;
        return true;
    case 17:
        format = kTexFormatDXT5;
        return true;
    default:
        // Set even on failure: GetSubstanceOutputChainSize ignores the result and sizes unknown
        // formats as RGBA32.
        format = kTexFormatRGBA32;
        return false;
    }
}

int32_t GetSubstanceOutputMipCount(const SubstanceOutputTexture& output)
{
    // A stored 0 for 256x256 gives 9 levels, 256 down to 1.
    return output.mipmapCount != 0 ? output.mipmapCount : CalculateMipCount(output.width, output.height, 1);
}

int32_t GetSubstanceOutputChainSize(const SubstanceOutputTexture& output)
{
    TextureFormat format;
    GetSubstanceOutputTextureFormat(output.pixelFormat, format);
    return CalculateMipChainSize(output.width, output.height, format, GetSubstanceOutputMipCount(output));
}
