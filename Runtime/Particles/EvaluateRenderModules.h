#pragma once

#include <cstddef>
#include <cstdint>

struct ParticleRenderShare;

// The render-time values of rows first..end-1 of a shared system, on a render job: the start
// colours and sizes copied into colors[0 ..] and sizes[0 ..], tinted by colour over lifetime then
// colour by speed, scaled by size over lifetime then size by speed, and the texture-sheet
// positions into frames (zeros when the sheet module is off; frames may be null). Disabled
// modules are skipped.
void EvaluateRenderModules(
    const ParticleRenderShare& share, size_t first, size_t end, uint32_t* colors, float* sizes, float* frames);
