/*
 * Builds serialized files in memory, intact or deliberately damaged, and checks what happens when
 * they are opened and their objects read. Images come from SampleFile, a hand-filled
 * SerializedFile or the corpus, and tests patch them at fixed header offsets: metadata size at 0,
 * file size at 4, version at 8, data offset at 12, endianness at 16. They are then read directly
 * through InitializeRead, through the fuzz entry point, or through Manager(). Tests that change
 * the class layout write their file first and rebuild the registry afterwards, because the stored
 * layout has to be the old one.
 */
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/Tests/BigEndianSerializedFile.h"
#include "Runtime/Serialization/Tests/FuzzCorpus.h"
#include "Runtime/Serialization/Tests/SerializedFileFuzzInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace
{
// Overwrites four existing bytes, most significant first, so 0x01020304 is stored as 01 02 03 04.
// Nothing grows the vector, so at + 4 must not exceed its size.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

// Produces the 20-byte header alone. Bytes 16 to 19 stay zero, which marks little-endian metadata;
// a caller that wants another endianness sets byte 16 afterwards.
std::vector<uint8_t> ReadTestHeader(uint32_t metadataSize, uint32_t fileSize, uint32_t version, uint32_t dataOffset)
{
    std::vector<uint8_t> bytes(20, 0);
    PutBigEndian(bytes, 0, metadataSize);
    PutBigEndian(bytes, 4, fileSize);
    PutBigEndian(bytes, 8, version);
    PutBigEndian(bytes, 12, dataOffset);
    return bytes;
}

// A SerializedFile is given back through Release() rather than delete, so the unique_ptr needs
// this deleter. unique_ptr skips the deleter when it holds null, hence no check here.
struct FileReleaser
{
    void operator()(SerializedFile* file) const { file->Release(); }
};
using FilePtr = std::unique_ptr<SerializedFile, FileReleaser>;

// The same asset's layout with its fields reordered and one added: a class that changed since
// the file was written.
class PersistenceTestAssetV2 : public NamedObject
{
public:
    using Super = NamedObject;
    // Sharing the id and name with PersistenceTestAsset makes this class take its place once
    // registered: objects stored under that id are then created with this layout.
    static constexpr int kClassID = PersistenceTestAsset::kClassID;
    static constexpr const char* kClassName = "PersistenceTestAsset";
    int QueryClassID() const override { return kClassID; }
    static void RegisterClass() { RegisterObjectClass<PersistenceTestAssetV2, false>(); }

    PersistenceTestAssetV2(MemoryLabel label, ObjectCreationMode mode)
        : NamedObject(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Files written by PersistenceTestAsset hold the name, then m_Value, then the reference,
        // and no m_Added. Reading them in this order only works if fields are matched by name
        // instead of by position.
        Super::Transfer(transfer);
        transfer.Transfer(m_Other, "m_Other");
        transfer.Transfer(m_Added, "m_Added");
        transfer.Transfer(m_Value, "m_Value");
    }
    // 7 differs from the member's initial -1, so a test can tell an object that was reset before
    // reading from one that was merely constructed.
    void Reset() override { m_Added = 7; }

    int32_t m_Value = 0;
    PPtr<Object> m_Other;
    int32_t m_Added = -1;
};
RADIR_IMPLEMENT_RUN_TRANSFER(PersistenceTestAssetV2)
} // namespace

class SerializedFileReadTests : public PersistentManagerTest
{
protected:
    // Returns the code of InitializeRead: 0 for an opened file, non-zero for a refused one. With
    // kept set, the caller takes over the file whatever the result; otherwise it is released on
    // return. Each call rewrites the same "probe" path, so a kept file should be dropped before
    // the next call, as the loops here do by declaring it inside the body.
    int Open(const std::vector<uint8_t>& bytes, FilePtr* kept = nullptr)
    {
        const std::string path = PathTo("probe");
        WriteFileBytes(path, bytes);
        FilePtr file(SerializedFile::Create());
        const int result = file->InitializeRead(path.c_str(), ResourceImageGroup {}, 7168, 0, 0, ~uint64_t(0));
        if (kept != nullptr)
            *kept = std::move(file);
        return result;
    }

