#pragma once

#include <cstdint>

// Half floats of the image converters: exact widening through a 65536-entry table, narrowing
// that rounds to nearest with ties away from zero (the texture importer's rounding). Both
// signs of zero narrow to +0; overflow gives infinity.
float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);
