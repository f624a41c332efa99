#pragma once

#include "Runtime/AnimationCore/Constants/Blend2dDataConstant.h"

#include <cstdint>

// The weight of each of a blend node's n children for the blend parameters (x, y), by blend type.
// Each writes weights[0 .. n-1]; the 2D freeform types keep per-child (angle, magnitude
// difference) or offsets in pairs (n entries).

// Thresholds ascending; x is clamped to the first and last and shared between its two neighbours.
void Blend1dWeights(const float* thresholds, uint32_t n, float x, float* weights);

// The two children around the direction of (x, y), the rest to the centre child (at the origin)
// or, without one, spread over all.
void Blend2dSimpleDirectionalWeights(const Vector2f* positions, uint32_t n, float x, float y, float* weights);

// Gradient bands in polar space, then normalised.
void Blend2dFreeformDirectionalWeights(const Blend2dDataConstant& data, uint32_t n, float x, float y, float* weights, Vector2f* pairs);

// Gradient bands in the plane, then normalised.
void Blend2dFreeformCartesianWeights(const Blend2dDataConstant& data, uint32_t n, float x, float y, float* weights, Vector2f* pairs);
