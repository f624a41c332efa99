/*
 * Declares a decoder without data members, so its calls share no state.
 */
#pragma once

#include "Runtime/Serialization/Archive/IDecompressor.h"

// Bounds-checked one-shot LZ4 block decoding (types 2 and 3 alike); no progressive mode.
class Lz4Decompressor : public IDecompressor
{
public:
    // An object created for kCompressionLz4HC also reports kCompressionLz4, so the result does not
    // tell which of the two types was asked for.
    CompressionType GetCompressionType() const override { return kCompressionLz4; }
    bool Decompress(
        const void* source, size_t& sourceLength, void* destination, size_t& destinationLength) const override;
    bool CreateStreamState(void*& state) const override;
    void DestroyStreamState(void* state) const override;
    bool DecompressStream(void* state, const void* source, size_t& sourceLength, void* destination,
        size_t& destinationLength, bool finish) const override;
};
