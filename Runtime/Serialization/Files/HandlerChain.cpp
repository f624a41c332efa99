/*
 * Forwards each path request to the members that can answer it. Yes-or-no requests go through
 * AnyMember and end at the first success, while size, time and kind come from FirstExistingMember,
 * so that they describe the same file. A file held by a later-added member therefore hides one
 * with the same path in an earlier member. Reads and writes have only failing stubs here, because
 * a successful Open moves the entry to a member.
 */
#include "Runtime/Serialization/Files/HandlerChain.h"

#include "Runtime/Serialization/Files/FileEntry.h"

#include <cstring>

HandlerChain::HandlerChain()
    : m_Members(kMemFile)
{
}

void HandlerChain::AddHandler(FileSystemHandler* handler)
{
    if (handler != nullptr)
        m_Members.push_back(handler);
}

template<class Ask> bool HandlerChain::AnyMember(Ask ask) const
{
    // The test compares `i` before lowering it: two members are asked as 1, then 0, and an empty
    // chain ends at once although size_t cannot go below zero.
    for (size_t i = m_Members.size(); i-- > 0;)
    {
        // Members behind the first success are not asked, so a create or delete that succeeds in
        // one member does not go on to the next.
        if (ask(*m_Members[i]))
            return true;
    }
    return false;
}

// Queries for which "no" is a real answer need this and not AnyMember: if the front member holds a
// file where another has a folder, IsDirectory must keep the first member's "no" and not go on to
// the other's "yes".
FileSystemHandler* HandlerChain::FirstExistingMember(const FileEntry& entry) const
{
    for (size_t i = m_Members.size(); i-- > 0;)
    {
        if (m_Members[i]->Exists(entry))
            return m_Members[i];
    }
    return nullptr;
}

bool HandlerChain::Open(FileEntry& entry, int mode, uint32_t option)
{
    // The member's Open has to bind the entry to itself, as the local handler's does; no binding
    // is done here.
    return AnyMember([&](FileSystemHandler& member) { return member.Open(entry, mode, option); });
}

// Once a member has opened the entry it is bound to that member; these never see an open file.
bool HandlerChain::ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t& bytesRead)
{
    // The count is cleared on failure too, so a caller that adds it up gets no leftover value.
    bytesRead = 0;
    return false;
}

bool HandlerChain::Read(FileEntry&, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}

