/*
 * Checks how maps are serialized: a pair count followed by the pairs in key order, read back
 * directly, byte-swapped or through a stored type tree. Each sample type has one templated
 * Transfer method, so the same field walk serves writing, reading, tree building and reference
 * remapping. Expected bytes are spelled out by hand, which ties writer and reader to a fixed
 * layout and not merely to each other. Reading through a tree needs type conversions registered
 * first, which a separate fixture does for the tests that use it.
 */
#include "Runtime/Serialization/Tests/StreamTransferSample.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct Table
{
    std::map<int32_t, CoreString> names;
    // Follows the map in the stream and so acts as a marker: if reading the map consumed too few
    // or too many bytes, this value would come out wrong.
    int32_t after = 0;

    static const char* GetTypeString() { return "Table"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(names, "m_Names");
        transfer.Transfer(after, "m_After");
    }
    static Table Filled()
    {
        Table table;
        // Given in reverse key order, so the expected bytes show that the map's order decides and
        // not the order of insertion.
        table.names = {{2, CoreString("b")}, {1, CoreString("ab")}};
        table.after = 9;
        return table;
    }
};

template<class Map> struct MapOf
{
    Map entries;
    static const char* GetTypeString() { return "MapOf"; }
    // The flag value is passed along with the field; the remapping test expects to see it again
    // for each reference in the map.
    template<class T> void Transfer(T& transfer) { transfer.Transfer(entries, "m_Entries", 0x20); }
};

struct AfterOnly
{
    int32_t after = 0;
    // Uses the same type name as Table, so it can stand for that class without its map field.
    static const char* GetTypeString() { return "Table"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(after, "m_After"); }
};

// Hands back the id plus 10 and records the meta flags it is shown.
class ShiftByTenFunctor : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID oldInstanceID, TransferMetaFlags metaFlags) override
    {
        metaFlagsSeen.push_back(metaFlags);
        return oldInstanceID + 10;
    }
    std::vector<TransferMetaFlags> metaFlagsSeen;
};

PPtr<Object> Reference(InstanceID instanceID)
{
    PPtr<Object> reference;
    reference.SetInstanceID(instanceID);
    return reference;
}

// Strings carry a length and are padded to 4 bytes: "ab" takes 4 + 2 + 2. Each pair is therefore
// 12 bytes, and the whole is 4 + 12 + 12 + 4 = 32.
std::vector<uint8_t> TableBytes()
{
    return {2, 0, 0, 0, // pair count
        1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 0, // 1 -> "ab"
        2, 0, 0, 0, 1, 0, 0, 0, 'b', 0, 0, 0, // 2 -> "b"
        9, 0, 0, 0};
}
} // namespace

TEST(MapTransferTests, PairsStreamInKeyOrderAndRoundTrip)
{
    Table table = Table::Filled();
    EXPECT_EQ(WriteBytes(table), TableBytes());

    Table read;
    // Must be gone after reading, since a read replaces the map and does not merge into it.
    read.names[7] = "stale";
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(read, TableBytes()), TableBytes().size());
    EXPECT_EQ(read.names, table.names);
    EXPECT_EQ(read.after, 9);

    BigEndianBytes big;
    big.Put(int32_t(2)).Put(int32_t(1)).Text("ab").Put(int32_t(2)).Text("b").Put(int32_t(9));
    Table swapped;
    ReadBytes<SwappedStreamReadTransfer>(swapped, big.bytes);
    EXPECT_EQ(swapped.names, table.names);
    EXPECT_EQ(swapped.after, 9);

    MapOf<std::multimap<int16_t, float>> repeated;
    // Both entries with key 3 must survive. The comparison goes element by element, so it also
    // requires 1.0 to stay ahead of 2.0.
    repeated.entries = {{3, 1.0f}, {3, 2.0f}, {-1, 0.5f}};
    MapOf<std::multimap<int16_t, float>> repeatedRead;
    ReadBytes<StreamReadTransfer>(repeatedRead, WriteBytes(repeated));
    EXPECT_EQ(repeatedRead.entries, repeated.entries);
}

TEST(MapTransferTests, TreeIsMapOfArrayOfPairs)
{
    Table table;
    const TypeTree tree = BuildTree(table);
    struct Expected
    {
        const char* name;
        const char* type;
        int level;
        int32_t byteSize;
    };
    // The nodes are in depth-first order, with -1 as the size of anything that contains
    // variable-length data. The pair is among them because its second half is a string, which
    // expands into an array of its own.
    const Expected expected[] = {{"Base", "Table", 0, -1}, {"m_Names", "map", 1, -1}, {"Array", "Array", 2, -1},
        {"size", "int", 3, 4}, {"data", "pair", 3, -1}, {"first", "int", 4, 4}, {"second", "string", 4, -1},
        {"Array", "Array", 5, -1}, {"size", "int", 6, 4}, {"data", "char", 6, 1}, {"m_After", "int", 1, 4}};
    ASSERT_EQ(tree.Nodes().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        SCOPED_TRACE(i);
        EXPECT_STREQ(node.Name(), expected[i].name);
        EXPECT_STREQ(node.Type(), expected[i].type);
        EXPECT_EQ(node.Node().m_Level, expected[i].level);
        EXPECT_EQ(node.Node().m_ByteSize, expected[i].byteSize);
    }
    EXPECT_EQ(tree.Nodes()[2].m_IsArray, 1);
    EXPECT_EQ(tree.Nodes()[4].m_IsArray, 0);
    // Only the map field has a fixed place within the object, so its offset can be checked against
    // the real address difference.
    const auto namesOffset = reinterpret_cast<const char*>(&table.names) - reinterpret_cast<const char*>(&table);
    EXPECT_EQ(TypeTreeIterator(&tree, 1).ByteOffset(), int32_t(namesOffset));
    EXPECT_EQ(TypeTreeIterator(&tree, 4).ByteOffset(), -1); // the element is a temporary
}

