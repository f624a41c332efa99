/*
 * Both output arrays get their start values first, because the enabled modules then change them in
 * place: colour over lifetime before colour by speed, size over lifetime before size by speed. The
 * store is only read, and slot 0 of colors and sizes stands for row first.
 */
#include "Runtime/Particles/EvaluateRenderModules.h"

#include "Runtime/Particles/Modules/ColorBySpeedModule.h"
#include "Runtime/Particles/Modules/ColorModule.h"
#include "Runtime/Particles/Modules/ParticleColor32.h"
#include "Runtime/Particles/Modules/SizeBySpeedModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleRenderShare.h"
#include "Runtime/Particles/ParticleStore.h"

#include <algorithm>

void EvaluateRenderModules(
    const ParticleRenderShare& share, size_t first, size_t end, uint32_t* colors, float* sizes, float* frames)
{
    const ParticleStore& store = *share.store;
    for (size_t i = first; i < end; ++i)
    {
        colors[i - first] = PackColor32(store.color[i]);
        sizes[i - first] = store.size[i];
    }
    if (share.colorModule->enabled)
        share.colorModule->Apply(store, colors, first, end);
    if (share.colorBySpeedModule->enabled)
        share.colorBySpeedModule->Apply(store, colors, first, end);
    if (share.sizeModule->enabled)
        share.sizeModule->Apply(store, sizes, first, end);
    if (share.sizeBySpeedModule->enabled)
        share.sizeBySpeedModule->Apply(store, sizes, first, end);
    // Frames have no start value to build on, so with the sheet module off the range is zeroed
    // instead of keeping old contents.
    if (share.uvModule->enabled)
    {
        if (frames != nullptr)
            share.uvModule->ComputeSheetPositions(store, frames, first, end);
    }
    else if (frames != nullptr)
        std::fill(frames, frames + (end - first), 0.0f);
}
