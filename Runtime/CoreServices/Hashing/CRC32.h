#pragma once

#include <cstddef>
#include <cstdint>

// Reflected CRC-32, polynomial 0xEDB88320 (IEEE 802.3, as zip and zlib compute it):
//   uint32_t crc = CRCBegin(); crc = UpdateCRC32(crc, data, size); ... ; crc = CRCDone(crc);
constexpr uint32_t CRCBegin()
{
    return 0xFFFFFFFFu;
}
constexpr uint32_t CRCDone(uint32_t crc)
{
    return ~crc;
}
uint32_t UpdateCRC32(uint32_t crc, const void* data, size_t length);
