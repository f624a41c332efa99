// The writing side of a serialized file: objects streamed in the current layout, their type
// trees, and the whole file image (header, metadata, object bytes).
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileHeader.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/SerializedFile/ScriptTypeHooks.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <algorithm>

namespace
{
constexpr uint32_t kObjectAlignment = 8;
constexpr uint32_t kDataAlignment = 16;

size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

void PutBigEndian(uint8_t* at, uint32_t value)
{
    value = __builtin_bswap32(value);
    std::memcpy(at, &value, 4);
}
} // namespace

void SerializedFile::InitializeWrite(uint32_t options)
{
    SetOptions(options);
    SetHasTypeTrees((options & kWriteWithoutTypeTrees) == 0);
    SetTargetPlatform(kSupportedTargetPlatform);
    SetVersionText("5.3.4p5");
}

bool SerializedFile::WriteObject(Object& object, int64_t pathID)
{
    const int classID = object.GetClassID() != 0 ? object.GetClassID() : object.QueryClassID();
    int32_t typeID = classID;
    int16_t scriptTypeIndex = -1;
    if (!ChooseWriteType(object, classID, typeID, scriptTypeIndex))
        return false;

    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(GetOptions() | kTransferPersistentReferences, kSupportedTargetPlatform);
    transfer.SetWriter(writer);
    object.RunTransfer(transfer);
    if (!transfer.Complete())
        return false;

    const size_t length = writer.GetFileLength();
    const size_t start = AlignUp(m_WriteData.size(), kObjectAlignment);
    if (start + length > UINT32_MAX)
        return false;
    MemoryCacherReadBlocks blocks(writer.GetBlocks(), uint32_t(length), writer.GetCacheSize());
    // A reader that trusts the stored tree must land exactly on the object's end; an object its
    // record's tree does not describe would be garbage to it, so the file is not written at all.
    // (A file without trees is read by the current layouts; its readers check their sizes.)
    const TypeRecord* record = FindTypeRecord(typeID);
    if (HasTypeTrees() && record != nullptr && record->tree != nullptr)
    {
        TypeTreeReadTransfer walk(record->tree->Root(), blocks, 0, length, 0, kMemSerialization);
        const size_t described = walk.MeasureStoredObject();
        if (described != length)
        {
            RADIR_LOG_ERROR(FormatString("The object at path id %lld (%s) takes %d bytes, but the type tree stored "
                                         "for its type %d describes %d; it cannot be stored.",
                (long long)pathID, Object::ClassNameOf(classID), int(length), int(typeID), int(described))
                                .c_str());
            return false;
        }
    }

    // Grown geometrically: a file of many small objects must not copy its data once per object.
    if (m_WriteData.capacity() < start + length)
        m_WriteData.reserve(std::max(start + length, m_WriteData.capacity() * 2));
    m_WriteData.resize_initialized(start + length, uint8_t(0));
    if (length != 0)
        ReadFileCache(blocks, m_WriteData.data() + start, 0, length);
    m_Objects.push_back(
        ObjectInfo {pathID, uint32_t(start), uint32_t(length), typeID, uint16_t(classID), scriptTypeIndex, 0});
    return true;
}

// A class's objects share one stored tree, except script behaviours: their layout is their
// script class's, so each script gets a record of its own under a negative id, carrying the
// script's id and the hash of its tree, and each behaviour names its script reference.
bool SerializedFile::ChooseWriteType(Object& object, int classID, int32_t& typeID, int16_t& scriptTypeIndex)
{
    typeID = classID;
    scriptTypeIndex = -1;
    InstanceID script = 0;
    Hash128 scriptID;
    const ScriptTypeHooks* hooks = GetScriptTypeHooks();
    if (classID == kMonoBehaviourClassID && hooks != nullptr && hooks->scriptOf(object, script, scriptID))
        return ChooseScriptWriteType(object, script, scriptID, typeID, scriptTypeIndex);

    TypeRecord& record = GetOrCreateTypeRecord(classID);
    if (record.tree != nullptr)
        return true;
    // A class whose tree would name nothing is refused rather than stored with a nameless root.
    auto tree = NewStoredTypeTree();
    if (!GenerateTypeTree(object, *tree, GetOptions()))
        return false;
    record.tree = std::move(tree);
    return true;
}

