#pragma once

#include "Runtime/Serialization/Archive/CompressionType.h"

#include <cstddef>
#include <cstdint>

// A block compressor. Every failure is a false result; nothing is logged at this level.
class ICompressor
{
public:
    virtual ~ICompressor() = default;

    virtual CompressionType GetCompressionType() const = 0;
    // Worst-case output size for `size` input bytes; 0 when the codec cannot take that much.
    virtual size_t GetCompressBound(size_t size) const = 0;
    // `destinationLength` is the capacity on entry and the bytes produced on return.
    virtual bool Compress(const void* source, size_t sourceLength, void* destination, size_t& destinationLength,
        uint32_t level) const = 0;
    virtual bool CreateStreamState(void*& state, uint32_t level) const = 0;
    virtual void DestroyStreamState(void* state) const = 0;
    virtual bool CompressStream(void* state, const void* source, size_t& sourceLength, void* destination,
        size_t& destinationLength, bool finish) const = 0;
};
