/*
 * Checks the metadata block of a serialized file by writing tables with one SerializedFile and
 * reading them into another, for formats 2 to 15 and both byte orders. FillTables, Block and Parse
 * form the round trip, while Describe and Expected turn the tables into text that can be compared.
 * Other tests patch, cut or hand-write blocks to pin down byte offsets, the version, platform and
 * extent checks, and how bad counts are refused. Writer and reader must be given the same version,
 * data offset and byte order, because the block does not carry them.
 */
#include "Runtime/Serialization/SerializedFile/MetadataWriter.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Only its path is asked for: messages name the file by it.
class NamedReader : public CacheReaderBase
{
public:
    void DirectRead(void*, size_t, size_t) override { }
    void LockCacheBlock(int, uint8_t**, uint8_t**) override { }
    void UnlockCacheBlock(int) override { }
    size_t GetCacheSize() const override { return 1; }
    const char* GetPathName() const override { return "level0"; }
    size_t GetFileLength() const override { return 0; }
};

struct Component
{
    int32_t value = 0;
    CoreString label;
    static const char* GetTypeString() { return "MyComponent"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(value, "m_Value");
        transfer.Transfer(label, "m_Label");
    }
};

// Builds a new tree on each call, so a test can compare a loaded tree with one that never went
// through a block. BeginTransfer and EndTransfer enclose the fields, making them children of the
// Base root.
TypeTreeOwner ComponentTree()
{
    Component component;
    TypeTreeOwner tree = NewStoredTypeTree();
    TypeTreeBuildTransfer build(*tree, 0);
    build.BeginTransfer("Base", Component::GetTypeString(), nullptr, 0);
    component.Transfer(build);
    build.EndTransfer();
    return tree;
}

Hash128 MakeHash(uint64_t a, uint64_t b)
{
    Hash128 hash;
    hash.u64[0] = a;
    hash.u64[1] = b;
    return hash;
}

// Every table a block carries, filled with values that differ in each byte, so that a swapped or
// misplaced field shows.
void FillTables(SerializedFile& file, bool withTrees)
{
    file.SetVersionText("5.3.4p5");
    file.SetTargetPlatform(9);
    file.SetHasTypeTrees(withTrees);
    // The negative id is added last, yet its record is written first; the hash offset test counts
    // on that.
    for (int32_t classID : {1, 114, -3})
    {
        TypeRecord& record = file.GetOrCreateTypeRecord(classID);
        // Adding 5 keeps the factor positive and different for each class: 6, 119 and 2. For class
        // -3 the first half becomes 0x020406080A0C0E10.
        record.typeHash = MakeHash(0x0102030405060708ull * uint64_t(classID + 5), 0x1112131415161718ull);
        // Only a negative class id has a script id in the block, in front of the type hash.
        if (classID < 0)
            record.scriptID = MakeHash(0x2122232425262728ull, 0x3132333435363738ull);
        if (withTrees)
            record.tree = ComponentTree();
    }
    dynamic_array<ObjectInfo>& objects = file.GetObjects();
    // Fields in order: path id, start, size, type id, class id, script type index, stripped flag.
    // The extents follow each other without gaps: 64 to 76, 76 to 116, 116 to 124.
    objects.push_back({1, 64, 12, 1, 1, -1, 0});
    objects.push_back({2, 76, 40, 114, 114, 0, 1});
    // This path id needs more than 32 bits, so formats that store a narrow id visibly change it.
    objects.push_back({0x123456789ll, 116, 8, -3, 114, 0, 0});
    file.GetScriptTypes().push_back({1, 0x1122334455ll});
    ExternalRef& external = file.AddExternalReference("library/radir default resources");
    const uint32_t guid[4] = {0, 0, 14, 0x01020304};
    std::memcpy(external.guid, guid, sizeof(guid));
    external.type = 3;
    file.AddExternalReference("sharedassets0.assets").type = 2;
}

