#include "Runtime/CoreServices/Math/Curves/Gradient.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace
{
Gradient RedToBlue()
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    gradient.m_Keys[1] = ColorRGBA32(0, 0, 255, 128);
    gradient.m_ColorTimes[1] = 65535;
    gradient.m_AlphaTimes[1] = 40000;
    return gradient;
}

bool SameKeys(const Gradient& a, const Gradient& b)
{
    return std::memcmp(&a, &b, sizeof(Gradient)) == 0;
}
} // namespace

TEST(GradientTransferTests, StreamsAsColoursTimesAndCountsAligned)
{
    Gradient written = RedToBlue();
    const std::vector<uint8_t> bytes = WriteBytes(written);
    EXPECT_EQ(bytes.size(), 8u * 4 + 16 * 2 + 2 + 2);
    EXPECT_EQ(bytes[0], 255); // r first
    Gradient read;
    ReadBytes<StreamReadTransfer>(read, bytes);
    EXPECT_TRUE(SameKeys(read, written));

    // The big-endian form of the same gradient: times swapped, colours in their byte order.
    std::vector<uint8_t> bigEndian = bytes;
    for (size_t at = 32; at < 64; at += 2)
        std::swap(bigEndian[at], bigEndian[at + 1]);
    Gradient swapped;
    ReadBytes<SwappedStreamReadTransfer>(swapped, bigEndian);
    EXPECT_TRUE(SameKeys(swapped, written));
}

TEST(GradientTransferTests, TreeHasTheStoredNamesAndTypes)
{
    Gradient gradient;
    const TypeTree tree = BuildTree(gradient);
    EXPECT_STREQ(TypeTreeIterator(&tree, 0).Type(), "GradientNEW");
    EXPECT_STREQ(TypeTreeIterator(&tree, 1).Type(), "ColorRGBA");
    EXPECT_STREQ(TypeTreeIterator(&tree, 2).Name(), "rgba");
    EXPECT_STREQ(TypeTreeIterator(&tree, 2).Type(), "unsigned int");
    EXPECT_EQ(tree.Nodes()[0].m_ByteSize, 66);
    EXPECT_EQ(tree.Nodes().back().m_MetaFlag, uint32_t(kMetaAlignBytes));
}

TEST(GradientTransferTests, FewerThanTwoKeysReadAsTwoEqualKeys)
{
    Gradient stored = RedToBlue();
    stored.m_NumColorKeys = 1;
    stored.m_NumAlphaKeys = 0;
    stored.m_ColorTimes[0] = 500;
    std::vector<uint8_t> bytes = WriteBytes(stored);
    Gradient read;
    ReadBytes<StreamReadTransfer>(read, bytes);
    EXPECT_EQ(read.m_NumColorKeys, 2);
    EXPECT_EQ(read.m_NumAlphaKeys, 2);
    EXPECT_EQ(read.m_Keys[1], ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(read.m_ColorTimes[0], 0);
    EXPECT_EQ(read.m_ColorTimes[1], 65535);
    EXPECT_EQ(read.m_AlphaTimes[1], 65535);
}
