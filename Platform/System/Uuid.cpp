#include "Platform/System/Uuid.h"

#include <uuid/uuid.h>

void GenerateRandomUuid(uint8_t out[16])
{
    uuid_generate_random(out);
}
