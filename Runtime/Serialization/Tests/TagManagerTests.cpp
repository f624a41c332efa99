/*
 * Feeds a TagManager stored data as native streams, byte-swapped streams and type trees, then
 * checks what its lookups answer. StoredTags, StoredTagsVersion1 and SortingOnly produce bytes and
 * trees of the stored layouts without using TagManager, so its reading and writing are checked
 * against an independent description. ReadManager and ReadThroughStoredTree pass such bytes in
 * through RunTransfer, and WriteManager takes the manager's own bytes out. Each test starts from a
 * manager that has just been Reset, with log capture running, because some outcomes show up as
 * messages.
 */
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
class TagManagerTest : public testing::Test
{
protected:
    TagManagerTest()
        : m_Tags(kMemResource, kCreateObjectDefault)
    {
        m_Tags.Reset();
    }

    // Every log line since the capture began.
    bool Logged(const std::string& text) const
    {
        // Looks in a copy of the captured list for a message equal to the whole text; a partial
        // match does not count, unlike TransferLogCapture::Contains.
        const std::vector<std::string> messages = TransferLogCapture::Messages();
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }

    // Declared before m_Tags, so capture begins before the manager is constructed and ends after
    // it is destroyed.
    TransferLogCapture m_Log;
    TagManager m_Tags;
};

// Takes the same steps as WriteBytes, but enters through the manager's RunTransfer instead of
// calling a Transfer template directly.
std::vector<uint8_t> WriteManager(TagManager& manager)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    manager.RunTransfer(transfer);
    // Has to come before GetFileLength, since the result buffer is sized from that length.
    transfer.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

// Kind selects the byte order. This read has no tree to go by, so the bytes must hold the
// manager's fields in its own order; the check on End() fails if any are left over or too many are
// taken. Blocks of 16 bytes make longer data cross block boundaries.
template<class Kind> void ReadManager(TagManager& manager, const std::vector<uint8_t>& bytes)
{
    BlockImage image(bytes, 16);
    Kind transfer(0);
    transfer.SetReader(image.Reader(), 0, bytes.size());
    manager.RunTransfer(transfer);
    EXPECT_EQ(transfer.End(), bytes.size());
}

// The stored form, written field by field as another program (or an older version) would.
struct StoredTags
{
    dynamic_array<CoreString> tags;
    dynamic_array<CoreString> layers;
    dynamic_array<SortingLayerEntry> sortingLayers;

    static const char* GetTypeString() { return "TagManager"; }
    template<class F> void Transfer(F& transfer)
    {
        // Recorded in the root node of a tree built from this type; TypeTreeDescribesTheStoredForm
        // expects the same number from TagManager.
        transfer.SetVersion(2);
        // Names, order and flags of these fields must agree with TagManager's own, because
        // TypeTreeDescribesTheStoredForm compares the two trees node by node.
        transfer.Transfer(tags, "tags", 2048);
        transfer.Transfer(layers, "layers", 2048);
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }
};

// Version 1 kept each layer name in a field of its own.
struct StoredTagsVersion1
{
    dynamic_array<CoreString> tags;
    CoreString layers[32];

    static const char* GetTypeString() { return "TagManager"; }
    template<class F> void Transfer(F& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(tags, "tags", 2048);
        char field[32];
        for (int layer = 0; layer < 32; ++layer)
        {
            // The number runs on across the two prefixes: "Builtin Layer 7" is followed by "User
            // Layer 8", not by "User Layer 0".
            snprintf(field, sizeof(field), layer < 8 ? "Builtin Layer %d" : "User Layer %d", layer);
            transfer.Transfer(layers[layer], field);
        }
    }
};

// Data stored without tags and layers.
struct SortingOnly
{
    dynamic_array<SortingLayerEntry> sortingLayers;
    static const char* GetTypeString() { return "TagManager"; }
    template<class F> void Transfer(F& transfer) { transfer.Transfer(sortingLayers, "m_SortingLayers"); }
};

