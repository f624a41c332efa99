#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadResult.h"
#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"

#include <atomic>
#include <cstdint>

class ArchiveStorageReader;
class AssetBundle;

// Brings an open bundle archive into the running system: mounts it, loads its serialized files,
// checks that they suit this runtime and creates and registers the bundle. Every failure sets one
// result code with its message; the first one set stays.
//
// Threads: results may be set from any thread (the code once, with a barrier; the message under
// m_Mutex); the integration runs on the main thread.
class AssetBundleLoadFromAsyncOperation : public PreloadManagerOperation
{
public:
    static constexpr uint32_t kCRCReadSize = 32768;

    explicit AssetBundleLoadFromAsyncOperation(const char* bundleName);

    void RunOnLoadingThread() override { }
    // Loads the contents; failures from code 2 on are logged as errors.
    void IntegrateMainThread() override;

    void SetResult(AssetBundleLoadResult code, const char* message = nullptr);
    AssetBundleLoadResult GetResult() const { return AssetBundleLoadResult(m_Result.load(std::memory_order_acquire)); }
    CoreString GetResultMessage(int code) const;
    CoreString GetErrorMessage() const;

    // -1 cannot be opened (or a CRC mismatch), 0 open and kept, 1 needs conversion.
    int OpenArchive(const char* path, uint64_t offset);
    bool VerifyCRC();
    bool LoadArchiveContents();
    bool CreateAssetBundle(const char* firstSerializedFilePath);

    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }
    void DisableCompatibilityChecks() { m_CompatibilityChecks = false; }
    const CoreString& GetBundleName() const { return m_BundleName; }
    // The created bundle; none before success.
    AssetBundle* GetAssetBundle() const;
    InstanceID GetAssetBundleInstanceID() const { return m_BundleInstanceID.load(std::memory_order_acquire); }

protected:
    ~AssetBundleLoadFromAsyncOperation() override;
    void DestroyArchive();

    CoreString m_WorkingFolder;
    bool m_FolderIsCached;
    ArchiveStorageReader* m_Archive;

private:
    void UnloadListedFiles(const dynamic_array<CoreString>& paths);

    std::atomic<InstanceID> m_BundleInstanceID;
    uint32_t m_ExpectedCRC;
    std::atomic<int32_t> m_Result;
    CoreString m_Message;
    mutable Mutex m_Mutex;
    CoreString m_BundleName;
    bool m_CompatibilityChecks;
};

bool CheckAssetBundleRuntimeCompatibility(const AssetBundle& bundle, const char* bundleName, CoreString& message);
bool CheckAssetBundleTypeHashes(const char* serializedFilePath, const char* bundleName, CoreString& message);
void UnloadSerializedFiles(const dynamic_array<CoreString>& paths);

// The hashes this build expects of a class (class id >= 0) or a script type (its script id); the
// build settings live above this library and install it. Without one every hash expected is zero.
using AssetBundleTypeHashQuery = Hash128 (*)(int classID, const Hash128& scriptID);
void SetAssetBundleTypeHashQuery(AssetBundleTypeHashQuery query);
