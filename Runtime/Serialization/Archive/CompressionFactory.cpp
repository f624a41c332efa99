/*
 * Turns a compression type number into a newly allocated codec object, and destroys such objects
 * again. Creation goes through NewCodec and destruction through DeleteCodec, so labelled
 * allocation, constructor, destructor and release stay paired.
 */
#include "Runtime/Serialization/Archive/CompressionFactory.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Serialization/Archive/Lz4Compressor.h"
#include "Runtime/Serialization/Archive/Lz4Decompressor.h"
#include "Runtime/Serialization/Archive/LzmaDecompressor.h"

#include <new>

namespace
{
template<class T> T* NewCodec(MemoryLabel label)
{
    return new (AllocateForNew(sizeof(T), label, alignof(T), __FILE__, __LINE__)) T();
}

template<class T> void DeleteCodec(T* codec, MemoryLabel label)
{
    if (codec == nullptr)
        return;
    // T is the interface type here, so its virtual destructor reaches the concrete codec. The
    // memory came from AllocateForNew, hence the explicit destructor call and FreeLabeled in place
    // of delete.
    codec->~T();
    FreeLabeled(codec, label);
}
} // namespace

ICompressor* CreateCompressor(uint32_t type, MemoryLabel label)
{
    // No high-compression LZ4 encoder: type 3 is read, never written.
    if (type == kCompressionLz4)
        return NewCodec<Lz4Compressor>(label);
    return nullptr;
}

IDecompressor* CreateDecompressor(uint32_t type, MemoryLabel label)
{
    switch (type)
    {
    case kCompressionLzma:
        return NewCodec<LzmaDecompressor>(label);
    case kCompressionLz4:
    case kCompressionLz4HC:
        return NewCodec<Lz4Decompressor>(label);
    default:
        return nullptr;
    }
}

void DestroyCodec(ICompressor* compressor, MemoryLabel label)
{
    DeleteCodec(compressor, label);
}

void DestroyCodec(IDecompressor* decompressor, MemoryLabel label)
{
    DeleteCodec(decompressor, label);
}
