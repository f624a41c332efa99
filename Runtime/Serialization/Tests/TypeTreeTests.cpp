/*
 * Checks how type trees are built, stored, read back, walked and compared. Input trees come from
 * the Transfer methods of small structs, from the hand-made Chain and Wide trees, or from a live
 * object. WriteTree turns a tree into bytes for one format version and byte order, ReadTree parses
 * them again, and DescribeNodeFields or TypeTreeEqual compares the two. Versions 10, 12 and 15
 * exercise the flat blob, and 2, 3, 5, 9 and 11 the recursive form, so the version passed decides
 * which code is tested. Writer and reader must be given the same version and swap flag.
 */
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Serialization/SerializedFile/MetadataCursor.h"
#include "Runtime/Serialization/SerializedFile/MetadataWriter.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Inner
{
    int32_t count = 0;
    bool flag = false;
    static const char* GetTypeString() { return "Inner"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(count, "m_Count");
        transfer.Transfer(flag, "m_Flag");
        // Count and flag take 4 + 1 bytes, so without the alignment the next array element would
        // start at an odd offset.
        transfer.Align();
    }
};

// Depth first, the nodes start with the root at 0, m_Name at 1, its Array at 2, size at 3 and data
// at 4. Tests below index Nodes() by these numbers, so a field added before m_Name would make them
// change other nodes than they mean to.
struct Sample
{
    CoreString name;
    dynamic_array<Inner> items;
    float speed = 0;
    uint64_t big = 0;
    static const char* GetTypeString() { return "SampleComponent"; }
    template<class T> void Transfer(T& transfer)
    {
        // Stored in the root node: the byte order test looks for this 3 in the raw bytes, and the
        // equality test changes it to 4.
        transfer.SetVersion(3);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(items, "m_Items", kMetaStrongReference);
        transfer.Transfer(speed, "m_OwnSpeedField");
        transfer.Transfer(big, "m_Big");
    }
};

// Declares no object class of its own, so its generated tree carries the type name NamedObject.
class TestNamedAsset : public NamedObject
{
public:
    TestNamedAsset()
        : NamedObject(kMemBaseObject, kCreateObjectDefault)
    {
    }
    void RunTransfer(TypeTreeBuildTransfer& transfer) override { TransferObjectRoot(*this, transfer); }
};

TypeTree SampleTree()
{
    Sample sample;
    return BuildTree(sample);
}

// The result is a copy, so it outlives the temporary block and a test can damage single bytes of
// it.
std::vector<uint8_t> WriteTree(const TypeTree& tree, int formatVersion, bool swap)
{
    dynamic_array<uint8_t> block(kMemTempAlloc);
    MetadataWriter writer(block, swap);
    tree.Write(writer, formatVersion);
    return std::vector<uint8_t>(block.begin(), block.end());
}

// Succeeds only if the cursor also stops exactly at the end, so a reader that leaves bytes over
// fails as well.
bool ReadTree(TypeTree& tree, const std::vector<uint8_t>& bytes, int formatVersion, bool swap)
{
    MetadataCursor cursor(bytes.data(), bytes.data() + bytes.size(), swap);
    return tree.Read(cursor, formatVersion) && cursor.Position() == cursor.End();
}

// Every node field and text, so two trees compare in one assertion with a readable difference.
std::string DescribeNodeFields(const TypeTree& tree)
{
    std::string out;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        // The iterator turns text offsets into text. Two trees whose string buffers are ordered
        // differently therefore still give the same description, which raw offsets would not.
        const TypeTreeIterator node(&tree, i);
        const TypeTreeNode& n = node.Node();
        out += std::to_string(n.m_Level) + " " + node.Type() + " " + node.Name() + " v" + std::to_string(n.m_Version)
            + " a" + std::to_string(n.m_IsArray) + " s" + std::to_string(n.m_ByteSize) + " i"
            + std::to_string(n.m_Index) + " f" + std::to_string(n.m_MetaFlag) + "\n";
    }
    return out;
}

// A chain of nested nodes, the deepest at the given depth.
TypeTree Chain(int depth)
{
    TypeTree tree;
    tree.SetType(tree.Root(), "Chain");
    tree.SetName(tree.Root(), "Base");
    TypeTreeIterator at = tree.Root();
    // Each pass goes down from the node just added: Chain(49) has 50 nodes, the deepest at level
    // 49.
    for (int i = 0; i < depth; ++i)
    {
        at = tree.AddChild(at);
        tree.SetType(at, "Link");
        tree.SetName(at, "next");
    }
    return tree;
}

