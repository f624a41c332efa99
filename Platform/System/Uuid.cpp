/*
 * Wraps libuuid's random generator, giving either raw bytes or text in the chosen letter case.
 */
#include "Platform/System/Uuid.h"

#include <uuid/uuid.h>

void GenerateRandomUuid(uint8_t out[16])
{
    uuid_generate_random(out);
}

std::string RandomUuidText(UuidCase letters)
{
    uuid_t bytes;
    uuid_generate_random(bytes);
    // Room for 36 characters and the terminating zero.
    char text[37];
    if (letters == UuidCase::kUpper)
        uuid_unparse_upper(bytes, text);
    else
        uuid_unparse_lower(bytes, text);
    return std::string(text, 36);
}
