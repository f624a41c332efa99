/*
 * Takes a bundle archive from an opened file to a registered bundle object. Opening keeps only an
 * archive that can be read in place and passes the CRC check; integration then mounts it, loads
 * its serialized files, checks their type hashes and finds or creates the bundle. Archive and
 * working folder belong to the operation until the bundle takes them over, so a failure before
 * that point leaves them to the destructor and a later one to the bundle's unload. The first
 * result code set decides the outcome, and a code set before integration stops it.
 */
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadFromAsyncOperation.h"

#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/AssetBundleFileSystem.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleWorkingFolder.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

#include <algorithm>

namespace
{
std::atomic<AssetBundleTypeHashQuery> gTypeHashQuery {nullptr};

constexpr uint32_t kLoadExternalStreamOptions = 256;

Hash128 ExpectedTypeHash(int classID, const Hash128& scriptID)
{
    // Read once into a local, so the null test and the call use the same pointer even if another
    // thread replaces the query in between.
    AssetBundleTypeHashQuery query = gTypeHashQuery.load(std::memory_order_acquire);
    return query != nullptr ? query(classID, scriptID) : Hash128();
}
} // namespace

void SetAssetBundleTypeHashQuery(AssetBundleTypeHashQuery query)
{
    gTypeHashQuery.store(query, std::memory_order_release);
}

// By default no CRC is checked (expected 0) and compatibility checks are on. A null name becomes
// an empty one, so the messages can still be formatted.
AssetBundleLoadFromAsyncOperation::AssetBundleLoadFromAsyncOperation(const char* bundleName)
    : m_FolderIsCached(false)
    , m_Archive(nullptr)
    , m_BundleInstanceID(0)
    , m_ExpectedCRC(0)
    , m_Result(kAssetBundleLoadNone)
    , m_BundleName(bundleName != nullptr ? bundleName : "")
    , m_CompatibilityChecks(true)
{
    Retain();
}

AssetBundleLoadFromAsyncOperation::~AssetBundleLoadFromAsyncOperation()
{
    // Only what was not handed on is released: after a successful hand-over the archive is null
    // and the folder path empty. The archive goes before the folder.
    DestroyArchive();
    if (!m_WorkingFolder.empty())
        ReleaseBundleFolder(m_WorkingFolder, m_FolderIsCached);
}

void AssetBundleLoadFromAsyncOperation::DestroyArchive()
{
    if (m_Archive == nullptr)
        return;
    m_Archive->Release(kMemFile);
    m_Archive = nullptr;
}

void AssetBundleLoadFromAsyncOperation::SetResult(AssetBundleLoadResult code, const char* message)
{
    // The exchange succeeds only from kAssetBundleLoadNone, so of several failures one wins and
    // later ones change neither code nor message. A CRC mismatch, for example, is not replaced by
    // a read failure reported after it.
    int32_t expected = kAssetBundleLoadNone;
    if (code == kAssetBundleLoadNone || !m_Result.compare_exchange_strong(expected, code, std::memory_order_seq_cst))
        return;
    Mutex::ScopedLock lock(m_Mutex);
    m_Message = message != nullptr ? CoreString(message) : GetResultMessage(code);
}