// Reads by the layout in the tree rather than the manager's own, so fields may be missing or
// shaped differently. The transfer works from the tree's root, so the tree must stay alive for the
// whole call; temporaries passed by a caller do.
void ReadThroughStoredTree(TagManager& manager, const TypeTree& tree, const std::vector<uint8_t>& bytes)
{
    BlockImage image(bytes, 16);
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), 0);
    manager.RunTransfer(transfer);
}

dynamic_array<CoreString> Names(std::initializer_list<const char*> names)
{
    dynamic_array<CoreString> list;
    for (const char* name : names)
        list.push_back(CoreString(name));
    return list;
}
} // namespace

TEST_F(TagManagerTest, BuiltinTagsAndLayersAfterReset)
{
    EXPECT_EQ(m_Tags.StringToTag("Player"), 6);
    // Names are matched with case, and an unknown one gives -1.
    EXPECT_EQ(m_Tags.StringToTag("player"), -1);
    EXPECT_EQ(m_Tags.StringToTag("MainCamera"), 5);
    EXPECT_STREQ(m_Tags.TagToString(7), "GameController");
    // Number 4 belongs to no built-in tag. Unused tags and unnamed layers answer with an empty
    // string and, as checked below, without a log line.
    EXPECT_STREQ(m_Tags.TagToString(4), "");
    EXPECT_STREQ(m_Tags.LayerToString(2), "Ignore Raycast");
    EXPECT_STREQ(m_Tags.LayerToString(3), "");
    EXPECT_STREQ(m_Tags.LayerToString(5), "UI");
    EXPECT_TRUE(TransferLogCapture::Messages().empty());

    // Unlike the unnamed layer 3, an index outside 0 to 31 is logged, once for each call.
    EXPECT_STREQ(m_Tags.LayerToString(32), "");
    EXPECT_STREQ(m_Tags.LayerToString(-1), "");
    const std::vector<std::string> messages = TransferLogCapture::Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Layer index out of bounds"), 2);
}

TEST_F(TagManagerTest, BuiltinTagsRegisterInTheirOwnOrder)
{
    std::vector<int> order;
    for (const TagManager::BuiltinName& tag : TagManager::kBuiltinTags)
        order.push_back(tag.number);
    // The table is not sorted by number: 7 comes before 6, and 4 does not occur.
    EXPECT_EQ(order, (std::vector<int> {0, 1, 2, 3, 5, 7, 6}));
}

TEST_F(TagManagerTest, ProjectTagsNumberFrom20000SkippingEmptyNamesAndAreWrittenBack)
{
    StoredTags stored;
    // The empty name uses up no number, so "Coin" gets 20001 rather than 20002.
    stored.tags = Names({"Enemy", "", "Coin"});
    ReadManager<StreamReadTransfer>(m_Tags, WriteBytes(stored));
    EXPECT_EQ(m_Tags.StringToTag("Enemy"), 20000);
    EXPECT_EQ(m_Tags.StringToTag("Coin"), 20001);
    EXPECT_EQ(m_Tags.StringToTag("Player"), 6);

    StoredTags written;
    ReadBytes<StreamReadTransfer>(written, WriteManager(m_Tags));
    // The empty entry is gone after a round trip: three stored names come back as two.
    EXPECT_EQ(written.tags, Names({"Enemy", "Coin"}));
    // Layers are written as a full set of 32, although the data read above held none; the built-in
    // names fill their places.
    EXPECT_EQ(written.layers.size(), 32u);
    EXPECT_STREQ(written.layers[4].c_str(), "Water");
}

TEST_F(TagManagerTest, AStoredTagWithABuiltinNameKeepsTheBuiltinNumber)
{
    StoredTags stored;
    stored.tags = Names({"Player"});
    ReadManager<StreamReadTransfer>(m_Tags, WriteBytes(stored));
    EXPECT_TRUE(Logged("Default GameObject Tag: Player already registered"));
    EXPECT_EQ(m_Tags.StringToTag("Player"), 6);
    // Number 20000 is still taken by the stored entry and maps back to "Player", while the name
    // itself maps to 6.
    EXPECT_STREQ(m_Tags.TagToString(20000), "Player");
}

