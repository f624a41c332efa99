/*
 * Chunks given to FeedData go through a converter that calls back on the way: OnDirectoryRead
 * refuses data that is not a bundle, and OnOutputNeeded prepares the working folder and opens the
 * output file in it. FinishData then ends the conversion, checks the CRC, moves the folder into
 * the cache, opens the archive and queues the operation. A result other than kAssetBundleLoadNone,
 * or an open archive, closes both entry points. The converter lives from the first accepted
 * FeedData until CompleteConversion or the destructor.
 */
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"

#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/Archive/CompressionType.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCacheHooks.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"

AssetBundleLoadFromStreamAsyncOperation::AssetBundleLoadFromStreamAsyncOperation(
    const char* bundleName, bool threadedConversion)
    : AssetBundleLoadFromAsyncOperation(bundleName)
    , m_Converter(nullptr)
    , m_WorkingFolderSetup("")
    , m_ThreadedConversion(threadedConversion)
{
}

AssetBundleLoadFromStreamAsyncOperation::~AssetBundleLoadFromStreamAsyncOperation()
{
    DestroyConverter();
}

void AssetBundleLoadFromStreamAsyncOperation::DestroyConverter()
{
    // The lock spans the last progress reading and the deletion, so a GetProgress or SetPriority
    // on another thread cannot call into a converter that is being freed.
    Mutex::ScopedLock lock(m_ConverterMutex);
    if (m_Converter == nullptr)
        return;
    m_LastProgress = m_Converter->GetProgress();
    DeleteFileObject(m_Converter, kMemFile);
    m_Converter = nullptr;
}

void AssetBundleLoadFromStreamAsyncOperation::SetCacheFolderName(const char* name)
{
    m_WorkingFolderSetup.SetCacheFolderName(name);
}

// The converter goes once its data is finished; its last figure stays until the load is done.
float AssetBundleLoadFromStreamAsyncOperation::GetProgress()
{
    if (IsDone())
        return 1.0f;
    Mutex::ScopedLock lock(m_ConverterMutex);
    return m_Converter != nullptr ? m_Converter->GetProgress() : m_LastProgress;
}

void AssetBundleLoadFromStreamAsyncOperation::SetPriority(int priority)
{
    AssetBundleLoadFromAsyncOperation::SetPriority(priority);
    // Before the first data there is no converter to tell; FeedData reads the priority back
    // through GetPriority when it creates one.
    Mutex::ScopedLock lock(m_ConverterMutex);
    if (m_Converter != nullptr)
        m_Converter->SetThreadPriority(ThreadPriority(priority));
}

uint64_t AssetBundleLoadFromStreamAsyncOperation::GetConvertedBytes() const
{
    Mutex::ScopedLock lock(m_ConverterMutex);
    return m_Converter != nullptr ? m_Converter->GetArchiveSize() : 0;
}

bool AssetBundleLoadFromStreamAsyncOperation::FeedData(const void* bytes, uint64_t length)
{
    if (GetResult() != kAssetBundleLoadNone || m_Archive != nullptr)
        return false;
    if (m_Converter == nullptr)
    {
        // Created on the first call even when the chunk is null or empty, so that a following
        // FinishData has a converter to finish.
        ArchiveStorageConverter* converter = NewFileObject<ArchiveStorageConverter>(
            kMemFile, static_cast<IArchiveStorageConverterListener*>(this), m_ThreadedConversion);
        converter->SetThreadPriority(ThreadPriority(GetPriority()));
        Mutex::ScopedLock lock(m_ConverterMutex);
        m_Converter = converter;
    }
    if (bytes != nullptr && length != 0 && m_Converter->Feed(bytes, length) < 0)
    {
        SetResult(kAssetBundleLoadDecompressionFailure);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnDirectoryRead(ArchiveStorageConverter& converter)
{
    if (const dynamic_array<ArchiveNode>* nodes = converter.GetDirectory())
    {
        for (const ArchiveNode& node : *nodes)
        {
            if ((node.flags & kArchiveNodeSerializedFile) != 0)
                return true;
        }
    }
    SetResult(kAssetBundleLoadNotABundle);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnOutputNeeded(ArchiveStorageConverter& converter)
{
    // Without a directory, or with an empty one, Prepare gets a null name and a memory folder
    // takes the default name.
    const dynamic_array<ArchiveNode>* nodes = converter.GetDirectory();
    const char* firstEntry = nodes != nullptr && !nodes->empty() ? (*nodes)[0].path.c_str() : nullptr;
    AssetBundleLoadResult prepared = m_WorkingFolderSetup.Prepare(converter.GetRequiredCacheSize(), firstEntry);
    if (prepared != kAssetBundleLoadNone)
    {
        SetResult(prepared);
        return false;
    }
    const AssetBundleCacheHooks* hooks = GetAssetBundleCacheHooks();
    // LZ4 is the default: the output is left uncompressed only when the hook is installed and
    // returns false.
    const bool compress = hooks == nullptr || hooks->isCompressionEnabled == nullptr || hooks->isCompressionEnabled();
    const CoreString dataPath = m_WorkingFolderSetup.GetDataPath();
    if (!converter.OpenOutput(dataPath.c_str(), compress ? kCompressionLz4 : kCompressionNone, kCacheBlockSize))
    {
        SetResult(kAssetBundleLoadDecompressionFailure);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishData()
{
    if (GetResult() != kAssetBundleLoadNone || m_Archive != nullptr)
        return false;
    if (!CompleteConversion())
    {
        SetResult(kAssetBundleLoadDecompressionFailure);
        return false;
    }
    GetPreloadManager().QueueOperation(this);
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::CompleteConversion()
{
    if (m_Converter == nullptr)
        return false;
    uint32_t crc = 0;
    const bool finished = m_Converter->Finish(crc);
    DestroyConverter();
    if (!finished)
        return false;
    // A zero on either side skips the comparison, and a computed 0 leaves the expected value in
    // place for OpenArchive. With 0x1a expected, a computed 0x1a clears it, 0x1b fails here, and 0
    // keeps 0x1a for later.
    if (GetExpectedCRC() != 0 && crc != 0)
    {
        if (crc != GetExpectedCRC())
        {
            SetResult(kAssetBundleLoadCRCMismatch,
                FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'",
                    GetExpectedCRC(), crc, GetBundleName().c_str())
                    .c_str());
            return false;
        }
        SetExpectedCRC(0);
    }
    CoreString message;
    AssetBundleLoadResult moved = m_WorkingFolderSetup.MoveIntoCache(GetBundleName().c_str(), message);
    if (moved != kAssetBundleLoadNone)
    {
        SetResult(moved, message.c_str());
        return false;
    }
    // A copy was not decoded on the way: OpenArchive reads it back for the CRC.
    const CoreString dataPath = m_WorkingFolderSetup.GetDataPath();
    m_FolderIsCached = m_WorkingFolderSetup.IsCached();
    // TakePath empties the folder object's path, so the data path has to be built before it. From
    // here m_WorkingFolder names the folder, and the destructor of m_WorkingFolderSetup no longer
    // releases it.
    m_WorkingFolder = m_WorkingFolderSetup.TakePath();
    return OpenArchive(dataPath.c_str(), 0) == 0;
}
