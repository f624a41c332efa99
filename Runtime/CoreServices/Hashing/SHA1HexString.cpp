/*
 * Hashes into a stack buffer of raw digest bytes, then hex-encodes the whole buffer in order.
 */
#include "Runtime/CoreServices/Hashing/SHA1HexString.h"

#include "Platform/System/Digest.h"
#include "Runtime/CoreServices/Hashing/HexText.h"

CoreString ComputeSHA1HexString(const void* bytes, size_t length)
{
    uint8_t digest[kSHA1DigestLength];
    ComputeSHA1Digest(bytes, length, digest);
    return BytesToHexString(digest, sizeof(digest));
}
