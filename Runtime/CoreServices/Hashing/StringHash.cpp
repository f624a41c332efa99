/*
 * Runs one xor-and-multiply step per character up to the terminator; null text hashes like empty
 * text.
 */
#include "Runtime/CoreServices/Hashing/StringHash.h"

uint32_t HashString32(const char* text)
{
    if (text == nullptr)
        text = "";
    uint32_t h = 0x811c9dc5u;
    for (const char* c = text; *c != '\0'; ++c)
        h = (h ^ uint32_t(int32_t(static_cast<signed char>(*c)))) * 0x01000193u;
    h += h << 13;
    h ^= h >> 7;
    h += h << 3;
    h ^= h >> 17;
    h += h << 5;
    return h;
}