// Every format takes the bundle name as its single argument; a new one must do the same. Codes
// without a case of their own get the internal error text.
CoreString AssetBundleLoadFromAsyncOperation::GetResultMessage(int code) const
{
    const char* format;
    switch (code)
    {
    case kAssetBundleLoadNone: return CoreString();
    case kAssetBundleLoadCancelled: format = "Cancelled loading AssetBundle '%s'."; break;
    case kAssetBundleLoadCRCMismatch: format = "AssetBundle '%s' has invalid crc!"; break;
    case kAssetBundleLoadCacheFailure: format = "Failed to initialize cache for the AssetBundle '%s'."; break;
    case kAssetBundleLoadNotABundle: format = "The '%s' file is not a valid AssetBundle."; break;
    case kAssetBundleLoadNoSerializedData:
        format = "The AssetBundle '%s' can't be loaded because it doesn't have serialized data.";
        break;
    case kAssetBundleLoadIncompatible:
        format = "The AssetBundle '%s' can't be loaded because it was not built with the right version or build target.";
        break;
    case kAssetBundleLoadFilesAlreadyLoaded:
        format = "The AssetBundle '%s' can't be loaded because another AssetBundle with the same files is already "
                 "loaded.";
        break;
    case kAssetBundleLoadReadFailure: format = "Failed to read data for the AssetBundle '%s'."; break;
    case kAssetBundleLoadDecompressionFailure: format = "Failed to decompress data for the AssetBundle '%s'."; break;
    default: format = "The AssetBundle '%s' can't be loaded because of internal error."; break;
    }
    return FormatString(format, m_BundleName.c_str());
}

CoreString AssetBundleLoadFromAsyncOperation::GetErrorMessage() const
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Message;
}

AssetBundle* AssetBundleLoadFromAsyncOperation::GetAssetBundle() const
{
    // The bundle is remembered by id rather than by pointer, so the operation holds no direct
    // pointer to an object that may be destroyed separately.
    InstanceID id = GetAssetBundleInstanceID();
    return id != 0 ? Object::DynamicCast<AssetBundle>(Object::IDToPointer(id)) : nullptr;
}

void AssetBundleLoadFromAsyncOperation::IntegrateMainThread()
{
    // A false return alone is not logged: the result must also have reached the CRC mismatch code,
    // which leaves lower codes such as none quiet.
    if (!LoadArchiveContents() && GetResult() >= kAssetBundleLoadCRCMismatch)
        RADIR_LOG_ERROR(GetErrorMessage().c_str());
}

int AssetBundleLoadFromAsyncOperation::OpenArchive(const char* path, uint64_t offset)
{
    // The new reader stays local until it proves usable, so an open that fails or asks for
    // conversion leaves an archive held earlier untouched. A failed open sets no result code here;
    // a CRC mismatch does.
    ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
    if (reader->Initialize(path, offset) != 0)
    {
        reader->Release(kMemFile);
        return -1;
    }
    if (!reader->IsReadableInPlace() || reader->HasStreamedCompressedBlocks())
    {
        reader->Close();
        reader->Release(kMemFile);
        return 1;
    }
    // VerifyCRC reads through m_Archive, so the reader is installed before the check and dropped
    // again if it fails.
    DestroyArchive();
    m_Archive = reader;
    if (!VerifyCRC())
    {
        reader->Close();
        DestroyArchive();
        return -1;
    }
    // The reader opens its file again on demand.
    reader->Close();
    return 0;
}

bool AssetBundleLoadFromAsyncOperation::VerifyCRC()
{
    if (m_Archive == nullptr)
        return false;
    // An expected value of 0 means no check was asked for, so no data is read.
    if (m_ExpectedCRC == 0)
        return true;
    // The CRC runs over the uncompressed data of all blocks, so it does not depend on how they are
    // compressed. For 70000 bytes the loop asks for 32768, 32768 and then 4464.
    uint64_t total = 0;
    for (const ArchiveBlock& block : m_Archive->GetBlockInfo().blocks)
        total += block.uncompressedSize;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.resize_uninitialized(kCRCReadSize);
    uint32_t crc = CRCBegin();
    for (uint64_t position = 0; position < total;)
    {
        uint64_t read = 0;
        uint64_t want = std::min<uint64_t>(total - position, kCRCReadSize);
        // A failed or empty read ends the loop, which could not advance otherwise. The CRC of the
        // part read so far is then compared, so this normally shows up as a mismatch. A short read
        // just moves on by what arrived.
        if (!m_Archive->Read(position, want, buffer.data(), read) || read == 0)
            break;
        crc = UpdateCRC32(crc, buffer.data(), size_t(read));
        position += read;
    }
    crc = CRCDone(crc);
    if (crc == m_ExpectedCRC)
        return true;
    SetResult(kAssetBundleLoadCRCMismatch,
        FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'", m_ExpectedCRC,
            crc, m_BundleName.c_str())
            .c_str());
    return false;
}

