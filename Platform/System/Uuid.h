#pragma once

#include <cstdint>
#include <string>

// Fills 16 bytes from the system's random UUID generator.
void GenerateRandomUuid(uint8_t out[16]);

enum class UuidCase
{
    kLower,
    kUpper,
};
// A new random UUID as its 36 characters of text, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string RandomUuidText(UuidCase letters);
