#pragma once

#include "Runtime/Serialization/Archive/ICompressor.h"

// One-shot LZ4 block compression with the library's default fast compressor; the level is
// ignored and there is no progressive mode.
class Lz4Compressor : public ICompressor
{
public:
    CompressionType GetCompressionType() const override { return kCompressionLz4; }
    size_t GetCompressBound(size_t size) const override;
    bool Compress(const void* source, size_t sourceLength, void* destination, size_t& destinationLength,
        uint32_t level) const override;
    bool CreateStreamState(void*& state, uint32_t level) const override;
    void DestroyStreamState(void* state) const override;
    bool CompressStream(void* state, const void* source, size_t& sourceLength, void* destination,
        size_t& destinationLength, bool finish) const override;
};
