#include "Runtime/CoreServices/Hashing/CRC32.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the sliced CRC loads little-endian words");

namespace
{
constexpr uint32_t kPolynomial = 0xEDB88320u;
constexpr int kSlices = 16;

// Slicing by 16: table[0] is the classic byte table (crc = t[(crc ^ b) & 0xFF] ^ (crc >> 8));
// table[k][b] is the CRC of byte b followed by k zero bytes, so sixteen bytes fold in at once
// with sixteen independent lookups instead of a chain of sixteen dependent ones.
struct CRCTables
{
    uint32_t table[kSlices][256];
};

constexpr CRCTables MakeTables()
{
    CRCTables t {};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
        t.table[0][i] = c;
    }
    for (int k = 1; k < kSlices; ++k)
    {
        for (uint32_t i = 0; i < 256; ++i)
            t.table[k][i] = (t.table[k - 1][i] >> 8) ^ t.table[0][t.table[k - 1][i] & 0xFF];
    }
    return t;
}

constexpr CRCTables kTables = MakeTables();
static_assert(kTables.table[0][1] == 0x77073096u && kTables.table[0][255] == 0x2D02EF8Du);
} // namespace

uint32_t UpdateCRC32(uint32_t crc, const void* data, size_t length)
{
    const auto& t = kTables.table;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (; length >= 16; length -= 16, p += 16)
    {
        uint32_t w[4];
        memcpy(w, p, 16);
        w[0] ^= crc;
        crc = 0;
        for (int i = 0; i < 4; ++i)
        {
            const int k = 15 - 4 * i;
            crc ^= t[k][w[i] & 0xFF] ^ t[k - 1][(w[i] >> 8) & 0xFF] ^ t[k - 2][(w[i] >> 16) & 0xFF]
                ^ t[k - 3][w[i] >> 24];
        }
    }
    for (; length > 0; --length, ++p)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}