void AssetBundleLoadFromAsyncOperation::UnloadListedFiles(const dynamic_array<CoreString>& paths)
{
    // Streams are closed before the archive behind them is unmounted. The whole list is passed
    // even when loading stopped partway, and the archive itself stays owned by the operation.
    UnloadSerializedFiles(paths);
    GetAssetBundleFileSystem()->UnmountArchive(m_Archive);
}

bool AssetBundleLoadFromAsyncOperation::LoadArchiveContents()
{
    // A code set earlier, such as a cancellation, wins: the archive is dropped before anything is
    // mounted.
    if (GetResult() != kAssetBundleLoadNone)
    {
        DestroyArchive();
        return false;
    }
    if (m_Archive == nullptr)
        return false;
    const dynamic_array<ArchiveNode>& nodes = m_Archive->GetNodes();
    std::string_view first = nodes.empty() ? std::string_view() : std::string_view(nodes[0].path.data(), nodes[0].path.size());
    // The first node's path names the folder for the whole archive. The mount point is set before
    // mounting, and the file paths below are built on the matching root.
    m_Archive->SetMountPoint(GetAssetBundleArchiveFolder(first).c_str());
    const CoreString root = GetAssetBundleArchiveRoot(first);

    dynamic_array<CoreString> paths(kMemTempAlloc);
    for (const ArchiveNode& node : nodes)
    {
        if ((node.flags & kArchiveNodeSerializedFile) != 0)
            paths.push_back(AppendPathComponent(std::string_view(root.data(), root.size()),
                std::string_view(node.path.data(), node.path.size())));
    }
    if (paths.empty())
    {
        SetResult(kAssetBundleLoadNoSerializedData);
        return false;
    }

    PersistentManager& persistentManager = *GetPersistentManager();
    // The lock is held from the duplicate test until the files are loaded and checked, so no other
    // thread taking it can load the same paths in between. Each early return has to unlock first.
    persistentManager.Lock();
    for (const CoreString& path : paths)
    {
        // Tested before mounting, so a clash with files already loaded needs no unmount or unload
        // to undo.
        if (persistentManager.IsStreamLoaded(path.c_str()))
        {
            persistentManager.Unlock();
            SetResult(kAssetBundleLoadFilesAlreadyLoaded);
            return false;
        }
    }
    if (!GetAssetBundleFileSystem()->MountArchive(m_Archive))
    {
        persistentManager.Unlock();
        SetResult(kAssetBundleLoadReadFailure);
        return false;
    }
    for (const CoreString& path : paths)
    {
        if (!persistentManager.LoadExternalStream(path.c_str(), path.c_str(), kLoadExternalStreamOptions, 0))
        {
            persistentManager.Unlock();
            SetResult(kAssetBundleLoadIncompatible);
            UnloadListedFiles(paths);
            return false;
        }
    }
    // The hashes come from the loaded files' type records, so this check can only follow the
    // loading.
    if (m_CompatibilityChecks)
    {
        for (const CoreString& path : paths)
        {
            CoreString message;
            if (!CheckAssetBundleTypeHashes(path.c_str(), m_BundleName.c_str(), message))
            {
                persistentManager.Unlock();
                SetResult(kAssetBundleLoadIncompatible, message.c_str());
                UnloadListedFiles(paths);
                return false;
            }
        }
    }
    persistentManager.Unlock();
    // Only the first serialized file in directory order is searched for the bundle object.
    return CreateAssetBundle(paths[0].c_str());
}

