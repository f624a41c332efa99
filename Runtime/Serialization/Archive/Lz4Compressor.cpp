/*
 * Compresses a whole buffer in one LZ4 call; the stream methods just report failure.
 */
#include "Runtime/Serialization/Archive/Lz4Compressor.h"

#include <lz4.h>

size_t Lz4Compressor::GetCompressBound(size_t size) const
{
    if (size > static_cast<size_t>(LZ4_MAX_INPUT_SIZE))
        return 0;
    // LZ4's worst case for incompressible data: 131072 bytes give 131072 + 514 + 16 = 131602.
    return size + size / 255 + 16;
}

bool Lz4Compressor::Compress(
    const void* source, size_t sourceLength, void* destination, size_t& destinationLength, uint32_t) const
{
    // The library takes int lengths, so larger values must be refused before the casts below.
    if (sourceLength >= 0x7FFFFFFF || destinationLength >= 0x7FFFFFFF)
        return false;
    int produced = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination),
        static_cast<int>(sourceLength), static_cast<int>(destinationLength));
    // LZ4 returns 0 when the output does not fit.
    destinationLength = produced > 0 ? static_cast<size_t>(produced) : 0;
    return produced > 0;
}

bool Lz4Compressor::CreateStreamState(void*&, uint32_t) const
{
    return false;
}

void Lz4Compressor::DestroyStreamState(void*) const { }

bool Lz4Compressor::CompressStream(void*, const void*, size_t&, void*, size_t&, bool) const
{
    return false;
}