std::vector<uint8_t> Block(const SerializedFile& file, int version, uint32_t dataOffset, bool bigEndian)
{
    dynamic_array<uint8_t> block(kMemTempAlloc);
    file.WriteMetadata(block, version, dataOffset, bigEndian);
    return std::vector<uint8_t>(block.begin(), block.end());
}

// The default data end is the largest 32-bit value, so tests that do not care about extents are
// not stopped by that check. The remaining arguments must match those given to Block.
bool Parse(SerializedFile& file, const std::vector<uint8_t>& block, int version, uint32_t dataOffset = 0,
    uint32_t dataEnd = 0xFFFFFFFF, bool bigEndian = false)
{
    return bigEndian ? file.ReadMetadataSwapped(version, dataOffset, block.data(), block.size(), dataEnd)
                     : file.ReadMetadata(version, dataOffset, block.data(), block.size(), dataEnd);
}

std::string HashText(const Hash128& hash)
{
    // The characters are copied into the returned string before the temporary they belong to is
    // destroyed.
    return Hash128ToString(hash).c_str();
}

// The tables as text: two files with equal tables describe equally.
std::string Describe(const SerializedFile& file)
{
    std::string out = std::string("version '") + file.GetVersionText().c_str() + "' platform "
        + std::to_string(file.GetTargetPlatform()) + " trees " + std::to_string(file.HasTypeTrees()) + "\n";
    for (const auto& [classID, record] : file.GetTypeRecords())
    {
        // Only the node count of a tree goes into the text, with 0 for no tree, so equal
        // descriptions do not prove equal trees. StoredTreesComeBackEqualAndHashesSwapByWord
        // compares the nodes themselves.
        out += "type " + std::to_string(classID) + " " + HashText(record.scriptID) + " " + HashText(record.typeHash)
            + " tree " + std::to_string(record.tree != nullptr ? record.tree->Nodes().size() : 0) + "\n";
    }
    for (const ObjectInfo& o : file.GetObjects())
    {
        out += "object " + std::to_string(o.pathID) + " " + std::to_string(o.byteStart) + " "
            + std::to_string(o.byteSize) + " " + std::to_string(o.typeID) + " " + std::to_string(o.classID) + " "
            + std::to_string(o.scriptTypeIndex) + " " + std::to_string(o.stripped) + "\n";
    }
    for (const ScriptTypeRef& s : file.GetScriptTypes())
        out += "script " + std::to_string(s.localSerializedFileIndex) + " " + std::to_string(s.pathID) + "\n";
    for (size_t i = 0; i < file.GetExternals().size(); ++i)
    {
        const ExternalRef& e = file.GetExternals()[i];
        out += std::string("external ") + e.path.c_str() + " " + std::to_string(e.type);
        for (uint32_t word : e.guid)
            out += " " + std::to_string(word);
        out += "\n";
    }
    return out;
}

// The tables as they survive a block of that version: older formats store less.
std::string Expected(int version, bool withTrees)
{
    SerializedFile file;
    FillTables(file, withTrees);
    if (version < 7)
        file.SetVersionText("");
    // A file without a stored platform reports -2 and still loads, whereas a -2 that is stored in
    // format 9 is refused, as OnlyTargetPlatformNineLoads shows.
    if (version < 8)
        file.SetTargetPlatform(-2);
    for (int32_t classID : {1, 114, -3})
    {
        TypeRecord& record = file.GetOrCreateTypeRecord(classID);
        // Type hashes and script ids enter the block with format 13; earlier files read back as
        // empty hashes.
        if (version < 13)
            record.typeHash = record.scriptID = Hash128();
    }
    for (ObjectInfo& o : file.GetObjects())
    {
        // Path ids have 32 bits before format 14, so 0x123456789 comes back as 0x23456789.
        if (version < 14)
            o.pathID = int32_t(o.pathID);
        if (version < 11)
            o.scriptTypeIndex = -1;
        if (version < 15)
            o.stripped = 0;
    }
    // Script references exist from format 11 and carry 32-bit path ids until 14, which turns
    // 0x1122334455 into 0x22334455.
    if (version < 11)
        file.GetScriptTypes().clear();
    else if (version < 14)
        file.GetScriptTypes()[0].pathID = int32_t(file.GetScriptTypes()[0].pathID);
    // Before format 5 an external keeps only its path. The version test sits in the loop
    // condition, so newer formats skip the loop.
    for (size_t i = 0; i < file.GetExternals().size() && version < 5; ++i)
    {
        ExternalRef& e = file.GetExternals()[i];
        std::memset(e.guid, 0, sizeof(e.guid));
        e.type = 0;
    }
    return Describe(file);
}
} // namespace

