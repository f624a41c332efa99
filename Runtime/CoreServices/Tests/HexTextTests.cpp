/*
 * Checks conversions between bytes and hex text. Hashes and plain byte runs print the high digit
 * of a byte first, GUIDs the low digit first, so the two kinds of text are not interchangeable.
 */
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Hashing/HexText.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(HexText, Hash128PrintsMemoryOrderHighDigitFirst)
{
    EXPECT_EQ(Hash128ToString(Hash128()), "00000000000000000000000000000000");
    Hash128 hash;
    const uint8_t bytes[16] = {0x01, 0xAB, 0x23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF};
    memcpy(hash.u64, bytes, 16);
    EXPECT_EQ(Hash128ToString(hash), "01ab23000000000000000000000000ff");
}

TEST(HexText, GuidTextPutsTheLowDigitFirst)
{
    uint8_t guid[16] = {};
    guid[0] = 0xA5;
    guid[15] = 0x10;
    // Digits swap within a byte while the bytes keep their order: 0xA5 prints as 5a and 0x10 as
    // 01.
    EXPECT_EQ(GuidToHexText(guid), "5a000000000000000000000000000001");
}

TEST(HexText, BytesRoundTripThroughHex)
{
    const uint8_t bytes[] = {0x00, 0x7F, 0x80, 0xFF, 0x3C};
    char out[10];
    BytesToHexChars(bytes, sizeof(bytes), out);
    // The length is given because the ten digits fill the array and leave no room for a
    // terminator.
    EXPECT_EQ(std::string(out, 10), "007f80ff3c");
    EXPECT_EQ(BytesToHexString(bytes, sizeof(bytes)), "007f80ff3c");

    uint8_t decoded[5] = {};
    // The count is in bytes, so 5 reads ten digits, here in mixed case.
    HexStringToBytes("007F80ff3C", 5, decoded);
    EXPECT_EQ(memcmp(decoded, bytes, 5), 0);
}

TEST(HexText, OutOfRangeDigitsSpillInsteadOfFailing)
{
    uint8_t out[2];
    // 'G' decodes to 16: 1 * 16 + 16 = 32; 'Z' to 35: 35 * 16 + 0 = 560, low 8 bits 0x30.
    HexStringToBytes("1GZ0", 2, out);
    EXPECT_EQ(out[0], 0x20);
    EXPECT_EQ(out[1], 0x30);
}
