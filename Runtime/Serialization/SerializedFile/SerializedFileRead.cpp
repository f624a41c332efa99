// The reading side of a serialized file: the header checks, the script fix-ups and the read of
// single objects through the transfer kind that fits the stored layout.
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileHeader.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/TextAsset.h"
#include "Runtime/Serialization/SerializedFile/ScriptTypeHooks.h"
#include "Runtime/Serialization/Transfer/FileCacherRead.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr uint32_t kNewestFormatVersion = 15;
constexpr uint32_t kFirstVersionWithHeaderMetadata = 9;
// Up to this version an object entry has no script type index, and ExtractScriptReferences
// recovers it from the object's bytes.
constexpr uint32_t kLastVersionWithoutScriptIndex = 10;
constexpr int kFirstVersionWithTypeHashes = 13;
constexpr int64_t kBuiltinScriptedObjectPathID = 12000;
constexpr int kAllHideFlags = 0x3F;

// Swaps without a test, which is right only on a little-endian host.
uint32_t FromBigEndian(uint32_t value)
{
    return __builtin_bswap32(value);
}

// Classes whose stored ids were retired for another.
int ConvertObsoleteClassID(int classID)
{
    switch (classID)
    {
    case 241:
        return 240;
    case 243:
        return 273;
    case 245:
        return 272;
    case 1012:
        return 1011;
    default:
        return classID;
    }
}

// Either match is enough: an external with another path still counts when its GUID words are 0, 0,
// 14, 0.
bool IsDefaultResourcesReference(const ExternalRef& external)
{
    static constexpr uint32_t kDefaultResourcesGUID[4] = {0, 0, 14, 0};
    return std::strcmp(external.path.c_str(), "library/radir default resources") == 0
        || std::equal(std::begin(external.guid), std::end(external.guid), std::begin(kDefaultResourcesGUID));
}

// For a behaviour, names its script when the script is already loaded; nothing is loaded here,
// since this may run on the loading thread.
CoreString DescribeBehaviourScript(const Object& behaviour)
{
    const ScriptTypeHooks* hooks = GetScriptTypeHooks();
    // A missing hook counts as no script, so the message falls back to the unknown text.
    const InstanceID script
        = hooks != nullptr && hooks->scriptReferenceOf != nullptr ? hooks->scriptReferenceOf(behaviour) : 0;
    const Object* asset = script != 0 ? Object::FindByInstanceIDThreadSafe(script, Object::kFindThreadSafe) : nullptr;
    // The class id is tested before the cast below; a script reference may lead to an object of
    // another class.
    if (asset == nullptr || asset->GetClassID() != kMonoScriptClassID)
        return CoreString("script unknown or not yet loaded");
    return FormatString("probably %s?", static_cast<const TextAsset*>(asset)->GetScriptClassName().c_str());
}

void ReportMismatchedSize(int classID, uint32_t expected, size_t read, const Object& object)
{
    // Only logs: the object keeps what was read and ReadObject still returns its tree.
    CoreString message;
    if (classID == kMonoBehaviourClassID)
        message = FormatString("A script behaviour (%s) has a different serialization layout when loading. (Read %d "
                               "bytes but expected %d bytes)\nDid you #ifdef RADIR_EDITOR a section of your "
                               "serialized properties in any of your scripts?",
            DescribeBehaviourScript(object).c_str(), int(read), int(expected));
    else
        message = FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d "
                               "bytes)",
            Object::ClassNameOf(classID), int(read), int(expected));
    RADIR_LOG_ERROR(message.c_str());
}
} // namespace

SerializedFile::OwnedReadResources::~OwnedReadResources()
{
    // Runs when the file is destroyed, also after a failed InitializeRead. The reader was built by
    // placement new, so its destructor is called by hand and the memory goes back under the label
    // it came from.
    if (reader != nullptr)
    {
        reader->~CacheReaderBase();
        FreeLabeled(reader, kMemSerialization);
    }
    // The file owns the image data given to InitializeRead; clearing each entry leaves no pointer
    // to freed memory.
    for (ResourceImage& image : images.images)
    {
        if (image.data != nullptr)
            RADIR_FREE(kMemResource, image.data);
        image = ResourceImage {};
    }
}

