#pragma once

#include <cstdint>

// The fixed header at the start of every serialized file. Its words are big-endian on disk.
struct SerializedFileHeader
{
    uint32_t metadataSize;
    uint32_t fileSize;
    uint32_t version;
    uint32_t dataOffset;
    uint8_t endianness;
    uint8_t reserved[3];
};

constexpr uint32_t kSerializedFileHeaderSize = 20;
static_assert(sizeof(SerializedFileHeader) == kSerializedFileHeaderSize);