    // A small file of three assets with names and references, in the given format version.
    std::vector<uint8_t> SampleFile(int version)
    {
        // The values 1, 2 and 3 are all non-zero, so a field that was never read shows up as 0.
        // The names differ in length, down to an empty one, so the objects differ in size.
        PersistenceTestAsset* a = CreateAsset(1, "first");
        PersistenceTestAsset* b = CreateAsset(2, "a somewhat longer second name");
        PersistenceTestAsset* c = CreateAsset(3, "");
        // The references form a ring, a to b to c and back to a, so an object may point at one
        // written after it or before it.
        a->m_Other = b;
        b->m_Other = c;
        c->m_Other = a;
        SerializedFile* file = SerializedFile::Create();
        file->InitializeWrite(0);
        const InstanceID ids[] = {a->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID()};
        // Outside the persistent manager references are written as null; the layout is what counts.
        EXPECT_TRUE(file->WriteObject(*a, 1));
        EXPECT_TRUE(file->WriteObject(*b, 2));
        EXPECT_TRUE(file->WriteObject(*c, 4));
        dynamic_array<uint8_t> image;
        EXPECT_TRUE(file->BuildFileImage(image, version));
        file->Release();
        // The image already holds copies of the data, so the source objects can go. Their instance
        // ids were collected beforehand and are resolved one at a time.
        for (InstanceID id : ids)
            DestroyObjectNow(Object::IDToPointer(id));
        return std::vector<uint8_t>(image.begin(), image.end());
    }
};

TEST_F(SerializedFileReadTests, HeaderChecks)
{
    // The unpatched sample has to open first. Otherwise a -1 below might come from the sample
    // itself and not from the field a case changes.
    const std::vector<uint8_t> valid = SampleFile(15);
    ASSERT_EQ(Open(valid), 0);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int expected;
    };
    std::vector<Case> cases;
    // One byte short of the 20-byte header.
    cases.push_back({"shorter than the header", std::vector<uint8_t>(19, 0), -1});
    cases.push_back({"empty", {}, -1});
    {
        // Newer formats are refused before anything else is looked at.
        std::vector<uint8_t> bytes = ReadTestHeader(0x7FFFFFFF, 0x7FFFFFFF, 16, 0x7FFFFFFF);
        // The result 1 is kept apart from the -1 of damaged files. The other header fields are far
        // too large for a 20-byte file, so getting 1 shows that the version decided.
        cases.push_back({"version 16", bytes, 1});
    }
    {
        // The blocks below start again from a fresh copy of a good file and damage one thing, so
        // that a failure points at one check.
        std::vector<uint8_t> bytes = valid;
        PutBigEndian(bytes, 8, 1);
        cases.push_back({"version 1", bytes, -1});
    }
    {
        std::vector<uint8_t> bytes = valid;
        // In 32-bit arithmetic this size plus the 20-byte header wraps round to 19, which would
        // pass a bounds check done after the addition.
        PutBigEndian(bytes, 0, 0xFFFFFFFF);
        cases.push_back({"metadata size all ones", bytes, -1});
    }
    {
        std::vector<uint8_t> bytes = valid;
        // Byte 16 is 0 for little-endian and 1 for big-endian metadata; 2 is neither.
        bytes[16] = 2;
        cases.push_back({"endianness 2", bytes, -1});
        // Big-endian metadata, which would parse if any non-zero byte meant swapped.
        bytes = BigEndianCopy(valid, PathTo("scratch").c_str());
        // An empty result means no copy was made, and indexing byte 16 of it below would be out of
        // range.
        ASSERT_FALSE(bytes.empty());
        bytes[16] = 2;
        cases.push_back({"endianness 2 over big-endian metadata", bytes, -1});
    }
    {
        std::vector<uint8_t> bytes = valid;
        // Claims one byte more than is on disk, the smallest overstatement possible.
        PutBigEndian(bytes, 4, uint32_t(valid.size() + 1));
        cases.push_back({"file size past the end", bytes, -1});
    }
    {
        std::vector<uint8_t> bytes = valid;
        PutBigEndian(bytes, 4, 0);
        cases.push_back({"file size 0", bytes, -1});
    }
    {
        std::vector<uint8_t> bytes = valid;
        PutBigEndian(bytes, 12, uint32_t(valid.size() + 4));
        cases.push_back({"data offset past the file", bytes, -1});
    }
    {
        std::vector<uint8_t> bytes = valid;
        // The metadata size does not count the header, so a size equal to the whole file runs 20
        // bytes past its end.
        PutBigEndian(bytes, 0, uint32_t(valid.size()));
        cases.push_back({"metadata larger than the file", bytes, -1});
    }
    // Version 8 keeps its metadata at the end of the file, so its size is checked against a
    // different position than in version 15 and needs cases of its own.
    const std::vector<uint8_t> old = SampleFile(8);
    {
        std::vector<uint8_t> bytes = old;
        PutBigEndian(bytes, 0, uint32_t(old.size() + 1));
        cases.push_back({"version 8 metadata larger than the file", bytes, -1});
    }
    {
        std::vector<uint8_t> bytes = old;
        PutBigEndian(bytes, 0, 0);
        cases.push_back({"version 8 without metadata", bytes, -1});
    }
    for (const Case& test : cases)
        EXPECT_EQ(Open(test.bytes), test.expected) << test.what;
}