// ---- Life -----------------------------------------------------------------------------------

SerializedFile* SerializedFile::Create(MemoryLabel label)
{
    // Memory comes from the labelled allocator, so the file must end through Release, never
    // through delete.
    void* memory = AllocateForNew(sizeof(SerializedFile), label, alignof(SerializedFile), __FILE__, __LINE__);
    SerializedFile* file = new (memory) SerializedFile();
    file->m_SelfLabel = label;
    return file;
}

void SerializedFile::Retain()
{
    // Relaxed order is enough, as the caller already holds a reference and nothing is published
    // here.
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void SerializedFile::Release()
{
    // fetch_sub returns the count before the drop, so 1 means this was the last reference. The
    // acquire and release order makes the other threads' earlier work on the file visible before
    // it is destroyed.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Copied out first, since the member is gone once the destructor has run.
    const MemoryLabel label = m_SelfLabel;
    this->~SerializedFile();
    FreeLabeled(this, label);
}

// ---- Header ---------------------------------------------------------------------------------

int SerializedFile::InitializeRead(const char* path, const ResourceImageGroup& images, size_t blockSize,
    uint32_t options, uint64_t start, uint64_t size)
{
    void* memory
        = AllocateForNew(sizeof(FileCacherRead), kMemSerialization, alignof(FileCacherRead), __FILE__, __LINE__);
    FileCacherRead* reader = new (memory) FileCacherRead(path, blockSize);
    // Handed to the owner before the header is checked, so a failed open frees it along with the
    // file. SetReader keeps a second, non-owning pointer to the same reader.
    m_ReadResources.reader = reader;
    SetReader(reader);
    m_ReadResources.images = images;
    // These options later become part of the transfer flags of each read.
    SetOptions(options | kTransferReadFromSerializedFile);
    m_StartOffset = start;
    m_AvailableSize = size == ~uint64_t(0) ? reader->GetFileLength() : size;
    return ReadHeader();
}

int SerializedFile::ReadHeader()
{
    const uint64_t physicalLength = m_ReadResources.reader->GetFileLength();
    // The start is compared with the length before the subtraction, which would otherwise wrap for
    // a start past the end.
    if (m_AvailableSize < kSerializedFileHeaderSize || m_StartOffset > physicalLength || physicalLength - m_StartOffset < kSerializedFileHeaderSize)
        return -1;

    SerializedFileHeader header;
    ReadFileCache(*m_ReadResources.reader, &header, size_t(m_StartOffset), kSerializedFileHeaderSize);
    const uint32_t metadataSize = FromBigEndian(header.metadataSize);
    const uint32_t fileSize = FromBigEndian(header.fileSize);
    const uint32_t version = FromBigEndian(header.version);
    const uint32_t dataOffset = FromBigEndian(header.dataOffset);
    if (metadataSize == 0xFFFFFFFFu || version == 1)
        return -1;
    // Tested before the sizes and offsets below, so a newer file gives 1 and not -1 even if those
    // fields would fail.
    if (version > kNewestFormatVersion)
        return 1;

    // Everything the header names must lie inside what is there to read.
    if (m_AvailableSize < m_StartOffset + fileSize || physicalLength < m_StartOffset + fileSize)
        return -1;

    uint64_t metadataStart = 0;
    uint32_t metadataLength = 0;
    uint8_t endianness = 0;
    uint32_t effectiveDataOffset = dataOffset;
    // Old files end with the metadata, led by its endianness byte. With a file size of 1000 and a
    // metadata size of 101 that byte is at 899 from the start, and the block is the 100 bytes from
    // 900 to 999.
    if (version < kFirstVersionWithHeaderMetadata)
    {
        // A size of 0 would leave no endianness byte and make the length below wrap.
        if (metadataSize == 0 || metadataSize > fileSize)
            return -1;
        const uint64_t endiannessAt = m_StartOffset + fileSize - metadataSize;
        ReadFileCache(*m_ReadResources.reader, &endianness, size_t(endiannessAt), 1);
        metadataStart = endiannessAt + 1;
        metadataLength = metadataSize - 1;
        // Object starts in these versions count from the start of the file, so nothing is added to
        // them.
        effectiveDataOffset = 0;
    }
    else
    {
        if (fileSize < dataOffset || fileSize == 0 || fileSize == 0xFFFFFFFFu)
            return -1;
        if (metadataSize > fileSize - kSerializedFileHeaderSize)
            return -1;
        endianness = header.endianness;
        metadataStart = m_StartOffset + kSerializedFileHeaderSize;
        metadataLength = metadataSize;
    }
    if (endianness >= 2)
        return -1;
    m_SwapEndian = endianness != 0;

    dynamic_array<uint8_t> metadata(kMemSerialization);
    metadata.resize_uninitialized(metadataLength);
    if (metadataLength != 0)
        ReadFileCache(*m_ReadResources.reader, metadata.data(), size_t(metadataStart), metadataLength);
    // The file size bounds the object bytes. Parsed starts are relative to the file's own start;
    // m_StartOffset is added when bytes are read.
    const bool parsed = m_SwapEndian
        ? ReadMetadataSwapped(int(version), effectiveDataOffset, metadata.data(), metadataLength, fileSize)
        : ReadMetadata(int(version), effectiveDataOffset, metadata.data(), metadataLength, fileSize);
    if (!parsed)
        return -1;
    // The order matters: extraction fills the script table and the indexes of old files, the drop
    // tests those indexes against the table, and the resolve step then sees only entries that
    // remain.
    if (version <= kLastVersionWithoutScriptIndex && !ExtractScriptReferences())
        return -1;
    DropUndescribedObjects(int(version));
    ResolveScriptTypes();
    return 0;
}

// Old files keep a behaviour's script reference only inside its bytes; it is found through the
// stored layout, as far as every field before it has a fixed size.
bool SerializedFile::ExtractScriptReferences()
{
    for (ObjectInfo& info : m_Objects)
    {
        if (info.classID != kMonoBehaviourClassID)
            continue;
        // Without a stored tree the reference cannot be located, and one such behaviour fails the
        // whole file.
        const TypeRecord* record = FindTypeRecord(info.typeID);
        if (record == nullptr || record->tree == nullptr)
        {
            RADIR_LOG_ERROR("Script extraction failure");
            return false;
        }
        // Counted from the object's first byte. An 8-byte field and then a 1-byte one flagged for
        // alignment reach 9, which is rounded up to 12 for the next field.
        uint64_t offset = 0;
        TypeTreeIterator child = record->tree->Root().FirstChild();
        for (; !child.IsNull(); child = child.NextSibling())
        {
            if (std::strcmp(child.Name(), "m_Script") == 0)
                break;
            const int32_t byteSize = child.Node().m_ByteSize;
            // A negative size marks a field whose length depends on its data, so no later offset
            // can be computed.
            if (byteSize < 0)
            {
                RADIR_LOG_ERROR("Script extraction failure");
                return false;
            }
            offset += uint64_t(byteSize);
            if (child.Node().m_MetaFlag & kMetaAlignBytes)
                offset = (offset + 3) & ~uint64_t(3);
        }
        // The reference is two 32-bit words, and all 8 bytes must lie inside the object.
        if (child.IsNull() || offset + 8 > info.byteSize)
        {
            RADIR_LOG_ERROR("Script extraction failure");
            return false;
        }
        int32_t reference[2];
        ReadFileCache(*m_ReadResources.reader, reference, size_t(m_StartOffset + info.byteStart + offset), 8);
        // ReadFileCache delivers raw bytes, so the file's order is undone here.
        if (m_SwapEndian)
        {
            SwapEndianBytes(reference[0]);
            SwapEndianBytes(reference[1]);
        }
        const ScriptTypeRef script {reference[0], reference[1]};
        dynamic_array<ScriptTypeRef>& scripts = GetScriptTypes();
        // Objects sharing a script share one entry, so the table grows by distinct scripts only.
        const ScriptTypeRef* found = std::find_if(scripts.begin(), scripts.end(),
            [&](const ScriptTypeRef& entry) {
                return entry.localSerializedFileIndex == script.localSerializedFileIndex
                    && entry.pathID == script.pathID;
            });
        if (found == scripts.end())
        {
            scripts.push_back(script);
            // push_back may move the array, so the pointer is taken again before the index is
            // computed from it.
            found = scripts.end() - 1;
        }
        info.scriptTypeIndex = int16_t(found - scripts.begin());
    }
    return true;
}

// An entry whose type or script the metadata cannot name would be read through the wrong layout
// or none; it is left out of the table, so the rest of the file still loads. Files before format
// 13 list no types when they carry no trees, so there only a script type id names nothing.
void SerializedFile::DropUndescribedObjects(int version)
{
    const bool listsTypes = version >= kFirstVersionWithTypeHashes || m_HasTypeTrees;
    auto undescribed = [&](const ObjectInfo& info)
    {
        // Adding 1 lets -1 pass as 0 even when the table is empty. With 3 scripts, index 2 gives 3
        // and stays, while 3 gives 4 and is dropped.
        CoreString reason;
        if (listsTypes && FindTypeRecord(info.typeID) == nullptr)
            reason = FormatString("its type id %d names no type record", int(info.typeID));
        else if (info.scriptTypeIndex < -1 || size_t(info.scriptTypeIndex + 1) > m_ScriptTypes.size())
            reason = FormatString("its script type index %d is past the file's %d script references",
                int(info.scriptTypeIndex), int(m_ScriptTypes.size()));
        else if (IsScriptTypeID(info.typeID) && !listsTypes)
            reason = FormatString("its type id %d is a script type, which a file without type trees of format %d "
                                  "cannot name",
                int(info.typeID), version);
        else
            return false;
        RADIR_LOG_ERROR(FormatString("The object at path id %lld in the file '%s' is not loaded: %s.",
            (long long)info.pathID, GetPathName(), reason.c_str())
                            .c_str());
        return true;
    };
    // remove_if keeps the remaining entries in order, which the binary search in FindObjectInfo
    // needs.
    m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(), undescribed), m_Objects.end());
}

