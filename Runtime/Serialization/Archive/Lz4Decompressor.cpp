/*
 * Decodes a whole LZ4 block in one call; the stream methods just report failure.
 */
#include "Runtime/Serialization/Archive/Lz4Decompressor.h"

#include <lz4.h>

bool Lz4Decompressor::Decompress(
    const void* source, size_t& sourceLength, void* destination, size_t& destinationLength) const
{
    // Both lengths are cast to int below, so larger ones are refused first.
    if (sourceLength > 0x7FFFFFFE || destinationLength > 0x7FFFFFFE)
        return false;
    // Malformed input gives a negative result. sourceLength is not changed, so on success the
    // whole input counts as consumed.
    int produced = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination),
        static_cast<int>(sourceLength), static_cast<int>(destinationLength));
    // An empty result counts as a failure, so an empty LZ4 block can never be decoded.
    destinationLength = produced > 0 ? static_cast<size_t>(produced) : 0;
    return produced > 0;
}

bool Lz4Decompressor::CreateStreamState(void*&) const
{
    return false;
}

void Lz4Decompressor::DestroyStreamState(void*) const { }

bool Lz4Decompressor::DecompressStream(void*, const void*, size_t&, void*, size_t&, bool) const
{
    return false;
}
