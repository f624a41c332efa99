#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/FileLocalObjectID.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/Serialization/SerializedFile/BlockArray.h"
#include "Runtime/Serialization/SerializedFile/ExternalRef.h"
#include "Runtime/Serialization/SerializedFile/ObjectInfo.h"
#include "Runtime/Serialization/SerializedFile/ScriptTypeRef.h"
#include "Runtime/Serialization/SerializedFile/TypeRecord.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>

class CacheReaderBase;
class MetadataCursor;
class Object;

// One open serialized file: the tables its metadata block lists (type records with their stored
// trees, objects, script types, external references) and the state of reading it. The block is
// parsed once, right after the header checks, in the file's byte order.
//
// Not shared while it is filled; afterwards read from one thread at a time under the persistent
// manager's lock.
class SerializedFile
{
public:
    enum Options : uint32_t
    {
        kSkipVersionCheck = 1u << 24, // the built-in resource files
        kWriteWithoutTypeTrees = 1u << 27, // writing: the file lists its types by hash alone
    };

    static constexpr int kExternalBlockSize = 1024;
    static constexpr int32_t kSupportedTargetPlatform = 9;
    using TypeRecordMap = std::map<int32_t, TypeRecord>;
    using ExternalArray = BlockArray<ExternalRef, kExternalBlockSize>;

    SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // ---- Metadata -----------------------------------------------------------------------------
    // Parses [block, block + length) of a little-endian (ReadMetadata) or big-endian file. The
    // data offset is added to every stored object start; dataEnd bounds the objects' bytes.
    // False on any failure; the tables are then partly filled and the file is to be discarded.
    bool ReadMetadata(int version, uint32_t dataOffset, const uint8_t* block, size_t length, uint32_t dataEnd);
    bool ReadMetadataSwapped(int version, uint32_t dataOffset, const uint8_t* block, size_t length, uint32_t dataEnd);
    // One record of the types section from format 13 on.
    static bool ReadTypeRecord(
        TypeRecord& record, int version, bool hasTypeTrees, int32_t classID, MetadataCursor& cursor);

    // The block that ReadMetadata (or, bigEndian, ReadMetadataSwapped) parses back into these
    // tables, appended to output. Object starts are stored relative to dataOffset.
    void WriteMetadata(dynamic_array<uint8_t>& output, int version, uint32_t dataOffset, bool bigEndian) const;

    // ---- Tables -------------------------------------------------------------------------------
    // Binary search: the object table is in ascending path-id order as files store it.
    const ObjectInfo* FindObjectInfo(int64_t pathID) const;
    TypeRecord& GetOrCreateTypeRecord(int32_t classID);
    const TypeRecord* FindTypeRecord(int32_t classID) const;

    const dynamic_array<ObjectInfo>& GetObjects() const { return m_Objects; }
    dynamic_array<ObjectInfo>& GetObjects() { return m_Objects; }
    const TypeRecordMap& GetTypeRecords() const { return m_Types; }
    const dynamic_array<ScriptTypeRef>& GetScriptTypes() const { return m_ScriptTypes; }
    dynamic_array<ScriptTypeRef>& GetScriptTypes() { return m_ScriptTypes; }
    const ExternalArray& GetExternals() const { return m_Externals; }
    ExternalArray& GetExternals() { return m_Externals; }
    ExternalRef& AddExternalReference(const char* path);

    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    void SetTargetPlatform(int32_t platform) { m_TargetPlatform = platform; }
    bool HasTypeTrees() const { return m_HasTypeTrees; }
    void SetHasTypeTrees(bool has) { m_HasTypeTrees = has; }
    const CoreString& GetVersionText() const { return m_VersionText; }
    void SetVersionText(const char* text) { m_VersionText = text; }

    // ---- Reading state ------------------------------------------------------------------------
    uint32_t GetOptions() const { return m_Options; }
    void SetOptions(uint32_t options) { m_Options = options; }
    // The block reader of the file; its path names the file in messages. Not owned here.
    CacheReaderBase* GetReader() const { return m_Reader; }
    void SetReader(CacheReaderBase* reader) { m_Reader = reader; }
    const char* GetPathName() const;

