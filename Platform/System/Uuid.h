#pragma once

#include <cstdint>

// Fills 16 bytes from the system's random UUID generator.
void GenerateRandomUuid(uint8_t out[16]);