TEST_F(TagManagerTest, OnlyUserLayersAreTakenFromStoredData)
{
    StoredTags stored;
    // Forty names cover the built-in layers 0 to 7, the user layers 8 to 31 and some entries past
    // the last layer. Layer 4 keeps its built-in name and layer 3 stays unnamed.
    for (int i = 0; i < 40; ++i)
        stored.layers.push_back(CoreString(("Stored" + std::to_string(i)).c_str()));
    ReadManager<StreamReadTransfer>(m_Tags, WriteBytes(stored));
    EXPECT_STREQ(m_Tags.LayerToString(4), "Water");
    EXPECT_STREQ(m_Tags.LayerToString(3), "");
    EXPECT_STREQ(m_Tags.LayerToString(8), "Stored8");
    EXPECT_STREQ(m_Tags.LayerToString(31), "Stored31");

    // A name given twice is logged; the second layer still takes it.
    StoredTags twice;
    // Eight empty names stand in the places of layers 0 to 7, so the two equal names fall on 8 and
    // 9.
    twice.layers = Names({"", "", "", "", "", "", "", "", "Enemies", "Enemies"});
    ReadManager<StreamReadTransfer>(m_Tags, WriteBytes(twice));
    EXPECT_STREQ(m_Tags.LayerToString(9), "Enemies");
    EXPECT_TRUE(Logged("Default GameObject BitMask: Enemies already registered"));
}

TEST_F(TagManagerTest, SortingValuesFollowTheStoredOrderAroundDefault)
{
    StoredTags stored;
    stored.sortingLayers.push_back({"Background", 17});
    stored.sortingLayers.push_back({"Default", 0});
    stored.sortingLayers.push_back({"Front", 5});
    ReadManager<StreamReadTransfer>(m_Tags, WriteBytes(stored));

    // A layer's value is its position relative to "Default": with "Default" at index 1,
    // "Background" gets 0 - 1 = -1 and "Front" gets 2 - 1 = 1.
    EXPECT_EQ(m_Tags.GetSortingLayerValueFromUniqueID(17), -1);
    EXPECT_EQ(m_Tags.GetSortingLayerValueFromUniqueID(0), 0);
    EXPECT_EQ(m_Tags.GetSortingLayerValueFromUniqueID(5), 1);
    // An unknown ID gives 0, the same value as "Default", so only IsValidSortingLayerID tells the
    // two apart.
    EXPECT_EQ(m_Tags.GetSortingLayerValueFromUniqueID(99), 0);
    EXPECT_FALSE(m_Tags.IsValidSortingLayerID(99));
    EXPECT_TRUE(m_Tags.IsValidSortingLayerID(5));
    EXPECT_EQ(m_Tags.GetSortingLayerUniqueIDFromName("Front"), 5u);
    // Names that match nothing, here by case or by being empty, give 0, which is also the ID of
    // "Default".
    EXPECT_EQ(m_Tags.GetSortingLayerUniqueIDFromName("front"), 0u);
    EXPECT_EQ(m_Tags.GetSortingLayerUniqueIDFromName(""), 0u);
}

TEST_F(TagManagerTest, SortingLayersWithoutDefaultGainItInFront)
{
    StoredTags stored;
    stored.sortingLayers.push_back({"Background", 17});
    stored.sortingLayers.push_back({"Front", 5});
    ReadManager<StreamReadTransfer>(m_Tags, WriteBytes(stored));
    ASSERT_EQ(m_Tags.GetSortingLayers().size(), 3u);
    EXPECT_STREQ(m_Tags.GetSortingLayers()[0].name.c_str(), "Default");
    EXPECT_EQ(m_Tags.GetSortingLayerValueFromUniqueID(0), 0);
    // "Default" is inserted at index 0 and moves the stored layers up, so "Front" goes from index
    // 1 to index 2.
    EXPECT_EQ(m_Tags.GetSortingLayerValueFromUniqueID(5), 2);
}