TEST(SerializedFileMetadataTests, EveryVersionRoundTripsInBothByteOrders)
{
    for (int version = 2; version <= 15; ++version)
    {
        for (bool withTrees : {true, false})
        {
            SerializedFile written;
            FillTables(written, withTrees);
            // The tree flag is stored from format 13 on. Earlier files always read as having
            // trees, even when none were written.
            const std::string expected = Expected(version, withTrees || version < 13);
            std::string little;
            // Little-endian has to run first, because the big-endian pass compares its tables with
            // the text saved from it.
            for (bool bigEndian : {false, true})
            {
                SerializedFile read;
                // The treeless files contain objects, and formats before 7 store no version text,
                // so the check is switched off to leave only the tables under test.
                read.SetOptions(SerializedFile::kSkipVersionCheck);
                ASSERT_TRUE(Parse(read, Block(written, version, 16, bigEndian), version, 16, 0xFFFFFFFF, bigEndian))
                    << version << " " << bigEndian;
                // Before 13 a file without trees lists no types.
                const std::string tables = Describe(read);
                if (withTrees || version >= 13)
                {
                    EXPECT_EQ(tables, expected) << version << " " << bigEndian;
                }
                if (bigEndian)
                {
                    EXPECT_EQ(tables, little) << version;
                }
                little = tables;
            }
        }
    }
}

TEST(SerializedFileMetadataTests, StoredTreesComeBackEqualAndHashesSwapByWord)
{
    SerializedFile written;
    FillTables(written, true);
    const std::vector<uint8_t> little = Block(written, 15, 0, false);
    const std::vector<uint8_t> big = Block(written, 15, 0, true);
    ASSERT_EQ(little.size(), big.size());
    // "5.3.4p5\0", platform, tree flag, count, class id -3, then the script id: each four-byte
    // group reversed on its own.
    const size_t hash = 8 + 4 + 1 + 4 + 4;
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(big[hash + i], little[hash + (i / 4) * 4 + 3 - i % 4]) << i;

    SerializedFile read;
    ASSERT_TRUE(Parse(read, big, 15, 0, 0xFFFFFFFF, true));
    const TypeRecord* record = read.FindTypeRecord(114);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->tree, nullptr);
    EXPECT_TRUE(TypeTreeEqual(record->tree->Root(), ComponentTree()->Root()));
    // Reading a tree does not yet decide whether its layout matches the running code.
    EXPECT_EQ(record->layoutState, TypeRecord::kLayoutUnknown);
}

