#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Strings/SharedNameString.h"
#include "Runtime/ObjectModel/NamedObject.h"

class ArchiveStorageReader;

// An asset bundle as far as unloading needs it: the mounted archive its serialized files come
// from, the working folder of its data and whether that folder belongs to the download cache,
// and the name the bundle registry knows it by.
//
// The archive is an owned reference that unloading releases; destroying the bundle object does
// not release it. A bundle that is destroyed while still registered leaves the registry first,
// so the registry never holds a dead bundle.
//
// Threads: main thread only.
class AssetBundle : public NamedObject
{
    RADIR_OBJECT_CLASS(AssetBundle, NamedObject, 142)

public:
    // Bits 0, 2, 3, 4 and 5: hidden, kept out of scene unloads and of unused-asset collection.
    static constexpr int kBundleHideFlags = 61;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    void CleanupBeforeDestroy() override;

    // Takes over the caller's reference of the archive.
    void SetArchive(ArchiveStorageReader* archive) { m_Archive = archive; }
    ArchiveStorageReader* GetArchive() const { return m_Archive; }
    // Hands the reference back and forgets the archive.
    ArchiveStorageReader* TakeArchive();

    void SetFolder(const char* path, bool cached);
    const CoreString& GetFolderPath() const { return m_FolderPath; }
    bool IsFolderCached() const { return m_FolderIsCached; }

    void SetAssetBundleName(const char* name);
    const SharedNameString& GetAssetBundleName() const { return m_AssetBundleName; }

private:
    ArchiveStorageReader* m_Archive = nullptr;
    CoreString m_FolderPath;
    bool m_FolderIsCached = false;
    SharedNameString m_AssetBundleName;
};
