#pragma once

#include <cstdint>

// The host's rendering-API codes; 0 means none chosen.
enum RenderingApi : int
{
    kRenderingApiNone = 0,
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4,
};

// The engine's device-type ids that the build settings' graphics-API list holds.
enum GfxDeviceTypeId : int32_t
{
    kGfxDeviceTypeOpenGLES2 = 8,
    kGfxDeviceTypeOpenGLES3 = 11,
    kGfxDeviceTypeMetal = 16,
};

// The first min(capacity, count) device types turned into API codes in order, unknown ones
// skipped; never empty: with nothing recognised (or capacity 0) the single code apiOpenGLES2.
// Answers the number of codes written; `out` holds at least max(capacity, 1) codes.
int RenderingApisFromDeviceTypes(const int32_t* deviceTypes, int count, int capacity, int* out);