void SerializedFile::ResolveScriptTypes()
{
    const dynamic_array<ScriptTypeRef>& scripts = GetScriptTypes();
    for (ObjectInfo& info : m_Objects)
    {
        if (info.classID == kMonoBehaviourClassID && info.scriptTypeIndex >= 0
            && size_t(info.scriptTypeIndex) < scripts.size())
        {
            const ScriptTypeRef& script = scripts[size_t(info.scriptTypeIndex)];
            const int32_t fileID = script.localSerializedFileIndex;
            // File ids count externals from 1, so 0, the file itself, is ruled out and id 1 looks
            // up m_Externals[0].
            if (fileID > 0 && size_t(fileID) <= m_Externals.size() && script.pathID == kBuiltinScriptedObjectPathID
                && IsDefaultResourcesReference(m_Externals[size_t(fileID) - 1]))
            {
                // The entry becomes a plain object of the other class: with index -1,
                // GetProduceData reports no script for it.
                info.classID = kScriptedObjectClassID;
                info.scriptTypeIndex = -1;
            }
            continue;
        }
        // Only classID changes. typeID keeps the stored id, so the record and its tree are still
        // found.
        info.classID = uint16_t(ConvertObsoleteClassID(info.classID));
    }
}

// ---- Queries --------------------------------------------------------------------------------

