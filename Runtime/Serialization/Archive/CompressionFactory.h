#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Serialization/Archive/CompressionType.h"

class ICompressor;
class IDecompressor;

// The codec objects of a compression type, allocated with `label`; null for a type without one.
// The caller destroys the object with DestroyCodec and the same label.
ICompressor* CreateCompressor(uint32_t type, MemoryLabel label);
IDecompressor* CreateDecompressor(uint32_t type, MemoryLabel label);
void DestroyCodec(ICompressor* compressor, MemoryLabel label);
void DestroyCodec(IDecompressor* decompressor, MemoryLabel label);