// The children get a type but no name. Their name offset stays at the default 0, which is the
// first text in the tree's own buffer, here "Wide".
TypeTree Wide(int children)
{
    TypeTree tree;
    tree.SetType(tree.Root(), "Wide");
    for (int i = 0; i < children; ++i)
        tree.SetType(tree.AddChild(tree.Root()), "int");
    return tree;
}
} // namespace

TEST(TypeTreeTests, CommonTextsGiveTheirTableOffsetsAndOthersAreStoredOnce)
{
    // Offsets into the common table, which the tree marks with the high bit. "AABB" at table
    // offset 0 is thus stored as 0x80000000 and cannot be confused with a plain 0, the first text
    // in the tree's own buffer.
    const struct
    {
        const char* text;
        uint32_t offset;
    } cases[] = {{"m_Name", 427}, {"Array", 49}, {"int", 222}, {"string", 840}, {"", 1042}, {"AABB", 0},
        {"m_ScriptingClassIdentifier", 1015}};
    TypeTree tree;
    for (const auto& c : cases)
        EXPECT_EQ(tree.AssignTypeTreeString(c.text), c.offset | 0x80000000u) << c.text;
    // A pointer into the table is taken as that entry.
    EXPECT_EQ(tree.AssignTypeTreeString(CommonString::kFloat), 0x80000000u | 161u);

    // "m_Speed" takes 7 characters and a terminator, so the next text starts at 8. "m_Spee" takes
    // 7 bytes more, which makes 15, and the repeated "m_Speed" adds nothing. A prefix of a stored
    // text is not taken for that text.
    EXPECT_EQ(tree.AssignTypeTreeString("m_Speed"), 0u);
    EXPECT_EQ(tree.AssignTypeTreeString("m_Spee"), 8u);
    EXPECT_EQ(tree.AssignTypeTreeString("m_Speed"), 0u);
    EXPECT_EQ(tree.StringBuffer().size(), 15u);
    EXPECT_STREQ(tree.StringAt(8), "m_Spee");
    EXPECT_STREQ(tree.StringAt(0x80000000u | 427u), "m_Name");
    // An offset past the end gives an empty text in both cases: 5000 lies beyond the common table,
    // 99 beyond the 15 bytes of the own buffer.
    EXPECT_STREQ(tree.StringAt(0x80000000u | 5000u), "");
    EXPECT_STREQ(tree.StringAt(99), "");
}

TEST(TypeTreeTests, IteratorsWalkChildrenSiblingsAndParents)
{
    const TypeTree tree = SampleTree();
    const TypeTreeIterator root = tree.Root();
    const TypeTreeIterator name = root.FirstChild();
    EXPECT_STREQ(name.Name(), "m_Name");
    EXPECT_STREQ(name.NextSibling().Name(), "m_Items");
    EXPECT_STREQ(name.LastSibling().Name(), "m_Big");
    // The last sibling of the last node is the node itself, not a null iterator; going one further
    // with NextSibling gives null.
    EXPECT_EQ(name.LastSibling().LastSibling(), name.LastSibling());
    EXPECT_TRUE(name.LastSibling().NextSibling().IsNull());
    EXPECT_TRUE(name.LastSibling().FirstChild().IsNull());
    const TypeTreeIterator flag = FindChildByPath(root, "m_Items.Array.data.m_Flag");
    ASSERT_FALSE(flag.IsNull());
    EXPECT_STREQ(flag.Parent().Type(), "Inner");
    // The four steps up from m_Flag are data, Array, m_Items and the root.
    EXPECT_EQ(flag.Parent().Parent().Parent().Parent(), root);
    EXPECT_TRUE(root.Parent().IsNull());
}

TEST(TypeTreeTests, FindChildByPathMatchesWholeNamesOnly)
{
    const TypeTree tree = SampleTree();
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(FindChildByPath(root, "m_Items.Array").Type(), "Array");
    EXPECT_STREQ(FindChildByPath(root, "m_OwnSpeedField").Type(), "float");
    // "m_Own" is the beginning of m_OwnSpeedField, and "m_It" below that of m_Items. Neither may
    // match, in the last part of a path or in an earlier one.
    EXPECT_TRUE(FindChildByPath(root, "m_Own").IsNull());
    EXPECT_TRUE(FindChildByPath(root, "m_It.Array").IsNull());
    // The path runs on below size, which has no children, so the search ends in null instead of
    // returning the last node it matched.
    EXPECT_TRUE(FindChildByPath(root, "m_Items.Array.size.nothing").IsNull());
    EXPECT_TRUE(FindChildByPath(root, "").IsNull());
}