// Loads a version 8 file through the manager, which shows that metadata placed after the objects
// still leads to the right object bytes.
TEST_F(SerializedFileReadTests, Version8KeepsItsMetadataAtTheEnd)
{
    const std::vector<uint8_t> bytes = SampleFile(8);
    // OR-ing the four bytes of the field gives 0 only if all of them are 0, whatever their order.
    EXPECT_EQ(bytes[12] | bytes[13] | bytes[14] | bytes[15], 0) << "data offset";
    const std::string path = PathTo("old.assets");
    WriteFileBytes(path, bytes);

    ASSERT_EQ(LoadFileCompletely(path.c_str()), 0);
    // Path id 2 is the second asset of SampleFile, written with the value 2 and the long name.
    PersistenceTestAsset* second = static_cast<PersistenceTestAsset*>(
        Object::IDToPointer(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2)));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_Value, 2);
    EXPECT_STREQ(second->GetName(), "a somewhat longer second name");
}

// Checks swapping against bytes written out by hand, so that it does not depend on the
// BigEndianCopy helper the next test uses.
TEST_F(SerializedFileReadTests, BigEndianFilesAreReadSwapped)
{
    // The asset's own value is 0, while the bytes below hold 0x01020304. The value read back can
    // therefore only come from the hand-written object.
    PersistenceTestAsset* asset = CreateAsset(0, "Big");
    // This file is never saved. It is filled just far enough to produce metadata that describes
    // one object of this class.
    FilePtr layout(SerializedFile::Create());
    layout->InitializeWrite(0);
    ASSERT_TRUE(layout->WriteObject(*asset, 1));
    dynamic_array<uint8_t> metadata;
    layout->WriteMetadata(metadata, 15, 0, true);

    // A name length of 3, "Big" with one padding byte, the value, then 12 zero bytes for a null
    // reference: 4 + 4 + 4 + 12 = 24 bytes, each number most significant byte first.
    const std::vector<uint8_t> object
        = {0, 0, 0, 3, 'B', 'i', 'g', 0, 0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The metadata carries the size WriteObject recorded. If the class gains a field, this stops
    // the test before it reads bytes that no longer match.
    ASSERT_EQ(layout->GetObjects()[0].byteSize, object.size());
    // Rounds the end of the metadata up to a multiple of 16. With 101 bytes of metadata, 20 + 101
    // = 121 becomes 128.
    const uint32_t dataOffset = uint32_t((20 + metadata.size() + 15) & ~size_t(15));
    std::vector<uint8_t> bytes
        = ReadTestHeader(uint32_t(metadata.size()), uint32_t(dataOffset + object.size()), 15, dataOffset);
    // The endianness byte has to agree with the metadata, which WriteMetadata was asked to swap
    // above.
    bytes[16] = 1;
    bytes.insert(bytes.end(), metadata.begin(), metadata.end());
    // Fills the gap between metadata and data with zeros, so that the object starts exactly at the
    // offset the header gives.
    bytes.resize(dataOffset, 0);
    bytes.insert(bytes.end(), object.begin(), object.end());
    const std::string path = PathTo("big");
    WriteFileBytes(path, bytes);

    SerializedFile* file = Manager().GetSerializedFile(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsBigEndian());
    PersistenceTestAsset* read = static_cast<PersistenceTestAsset*>(
        DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1)));
    ASSERT_NE(read, nullptr);
    // Read without swapping, the same four bytes would give 0x04030201.
    EXPECT_EQ(read->m_Value, 0x01020304);
    EXPECT_STREQ(read->GetName(), "Big");
}