bool AssetBundleLoadFromAsyncOperation::CreateAssetBundle(const char* firstSerializedFilePath)
{
    PersistentManager& persistentManager = *GetPersistentManager();
    AssetBundle* bundle = nullptr;
    // The bundle object is expected under path id 1 or 2. The class id is asked first, so an
    // object of another class is passed over without being fetched.
    for (int64_t pathID : {int64_t(1), int64_t(2)})
    {
        if (persistentManager.GetClassIDFromPathAndPathID(firstSerializedFilePath, pathID) != AssetBundle::kClassID)
            continue;
        PPtr<Object> stored(persistentManager.GetInstanceIDFromPathAndPathID(firstSerializedFilePath, pathID));
        bundle = Object::DynamicCast<AssetBundle>(stored);
        break;
    }
    // Without a stored bundle object an empty one is made. Its compatibility value of 0 overrides
    // the constructor's 1, so it is accepted only when the compatibility checks are disabled.
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(
            Object::CreateByClassID(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        bundle->Reset();
        bundle->OnAfterLoad(kAwakeNewObject);
        bundle->m_RuntimeCompatibility = 0;
    }
    // Ownership moves here: clearing the members keeps the destructor from releasing the archive
    // and folder a second time.
    bundle->SetArchive(m_Archive);
    m_Archive = nullptr;
    bundle->SetFolder(m_WorkingFolder.c_str(), m_FolderIsCached);
    m_WorkingFolder = CoreString();
    m_FolderIsCached = false;

    if (m_CompatibilityChecks)
    {
        CoreString message;
        if (!CheckAssetBundleRuntimeCompatibility(*bundle, m_BundleName.c_str(), message))
        {
            SetResult(kAssetBundleLoadIncompatible, message.c_str());
            // The bundle already owns everything, so unloading it is the whole clean-up; true also
            // destroys the objects loaded from its files.
            AssetBundle::Unload(*bundle, true);
            return false;
        }
    }
    GetAssetBundleManager().AddAssetBundle(*bundle);
    // Published last, with release order, so a thread that reads a non-zero id also sees the
    // bundle set up and registered.
    m_BundleInstanceID.store(bundle->GetInstanceID(), std::memory_order_release);
    return true;
}

bool CheckAssetBundleRuntimeCompatibility(const AssetBundle& bundle, const char* bundleName, CoreString& message)
{
    // Only zero is refused. It is the value given to first-layout bundles and to those created
    // without a stored object. The message is written only on failure.
    if (bundle.m_RuntimeCompatibility != 0)
        return true;
    message = FormatString("The AssetBundle '%s' could not be loaded because it is not compatible with this newer "
                           "version of the Radir runtime. Rebuild the AssetBundle to fix this error.",
        bundleName);
    return false;
}

bool CheckAssetBundleTypeHashes(const char* serializedFilePath, const char* bundleName, CoreString& message)
{
    SerializedFile* file = GetPersistentManager()->GetSerializedFile(serializedFilePath);
    // Type hashes matter only for files without type trees. A path with no serialized file also
    // passes, since there is nothing to compare.
    if (file == nullptr || file->HasTypeTrees())
        return true;
    for (const auto& [classID, record] : file->GetTypeRecords())
    {
        // Negative class ids are script types. They are all asked for as -1 and told apart by
        // script id, so a record under -7 is looked up as -1 with its own script id. The first
        // mismatch ends the check.
        const bool script = classID < 0;
        if (record.typeHash == ExpectedTypeHash(script ? -1 : classID, record.scriptID))
            continue;
        message = FormatString(script ? "The AssetBundle '%s' could not be loaded because it references scripts that "
                                        "are not compatible with the currently loaded ones. Rebuild the AssetBundle "
                                        "to fix this error."
                                      : "The AssetBundle '%s' could not be loaded because it contains run-time classes "
                                        "of incompatible version. Rebuild the AssetBundle to fix this error.",
            bundleName);
        return false;
    }
    return true;
}

void UnloadSerializedFiles(const dynamic_array<CoreString>& paths)
{
    PersistentManager* persistentManager = GetPersistentManager();
    // Without a persistent manager there are no streams to close, so the call does nothing.
    if (persistentManager == nullptr)
        return;
    for (const CoreString& path : paths)
        persistentManager->UnloadStream(path.c_str(), true);
}
