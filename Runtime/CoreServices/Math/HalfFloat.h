#pragma once

#include <cstdint>

// Float to 16-bit half conversion through tables indexed by the float's 8-bit exponent. The
// tables fill on first use; a table shared between threads is initialised before it is shared.
struct HalfFloatTables
{
    uint16_t base[256];
    uint8_t shift[256];
    bool ready = false;

    static void Initialize(HalfFloatTables& tables);
};

// Rounds toward zero; overflow gives infinity; NaNs keep their top ten mantissa bits (so one
// whose top bits are all zero becomes infinity).
uint16_t FloatToHalf(HalfFloatTables& tables, float value);