// Whole files swapped value by value read into the same objects, in the class's own layout and
// field by field after the layout changed.
TEST_F(SerializedFileReadTests, BigEndianCopiesReadLikeTheOriginals)
{
    const std::vector<uint8_t> little = SampleFile(15);
    const std::vector<uint8_t> big = BigEndianCopy(little, PathTo("scratch").c_str());
    ASSERT_EQ(big.size(), little.size());
    // Equal sizes but different bytes: the values were swapped in place. Were the copies
    // identical, the comparison below would prove nothing.
    ASSERT_NE(big, little);
    const std::string paths[2] = {PathTo("little"), PathTo("big")};
    WriteFileBytes(paths[0], little);
    WriteFileBytes(paths[1], big);
    // The matching layout has to come first, because the registry is not put back once V2 has been
    // registered.
    for (bool changedLayout : {false, true})
    {
        if (changedLayout)
            RebuildRegistry({&PersistenceTestAssetV2::RegisterClass});
        // Both files are opened anew in each pass, after the registry is settled, so no state from
        // the other layout carries over.
        FilePtr files[2];
        for (int i = 0; i < 2; ++i)
        {
            files[i].reset(SerializedFile::Create());
            ASSERT_EQ(files[i]->InitializeRead(paths[i].c_str(), ResourceImageGroup {}, 7168, 0, 0, ~uint64_t(0)), 0);
            EXPECT_EQ(files[i]->IsBigEndian(), i == 1);
        }
        for (const ObjectInfo& info : files[0]->GetObjects())
        {
            std::pair<int32_t, std::string> read[2];
            for (int i = 0; i < 2; ++i)
            {
                // Creates whichever class is registered under the id: PersistenceTestAsset in the
                // first pass, V2 in the second. The cast that reads m_Value below has to follow
                // the same choice.
                NamedObject* object = static_cast<NamedObject*>(
                    Object::CreateByClassID(321, 0, kMemBaseObject, kCreateObjectDefault));
                bool safeRead = false;
                EXPECT_NE(files[i]->ReadObject(info.pathID, false, false, *object, safeRead), nullptr);
                const int32_t value = changedLayout ? static_cast<PersistenceTestAssetV2*>(object)->m_Value
                                                    : static_cast<PersistenceTestAsset*>(object)->m_Value;
                // The name is copied into a std::string here because the object is destroyed on
                // the next line.
                read[i] = {value, object->GetName()};
                DestroyObjectNow(object);
            }
            // If neither file delivered the field, both values would be 0 and compare equal. The
            // sample values are 1, 2 and 3, so zero means nothing was read.
            EXPECT_NE(read[0].first, 0) << info.pathID;
            EXPECT_EQ(read[0], read[1]) << info.pathID << " changed layout " << changedLayout;
        }
    }
}

TEST_F(SerializedFileReadTests, ChangedLayoutIsReadFieldByFieldAfterAReset)
{
    const std::string path = PathTo("changed");
    PersistenceTestAsset* asset = CreateAsset(42, "Old");
    WriteAndForget(path, {{asset, 1}});
    // Swapping the class between writing and reading leaves the file with the old layout and the
    // program with the new one.
    RebuildRegistry({&PersistenceTestAssetV2::RegisterClass});

    SerializedFile* file = Manager().GetSerializedFile(path.c_str());
    ASSERT_NE(file, nullptr);
    PersistenceTestAssetV2* read
        = static_cast<PersistenceTestAssetV2*>(Object::CreateByClassID(321, 0, kMemBaseObject, kCreateObjectDefault));
    bool safeRead = false;
    EXPECT_NE(file->ReadObject(1, false, true, *read, safeRead), nullptr);
    // Set by ReadObject when it had to match fields by name because the stored layout differs from
    // the class.
    EXPECT_TRUE(safeRead);
    EXPECT_EQ(read->m_Value, 42);
    EXPECT_STREQ(read->GetName(), "Old");
    // The file has no m_Added, so the value must be the 7 from Reset(); -1 would mean that Reset()
    // was not called before the fields were read.
    EXPECT_EQ(read->m_Added, 7);
    EXPECT_TRUE(read->IsPersistent());
}

