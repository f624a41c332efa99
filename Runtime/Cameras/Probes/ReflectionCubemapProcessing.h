#pragma once

#include <cstdint>

class RenderTexture;
struct ReflectionProbeCapture;

// The two GPU passes over cube render textures: blending two cubes into a third, and filling a
// cube's mip chain with ever blurrier images for rough reflections. One full-screen quad per face
// and mip, drawn with the built-in "Hidden/CubeBlend", "Hidden/CubeBlur" and "Hidden/CubeCopy"
// shaders (their materials made once and kept). Main thread; the calls draw at once.

// Every mip of `target` = mix(a, b, t clamped to 0..1); false without the blend shader.
bool BlendCubemaps(RenderTexture* a, RenderTexture* b, RenderTexture* target, float t);

// Blurs the mip chain of `a` (mip 0 filled) with `b` of the same size as the other half of a
// ping-pong: odd mips are made into b, even ones into a, each from the one above. Only faces in
// `faceMask` (bit f = face f) and mips first..last (compared unsigned, so last = -1 is every mip)
// are drawn. With `finish` the chain is completed: b gets every mip, and a is rebuilt from b with
// the levels rough surfaces sample. 1 when the work is complete for all faces, 0 otherwise, -1
// for a missing cube or shader.
int ConvolveCubemap(
    RenderTexture* a, RenderTexture* b, bool keep, uint32_t faceMask, int firstMip, int lastMip, bool finish);

// The level of b that the finishing pass samples for mip `mip` of a cube `width` wide: -1 below
// 1 (cubes under 16 pixels), 7 for the 1-pixel mip.
float ConvolutionSampleLevel(int mip, int width);

// The capture's convolution: from its render target into its convolved target, when the render
// target has mips; 0 otherwise (nothing drawn).
int ConvolveReflectionProbe(
    ReflectionProbeCapture& capture, bool keep, uint32_t faceMask, int firstMip, int lastMip, bool finish);
