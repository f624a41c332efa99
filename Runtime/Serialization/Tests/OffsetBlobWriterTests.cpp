/*
 * Checks the byte layout that OffsetBlobWriter gives to a tree of records linked by OffsetPtr.
 * WriteBlob runs the writer over a root record, and the tests read values back at fixed offsets or
 * use the copied bytes as live records. A stored pointer is the distance from its own position to
 * its target, which is why a blob can be moved as a whole. Platform and flags change the offset
 * width and byte order, but not where the records lie.
 */
#include "Runtime/Serialization/Blobs/OffsetBlobWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
struct BlobLeaf
{
    uint64_t value = 0;
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(value, "value"); }
};

// 16 bytes: a 4-byte value, then a pointer at 8.
struct BlobRoot
{
    int32_t first = 0;
    OffsetPtr<BlobLeaf> leaf;
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(leaf, "leaf");
    }
};
// The offsets in the tests rely on this: 4 bytes of value, 4 of padding and an 8-byte pointer.
static_assert(sizeof(BlobRoot) == 16);

// The tag sits at 0, the pointer at 8 and the scale at 16; alignment to 8 rounds the record up to
// 24 bytes.
struct BlobMiddle
{
    uint16_t tag = 0;
    OffsetPtr<BlobLeaf> leaf;
    float scale = 0;
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(tag, "tag");
        transfer.Transfer(leaf, "leaf");
        transfer.Transfer(scale, "scale");
    }
};

struct BlobTree
{
    OffsetPtr<BlobMiddle> middle;
    OffsetPtr<BlobLeaf> direct;
    uint8_t flag = 0;
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(middle, "middle");
        transfer.Transfer(direct, "direct");
        transfer.Transfer(flag, "flag");
    }
};

template<class T> std::vector<uint8_t> WriteBlob(T& root, uint32_t flags, int32_t platform)
{
    dynamic_array<uint8_t> output;
    OffsetBlobWriter writer(output, flags, platform);
    writer.Transfer(root, "Base");
    return std::vector<uint8_t>(output.begin(), output.end());
}

template<class T> T ReadAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    // Copies the bytes out because a vector's data at an arbitrary offset need not be aligned for
    // T.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

TEST(OffsetBlobWriter, TargetsFollowTheRootAtTheRoundedLength)
{
    BlobLeaf leaf;
    leaf.value = 0x1122334455667788ull;
    BlobRoot root;
    root.first = 0x01020304;
    root.leaf.Set(&leaf);
    const std::vector<uint8_t> blob = WriteBlob(root, 0, -2);
    ASSERT_EQ(blob.size(), 24u);
    EXPECT_EQ(ReadAt<int32_t>(blob, 0), 0x01020304);
    EXPECT_EQ(ReadAt<int64_t>(blob, 8), 8); // target at 16, pointer at 8
    EXPECT_EQ(ReadAt<uint64_t>(blob, 16), 0x1122334455667788ull);

    BlobRoot alone;
    alone.first = 7;
    const std::vector<uint8_t> plain = WriteBlob(alone, 0, -2);
    ASSERT_EQ(plain.size(), 16u); // exactly its own bytes; a pointer without target is 0
    EXPECT_EQ(ReadAt<int64_t>(plain, 8), 0);
}

TEST(OffsetBlobWriter, OffsetWidthFollowsTheTargetPlatform)
{
    BlobLeaf leaf;
    leaf.value = 5;
    BlobRoot root;
    root.leaf.Set(&leaf);
    for (int32_t platform : {-2, 19, 24, 25, 9, 0, 13, 20, -1})
    {
        const bool wide = platform == -2 || platform == 19 || platform == 24 || platform == 25;
        EXPECT_EQ(OffsetBlobWriter::UsesWideOffsets(platform), wide) << platform;
        const std::vector<uint8_t> blob = WriteBlob(root, 0, platform);
        ASSERT_EQ(blob.size(), 24u) << platform;
        EXPECT_EQ(ReadAt<int32_t>(blob, 8), 8) << platform;
        // Narrow offsets still occupy an 8-byte slot, so the leaf stays at 16 and the blob at 24
        // bytes for every platform in the list. A wide offset of 8 has a zero upper half as well,
        // so one check serves both widths.
        EXPECT_EQ(ReadAt<int32_t>(blob, 12), 0) << platform; // narrow: the upper half stays zero
        EXPECT_EQ(ReadAt<uint64_t>(blob, 16), 5u) << platform;
    }
}

TEST(OffsetBlobWriter, SwappedBlobsReverseEveryOffsetAndValue)
{
    BlobLeaf leaf;
    leaf.value = 0x0102030405060708ull;
    BlobRoot root;
    root.first = 0x0A0B0C0D;
    root.leaf.Set(&leaf);
    const std::vector<uint8_t> native = WriteBlob(root, 0, -2);
    const std::vector<uint8_t> swapped = WriteBlob(root, kTransferSwapEndian, -2);
    ASSERT_EQ(swapped.size(), native.size());
    // Offset and size of the value, the pointer and the leaf. Bytes 4 to 7 are padding and are
    // left out. For the first field, swapped byte 0 must equal native byte 3.
    const std::pair<size_t, size_t> fields[] = {{0, 4}, {8, 8}, {16, 8}};
    for (auto [offset, size] : fields)
        for (size_t i = 0; i < size; ++i)
            EXPECT_EQ(swapped[offset + i], native[offset + size - 1 - i]) << offset;

    const std::vector<uint8_t> narrow = WriteBlob(root, kTransferSwapEndian, 9);
    // A narrow offset is swapped as a 4-byte number. Swapped across the whole 8-byte slot, the 8
    // would land in byte 15 and these four bytes would all be zero.
    EXPECT_EQ(std::vector<uint8_t>(narrow.begin() + 8, narrow.begin() + 12), (std::vector<uint8_t>{0, 0, 0, 8}));
}

// A blob written for the running player is the tree itself: copied anywhere, its pointers work.
TEST(OffsetBlobWriter, NativeBlobsAreRelocatableTrees)
{
    BlobLeaf deep, direct;
    deep.value = 111;
    direct.value = 222;
    BlobMiddle middle;
    middle.tag = 9;
    middle.scale = 2.5f;
    middle.leaf.Set(&deep);
    BlobTree tree;
    tree.flag = 3;
    tree.middle.Set(&middle);
    tree.direct.Set(&direct);
    const std::vector<uint8_t> blob = WriteBlob(tree, 0, -2);

    // The records are used in place through a cast, so the buffer needs at least their alignment;
    // a plain byte array would not guarantee it.
    alignas(16) uint8_t relocated[256] = {};
    ASSERT_LE(blob.size(), sizeof(relocated));
    std::memcpy(relocated, blob.data(), blob.size());
    const BlobTree& copy = *reinterpret_cast<const BlobTree*>(relocated);
    EXPECT_EQ(copy.flag, 3);
    ASSERT_FALSE(copy.middle.IsNull());
    EXPECT_EQ(copy.middle->tag, 9);
    EXPECT_EQ(copy.middle->scale, 2.5f);
    EXPECT_EQ(copy.middle->leaf->value, 111u);
    EXPECT_EQ(copy.direct->value, 222u);
    // Depth first: the tree, the middle record, its leaf, then the direct leaf.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(copy.middle.Get()) - relocated, 24);
    // The root takes 24 bytes and the middle record another 24, which puts its leaf at 48. That
    // leaf is 8 bytes long, so the direct one follows at 56.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(copy.middle->leaf.Get()) - relocated, 48);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(copy.direct.Get()) - relocated, 56);
}
} // namespace
