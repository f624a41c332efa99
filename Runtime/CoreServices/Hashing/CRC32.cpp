#include "Runtime/CoreServices/Hashing/CRC32.h"

#include <zlib.h>

// zlib's CRC-32 (the same function, folded with carry-less multiplies where the processor has
// them) takes and returns finished values: the running value here is the unfinished one.
uint32_t UpdateCRC32(uint32_t crc, const void* data, size_t length)
{
    return ~uint32_t(crc32_z(~crc, static_cast<const Bytef*>(data), length));
}
