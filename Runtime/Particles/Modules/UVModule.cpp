#include "Runtime/Particles/Modules/UVModule.h"

#include <algorithm>
#include <cmath>

void UVModule::CheckConsistency()
{
    animationType = std::clamp<int32_t>(animationType, 0, 1);
    tilesX = tilesX < 2 ? 1 : tilesX;
    tilesY = tilesY < 2 ? 1 : tilesY;
    // Whole cycles only; the integer part of a huge or non-finite value is not representable.
    const float whole = std::isfinite(cycles) ? std::trunc(std::min(cycles, 1e9f)) : 1.0f;
    cycles = whole < 2.0f ? 1.0f : whole;
    rowIndex = std::clamp<int32_t>(rowIndex, 0, tilesY - 1);
    ClampCurveScalar(frameOverTime, 0.0f, 1.0f);
}