// Checks the class id reported for an object after opening, which can differ from the stored one:
// some ids are replaced outright, and 114 becomes 218 when its script reference matches.
TEST_F(SerializedFileReadTests, ScriptAndClassFixUps)
{
    struct Case
    {
        const char* what;
        int classID;
        int32_t scriptFileID;
        int64_t scriptPathID;
        const char* externalPath;
        uint32_t guid2;
        int expected;
    };
    // Script file id 1 means the first external reference and 0 the file itself. The first row
    // matches by path and the second by guid[2] being 14 although the path differs. The next three
    // change one condition each, the case of a letter, the path id or the file id, and so stay
    // 114.
    const Case cases[] = {
        {"default resources by path", 114, 1, 12000, "library/radir default resources", 0, 218},
        {"default resources by identifier", 114, 1, 12000, "elsewhere", 14, 218},
        {"path compared exactly", 114, 1, 12000, "Library/radir default resources", 0, 114},
        {"other path id", 114, 1, 12001, "library/radir default resources", 0, 114},
        {"script in the file itself", 114, 0, 12000, "library/radir default resources", 0, 114},
        {"241", 241, 0, 0, "x", 0, 240},
        {"243", 243, 0, 0, "x", 0, 273},
        {"245", 245, 0, 0, "x", 0, 272},
        {"1012", 1012, 0, 0, "x", 0, 1011},
        {"unchanged", 28, 0, 0, "x", 0, 28},
    };
    for (const Case& test : cases)
    {
        FilePtr source(SerializedFile::Create());
        source->InitializeWrite(0);
        source->SetHasTypeTrees(false);
        source->GetOrCreateTypeRecord(test.classID);
        source->GetScriptTypes().push_back(ScriptTypeRef {test.scriptFileID, test.scriptPathID});
        source->AddExternalReference(test.externalPath).guid[2] = test.guid2;
        // Offset and size are 0 because only the object table matters here; no object is read.
        // Class 114 uses entry 0 of the script references, the others -1 for none.
        source->GetObjects().push_back(
            ObjectInfo {1, 0, 0, test.classID, uint16_t(test.classID), int16_t(test.classID == 114 ? 0 : -1), 0});
        dynamic_array<uint8_t> image;
        ASSERT_TRUE(source->BuildFileImage(image, 15));
        FilePtr read;
        ASSERT_EQ(Open(std::vector<uint8_t>(image.begin(), image.end()), &read), 0) << test.what;
        EXPECT_EQ(read->GetClassID(1), test.expected) << test.what;
    }
}

// An entry whose type or script the metadata cannot name is left out with an error that names
// the file and the path id; the file's other objects load.
TEST_F(SerializedFileReadTests, EntriesTheMetadataCannotDescribeAreLeftOutAndTheRestLoads)
{
    struct Case
    {
        int version;
        int32_t typeID;
        int16_t scriptTypeIndex;
        const char* reason;
    };
    // The first two rows name type ids that have no record. There is one script reference, so
    // index 0 is valid and -1 means none; 1 and -2 fall on either side of that. The last row needs
    // version 12, where a negative type id without type trees is refused for its own reason.
    const Case cases[] = {
        {15, 77, -1, "its type id 77 names no type record"},
        {15, -3, 0, "its type id -3 names no type record"},
        {15, 28, 1, "its script type index 1 is past the file's 1 script references"},
        {15, 28, -2, "its script type index -2 is past the file's 1 script references"},
        {12, -1, 0, "its type id -1 is a script type, which a file without type trees of format 12 cannot name"},
    };
    for (const Case& test : cases)
    {
        FilePtr source(SerializedFile::Create());
        source->InitializeWrite(0);
        source->SetHasTypeTrees(false);
        source->GetOrCreateTypeRecord(28);
        source->GetScriptTypes().push_back(ScriptTypeRef {0, 5});
        // Negative type ids stand for script types, which go with class 114.
        const uint16_t classID = test.typeID < 0 ? 114 : 28;
        source->GetObjects().push_back(ObjectInfo {1, 0, 0, test.typeID, classID, test.scriptTypeIndex, 0});
        // An intact second entry after the bad one, to show that leaving one out does not stop the
        // table from being read.
        source->GetObjects().push_back(ObjectInfo {2, 0, 0, 28, 28, -1, 0});
        dynamic_array<uint8_t> image;
        ASSERT_TRUE(source->BuildFileImage(image, test.version));

        // Created after the image is built and anew for each case, so the message found belongs to
        // this file's opening.
        LogCapture log;
        FilePtr read;
        ASSERT_EQ(Open(std::vector<uint8_t>(image.begin(), image.end()), &read), 0) << test.reason;
        EXPECT_TRUE(log.Contains(
            "The object at path id 1 in the file '" + PathTo("probe") + "' is not loaded: " + test.reason + "."))
            << test.reason;
        EXPECT_FALSE(read->HasObject(1)) << test.reason;
        EXPECT_EQ(read->GetClassID(2), 28) << test.reason;
    }
}