    // ---- Object reading (SerializedFileRead.cpp) -----------------------------------------------
    // A file starts with one reference; the Release that drops the last destroys it.
    static SerializedFile* Create(MemoryLabel label = kMemSerialization);
    void Retain();
    void Release();
    // Opens the file for reading and checks its header: 0 success, 1 a format version newer than
    // this engine reads, -1 anything else. `size` ~0 means up to the end of the physical file.
    int InitializeRead(const char* path, const ResourceImageGroup& images, size_t blockSize, uint32_t options,
        uint64_t start, uint64_t size);
    // Fills the object from its stored bytes; returns the stored tree of its type (null when the
    // file has none) and whether the tree-driven reader was used.
    const TypeTree* ReadObject(int64_t pathID, bool threaded, bool persistent, Object& object, bool& safeRead);
    // The same for an entry of this file's object table, found once by a caller that reads many.
    const TypeTree* ReadObject(const ObjectInfo& info, bool threaded, bool persistent, Object& object, bool& safeRead);
    bool HasObject(int64_t pathID) const { return FindObjectInfo(pathID) != nullptr; }
    // -1 for a path id the file does not hold.
    int GetClassID(int64_t pathID) const;
    // Class id, script reference ({-1, 0} without one) and memory label to create the object with.
    bool GetProduceData(int64_t pathID, int& classID, FileLocalObjectID& script, MemoryLabel& label) const;
    void GetProduceData(const ObjectInfo& info, int& classID, FileLocalObjectID& script, MemoryLabel& label) const;
    int64_t GetHighestPathID() const;
    // Path ids of the objects whose class can be created.
    void GetAllPathIDs(dynamic_array<int64_t>& pathIDs) const;
    const TypeTree* GetStoredTypeTree(int64_t pathID) const;
    static bool IsScriptTypeID(int32_t typeID) { return typeID < 0; }
    size_t GetExternalReferenceCount() const { return m_Externals.size(); }
    const char* GetExternalReferencePath(size_t index) const { return m_Externals[index].path.c_str(); }
    bool IsBigEndian() const { return m_SwapEndian; }
    void SetObjectMemoryLabel(MemoryLabel label) { m_ObjectMemoryLabel = label; }

    // ---- Writing (SerializedFileWrite.cpp) ----------------------------------------------------
    // Little-endian, with type trees unless kWriteWithoutTypeTrees, for this engine's version and
    // platform.
    void InitializeWrite(uint32_t options);
    // Appends the object's bytes in its current layout; references go through the persistent
    // manager's write-side conversion.
    bool WriteObject(Object& object, int64_t pathID);
    // Header, metadata and object bytes; versions below 9 put the metadata at the end.
    bool BuildFileImage(dynamic_array<uint8_t>& output, int version = kWriteFormatVersion);
    bool WriteToFile(const char* path, int version = kWriteFormatVersion);
    static constexpr int kWriteFormatVersion = 15;

private:
    template<bool kSwap>
    bool ParseMetadata(int version, uint32_t dataOffset, const uint8_t* block, size_t length, uint32_t dataEnd);
    bool ReadTypes(MetadataCursor& cursor, int version);
    bool ReadObjects(MetadataCursor& cursor, int version, uint32_t dataOffset, uint32_t dataEnd);
    bool CheckVersionText() const;
    bool ReadScriptTypes(MetadataCursor& cursor, int version);
    bool ReadExternals(MetadataCursor& cursor, int version);
    // The type id and script type index an object is written under; false when its tree cannot
    // be made.
    bool ChooseWriteType(Object& object, int classID, int32_t& typeID, int16_t& scriptTypeIndex);
    bool ChooseScriptWriteType(
        Object& object, InstanceID script, const Hash128& scriptID, int32_t& typeID, int16_t& scriptTypeIndex);

    // Tables of the metadata.
    dynamic_array<ObjectInfo> m_Objects;
    TypeRecordMap m_Types;
    dynamic_array<ScriptTypeRef> m_ScriptTypes;
    ExternalArray m_Externals;
    CoreString m_VersionText;
    int32_t m_TargetPlatform = -2;
    bool m_HasTypeTrees = false;

    uint32_t m_Options = 0;
    CacheReaderBase* m_Reader = nullptr;

    // Reading and writing side (SerializedFileRead.cpp, SerializedFileWrite.cpp).
    struct OwnedReadResources
    {
        CacheReaderBase* reader = nullptr;
        ResourceImageGroup images;
        OwnedReadResources() = default;
        OwnedReadResources(const OwnedReadResources&) = delete;
        OwnedReadResources& operator=(const OwnedReadResources&) = delete;
        ~OwnedReadResources();
    };
    int ReadHeader();
    bool ExtractScriptReferences();
    void DropUndescribedObjects(int version);
    void CompareScriptLayout(const ObjectInfo& info, bool threaded, Object& object, TypeRecord& record);
    void ResolveScriptTypes();

    OwnedReadResources m_ReadResources;
    uint64_t m_StartOffset = 0;
    uint64_t m_AvailableSize = 0;
    bool m_SwapEndian = false;
    MemoryLabel m_ObjectMemoryLabel = kMemBaseObject;
    MemoryLabel m_SelfLabel = kMemSerialization;
    std::atomic<int32_t> m_ReferenceCount {1};
    dynamic_array<uint8_t> m_WriteData = dynamic_array<uint8_t>(kMemSerialization);
};