int SerializedFile::GetClassID(int64_t pathID) const
{
    const ObjectInfo* info = FindObjectInfo(pathID);
    return info != nullptr ? info->classID : -1;
}

bool SerializedFile::GetProduceData(int64_t pathID, int& classID, FileLocalObjectID& script, MemoryLabel& label) const
{
    const ObjectInfo* info = FindObjectInfo(pathID);
    if (info == nullptr)
        return false;
    GetProduceData(*info, classID, script, label);
    return true;
}

void SerializedFile::GetProduceData(
    const ObjectInfo& info, int& classID, FileLocalObjectID& script, MemoryLabel& label) const
{
    classID = info.classID;
    script = FileLocalObjectID {-1, 0};
    if (info.scriptTypeIndex >= 0 && size_t(info.scriptTypeIndex) < m_ScriptTypes.size())
    {
        const ScriptTypeRef& reference = m_ScriptTypes[size_t(info.scriptTypeIndex)];
        script = FileLocalObjectID {reference.localSerializedFileIndex, reference.pathID};
    }
    label = m_ObjectMemoryLabel;
}

int64_t SerializedFile::GetHighestPathID() const
{
    // Also the result for an empty table or one with only negative ids.
    int64_t highest = 0;
    for (const ObjectInfo& info : m_Objects)
        highest = std::max(highest, info.pathID);
    return highest;
}

