#pragma once

#include "Runtime/Serialization/Archive/IDecompressor.h"

// Raw LZMA1 decoding of a stream that begins with the 5-byte properties header. No end marker
// is required: the caller knows how many bytes to expect. All decoder state lives in the stream
// records, so the object itself has no data.
class LzmaDecompressor : public IDecompressor
{
public:
    CompressionType GetCompressionType() const override { return kCompressionLzma; }
    bool Decompress(
        const void* source, size_t& sourceLength, void* destination, size_t& destinationLength) const override;
    bool CreateStreamState(void*& state) const override;
    void DestroyStreamState(void* state) const override;
    bool DecompressStream(void* state, const void* source, size_t& sourceLength, void* destination,
        size_t& destinationLength, bool finish) const override;
};
