#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"

class Light;
class RenderSettings;
namespace Radir
{
class Material;
}

// The 128-bit hashes by which the GI runtime tells that the environment, a light or the skybox
// material changed since the last frame. Pieces are chained: each is hashed with the previous
// result as its seed, starting from (0, 0). Positions and directions are quantised to
// thousandths (trunc(x * 1000 + 0.5)) so that tiny moves keep the hash.

// The environment's signature; (0, 0) when there is nothing to capture.
Hash128 ComputeEnvironmentHash(const RenderSettings& settings, bool linearColorSpace);
Hash128 ComputeEnvironmentHash();
// Appends the enabled, active, non-asset lights whose lightmapping value lies within `mask`
// (a light of type 3 counts as 2), or every such light with `includeAll`; returns the count.
int CollectGILights(dynamic_array<Light*>& lights, int mask, bool includeAll);
Hash128 ComputeLightHash(const Light& light);
// Over the saved properties in any order (texture references excluded), the lightmap flags and
// the keyword text; (0, 0) without a material.
Hash128 ComputeMaterialHash(const Radir::Material* material);
Hash128 HashQuantizedMatrix(const float* matrix);
Hash128 HashQuantizedVector3(const float* vector);

// The last piece of every environment hash.
inline constexpr uint32_t kEnvironmentHashSalt = 0x0C02C18A;
