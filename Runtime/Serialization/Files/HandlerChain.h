/*
 * Declares a handler that is made of other handlers and can stand wherever a single one is
 * expected. Three ways of asking recur: stop at the first member that says yes, ask the member
 * where the path exists, or gather from all members. The member list has no lock of its own, so
 * adding a handler must not overlap with requests from other threads.
 */
#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Files/FileSystemHandler.h"

// Asks its members in turn, the last added first: the data-archive root puts the archive in
// front of the device. It owns nothing. Opening hands the entry to the member that opened it, so
// the open-file operations never reach the chain itself.
class HandlerChain : public FileSystemHandler
{
public:
    HandlerChain();

    // Null is ignored. The bare pointer is kept, so the handler must stay alive as long as the
    // chain is asked anything.
    void AddHandler(FileSystemHandler* handler);

    // False when no member opens the entry, which includes a chain without members.
    bool Open(FileEntry& entry, int mode, uint32_t option) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(
        FileEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, int origin) override;
    uint64_t Position(const FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t length) override;
    // Serves entries that are not open yet. Zero can mean an empty file or a path that no member
    // has.
    uint64_t Size(const FileEntry& entry) override;

    bool Handles(const char* path) const override;
    // Gives the first member result that differs from `path`, else the path as it is.
    CoreString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Attach(FileEntry& entry) override;
    void Release(FileEntry& entry) override;
    const char* Name() const override { return "Chain"; }
    bool GetParentDirectory(const char* path, CoreString& parent) override;
    // Null when the chain has no members.
    const char* LastPathComponent(const char* path) override;
    bool IsDirectory(const FileEntry& entry) override;
    bool ReservedQueryA(const FileEntry& entry) override;
    bool IsSymLink(const FileEntry& entry) override;
    bool IsPrivateDirectory(const FileEntry& entry, CoreString& reason) override;
    FileModificationTime GetModificationTime(const FileEntry& entry) override;
    bool IsLocked(const FileEntry& entry) override;
    bool ReservedQueryB(const FileEntry& entry, uint32_t word) override;
    bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool DeleteRecursive(FileEntry& entry) override;
    bool ResolveLink(const FileEntry& entry, FileEntry& target) override;
    bool Lock(FileEntry& entry, int operation) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    bool Move(FileEntry& from, FileEntry& to) override;
    FilePairQuery ReservedPairQuery(const FileEntry& entry) override;
    bool ExistsUnlessOption(const FileEntry& entry, uint32_t option) override;
    // True when at least one member reports success. A path that two members hold is listed twice,
    // the later-added member's record first.
    bool Enumerate(const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void* context,
        uint32_t filter) override;
    bool ReservedOperation(FileEntry& entry) override;
    bool Exists(const FileEntry& entry) override;

private:
    // The first member (last added first) for which `ask` answers true.
    template<class Ask> bool AnyMember(Ask ask) const;
    // Null when no member has the path. It searches in the same order as AnyMember, so both agree
    // on which member comes first.
    FileSystemHandler* FirstExistingMember(const FileEntry& entry) const;

    // Kept in order of adding and walked from the back.
    dynamic_array<FileSystemHandler*> m_Members;
};