bool HandlerChain::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool HandlerChain::Write(FileEntry&, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool HandlerChain::Close(FileEntry&)
{
    // Nothing is open at this level, so closing succeeds, as it does in the local handler for an
    // entry without an open file.
    return true;
}

bool HandlerChain::Seek(FileEntry&, int64_t, int)
{
    return false;
}

uint64_t HandlerChain::Position(const FileEntry&)
{
    return 0;
}

bool HandlerChain::SetLength(FileEntry&, uint64_t)
{
    return false;
}

uint64_t HandlerChain::Size(const FileEntry& entry)
{
    FileSystemHandler* member = FirstExistingMember(entry);
    return member != nullptr ? member->Size(entry) : 0;
}

bool HandlerChain::Handles(const char* path) const
{
    return AnyMember([&](FileSystemHandler& member) { return member.Handles(path); });
}

CoreString HandlerChain::ToAbsolutePath(const char* path)
{
    for (size_t i = m_Members.size(); i-- > 0;)
    {
        // The inherited ToAbsolutePath returns the text as it came, which counts as no answer
        // here, so the next member gets its turn. A path that is already absolute usually passes
        // through unchanged and is returned after the loop.
        CoreString absolute = m_Members[i]->ToAbsolutePath(path);
        if (absolute != path)
            return absolute;
    }
    return CoreString(path);
}

bool HandlerChain::IsAbsolutePath(const char* path)
{
    return AnyMember([&](FileSystemHandler& member) { return member.IsAbsolutePath(path); });
}

void HandlerChain::Attach(FileEntry& entry)
{
    // The entry is bound to the chain and not to a member, because the member that holds the path
    // is looked up anew on each request.
    entry.BindHandler(this);
}

void HandlerChain::Release(FileEntry&) { }

bool HandlerChain::GetParentDirectory(const char* path, CoreString& parent)
{
    return AnyMember([&](FileSystemHandler& member) { return member.GetParentDirectory(path, parent); });
}

const char* HandlerChain::LastPathComponent(const char* path)
{
    for (size_t i = m_Members.size(); i-- > 0;)
    {
        // The inherited version does not return null, so a member that keeps it ends the search.
        if (const char* component = m_Members[i]->LastPathComponent(path))
            return component;
    }
    return nullptr;
}

bool HandlerChain::IsDirectory(const FileEntry& entry)
{
    FileSystemHandler* member = FirstExistingMember(entry);
    return member != nullptr && member->IsDirectory(entry);
}

bool HandlerChain::ReservedQueryA(const FileEntry& entry)
{
    FileSystemHandler* member = FirstExistingMember(entry);
    return member != nullptr && member->ReservedQueryA(entry);
}

bool HandlerChain::IsSymLink(const FileEntry& entry)
{
    FileSystemHandler* member = FirstExistingMember(entry);
    return member != nullptr && member->IsSymLink(entry);
}

bool HandlerChain::IsPrivateDirectory(const FileEntry& entry, CoreString& reason)
{
    FileSystemHandler* member = FirstExistingMember(entry);
    if (member != nullptr)
        return member->IsPrivateDirectory(entry, reason);
    // No member has the path, so none can give a reason; the chain has to fill it in.
    reason = "it does not exist";
    return false;
}

FileModificationTime HandlerChain::GetModificationTime(const FileEntry& entry)
{
    FileSystemHandler* member = FirstExistingMember(entry);
    return member != nullptr ? member->GetModificationTime(entry) : FileModificationTime();
}

bool HandlerChain::IsLocked(const FileEntry& entry)
{
    // Some member finding a lock is enough, even when a member asked earlier has the path and sees
    // none.
    return AnyMember([&](FileSystemHandler& member) { return member.IsLocked(entry); });
}

bool HandlerChain::ReservedQueryB(const FileEntry& entry, uint32_t word)
{
    return AnyMember([&](FileSystemHandler& member) { return member.ReservedQueryB(entry, word); });
}

bool HandlerChain::SetFlags(FileEntry& entry, uint32_t mask, uint32_t values)
{
    return AnyMember([&](FileSystemHandler& member) { return member.SetFlags(entry, mask, values); });
}

bool HandlerChain::CreateFile(FileEntry& entry)
{
    return AnyMember([&](FileSystemHandler& member) { return member.CreateFile(entry); });
}

bool HandlerChain::CreateDirectory(FileEntry& entry)
{
    return AnyMember([&](FileSystemHandler& member) { return member.CreateDirectory(entry); });
}

bool HandlerChain::Delete(FileEntry& entry, bool recursive)
{
    return AnyMember([&](FileSystemHandler& member) { return member.Delete(entry, recursive); });
}

bool HandlerChain::DeleteRecursive(FileEntry& entry)
{
    // Goes through the chain's own Delete, so members receive Delete with `recursive` set and
    // their DeleteRecursive is not called.
    return Delete(entry, true);
}

bool HandlerChain::ResolveLink(const FileEntry& entry, FileEntry& target)
{
    return AnyMember([&](FileSystemHandler& member) { return member.ResolveLink(entry, target); });
}

bool HandlerChain::Lock(FileEntry& entry, int operation)
{
    return AnyMember([&](FileSystemHandler& member) { return member.Lock(entry, operation); });
}

bool HandlerChain::Copy(FileEntry& from, FileEntry& to)
{
    return AnyMember([&](FileSystemHandler& member) { return member.Copy(from, to); });
}

bool HandlerChain::Move(FileEntry& from, FileEntry& to)
{
    // After a failed member the next one tries, and an error it records on `from` replaces the
    // earlier one.
    return AnyMember([&](FileSystemHandler& member) { return member.Move(from, to); });
}

FilePairQuery HandlerChain::ReservedPairQuery(const FileEntry& entry)
{
    for (size_t i = m_Members.size(); i-- > 0;)
    {
        FilePairQuery answer = m_Members[i]->ReservedPairQuery(entry);
        // Two zeros are what the inherited version returns, so they mean no answer; one non-zero
        // word is enough to stop.
        if (answer.first != 0 || answer.second != 0)
            return answer;
    }
    return FilePairQuery {0, 0};
}

bool HandlerChain::ExistsUnlessOption(const FileEntry& entry, uint32_t option)
{
    return AnyMember([&](FileSystemHandler& member) { return member.ExistsUnlessOption(entry, option); });
}

bool HandlerChain::Enumerate(
    const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void* context, uint32_t filter)
{
    bool any = false;
    // The |= calls Enumerate on every pass. A short-circuiting || would stop after the first
    // success and lose the entries of the remaining members.
    for (size_t i = m_Members.size(); i-- > 0;)
        any |= m_Members[i]->Enumerate(directory, out, recursive, context, filter);
    return any;
}

bool HandlerChain::ReservedOperation(FileEntry&)
{
    return false;
}

bool HandlerChain::Exists(const FileEntry& entry)
{
    return AnyMember([&](FileSystemHandler& member) { return member.Exists(entry); });
}