void SerializedFile::GetAllPathIDs(dynamic_array<int64_t>& pathIDs) const
{
    // Appends; ids already in the array stay.
    pathIDs.reserve(pathIDs.size() + m_Objects.size());
    for (const ObjectInfo& info : m_Objects)
    {
        const ClassRegistryEntry* entry = Object::GetClassInfo(info.classID);
        if (entry != nullptr && entry->factory != nullptr)
            pathIDs.push_back(info.pathID);
    }
}

const TypeTree* SerializedFile::GetStoredTypeTree(int64_t pathID) const
{
    const ObjectInfo* info = FindObjectInfo(pathID);
    if (info == nullptr)
        return nullptr;
    const TypeRecord* record = FindTypeRecord(info->typeID);
    return record != nullptr ? record->tree.get() : nullptr;
}

// ---- Objects --------------------------------------------------------------------------------

// A script record is compared with the layout its script's class has now, once that class can be
// found; until then (a script not read yet on the loading thread) its objects are read through the
// stored tree, which is right either way.
void SerializedFile::CompareScriptLayout(const ObjectInfo& info, bool threaded, Object& object, TypeRecord& record)
{
    const ScriptTypeHooks* hooks = GetScriptTypeHooks();
    if (hooks == nullptr || hooks->currentTree == nullptr || record.tree == nullptr || info.scriptTypeIndex < 0
        || size_t(info.scriptTypeIndex) >= m_ScriptTypes.size())
        return;
    const ScriptTypeRef& reference = m_ScriptTypes[size_t(info.scriptTypeIndex)];
    InstanceID script = 0;
    FileLocalObjectIDToInstanceID(FileLocalObjectID {reference.localSerializedFileIndex, reference.pathID}, script);
    TypeTree current(kMemTypeTree);
    const TransferFlags flags
        = GetOptions() | kTransferBuildForComparison | (threaded ? TransferFlags(kTransferLoadingThreadProduce) : 0);
    // Leaves the state unknown, so the next object of this type tries again.
    if (script == 0 || !hooks->currentTree(object, script, current, flags))
        return;
    record.layoutState
        = TypeTreeEqual(current.Root(), record.tree->Root()) ? TypeRecord::kLayoutEqual : TypeRecord::kLayoutDiffers;
}

