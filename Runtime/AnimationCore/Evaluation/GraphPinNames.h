#pragma once

#include <cstdint>

// The fixed words that name the inputs and outputs of the evaluation graph. Callers name a pin by
// its index (43 the gravity weight, 92 to 101 the transform components), never by its text.
struct GraphPinName
{
    uint32_t id; // CRC-32 of name
    const char* name;
};

inline constexpr uint32_t kGraphPinNameCount = 103;
inline constexpr uint32_t kGraphPinGravityWeight = 43;
inline constexpr uint32_t kGraphPinPositionX = 92;
inline constexpr uint32_t kGraphPinQuaternionX = 95;
inline constexpr uint32_t kGraphPinScaleX = 99;

// The first of the kGraphPinNameCount entries; the first call builds the table, concurrent first
// calls wait for it, and it is read-only afterwards.
const GraphPinName* InitGraphPinNames();

// The id of entry index, which must be below kGraphPinNameCount.
uint32_t GetGraphPinID(uint32_t index);