TEST(TypeTreeTests, BlobRoundTripsInBothByteOrders)
{
    const TypeTree tree = SampleTree();
    for (bool swap : {false, true})
    {
        const std::vector<uint8_t> bytes = WriteTree(tree, 15, swap);
        // The header holds two 32-bit values, the node count and the string buffer size. Then come
        // 24 bytes for each node, and the string bytes last.
        EXPECT_EQ(bytes.size(), 8 + tree.Nodes().size() * 24 + tree.StringBuffer().size());
        TypeTree read;
        ASSERT_TRUE(ReadTree(read, bytes, 15, swap));
        EXPECT_EQ(DescribeNodeFields(read), DescribeNodeFields(tree));
        EXPECT_TRUE(TypeTreeEqual(read.Root(), tree.Root()));
    }
    // Big-endian: the node count's bytes reversed, the root's version a swapped 16-bit value.
    const std::vector<uint8_t> bigEndian = WriteTree(tree, 12, true);
    // The last byte of the big-endian count holds the whole value as long as the sample has fewer
    // than 256 nodes.
    EXPECT_EQ(bigEndian[3], uint8_t(tree.Nodes().size()));
    // The first node starts right after the 8 header bytes with its 16-bit version, so version 3
    // is stored as 0, 3.
    EXPECT_EQ(bigEndian[8], 0);
    EXPECT_EQ(bigEndian[9], 3);
}

TEST(TypeTreeTests, BlobOfARootAloneAndItsSizeCheck)
{
    TypeTree tree;
    tree.SetType(tree.Root(), "MyOwnClass");
    tree.SetName(tree.Root(), "Base");
    std::vector<uint8_t> bytes = WriteTree(tree, 10, false);
    // "MyOwnClass" needs 10 characters and a terminator. "Base" adds no bytes, because it is found
    // in the common table.
    EXPECT_EQ(bytes.size(), 8u + 24u + 11u);
    TypeTree read;
    EXPECT_TRUE(ReadTree(read, bytes, 10, false));
    EXPECT_STREQ(read.Root().Type(), "MyOwnClass");

    // The declared sizes one byte beyond the block.
    bytes[4] += 1;
    // A blob whose declared sizes do not fit the block fails silently, unlike a recursive tree
    // that exceeds its limits, which logs a message.
    TransferLogCapture log;
    EXPECT_FALSE(ReadTree(read, bytes, 10, false));
    EXPECT_TRUE(log.Messages().empty());
    // Counts whose product overflows 32 bits.
    std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(ReadTree(read, huge, 10, false));
}

TEST(TypeTreeTests, BlobsThatLaterWalksCannotTrustAreRejected)
{
    const TypeTree tree = SampleTree();
    const std::vector<uint8_t> good = WriteTree(tree, 15, false);
    const size_t nodes = 8;
    const size_t strings = 8 + tree.Nodes().size() * 24;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;

    std::vector<uint8_t> noNodes = {0, 0, 0, 0, 0, 0, 0, 0};
    cases.push_back({"no root", noNodes});
    std::vector<uint8_t> rootDepth = good;
    // The third byte of a stored node is its level, so this puts the root at level 1.
    rootDepth[nodes + 2] = 1;
    cases.push_back({"root below depth 0", rootDepth});
    std::vector<uint8_t> jump = good;
    // Node 2 is the Array below m_Name. Its parent is at level 1, so a level of 3 skips one.
    jump[nodes + 24 * 2 + 2] = 3;
    cases.push_back({"a node two levels below the one before", jump});
    // The last node: a second root anywhere earlier is also a jump for the node after it.
    std::vector<uint8_t> secondRoot = good;
    secondRoot[nodes + 24 * (tree.Nodes().size() - 1) + 2] = 0;
    cases.push_back({"a second root", secondRoot});
    std::vector<uint8_t> unterminated = good;
    // Makes sure that the last byte belongs to the string buffer and not to a node; it is then the
    // terminator of the last text.
    ASSERT_GT(unterminated.size(), strings);
    unterminated.back() = 'x';
    cases.push_back({"unterminated string buffer", unterminated});

    for (const auto& [what, bytes] : cases)
    {
        TypeTree read;
        EXPECT_FALSE(ReadTree(read, bytes, 15, false)) << what;
    }
}

