/*
 * Turns each particle's age and random seed into a position from 0 to 1 on a texture sheet, over
 * the whole sheet or within one row. The calculation relies on CheckConsistency having brought the
 * tile counts to at least 1. It only reads the store and writes to the caller's array.
 */
#include "Runtime/Particles/Modules/UVModule.h"

#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"

#include <algorithm>
#include <cmath>

void UVModule::CheckConsistency()
{
    animationType = std::clamp<int32_t>(animationType, WholeSheet, SingleRow);
    tilesX = tilesX < 2 ? 1 : tilesX;
    tilesY = tilesY < 2 ? 1 : tilesY;
    // Whole cycles only; the integer part of a huge or non-finite value is not representable.
    const float whole = std::isfinite(cycles) ? std::trunc(std::min(cycles, 1e9f)) : 1.0f;
    cycles = whole < 2.0f ? 1.0f : whole;
    // Comes after tilesY is raised to at least 1, because a clamp whose upper limit is below its
    // lower one is undefined.
    rowIndex = std::clamp<int32_t>(rowIndex, 0, tilesY - 1);
    ClampCurveScalar(frameOverTime, 0.0f, 1.0f);
}

void UVModule::ComputeSheetPositions(const ParticleStore& store, float* out, size_t first, size_t end) const
{
    const float rowShare = (1.0f / float(tilesX * tilesY)) * float(tilesX);
    // With tilesY 4 and rowIndex 2, rowShare is 0.25 and the row starts at 0.5; u = 0.5 then gives
    // 0.75 * 0.5 + 0.5 * 0.5 = 0.625, the middle of that row.
    const float fixedRowStart = rowShare * std::floor(float(tilesY) * (rowShare * float(rowIndex)));
    for (size_t i = first; i < end; ++i)
    {
        const float r = Random01FromSeed(store.randomSeed[i] + kSheetFrameSalt);
        const float f = frameOverTime.Evaluate(store.agePercent[i] * 0.01f, r);
        // Keeps the fraction of the cycle: 3 cycles at a curve value of 0.5 give 1.5, so u is 0.5.
        const float u = cycles * f - std::floor(cycles * f);
        float value = u;
        if (animationType == SingleRow)
        {
            if (randomRow)
            {
                const float w = Random01FromSeed(store.randomSeed[i] + kSheetRowSalt);
                // w can be exactly 1.0, which would start a row past the sheet.
                const float rowStart = rowShare * std::min(std::floor(float(tilesY) * w), float(tilesY - 1));
                value = (1.0f - u) * rowStart + u * (rowShare + rowStart);
            }
            else
                value = (rowShare + fixedRowStart) * u + fixedRowStart * (1.0f - u);
        }
        out[i - first] = value;
    }
}