// In version 10 the script reference can only be found by walking the type tree to m_Script and
// reading the object's bytes there, so the test builds both the tree and those bytes by hand.
TEST_F(SerializedFileReadTests, OldFilesFindTheScriptInsideTheBehaviourBytes)
{
    for (int version : {10, 11})
    {
        FilePtr source(SerializedFile::Create());
        source->InitializeWrite(0);
        TypeRecord& record = source->GetOrCreateTypeRecord(114);
        record.tree = NewStoredTypeTree();
        TypeTree& tree = *record.tree;
        tree.SetType(tree.Root(), "MonoBehaviour");
        tree.SetName(tree.Root(), "Base");
        struct Field
        {
            const char* name;
            const char* type;
            int32_t size;
            uint32_t flags;
        };
        // The alignment flag on the one-byte m_Enabled is what moves m_Script from 13 to 16.
        // Changing a size or flag here means changing the offset used for the script bytes below.
        for (const Field& field : {Field {"m_GameObject", "PPtr<GameObject>", 12, 0u},
                 Field {"m_Enabled", "UInt8", 1, uint32_t(kMetaAlignBytes)},
                 Field {"m_Script", "PPtr<MonoScript>", 12, 0u}})
        {
            TypeTreeIterator node = tree.AddChild(tree.Root());
            tree.SetName(node, field.name);
            tree.SetType(node, field.type);
            tree.Nodes()[node.Index()].m_ByteSize = field.size;
            tree.Nodes()[node.Index()].m_MetaFlag = field.flags;
        }
        source->AddExternalReference("library/radir default resources");
        // The script reference's bytes sit at 16: 12 + 1, rounded up to 4.
        source->GetObjects().push_back(ObjectInfo {1, 0, 28, 114, 114, -1, 0});
        dynamic_array<uint8_t> image;
        ASSERT_TRUE(source->BuildFileImage(image, version));
        std::vector<uint8_t> bytes(image.begin(), image.end());
        // The image ends without object data, since the entry was added by hand. The 28 bytes are
        // the 16 before m_Script plus its 12, and the header's file size has to grow with them.
        bytes.resize(bytes.size() + 28, 0);
        PutBigEndian(bytes, 4, uint32_t(bytes.size()));
        const size_t dataOffset
            = size_t(bytes[12]) << 24 | size_t(bytes[13]) << 16 | size_t(bytes[14]) << 8 | bytes[15];
        // A reference is a 4-byte file id and an 8-byte path id. These 8 bytes fill the file id
        // and the low half of the path id; the high half keeps the zeros added by resize.
        const int32_t script[2] = {1, 12000};
        std::memcpy(bytes.data() + dataOffset + 16, script, 8);

        FilePtr read;
        ASSERT_EQ(Open(bytes, &read), 0) << version;
        // Version 11 files carry the script index in their object table, which says "none" here.
        EXPECT_EQ(read->GetClassID(1), version == 10 ? 218 : 114) << version;
    }
}