TEST(TypeTreeTests, RecursiveFormRoundTripsForEveryNodeLayout)
{
    const TypeTree tree = SampleTree();
    // Version 11 belongs here although it lies between the blob versions 10 and 12, so the form
    // cannot be chosen with a simple "10 or later".
    for (int formatVersion : {2, 5, 9, 11})
    {
        for (bool swap : {false, true})
        {
            TypeTree read;
            ASSERT_TRUE(ReadTree(read, WriteTree(tree, formatVersion, swap), formatVersion, swap)) << formatVersion;
            EXPECT_EQ(DescribeNodeFields(read), DescribeNodeFields(tree)) << formatVersion;
        }
    }
    // Format 3 stores no index and no meta flags.
    TypeTree read;
    ASSERT_TRUE(ReadTree(read, WriteTree(tree, 3, true), 3, true));
    ASSERT_EQ(read.Nodes().size(), tree.Nodes().size());
    for (const TypeTreeNode& node : read.Nodes())
    {
        // The reader has to fill in fields that the format lacks: -1 for the index and no flags.
        // The version is stored, as the check on the root shows.
        EXPECT_EQ(node.m_Index, -1);
        EXPECT_EQ(node.m_MetaFlag, 0u);
    }
    EXPECT_EQ(read.Nodes()[0].m_Version, 3);
}

TEST(TypeTreeTests, OldIntegerTypeNamesAreRenamedInRecursiveTreesOnly)
{
    TypeTree tree;
    tree.SetType(tree.Root(), "Holder");
    tree.SetType(tree.AddChild(tree.Root()), "SInt32");
    tree.SetType(tree.AddChild(tree.Root()), "UInt32");
    TypeTree recursive;
    // The writer is given the old names in both cases. Since the same tree keeps them in version
    // 10, the renaming depends on the form being read.
    ASSERT_TRUE(ReadTree(recursive, WriteTree(tree, 11, false), 11, false));
    EXPECT_STREQ(TypeTreeIterator(&recursive, 1).Type(), "int");
    EXPECT_STREQ(TypeTreeIterator(&recursive, 2).Type(), "unsigned int");
    TypeTree blob;
    ASSERT_TRUE(ReadTree(blob, WriteTree(tree, 10, false), 10, false));
    EXPECT_STREQ(TypeTreeIterator(&blob, 1).Type(), "SInt32");
    EXPECT_STREQ(TypeTreeIterator(&blob, 2).Type(), "UInt32");
}

TEST(TypeTreeTests, RecursiveReadStoresEachOwnTextOnce)
{
    TypeTree tree = Wide(3);
    tree.SetName(TypeTreeIterator(&tree, 1), "m_Speed");
    tree.SetName(TypeTreeIterator(&tree, 2), "m_Size");
    tree.SetName(TypeTreeIterator(&tree, 3), "m_Speed");
    TypeTree read;
    ASSERT_TRUE(ReadTree(read, WriteTree(tree, 9, false), 9, false));
    // The buffer fills in reading order: "Wide" at 0, "m_Speed" at 5 and "m_Size" at 13, 20 bytes
    // in all. The third child's name reuses offset 5. The expected string below needs its explicit
    // length, as it would otherwise end at the first zero.
    EXPECT_EQ(read.Nodes()[1].m_NameStrOffset, read.Nodes()[3].m_NameStrOffset);
    EXPECT_EQ(read.Nodes()[0].m_TypeStrOffset, 0u);
    EXPECT_EQ(read.Nodes()[1].m_TypeStrOffset, 0x80000000u | 222u);
    // "Wide" (the root's type and, through the default offset 0, its name), "m_Speed", "m_Size".
    EXPECT_EQ(std::string(read.StringBuffer().begin(), read.StringBuffer().end()),
        std::string("Wide\0m_Speed\0m_Size\0", 20));
    EXPECT_TRUE(TypeTreeEqual(read.Root(), tree.Root()));
}