const TypeTree* SerializedFile::ReadObject(
    int64_t pathID, bool threaded, bool persistent, Object& object, bool& safeRead)
{
    safeRead = false;
    const ObjectInfo* info = FindObjectInfo(pathID);
    if (info == nullptr)
        return nullptr;
    return ReadObject(*info, threaded, persistent, object, safeRead);
}

const TypeTree* SerializedFile::ReadObject(
    const ObjectInfo& info, bool threaded, bool persistent, Object& object, bool& safeRead)
{
    safeRead = false;
    if (m_Reader == nullptr)
        return nullptr;
    // Types the metadata did not list get an empty record here. Having no tree, it sends the
    // object to one of the stream readers below.
    TypeRecord& record = GetOrCreateTypeRecord(info.typeID);

    // Worked out once for each type and kept in the record. When an object stored as type 241 is
    // created as class 240, the ids differ, the state stays unknown and the stored tree is used.
    if (HasTypeTrees() && object.GetClassID() == info.typeID && record.layoutState == TypeRecord::kLayoutUnknown)
    {
        TypeTree current(kMemTypeTree);
        const bool generated = GenerateTypeTree(object, current, GetOptions() | kTransferBuildForComparison);
        // A tree that cannot be generated or is missing from the record counts as different.
        const bool equal
            = generated && record.tree != nullptr && TypeTreeEqual(current.Root(), record.tree->Root());
        record.layoutState = equal ? TypeRecord::kLayoutEqual : TypeRecord::kLayoutDiffers;
    }
    else if (HasTypeTrees() && IsScriptTypeID(info.typeID) && record.layoutState == TypeRecord::kLayoutUnknown)
        CompareScriptLayout(info, threaded, object, record);

    object.SetIsPersistent(persistent);
    const TransferFlags flags = GetOptions()
        | (m_SwapEndian ? TransferFlags(kTransferSwapEndian | kTransferPersistentReferences)
                        : TransferFlags(kTransferPersistentReferences))
        | (threaded ? TransferFlags(kTransferLoadingThreadProduce) : 0);
    // The object's start is relative to the serialized file, which may itself begin partway into
    // the physical file.
    const size_t position = size_t(m_StartOffset + info.byteStart);
    const uint32_t size = info.byteSize;
    const int classID = info.classID;
    CacheReaderBase& reader = *m_Reader;

    // Unknown counts as different here: matching by the stored tree works in both cases, while the
    // stream readers need the layouts to be the same.
    if (record.tree != nullptr && record.layoutState != TypeRecord::kLayoutEqual)
    {
        TypeTreeReadTransfer transfer(record.tree->Root(), reader, position, size, flags, object.GetMemoryLabel());
        object.Reset();
        object.RunTransfer(transfer);
        const size_t read = transfer.End() - position;
        // Only an overrun is reported. Taking 96 of 100 bytes passes here, whereas the stream
        // readers below report any difference.
        if (read > size)
            ReportMismatchedSize(classID, size, read, object);
        safeRead = true;
    }
    else if (m_SwapEndian)
    {
        SwappedStreamReadTransfer transfer(flags, object.GetMemoryLabel());
        transfer.SetReader(reader, position, size);
        object.RunTransfer(transfer);
        const size_t read = transfer.End() - position;
        if (read != size)
            ReportMismatchedSize(classID, size, read, object);
    }
    else
    {
        StreamReadTransfer transfer(flags, object.GetMemoryLabel());
        transfer.SetResourceImages(m_ReadResources.images);
        transfer.SetReader(reader, position, size);
        object.RunTransfer(transfer);
        const size_t read = transfer.End() - position;
        if (read != size)
            ReportMismatchedSize(classID, size, read, object);
    }

    // Set after the transfer, so a value read from the file cannot replace it.
    if (GetOptions() & kSkipVersionCheck)
        object.SetHideFlags(kAllHideFlags);
    // The record owns the tree; callers must not keep the pointer past the file's life.
    return record.tree.get();
}