TEST(SerializedFileMetadataTests, PathIDsAlignToFourFromTheBlockStart)
{
    SerializedFile written;
    written.SetVersionText("5.3.4p5");
    written.SetTargetPlatform(9);
    written.GetObjects().push_back({7, 0, 4, 1, 1, -1, 0});
    written.GetObjects().push_back({9, 4, 4, 1, 1, -1, 0});
    written.GetScriptTypes().push_back({0, 11});
    for (int version : {14, 15})
    {
        const std::vector<uint8_t> block = Block(written, version, 0, false);
        // text 8, platform 4, tree flag 1, type count 4: the object count ends at 21.
        EXPECT_EQ(std::vector<uint8_t>(block.begin() + 21, block.begin() + 24), std::vector<uint8_t>(3, 0));
        int64_t first = 0;
        std::memcpy(&first, block.data() + 24, 8);
        EXPECT_EQ(first, 7);
        // 24 + 8 + 4 + 4 + 4 + 2 + 2 (+ 1): the second path id, after padding in format 15.
        const size_t second = version == 14 ? 48 : 52;
        int64_t next = 0;
        std::memcpy(&next, block.data() + second, 8);
        EXPECT_EQ(next, 9);

        for (bool bigEndian : {false, true})
        {
            SerializedFile read;
            // A data end of 8 is exactly where the second object stops, 4 + 4, so the limit itself
            // is allowed.
            ASSERT_TRUE(Parse(read, Block(written, version, 0, bigEndian), version, 0, 8, bigEndian));
            ASSERT_NE(read.FindObjectInfo(9), nullptr);
            EXPECT_EQ(read.FindObjectInfo(9)->byteStart, 4u);
            EXPECT_EQ(read.GetScriptTypes()[0].pathID, 11);
        }
    }
}

TEST(SerializedFileMetadataTests, VersionTextIsCheckedOnlyForTreelessFilesWithObjects)
{
    const struct
    {
        const char* text;
        bool withTrees;
        bool withObjects;
        uint32_t options;
        // Without a line break the whole text must match, so a mere prefix fails. With one, the
        // first line is ignored and the rest must be exactly 2, which is why 3 and 22 are refused
        // even behind a matching first line. The three 4.0.0 rows each lift the check in a
        // different way: stored trees, no objects, or the option.
        bool accepted;
    } cases[] = {
        {"5.3.4p5", false, true, 0, true},
        {"5.3.4p6", false, true, 0, false},
        {"5.3.4p", false, true, 0, false},
        {"any first line\n2", false, true, 0, true},
        {"5.3.4p5\n3", false, true, 0, false},
        {"5.3.4p5\n22", false, true, 0, false},
        {"4.0.0", true, true, 0, true},
        {"4.0.0", false, false, 0, true},
        {"4.0.0", false, true, SerializedFile::kSkipVersionCheck, true},
    };
    // Declared outside the loop so that it outlives each file that holds a pointer to it. Its path
    // is the level0 in the expected message.
    NamedReader reader;
    for (const auto& c : cases)
    {
        SerializedFile written;
        written.SetVersionText(c.text);
        written.SetTargetPlatform(9);
        written.SetHasTypeTrees(c.withTrees);
        // An empty object at offset 0 passes the extent check, leaving the version text as the
        // only possible reason to refuse.
        if (c.withObjects)
            written.GetObjects().push_back({1, 0, 0, 1, 1, -1, 0});
        TransferLogCapture log;
        SerializedFile read;
        read.SetReader(&reader);
        read.SetOptions(c.options);
        EXPECT_EQ(Parse(read, Block(written, 15, 0, false), 15), c.accepted) << c.text;
        if (c.accepted)
        {
            EXPECT_TRUE(log.Messages().empty()) << c.text;
        }
        else
        {
            EXPECT_EQ(log.Messages(),
                std::vector<std::string> {std::string("Invalid serialized file version. File: \"level0\". Expected "
                                                      "version: 5.3.4p5. Actual version: ")
                    + c.text + "."})
                << c.text;
        }
    }
}

TEST(SerializedFileMetadataTests, OnlyTargetPlatformNineLoads)
{
    for (int32_t platform : {9, 5, -2})
    {
        SerializedFile written;
        FillTables(written, true);
        written.SetTargetPlatform(platform);
        TransferLogCapture log;
        SerializedFile read;
        EXPECT_EQ(Parse(read, Block(written, 9, 0, false), 9), platform == 9);
        // The platform is kept even when the load is refused, so a caller can still ask which
        // target the file was built for.
        EXPECT_EQ(read.GetTargetPlatform(), platform);
        if (platform != 9)
        {
            EXPECT_EQ(log.Messages(),
                std::vector<std::string> {
                    "The file can not be loaded because it was created for another build target that is not "
                    "compatible with this platform.\nPlease make sure to build AssetBundles using the build target "
                    "platform that it is used by.\nFile's Build target is: "
                    + std::to_string(platform) + "\n"});
        }
    }
}