// Feeds many damaged variants of two good files to the reader. The point is that every read
// returns with a known code, not which code a given variant gets.
TEST_F(SerializedFileReadTests, CorruptFilesFailOrReadWithoutHarm)
{
    const std::vector<uint8_t> valid = SampleFile(15);
    const std::vector<uint8_t> old = SampleFile(8);
    std::vector<std::vector<uint8_t>> variants;
    for (const std::vector<uint8_t>* source : {&valid, &old})
    {
        // Truncated copies in steps of 11 bytes, from an empty file upwards.
        for (size_t length = 0; length < source->size(); length += 11)
            variants.emplace_back(source->begin(), source->begin() + ptrdiff_t(length));
        const size_t step = source == &valid ? 1 : 4;
        for (size_t at = 0; at < source->size(); at += step)
        {
            std::vector<uint8_t> flipped = *source;
            // Inverts the whole byte at even offsets and only its top bit at odd ones, which turns
            // small numbers into large or negative ones.
            flipped[at] ^= at % 2 == 0 ? 0xFF : 0x80;
            variants.push_back(flipped);
        }
    }
    // A fixed seed makes the generator give the same sequence on every run, so a failing variant
    // can be reproduced.
    std::mt19937 random(12345);
    for (int i = 0; i < 60; ++i)
    {
        std::vector<uint8_t> mangled = valid;
        for (int j = 0; j < 4; ++j)
            mangled[random() % mangled.size()] = uint8_t(random());
        variants.push_back(mangled);
    }

    LogCapture log;
    const std::string path = PathTo("fuzzed");
    int opened = 0;
    for (const std::vector<uint8_t>& bytes : variants)
    {
        const int result = RunSerializedFileInput(bytes.data(), bytes.size(), path.c_str());
        ASSERT_TRUE(result == 0 || result == -1 || result == 1);
        opened += result == 0 ? 1 : 0;
    }
    // A sample through the manager too: produce, read, integrate and awaken what a damaged file holds.
    for (size_t i = 0; i < variants.size(); i += 17)
    {
        // The manager finds files by path, so each variant gets a path of its own instead of
        // meeting the state of an earlier one. Since i grows by 17 its parity alternates, and both
        // load modes are used.
        const std::string managed = PathTo("managed" + std::to_string(i));
        WriteFileBytes(managed, variants[i]);
        Manager().LoadFileCompletely(managed.c_str(), nullptr, nullptr, i % 2 == 0 ? kLoadFileSceneMode : 0, nullptr);
        Manager().AwakeAllThreadedObjects();
    }
    // If every variant were refused at the header, the code behind it would go untested, so at
    // least one must open.
    EXPECT_GT(opened, 0);
}

// The classes the whole-file fuzz target of this library reads into.
class SerializedFileFindingTests : public SceneFileTest
{
protected:
    // Adds to the base fixture's classes instead of replacing them, so scene objects in the inputs
    // can still be created.
    std::vector<ClassRegistration> Classes() const override
    {
        std::vector<ClassRegistration> classes = SceneFileTest::Classes();
        classes.push_back(&PreloadData::RegisterClass);
        classes.push_back(&ResourceManager::RegisterClass);
        return classes;
    }
};

// Inputs that once broke the whole-file read: arrays of a billion elements that take no bytes
// (the skip walk never moved, for seconds per object), and an object of an abstract class. Each
// file is damaged beyond that, so each is reported corrupted.
TEST_F(SerializedFileFindingTests, FuzzFindingsReadWithoutHarm)
{
    struct Case
    {
        const char* file;
        bool corrupted;
    };
    const Case cases[] = {
        {"SerializedFile/serialized-array-stall-1.bin", true},
        {"SerializedFile/serialized-array-stall-2.bin", true},
        {"SerializedFile/serialized-abstract-class.bin", true},
    };
    const std::string path = PathTo("finding");
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = ReadCorpusFile(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        LogCapture log;
        // 0 means the file opened: the damage lies in the objects and shows up in the log, not in
        // the result.
        EXPECT_EQ(RunSerializedFileInput(bytes.data(), bytes.size(), path.c_str()), 0) << c.file;
        EXPECT_EQ(log.Contains("[Position out of bounds!]"), c.corrupted) << c.file;
    }
}
