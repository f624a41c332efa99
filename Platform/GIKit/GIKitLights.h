/*
 * Lays out lights as plain byte images that an update command can carry. Each light type starts
 * with its own kind value, which tells the payloads apart, and holds the id it is stored under.
 * Defaults fill what a caller leaves alone, static assertions pin the offsets, and the payload
 * sizes say how many bytes count. The falloff table is held by address, so copying a light does
 * not copy its samples.
 */
#pragma once

#include "Platform/GIKit/GeoTypes.h"

#include <cstddef>
#include <cstdint>

namespace Enlighten
{
// Light kinds as the kit numbers them.
enum LightKind : int32_t
{
    kSpotlight = 0,
    kPointLight = 1,
    kDirectionalLight = 2,
};

// Distance falloff samples the kit's point and spot lights share.
struct LightFalloffTable
{
    float words[16] = {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

// The payloads of the update-light commands, laid out as the kit reads them.
struct PointLight
{
    int32_t kind = kPointLight;
    uint8_t flag0 = 0;
    uint8_t padding0[3] = {};
    uint64_t reserved0 = 0;
    float position[4] = {};
    float colour[4] = {};
    float reserved1 = 0.0f;
    float range = 0.0f;
    const LightFalloffTable* falloffTable = nullptr;
    Geo::GeoGuid id;
    uint8_t flag1 = 0;
    uint8_t flag2 = 1;
    uint8_t padding1[2] = {};
    int32_t reserved2 = 0;
    int32_t reserved3 = 1;
};

struct DirectionalLight
{
    int32_t kind = kDirectionalLight;
    uint8_t flag0 = 0;
    uint8_t padding0[3] = {};
    uint64_t reserved0 = 0;
    float direction[4] = {};
    float colour[4] = {};
    float reserved1 = -1.0f;
    // Fills bytes 52 to 63, so that the id starts at offset 64, as it does in the point light.
    uint8_t unset[12] = {};
    Geo::GeoGuid id;
    uint8_t flag1 = 1;
    uint8_t flag2 = 1;
    uint8_t padding1[2] = {};
    int32_t reserved2 = 0;
    int32_t reserved3 = 1;
};

struct Spotlight
{
    int32_t kind = kSpotlight;
    uint8_t flag0 = 0;
    uint8_t padding0[3] = {};
    uint64_t reserved0 = 0;
    float position[4] = {};
    float direction[4] = {};
    float colour[4] = {};
    float reserved1 = 0.0f;
    float range = 0.0f;
    float spotAngle = 0.0f;
    float innerConeAngle = 0.0f;
    const LightFalloffTable* falloffTable = nullptr;
    // Fills bytes 88 to 95, behind the table pointer, which puts the id at 96.
    uint8_t unset[8] = {};
    Geo::GeoGuid id;
    uint8_t flag1 = 0;
    uint8_t flag2 = 1;
    uint8_t padding1[2] = {};
    int32_t reserved2 = 0;
    int32_t reserved3 = 1;
};

static_assert(sizeof(void*) != 8 || sizeof(PointLight) == 96); // 92 bytes of payload, 8-aligned
// Inserting or reordering a field must fail the build here instead of silently shifting what the
// reader sees.
static_assert(offsetof(PointLight, falloffTable) == 56 && offsetof(PointLight, id) == 64
    && offsetof(PointLight, reserved3) == 88);
static_assert(offsetof(DirectionalLight, id) == 64 && offsetof(DirectionalLight, reserved3) == 88);
static_assert(offsetof(Spotlight, spotAngle) == 72 && offsetof(Spotlight, falloffTable) == 80
    && offsetof(Spotlight, id) == 96 && offsetof(Spotlight, reserved3) == 120);
// The sizes stop right after reserved3 and leave out tail padding: 88 + 4 = 92 for the point
// light, 120 + 4 = 124 for the spotlight.
inline constexpr size_t kPointLightPayloadSize = 92;
inline constexpr size_t kDirectionalLightPayloadSize = 92;
inline constexpr size_t kSpotlightPayloadSize = 124;

inline constexpr size_t PayloadSizeOf(const PointLight&)
{
    return kPointLightPayloadSize;
}
inline constexpr size_t PayloadSizeOf(const DirectionalLight&)
{
    return kDirectionalLightPayloadSize;
}
inline constexpr size_t PayloadSizeOf(const Spotlight&)
{
    return kSpotlightPayloadSize;
}

// The command that adds or replaces one light in the update manager (under the light's id).
template<class Light> struct UpdateLightCommandGeneric
{
    Light light;
};
} // namespace Enlighten
