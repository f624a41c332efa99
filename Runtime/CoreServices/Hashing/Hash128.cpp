/*
 * Passes the words' raw storage to the encoder, without byte swapping.
 */
#include "Runtime/CoreServices/Hashing/Hash128.h"

#include "Runtime/CoreServices/Hashing/HexText.h"

CoreString Hash128ToString(const Hash128& hash)
{
    return BytesToHexString(hash.u64, sizeof(hash.u64));
}
