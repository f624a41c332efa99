#pragma once

#include <cstdint>

enum RenderSurfaceFlags : uint32_t
{
    kSurfaceMipMapped = 0x02,
    kSurfaceSRGB = 0x04,
    kSurfaceNoStorage = 0x40, // no API object: the back end could not create one; writes are dropped
    kSurfaceGenerateMips = 0x80,
    kSurfaceBackBufferFlipped = 0x1000, // the back buffer's colour surface: the screen is drawn upside down
};

enum RenderSurfaceLoadAction : uint8_t
{
    kSurfaceLoadKeep = 0,
    kSurfaceLoadDontCare = 2,
};

enum RenderSurfaceStoreAction : uint8_t
{
    kSurfaceStoreKeep = 0,
    kSurfaceStoreDontCare = 1,
};

// The device-independent head of every colour or depth surface record; each back end appends
// its own fields and RenderSurfaceStructSize gives the whole record's size.
struct RenderSurfaceBase
{
    int32_t textureID; // of the texture this surface renders into, 0 none
    int32_t width;
    int32_t height;
    int32_t depth; // slices of a volume surface, else 1
    int32_t samples;
    uint32_t flags; // RenderSurfaceFlags
    int32_t dimension; // texture dimension, 4 cube map
    uint8_t loadAction; // taken over (and reset) by the next RenderTargetSetup
    uint8_t storeAction;
    bool isColor;
    bool isBackBuffer; // one of the screen's: never destroyed by DestroyRenderSurface
};
