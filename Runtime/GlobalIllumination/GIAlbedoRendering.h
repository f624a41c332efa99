#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"

#include <cstdint>

struct RadiosityData;
namespace Radir
{
class Material;
}

// A system's albedo and emission as the GI kit wants them: each renderer of the system drawn
// with its material's meta pass into a target laid out in the system's UV space, read back,
// dilated, halved and handed to the kit's albedo and emissive buffers. Main thread, while the
// kit's update manager is idle.

// One renderer of the system: where it lies in the system's UV space.
struct GIMetaRendererRecord
{
    int32_t instanceID = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float textureScaleX = 1.0f;
    float textureScaleY = 1.0f;
    float textureOffsetX = 0.0f;
    float textureOffsetY = 0.0f;
};

enum GIMetaRenderFlags : int32_t
{
    kGIMetaAlbedo = 1,
    kGIMetaRealtimeEmission = 2,
    kGIMetaBakedEmission = 4,
    kGIMetaFirstVertexControl = 8,
};

enum GIMaterialImageMode : int32_t
{
    kGIMaterialImageAlbedo = 0,
    kGIMaterialImageEmission = 1,
};

// "m_LightmapFlags" bit 0 (real-time) or bit 1 (baked) set and bit 2 (black) clear.
bool HasRealtimeEmission(const Radir::Material& material);
bool HasBakedEmission(const Radir::Material& material);

// The default material the meta pass falls back on.
Radir::Material* GetStandardMaterial();
// The last pass of light mode "Meta" of the material's (else the error shader's) active
// subshader; -1 for none.
int GetMetaPassIndex(const Radir::Material* material);

// Draws every record's mesh renderer with its materials' meta passes into the current target.
void RenderMetaPass(int32_t flags, const dynamic_array<GIMetaRendererRecord>& records, int32_t mode);
// Renders width x height texels into `image` (alpha last afterwards); false without a temporary
// target or when the read-back fails.
bool RenderGIMaterialImage(int32_t mode, int width, int height, const dynamic_array<GIMetaRendererRecord>& records,
    int32_t flags, dynamic_array<uint8_t>& image);
// A rendered image post-processed into `destination` ((width >> downsample) x (height >> ...)).
// Albedo needs a rendering device and logs its absence.
bool RenderAlbedoImage(int width, int height, const dynamic_array<GIMetaRendererRecord>& records, uint8_t* destination,
    int downsampleCount, int dilationPasses, int32_t flags, bool postProcess, const int32_t* chartMap);
bool RenderEmissionImage(int width, int height, const dynamic_array<GIMetaRendererRecord>& records,
    uint8_t* destination, int downsampleCount, int dilationPasses, int32_t flags, bool postProcess,
    const int32_t* chartMap);

// Renders the system's albedo (and emission when enabled, else zeros) and initialises the kit's
// buffers from them; false when any part is missing or fails.
bool RenderSystemAlbedoAndEmission(const Hash128& systemId, bool emissionEnabled, bool includeBakedEmission);

// The instance's emission set to a colour (gamma; made linear, alpha kept) without drawing, and
// the emissive buffer rebuilt from the unchanged emissive image.
bool SetSystemEmissiveColour(const Hash128& instanceHash, RadiosityData* data, const float colour[4]);
