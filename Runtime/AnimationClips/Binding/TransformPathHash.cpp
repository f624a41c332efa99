/*
 * Extends a running CRC-32 path state by one child name, leaving the result uncomplemented for
 * further children.
 */
#include "Runtime/AnimationClips/Binding/TransformPathHash.h"

#include "Runtime/CoreServices/Hashing/CRC32.h"

#include <cstring>

uint32_t AppendPathHash(uint32_t state, const char* name)
{
    if (state != kRootPathState)
        state = UpdateCRC32(state, "/", 1);
    return UpdateCRC32(state, name, std::strlen(name));
}
