#pragma once

#include "Runtime/Serialization/Archive/ArchiveStorageConverter.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleWorkingFolder.h"

// A bundle that arrives as a byte stream (a download): the chunks go to an archive converter,
// which writes "__data" into a working folder (moved into the download cache when the bundle is
// cached, else on the memory file system); once the stream is complete "__data" is opened and,
// queued on the preload manager, loaded as by the base operation.
//
// Threads: FeedData and FinishData on the feeding (transfer) thread; the converter's callbacks
// on the converter's thread, which Finish joins before FinishData goes on; the integration on
// the main thread.
class AssetBundleLoadFromStreamAsyncOperation : public AssetBundleLoadFromAsyncOperation,
                                                private IArchiveStorageConverterListener
{
public:
    static constexpr uint32_t kCacheBlockSize = 131072;

    AssetBundleLoadFromStreamAsyncOperation(const char* bundleName, bool threadedConversion);

    float GetProgress() override;
    void SetPriority(int priority) override;

    // Empty: the data is not cached. Set before the first data.
    void SetCacheFolderName(const char* name);
    const CoreString& GetCacheFolderName() const { return m_WorkingFolderSetup.GetCacheFolderName(); }

    bool FeedData(const void* bytes, uint64_t length);
    // Completes the conversion and opens the data; success queues the main-thread step.
    bool FinishData();
    // The incoming archive's size as its header announces it; 0 before that.
    uint64_t GetConvertedBytes() const;

    // The converter's two questions: where the output goes, and whether the directory is a bundle's.
    bool OnOutputNeeded(ArchiveStorageConverter& converter);
    bool OnDirectoryRead(ArchiveStorageConverter& converter);

protected:
    ~AssetBundleLoadFromStreamAsyncOperation() override;

private:
    bool OnHeaderParsed(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        return OnOutputNeeded(converter);
    }
    bool OnDirectoryParsed(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        return OnDirectoryRead(converter);
    }
    bool CompleteConversion();
    void DestroyConverter();

    // Created and destroyed on the feeding thread while the main thread asks for progress and
    // sets the priority: m_ConverterMutex guards the pointer (not the feeding itself).
    ArchiveStorageConverter* m_Converter;
    // The converter's progress when it was destroyed; guarded by m_ConverterMutex.
    float m_LastProgress = 0.0f;
    mutable Mutex m_ConverterMutex;
    AssetBundleWorkingFolder m_WorkingFolderSetup;
    bool m_ThreadedConversion;
};
