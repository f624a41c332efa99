#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/SerializedFile/BlockArray.h"
#include "Runtime/Serialization/SerializedFile/ExternalRef.h"
#include "Runtime/Serialization/SerializedFile/ObjectInfo.h"
#include "Runtime/Serialization/SerializedFile/ScriptTypeRef.h"
#include "Runtime/Serialization/SerializedFile/TypeRecord.h"

#include <cstddef>
#include <cstdint>
#include <map>

class CacheReaderBase;
class MetadataCursor;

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

private:
    template<bool kSwap>
    bool ParseMetadata(int version, uint32_t dataOffset, const uint8_t* block, size_t length, uint32_t dataEnd);
    bool ReadTypes(MetadataCursor& cursor, int version);
    bool ReadObjects(MetadataCursor& cursor, int version, uint32_t dataOffset, uint32_t dataEnd);
    bool CheckVersionText() const;
    bool ReadScriptTypes(MetadataCursor& cursor, int version);
    bool ReadExternals(MetadataCursor& cursor, int version);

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
};
