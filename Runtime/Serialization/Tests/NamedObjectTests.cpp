/*
 * Pins down how a NamedObject's name is stored and read back. WriteName produces the bytes, and
 * the tests feed such bytes through the plain, byte-swapped and type-tree readers. Further cases
 * cover setting an equal name twice and reading data that has no name field.
 */
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class TestNamedAsset : public NamedObject
{
public:
    TestNamedAsset()
        : NamedObject(kMemBaseObject, kCreateObjectDefault)
    {
    }
    static const char* GetTypeString() { return "NamedObject"; }
};

// Reports the same type name as the asset but has only m_Value, so a tree built from it describes
// a "NamedObject" without m_Name.
struct Nameless
{
    int32_t value = 3;
    static const char* GetTypeString() { return "NamedObject"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(value, "m_Value"); }
};

std::vector<uint8_t> WriteName(const char* name)
{
    TestNamedAsset asset;
    asset.SetName(name);
    return WriteBytes(asset);
}
} // namespace

TEST(NamedObjectTests, NameIsLengthTextAndPadding)
{
    // A 4-byte length, 5 bytes of text and 3 of padding make 12. "four" already ends on a 4-byte
    // boundary and needs none, giving 8.
    EXPECT_EQ(WriteName("Hello"), (std::vector<uint8_t> {5, 0, 0, 0, 'H', 'e', 'l', 'l', 'o', 0, 0, 0}));
    EXPECT_EQ(WriteName("four").size(), 8u);
    EXPECT_EQ(WriteName(""), (std::vector<uint8_t> {0, 0, 0, 0}));
}

TEST(NamedObjectTests, NameRoundTripsThroughEveryReader)
{
    const std::vector<uint8_t> bytes = WriteName("Hero");
    TestNamedAsset read;
    ReadBytes<StreamReadTransfer>(read, bytes);
    EXPECT_STREQ(read.GetName(), "Hero");

    // Only the length changes with byte order; the characters stay as they are.
    const std::vector<uint8_t> bigEndian {0, 0, 0, 4, 'H', 'e', 'r', 'o'};
    TestNamedAsset swapped;
    ReadBytes<SwappedStreamReadTransfer>(swapped, bigEndian);
    EXPECT_STREQ(swapped.GetName(), "Hero");

    TestNamedAsset source;
    source.SetName("Hero");
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, &source, int32_t(sizeof(source)));
    static_cast<Object&>(source).RunTransfer(build); // NamedObject's own override
    EXPECT_STREQ(TypeTreeIterator(&tree, 0).Type(), "NamedObject");
    EXPECT_STREQ(TypeTreeIterator(&tree, 1).Name(), "m_Name");
    EXPECT_EQ(tree.Nodes()[1].m_MetaFlag, 0x1u | kMetaAlignBytes | kMetaAnyChildAligned);

    BlockImage image(bytes, 16);
    TestNamedAsset viaTree;
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), 0);
    viaTree.RunTransfer(transfer);
    EXPECT_STREQ(viaTree.GetName(), "Hero");
}

TEST(NamedObjectTests, SameNameKeepsTheSharedString)
{
    TestNamedAsset asset;
    asset.SetName("Hero");
    const char* shared = asset.GetName();
    asset.SetName("Hero");
    // Compares addresses, not text: setting an equal name must not replace the string, so pointers
    // from GetName stay good.
    EXPECT_EQ(asset.GetName(), shared);
    asset.SetName("Villain");
    EXPECT_STREQ(asset.GetName(), "Villain");
}

TEST(NamedObjectTests, TreeWithoutANameLeavesTheNameInPlace)
{
    Nameless nameless;
    const TypeTree tree = BuildTree(nameless);
    const std::vector<uint8_t> bytes = WriteBytes(nameless);
    BlockImage image(bytes, 16);
    TestNamedAsset asset;
    // The reader finds no m_Name in the tree, so it must leave this value alone rather than clear
    // it.
    asset.SetName("Kept");
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), 0);
    asset.RunTransfer(transfer);
    EXPECT_STREQ(asset.GetName(), "Kept");
}
