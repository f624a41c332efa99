#pragma once

#include "Runtime/Serialization/Archive/CompressionType.h"

#include <cstddef>
#include <cstdint>

// A block decompressor. Lengths are in/out: capacity or input size on entry, bytes consumed or
// produced on return. Progressive decoding keeps its state in a record the caller owns, so one
// decompressor object serves every thread.
class IDecompressor
{
public:
    virtual ~IDecompressor() = default;

    virtual CompressionType GetCompressionType() const = 0;
    virtual bool Decompress(
        const void* source, size_t& sourceLength, void* destination, size_t& destinationLength) const = 0;
    // Creates the state when `state` is null, else resets it.
    virtual bool CreateStreamState(void*& state) const = 0;
    virtual void DestroyStreamState(void* state) const = 0;
    virtual bool DecompressStream(void* state, const void* source, size_t& sourceLength, void* destination,
        size_t& destinationLength, bool finish) const = 0;
};
