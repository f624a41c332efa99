#pragma once

class RenderTexture;
struct ReflectionProbeRecord;
struct RenderLoopContext;
struct ShaderPassContext;
namespace Radir
{
class Material;
}

// Probes are drawn in this order, later ones over earlier ones: importance up (a missing probe
// counts 1), then for equal importance the larger half size first (a missing probe counts 0).
bool CompareReflectionProbesForDeferred(const ReflectionProbeRecord* a, const ReflectionProbeRecord* b);
// The render-texture format of the reflections buffer: 2 (half floats) in HDR when supported,
// else 8 (10:10:10:2) when supported, else 0.
int ChooseDeferredReflectionsFormat(bool hdr);

// The default reflection and every registered probe into a screen-sized buffer (registered at
// index 14); `buffer` stays null when none can be had.
void RenderDeferredReflections(RenderLoopContext& context, Radir::Material& material, RenderTexture* cameraTarget,
    RenderTexture*& buffer, bool hdr, ShaderPassContext& globals);
// Adds the buffer into the emission buffer with the material's pass 1.
void BlendDeferredReflections(RenderLoopContext& context, Radir::Material& material, RenderTexture* buffer,
    RenderTexture* emission, bool hdr, ShaderPassContext& globals);
