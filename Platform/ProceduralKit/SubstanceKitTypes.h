#pragma once

#include <cstddef>
#include <cstdint>

// Kit error codes; 0 is success.
enum SubstanceKitError : uint32_t
{
    kSubstanceKitOk = 0,
    kSubstanceKitBadAssembly = 1,
    kSubstanceKitNothingToLink = 2,
    kSubstanceKitBadLinkedData = 3,
    kSubstanceKitAllocationFailed = 4,
    kSubstanceKitUnknownOutput = 5,
};

// Kit pixel formats the stand-in can render (4 bytes per texel each); format 5 carries alpha
// first.
inline constexpr uint8_t kSubstanceKitFormatRGBA = 0;
inline constexpr uint8_t kSubstanceKitFormatARGB = 5;

// One output of an assembly or of linked data, as the kit stores it (16 bytes, little-endian).
struct SubstanceKitOutputDesc
{
    uint32_t uid;
    uint16_t width;
    uint16_t height;
    uint8_t pixelFormat;
    uint8_t mipCount; // 0: the full chain; the stand-in renders level 0 only
    uint8_t reserved[6];
};
static_assert(sizeof(SubstanceKitOutputDesc) == 16);

// A rendered output. The buffer comes from the renderer's allocator and belongs to the caller.
struct SubstanceKitTexture
{
    uint32_t uid;
    void* buffer;
    size_t size;
    uint16_t width;
    uint16_t height;
    uint8_t pixelFormat;
    uint8_t channelsOrder;
    uint8_t mipCount;
};

// The allocator a renderer fills its outputs through: size, alignment.
using SubstanceKitMalloc = void* (*)(size_t size, size_t alignment);

// Assemblies and linked data are both a uint32 count followed by that many output descriptions.
inline constexpr size_t kSubstanceKitHeaderSize = 4;