class MapTypeTreeReadTests : public testing::Test
{
protected:
    // The conversions are static state shared by all tests, hence registered before and cleared
    // after each one.
    void SetUp() override { TypeTreeReadTransfer::RegisterBasicTypeConversions(); }
    void TearDown() override { TypeTreeReadTransfer::ClearTypeConversions(); }
};

TEST_F(MapTypeTreeReadTests, MapsReadThroughTheStoredTree)
{
    Table stored = Table::Filled();
    Table same;
    same.names[5] = "stale";
    ReadThroughTree(same, stored);
    EXPECT_EQ(same.names, stored.names);
    EXPECT_EQ(same.after, 9);

    const std::vector<uint8_t> bigEndian
        = BigEndianBytes().Put(int32_t(2)).Put(int32_t(1)).Text("ab").Put(int32_t(2)).Text("b").Put(int32_t(9)).bytes;
    Table swapped;
    // The tree still comes from the native object; only the data bytes are big-endian.
    ReadThroughTree(swapped, stored, &bigEndian, kTransferSwapEndian);
    EXPECT_EQ(swapped.names, stored.names);

    // Keys and values stored narrower are converted field by field.
    MapOf<std::map<uint8_t, int16_t>> narrow;
    // 200 does not fit a signed byte and -3 is negative, so a conversion with the wrong signedness
    // would show up in either column.
    narrow.entries = {{200, -3}, {7, 300}};
    MapOf<std::map<int32_t, int32_t>> wide;
    ReadThroughTree(wide, narrow);
    EXPECT_EQ(wide.entries, (std::map<int32_t, int32_t> {{7, 300}, {200, -3}}));
}

TEST_F(MapTypeTreeReadTests, AMapTheClassLacksIsSteppedOverAndAMissingOneKept)
{
    Table stored = Table::Filled();
    AfterOnly target;
    // The reader has to pass the 28 bytes of the map to find the 9 behind it.
    ReadThroughTree(target, stored);
    EXPECT_EQ(target.after, 9);

    AfterOnly storedWithout {4};
    Table kept;
    kept.names[3] = "kept";
    // A field absent from the stored tree is not touched, unlike a stored map, which replaces the
    // old entries.
    ReadThroughTree(kept, storedWithout);
    EXPECT_EQ(kept.names.at(3), "kept");
    EXPECT_EQ(kept.after, 4);
}

TEST_F(MapTypeTreeReadTests, HostilePairCountsReadAsEmpty)
{
    // A negative count, a huge one, and one that is only slightly too large: 5 pairs need at least
    // 5 x 8 = 40 bytes, but 28 follow the count.
    for (int32_t count : {-1, 0x7fffffff, 5})
    {
        SCOPED_TRACE(count);
        std::vector<uint8_t> bytes = TableBytes();
        std::memcpy(bytes.data(), &count, 4);
        TransferLogCapture log;
        Table stream;
        ReadBytes<StreamReadTransfer>(stream, bytes);
        EXPECT_TRUE(stream.names.empty());
        // ASSERT, because the next line indexes the first message.
        ASSERT_FALSE(log.Messages().empty());
        EXPECT_NE(log.Messages()[0].find("is corrupted!"), std::string::npos);

        Table stored = Table::Filled();
        Table tree;
        ReadThroughTree(tree, stored, &bytes);
        // The tree path is only held to a bound here, not to an empty map.
        EXPECT_LE(tree.names.size(), 5u);
    }
}

TEST(MapTransferTests, RemappingVisitsKeysAndValuesAndReordersRemappedKeys)
{
    MapOf<std::map<PPtr<Object>, int32_t>> byKey;
    byKey.entries = {{Reference(5), 1}, {Reference(12), 2}};
    ShiftByTenFunctor functor;
    PPtrRemapTransfer remap(functor, true);
    byKey.Transfer(remap);
    // Keys in a std::map cannot be changed in place, so remapping them means building the entries
    // anew; each value has to stay with its key.
    EXPECT_EQ(byKey.entries, (std::map<PPtr<Object>, int32_t> {{Reference(15), 1}, {Reference(22), 2}}));
    // One call for each key and none for the integer values. This is checked before the functor is
    // used again below and records more.
    EXPECT_EQ(functor.metaFlagsSeen, (std::vector<TransferMetaFlags> {0x20, 0x20}));

    MapOf<std::map<int32_t, PPtr<Object>>> byValue;
    byValue.entries = {{1, Reference(3)}};
    // With false the new ID is not written back: the reference stays 3, although the functor would
    // answer 13.
    PPtrRemapTransfer visitOnly(functor, false);
    byValue.Transfer(visitOnly);
    EXPECT_EQ(byValue.entries.at(1), Reference(3));
    byValue.Transfer(remap);
    EXPECT_EQ(byValue.entries.at(1), Reference(13));
}
