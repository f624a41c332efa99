#pragma once

#include "Runtime/Image/TextureFormat.h"

#include <cstdint>

// Row converters. ARGB32 (bytes alpha, red, green, blue) is the hub: every 8-bit format reads
// into it and writes from it, and float-family formats meet 8-bit ones there. Channels are
// matched by name; widening repeats the top bits, narrowing keeps them.
bool IsEightBitFamilyFormat(TextureFormat format); // includes Luminance8 and ABGR32
bool IsFloatFamilyFormat(TextureFormat format); // the float and half formats

void ConvertRowToARGB32(const uint8_t* source, TextureFormat sourceFormat, uint8_t* argb, int32_t count);
void ConvertRowFromARGB32(const uint8_t* argb, uint8_t* destination, TextureFormat destinationFormat, int32_t count);

// Float family: each present channel as a float in r, g, b, a order with presence flags.
void ConvertFloatRowToARGB32(const uint8_t* source, TextureFormat sourceFormat, uint8_t* argb, int32_t count);
void ConvertARGB32RowToFloat(const uint8_t* argb, uint8_t* destination, TextureFormat destinationFormat, int32_t count);
void ConvertFloatRow(const uint8_t* source, TextureFormat sourceFormat, uint8_t* destination,
    TextureFormat destinationFormat, int32_t count);

// Converts rows from one 8-bit format to another: one converter when either side is ARGB32,
// else two through a temporary ARGB32 row that grows on demand.
class RowConversionPlan
{
public:
    RowConversionPlan(TextureFormat sourceFormat, TextureFormat destinationFormat);
    ~RowConversionPlan();
    RowConversionPlan(const RowConversionPlan&) = delete;
    RowConversionPlan& operator=(const RowConversionPlan&) = delete;

    void Convert(const uint8_t* source, uint8_t* destination, int32_t count);

private:
    TextureFormat m_Source;
    TextureFormat m_Destination;
    uint8_t* m_Temp = nullptr;
    int32_t m_TempPixels = 0;
};