TEST(TypeTreeTests, RecursiveFormLimitsDepthAndChildren)
{
    // Each limit is tested from both sides: the last accepted value and the first refused one.
    const struct
    {
        const char* what;
        TypeTree tree;
        bool accepted;
    } cases[] = {
        {"depth 49", Chain(49), true},
        {"depth 50", Chain(50), false},
        {"5000 children", Wide(5000), true},
        {"5001 children", Wide(5001), false},
    };
    for (const auto& c : cases)
    {
        TransferLogCapture log;
        TypeTree read;
        EXPECT_EQ(ReadTree(read, WriteTree(c.tree, 9, false), 9, false), c.accepted) << c.what;
        if (c.accepted)
            EXPECT_EQ(read.Nodes().size(), c.tree.Nodes().size()) << c.what;
        else
            EXPECT_EQ(log.Messages(), std::vector<std::string> {"Fatal error while reading file. Header is invalid!"})
                << c.what;
    }

    // A negative child count is a huge one.
    std::vector<uint8_t> bytes = WriteTree(Wide(0), 9, false);
    // A lone root ends with its 32-bit child count. Four 0xFF bytes read as -1 or 4294967295 in
    // either byte order.
    std::fill(bytes.end() - 4, bytes.end(), 0xFF);
    TransferLogCapture log;
    TypeTree read;
    EXPECT_FALSE(ReadTree(read, bytes, 9, false));
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(TypeTreeTests, EveryTruncationOfAStoredTreeFails)
{
    const TypeTree tree = SampleTree();
    for (int formatVersion : {9, 15})
    {
        const std::vector<uint8_t> bytes = WriteTree(tree, formatVersion, false);
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            // An exact-size copy, so that the sanitizers see a read past it.
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(length));
            TypeTree read;
            MetadataCursor cursor(cut.data(), cut.data() + cut.size(), false);
            // Calls Read directly, because ReadTree would also return false if Read accepted the
            // cut bytes and merely stopped early.
            EXPECT_FALSE(read.Read(cursor, formatVersion)) << formatVersion << " " << length;
        }
    }
}

TEST(TypeTreeTests, EqualityComparesLayoutButNotEditorFlags)
{
    const TypeTree base = SampleTree();
    // Applies one change to a fresh copy of the base tree and tells whether the two still compare
    // equal, so the cases cannot influence each other.
    const auto changed = [&](auto change)
    {
        TypeTree other = base;
        change(other);
        return TypeTreeEqual(base.Root(), other.Root());
    };
    EXPECT_TRUE(changed([](TypeTree&) {}));
    // The align flag decides where the next value starts in the data, so it counts as layout. The
    // two flags in the next case do not affect equality.
    EXPECT_FALSE(changed([](TypeTree& t) { t.Nodes()[4].m_MetaFlag ^= kMetaAlignBytes; }));
    EXPECT_TRUE(changed([](TypeTree& t) { t.Nodes()[4].m_MetaFlag ^= kMetaHideInEditor | kMetaAnyChildAligned; }));
    EXPECT_FALSE(changed([](TypeTree& t) { t.Nodes()[2].m_ByteSize = 7; }));
    EXPECT_FALSE(changed([](TypeTree& t) { t.Nodes()[0].m_Version = 4; }));
    EXPECT_TRUE(changed([](TypeTree& t) { t.Nodes()[3].m_Index = 99; }));
    EXPECT_FALSE(changed([](TypeTree& t) { t.SetName(TypeTreeIterator(&t, 3), "m_Other"); }));
    EXPECT_FALSE(changed([](TypeTree& t) { t.SetType(TypeTreeIterator(&t, 3), "SInt16"); }));
    // Two ways to grow the tree: a child below the last node, which was a leaf, and one more child
    // of the root.
    EXPECT_FALSE(changed([](TypeTree& t) { t.AddChild(TypeTreeIterator(&t, t.Nodes().size() - 1)); }));
    EXPECT_FALSE(changed([](TypeTree& t) { t.AddChild(t.Root()); }));

    // The same text from another tree's buffer, or a common text spelled out in a buffer, is equal.
    TypeTree spelled = base;
    const TypeTreeIterator first = spelled.Root().FirstChild();
    // Taken before the text is appended, so the offset is where "m_Name" will start. Without the
    // high bit it refers to the tree's own buffer, while the base tree names the same text through
    // the common table.
    spelled.Nodes()[first.Index()].m_NameStrOffset = uint32_t(spelled.StringBuffer().size());
    const_cast<dynamic_array<char>&>(spelled.StringBuffer())
        .insert(spelled.StringBuffer().end(), "m_Name", "m_Name" + 7);
    EXPECT_STREQ(first.Name(), "m_Name");
    EXPECT_TRUE(TypeTreeEqual(base.Root(), spelled.Root()));
}

TEST(TypeTreeTests, GeneratedTreeOfAnObjectStartsAtItsRoot)
{
    TestNamedAsset object;
    object.SetName("Hero");
    TypeTree tree;
    // Stands for an earlier use of the tree. The count of 5 at the end shows that generating drops
    // this node.
    tree.SetType(tree.AddChild(tree.Root()), "left over");
    GenerateTypeTree(object, tree, 0);
    EXPECT_STREQ(tree.Root().Name(), "Base");
    EXPECT_STREQ(tree.Root().Type(), "NamedObject");
    EXPECT_STREQ(FindChildByPath(tree.Root(), "m_Name.Array.data").Type(), "char");
    // The root, m_Name, its Array, and the size and data below that.
    EXPECT_EQ(tree.Nodes().size(), 5u);
}