bool SerializedFile::ChooseScriptWriteType(
    Object& object, InstanceID script, const Hash128& scriptID, int32_t& typeID, int16_t& scriptTypeIndex)
{
    FileLocalObjectID reference {0, 0};
    InstanceIDToFileLocalObjectID(script, reference);
    auto found = std::find_if(m_ScriptTypes.begin(), m_ScriptTypes.end(),
        [&](const ScriptTypeRef& entry)
        { return entry.localSerializedFileIndex == reference.fileID && entry.pathID == reference.pathID; });
    if (found == m_ScriptTypes.end())
    {
        if (m_ScriptTypes.size() >= size_t(INT16_MAX))
            return false;
        m_ScriptTypes.push_back(ScriptTypeRef {reference.fileID, reference.pathID});
        found = m_ScriptTypes.end() - 1;
    }
    scriptTypeIndex = int16_t(found - m_ScriptTypes.begin());

    int32_t lowest = 0;
    for (const auto& [id, stored] : m_Types)
    {
        if (id >= 0)
            continue;
        if (stored.scriptID == scriptID)
        {
            typeID = id;
            return true;
        }
        lowest = std::min(lowest, id);
    }
    auto tree = NewStoredTypeTree();
    if (!GenerateTypeTree(object, *tree, GetOptions()))
        return false;
    typeID = lowest - 1;
    TypeRecord& record = GetOrCreateTypeRecord(typeID);
    record.scriptID = scriptID;
    record.typeHash = HashTypeTree(tree->Root());
    record.tree = std::move(tree);
    return true;
}

bool SerializedFile::BuildFileImage(dynamic_array<uint8_t>& output, int version)
{
    std::sort(m_Objects.begin(), m_Objects.end(),
        [](const ObjectInfo& a, const ObjectInfo& b) { return a.pathID < b.pathID; });
    for (size_t i = 1; i < m_Objects.size(); ++i)
    {
        if (m_Objects[i].pathID == m_Objects[i - 1].pathID)
            return false;
    }

    // Object starts are kept relative to the data until the layout is known.
    const bool metadataAtEnd = version < 9;
    dynamic_array<uint8_t> metadata(kMemSerialization);
    if (metadataAtEnd)
    {
        metadata.push_back(0);
        for (ObjectInfo& info : m_Objects)
            info.byteStart += kSerializedFileHeaderSize;
    }
    WriteMetadata(metadata, version, 0, false);

    const size_t dataOffset = metadataAtEnd ? kSerializedFileHeaderSize : AlignUp(kSerializedFileHeaderSize + metadata.size(), kDataAlignment);
    const size_t fileSize
        = metadataAtEnd ? kSerializedFileHeaderSize + m_WriteData.size() + metadata.size() : dataOffset + m_WriteData.size();
    if (fileSize > UINT32_MAX)
        return false;

    output.clear();
    output.resize_initialized(fileSize, uint8_t(0));
    uint8_t* header = output.data();
    PutBigEndian(header + 0, uint32_t(metadata.size()));
    PutBigEndian(header + 4, uint32_t(fileSize));
    PutBigEndian(header + 8, uint32_t(version));
    PutBigEndian(header + 12, metadataAtEnd ? 0 : uint32_t(dataOffset));
    if (metadataAtEnd)
    {
        std::copy(m_WriteData.begin(), m_WriteData.end(), output.begin() + kSerializedFileHeaderSize);
        std::copy(metadata.begin(), metadata.end(), output.end() - metadata.size());
        for (ObjectInfo& info : m_Objects)
            info.byteStart -= kSerializedFileHeaderSize;
    }
    else
    {
        std::copy(metadata.begin(), metadata.end(), output.begin() + kSerializedFileHeaderSize);
        std::copy(m_WriteData.begin(), m_WriteData.end(), output.begin() + dataOffset);
    }
    return true;
}

bool SerializedFile::WriteToFile(const char* path, int version)
{
    dynamic_array<uint8_t> image(kMemSerialization);
    return BuildFileImage(image, version) && WriteBytesToFile(image.data(), image.size(), path);
}
