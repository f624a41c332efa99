#pragma once

#include <cstdint>

// Codec of an archive block or block info; stored in 6 bits of the archive flags.
enum CompressionType : uint32_t
{
    kCompressionNone = 0,
    kCompressionLzma = 1,
    kCompressionLz4 = 2,
    kCompressionLz4HC = 3,
    kCompressionTypeMask = 0x3F,
};