TEST_F(TagManagerTest, BigEndianDataReadsLikeNativeData)
{
    // Counts, lengths and the ID are four bytes each, highest byte first. "Enemy" needs three
    // bytes of padding after it, while "Back" already ends on a four-byte boundary.
    const std::vector<uint8_t> bytes {
        0, 0, 0, 1, 0, 0, 0, 5, 'E', 'n', 'e', 'm', 'y', 0, 0, 0, // tags
        0, 0, 0, 0, // layers
        0, 0, 0, 1, 0, 0, 0, 4, 'B', 'a', 'c', 'k', 0, 0, 0, 9, // sorting layers
    };
    ReadManager<SwappedStreamReadTransfer>(m_Tags, bytes);
    EXPECT_EQ(m_Tags.StringToTag("Enemy"), 20000);
    // "Default" is not in the data, so it is put in front and the single stored layer gets value
    // 1.
    EXPECT_EQ(m_Tags.GetSortingLayerValueFromUniqueID(9), 1);
}

TEST_F(TagManagerTest, TypeTreeDescribesTheStoredForm)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, &m_Tags, int32_t(sizeof(m_Tags)));
    // RunTransfer opens the root node itself, so there is no BeginTransfer here as there is in
    // BuildTree.
    m_Tags.RunTransfer(build);

    StoredTags stored;
    const TypeTree expected = BuildTree(stored);
    // Must stop the test on a mismatch, because the loop uses one count to index both trees.
    ASSERT_EQ(tree.Nodes().size(), expected.Nodes().size());
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        TypeTreeIterator node(&tree, int(i));
        TypeTreeIterator want(&expected, int(i));
        EXPECT_STREQ(node.Name(), want.Name()) << i;
        EXPECT_STREQ(node.Type(), want.Type()) << i;
        EXPECT_EQ(tree.Nodes()[i].m_MetaFlag, expected.Nodes()[i].m_MetaFlag) << i;
    }
    EXPECT_STREQ(TypeTreeIterator(&tree, 0).Type(), "TagManager");
    EXPECT_EQ(tree.Nodes()[0].m_Version, 2);
}

TEST_F(TagManagerTest, VersionTolerantReadRegistersOnlyFieldsThatWereStored)
{
    StoredTags stored;
    stored.tags = Names({"Enemy"});
    stored.layers = Names({"", "", "", "", "", "", "", "", "Enemies"});
    stored.sortingLayers.push_back({"Front", 5});
    ReadThroughStoredTree(m_Tags, BuildTree(stored), WriteBytes(stored));
    EXPECT_EQ(m_Tags.StringToTag("Enemy"), 20000);
    EXPECT_STREQ(m_Tags.LayerToString(8), "Enemies");
    EXPECT_EQ(m_Tags.GetSortingLayerValueFromUniqueID(5), 1);

    SortingOnly sortingOnly;
    // Reads into the same manager again. Tags and layers missing from the data are not kept from
    // the first read: "Enemy" is unknown again and layer 8 is unnamed, while the built-in names
    // remain.
    ReadThroughStoredTree(m_Tags, BuildTree(sortingOnly), WriteBytes(sortingOnly));
    EXPECT_EQ(m_Tags.StringToTag("Enemy"), -1);
    EXPECT_STREQ(m_Tags.LayerToString(8), "");
    EXPECT_STREQ(m_Tags.LayerToString(0), "Default");
}

TEST_F(TagManagerTest, VersionOneLayerFieldsAreRead)
{
    StoredTagsVersion1 stored;
    // A stored name for a built-in layer is ignored in this version too; 8 and 31 are the first
    // and last layers that take theirs.
    stored.layers[4] = "NotWater";
    stored.layers[8] = "Enemies";
    stored.layers[31] = "Last";
    ReadThroughStoredTree(m_Tags, BuildTree(stored), WriteBytes(stored));
    EXPECT_STREQ(m_Tags.LayerToString(4), "Water");
    EXPECT_STREQ(m_Tags.LayerToString(8), "Enemies");
    EXPECT_STREQ(m_Tags.LayerToString(31), "Last");
}