TEST(SerializedFileMetadataTests, ObjectExtentsMustLieInsideTheDataRegion)
{
    const struct
    {
        uint32_t start;
        uint32_t size;
        uint32_t dataOffset;
        uint32_t dataEnd;
        // Start is relative to the data offset and the end is absolute. In the second row 70 + 10
        // + 20 = 100 just reaches the data end, and one byte more fails. In the fifth, 0xFFFFFFF0
        // + 0x20 wraps to 0x10, so the object ends at 0x20 and is accepted. In the last, 1 +
        // 0xFFFFFFFF no longer fits 32 bits.
        bool accepted;
    } cases[] = {
        {0, 0, 0, 0, true},
        {10, 20, 70, 100, true},
        {10, 21, 70, 100, false},
        {0xFFFFFFF0, 0x10, 0, 0xFFFFFFFF, false}, // the end does not fit 32 bits
        {0xFFFFFFF0, 0x10, 0x20, 0xFFFFFFFF, true}, // the start wraps as a 32-bit sum
        {0, 0xFFFFFFFF, 1, 0xFFFFFFFF, false},
    };
    for (const auto& c : cases)
    {
        SerializedFile written;
        written.SetVersionText("5.3.4p5");
        written.SetTargetPlatform(9);
        // In memory byteStart includes the data offset. The sum is done in 32 bits and may wrap,
        // just as the reader's does.
        written.GetObjects().push_back({1, c.start + c.dataOffset, c.size, 1, 1, -1, 0});
        TransferLogCapture log;
        SerializedFile read;
        EXPECT_EQ(Parse(read, Block(written, 15, c.dataOffset, false), 15, c.dataOffset, c.dataEnd), c.accepted)
            << c.start << " " << c.size;
        // A bad extent is reported through the return value alone, unlike a wrong version or
        // platform.
        EXPECT_TRUE(log.Messages().empty());
        if (c.accepted)
        {
            EXPECT_EQ(read.GetObjects()[0].byteStart, c.start + c.dataOffset);
        }
    }
}

// A SerializedFile holds one record per class id, so the duplicate has to be written by hand,
// field by field in block order. The conditions follow the format: a tree flag and type hash from
// 13, a script count from 11.
TEST(SerializedFileMetadataTests, ARepeatedClassIDKeepsTheLaterRecord)
{
    for (int version : {9, 11, 15})
    {
        // Two records of class 5: a full tree with hash 1, then a lone root with hash 2.
        dynamic_array<uint8_t> block(kMemTempAlloc);
        MetadataWriter writer(block, false);
        writer.WriteText("5.3.4p5");
        writer.Write(int32_t(9));
        if (version >= 13)
            writer.Write(uint8_t(1));
        writer.Write(int32_t(2));
        const TypeTreeOwner full = ComponentTree();
        const TypeTree lone;
        const TypeTree* trees[2] = {full.get(), &lone};
        for (int i = 0; i < 2; ++i)
        {
            writer.Write(int32_t(5));
            // Class 5 is not negative, so one hash follows the id and no script id. The loop index
            // makes the hashes 1 and 2.
            if (version >= 13)
                writer.WriteWords({uint32_t(i + 1), 0, 0, 0});
            trees[i]->Write(writer, version);
        }
        // Formats up to 13 have one more word between the types and the object count; leaving it
        // out would shift every later field.
        if (version <= 13)
            writer.Write(int32_t(0));
        writer.Write(int32_t(0));
        if (version >= 11)
            writer.Write(int32_t(0));
        writer.Write(int32_t(0));
        writer.WriteText("");

        SerializedFile read;
        ASSERT_TRUE(Parse(read, std::vector<uint8_t>(block.begin(), block.end()), version)) << version;
        ASSERT_EQ(read.GetTypeRecords().size(), 1u);
        const TypeRecord* record = read.FindTypeRecord(5);
        // One node means the lone root replaced the full tree instead of being merged with it or
        // dropped.
        EXPECT_EQ(record->tree->Nodes().size(), 1u) << version;
        if (version >= 13)
        {
            EXPECT_EQ(record->typeHash, MakeHash(2, 0));
        }
    }
}

// The search needs ascending path ids, and the table is filled by hand in that order. Misses are
// tried below the first id, in the gaps and above the last, and the largest id exceeds 32 bits so
// that a narrowed comparison would show.
TEST(SerializedFileMetadataTests, ObjectsAreFoundByBinarySearch)
{
    SerializedFile file;
    // The element type is spelled out because the literals differ in type, and a plain braced list
    // could not deduce a common one.
    for (int64_t id : std::initializer_list<int64_t> {-5, 1, 2, 40, 41, 1000000000000})
        file.GetObjects().push_back({id, 0, 0, 1, 1, -1, 0});
    for (int64_t id : std::initializer_list<int64_t> {-5, 1, 2, 40, 41, 1000000000000})
    {
        ASSERT_NE(file.FindObjectInfo(id), nullptr);
        EXPECT_EQ(file.FindObjectInfo(id)->pathID, id);
    }
    for (int64_t id : std::initializer_list<int64_t> {-6, 0, 3, 39, 42, 1000000000001})
        EXPECT_EQ(file.FindObjectInfo(id), nullptr) << id;
    EXPECT_EQ(SerializedFile().FindObjectInfo(1), nullptr);
}

TEST(SerializedFileMetadataTests, EveryTruncatedBlockFailsQuietly)
{
    SerializedFile written;
    FillTables(written, true);
    for (int version : {5, 9, 11, 13, 15})
    {
        const std::vector<uint8_t> block = Block(written, version, 0, version % 2 == 1);
        // A text may end at the block end: cuts inside the last path and the user text still parse.
        const size_t lastTexts = std::strlen("sharedassets0.assets") + 1 + 1;
        for (size_t length = 0; length + lastTexts < block.size(); ++length)
        {
            // The cut gets a vector of its own, so a read past its end leaves that allocation
            // instead of quietly finding the rest of the block.
            const std::vector<uint8_t> cut(block.begin(), block.begin() + long(length));
            TransferLogCapture log;
            SerializedFile read;
            EXPECT_FALSE(Parse(read, cut, version, 0, 0xFFFFFFFF, version % 2 == 1)) << version << " " << length;
        }
    }
}

TEST(SerializedFileMetadataTests, CountsTheBlockCannotHoldFailBeforeAnythingIsSized)
{
    SerializedFile written;
    written.SetVersionText("5.3.4p5");
    written.SetTargetPlatform(9);
    const std::vector<uint8_t> block = Block(written, 15, 0, false);
    // Object count at 13 + 4; script count and external count follow it.
    for (size_t at : {size_t(17), size_t(21), size_t(25)})
    {
        std::vector<uint8_t> hostile = block;
        const int32_t huge = 0x7FFFFFFF;
        std::memcpy(hostile.data() + at, &huge, 4);
        SerializedFile read;
        EXPECT_FALSE(Parse(read, hostile, 15)) << at;
        // A capacity of zero shows that the count was held against the bytes left before any
        // storage was reserved for it.
        EXPECT_EQ(read.GetObjects().capacity(), 0u);
    }
    // Negative counts read no entries.
    std::vector<uint8_t> negative = block;
    const int32_t minusOne = -1;
    // All three counts are changed at once. Since a negative count consumes no entries, the fields
    // behind it are still read at their proper places and the block parses.
    for (size_t at : {size_t(17), size_t(21), size_t(25)})
        std::memcpy(negative.data() + at, &minusOne, 4);
    SerializedFile read;
    EXPECT_TRUE(Parse(read, negative, 15));
    EXPECT_TRUE(read.GetObjects().empty());
    EXPECT_TRUE(read.GetExternals().empty());
}
