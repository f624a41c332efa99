/*
 * Runs the POSIX file layer against real files, folders, links and pipes below the fixture's
 * folder. The fixture keeps a pointer to the local handler, so a test can call it directly or go
 * through FileEntry and FileAccessor, and results are checked from outside with ReadText,
 * PathExists, stat or the flock tool. Several tests change state that outlives them, such as the
 * umask, the current directory, mounted handlers or folder permissions. They put it back
 * themselves, so an early return must not come between the change and its undoing.
 */
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/LocalFileSystemPosix.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"
#include "Runtime/Serialization/Tests/TestHandlers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <dirent.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace
{
class LocalFileSystemTests : public FileTestFixture
{
protected:
    // The cast is unchecked: the file system's local handler must really be a
    // LocalFileSystemPosix, or every use of m_Local is undefined.
    void SetUp() override
    {
        FileTestFixture::SetUp();
        m_Local = static_cast<LocalFileSystemPosix*>(GetFileSystem()->GetLocalFileSystem());
    }

    // Gives names relative to the folder, in a set because directory order is not specified. The
    // folder must come without a trailing slash: for "/t/list" the first 8 characters go, so
    // "/t/list/sub/file" becomes "sub/file".
    std::set<std::string> ListNames(const std::string& folder, uint32_t filter, bool recursive = false)
    {
        dynamic_array<FileEntryInfo> listing(kMemFile);
        FileEntry entry(folder.c_str());
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(m_Local->Enumerate(entry, listing, recursive, nullptr, filter));
        std::set<std::string> names;
        for (const FileEntryInfo& info : listing)
            names.insert(std::string(info.path).substr(folder.size() + 1));
        return names;
    }

    // The shell's "command -v" exits with 0 only when it finds the tool; its output is discarded
    // to keep the test log readable.
    static bool HaveFlockTool() { return system("command -v flock >/dev/null 2>&1") == 0; }

    // Borrowed from the file system; the tests never delete it.
    LocalFileSystemPosix* m_Local = nullptr;
};
} // namespace

TEST_F(LocalFileSystemTests, ErrnoMapsOntoFileErrors)
{
    struct Case
    {
        int error;
        FileError expected;
    };
    // EPERM and EACCES fold into one error, while EXDEV keeps its own, so a caller can tell a move
    // across file systems from other failures. ENOSPC and EISDIR show the fallback for codes
    // without a counterpart.
    const Case cases[] = {{0, kFileErrorNone}, {EPERM, kFileErrorAccessDenied}, {EACCES, kFileErrorAccessDenied},
        {ENOENT, kFileErrorNotFound}, {EXDEV, kFileErrorDifferentFileSystem}, {ENOSPC, kFileErrorOther},
        {EISDIR, kFileErrorOther}};
    for (const Case& c : cases)
        EXPECT_EQ(LocalFileSystemPosix::ErrorFromErrno(c.error), c.expected) << c.error;
}

TEST_F(LocalFileSystemTests, OpenModes)
{
    std::string path = PathTo("modes.txt");
    FileAccessor missing;
    // Reading must not create the file, otherwise the read-write open below would no longer prove
    // that it does.
    EXPECT_FALSE(missing.Open(path.c_str(), kFileOpenRead));
    EXPECT_EQ(missing.GetEntry().GetLastError(), kFileErrorNotFound);
    EXPECT_EQ(missing.GetEntry().GetHandler(), m_Local) << "bound to the handler also on failure";

    {
        // There is no Close call in these blocks. The test relies on the accessor's destruction at
        // the closing brace to get the bytes into the file before the next open.
        FileAccessor readWrite;
        ASSERT_TRUE(readWrite.Open(path.c_str(), kFileOpenReadWrite)) << "read-write creates a missing file";
        uint64_t written = 0;
        EXPECT_TRUE(readWrite.Write(3, "abc", written));
    }
    {
        FileAccessor append;
        ASSERT_TRUE(append.Open(path.c_str(), kFileOpenAppend));
        uint64_t written = 0;
        EXPECT_TRUE(append.Write(3, "def", written));
    }
    EXPECT_EQ(ReadText(path), "abcdef");
    {
        FileAccessor truncate;
        // Nothing is written here: opening for writing is by itself enough to empty the file.
        ASSERT_TRUE(truncate.Open(path.c_str(), kFileOpenWrite));
    }
    EXPECT_EQ(ReadText(path), "");
}

TEST_F(LocalFileSystemTests, ReadAtEndFailsWhileReadAtSucceedsWithNothing)
{
    std::string path = PathTo("end.txt");
    WriteText(path, "xyz");
    FileAccessor file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenRead));
    char buffer[8];
    uint64_t bytesRead = 0;
    // Asking for 8 bytes of a 3-byte file succeeds with a short count. Only the next sequential
    // read, which starts at the end, fails.
    EXPECT_TRUE(file.Read(8, buffer, bytesRead));
    EXPECT_EQ(bytesRead, 3u);
    EXPECT_FALSE(file.Read(8, buffer, bytesRead));
    // The count was 3 before this call, so 0 shows that a failed read overwrites it too.
    EXPECT_EQ(bytesRead, 0u);
    // Offset 3 equals the file size. A positioned read there succeeds with 0 bytes, so its callers
    // must look at the count and not only at the result.
    EXPECT_TRUE(file.ReadAt(3, 8, buffer, bytesRead));
    EXPECT_EQ(bytesRead, 0u);
    EXPECT_TRUE(file.ReadAt(1, 1, buffer, bytesRead));
    EXPECT_EQ(buffer[0], 'y');
}

// A positioned read of a read-only file does not go through the stream's buffer; whatever
// follows it still starts where it ended.
TEST_F(LocalFileSystemTests, SequentialWorkContinuesWherePositionedReadsEnd)
{
    std::string path = PathTo("positioned.txt");
    WriteText(path, "0123456789");
    FileAccessor file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenRead));
    char buffer[8] = {};
    uint64_t bytesRead = 0;
    ASSERT_TRUE(file.Read(2, buffer, bytesRead)); // fills the stream's buffer from the start
    // Covers offsets 5 and 6 and so ends at 7, although the sequential read before it stopped at
    // 2.
    ASSERT_TRUE(file.ReadAt(5, 2, buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, 2), "56");
    EXPECT_EQ(file.Position(), 7u);
    // Served from the old buffer, this would give "23" instead of "78".
    ASSERT_TRUE(file.Read(2, buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, 2), "78");

    // Ends at 3, so the relative seek below lands on 3 - 2 = 1. Counted from the end of the last
    // sequential read, 9, it would land on 7.
    ASSERT_TRUE(file.ReadAt(1, 2, buffer, bytesRead));
    EXPECT_TRUE(file.Seek(-2, kFileSeekCurrent));
    EXPECT_EQ(file.Position(), 1u);
    // Two positioned reads in a row: the later one decides. It ends at 1, which is why the
    // sequential read then returns "123" and not "567".
    ASSERT_TRUE(file.ReadAt(4, 1, buffer, bytesRead));
    ASSERT_TRUE(file.ReadAt(0, 1, buffer, bytesRead));
    EXPECT_EQ(buffer[0], '0');
    ASSERT_TRUE(file.Read(3, buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, 3), "123");

    // Asks for offsets 8 to 15 of a 10-byte file.
    ASSERT_TRUE(file.ReadAt(8, 8, buffer, bytesRead));
    EXPECT_EQ(bytesRead, 2u) << "a read past the end delivers what there is";
    EXPECT_FALSE(file.Read(1, buffer, bytesRead)) << "and leaves the stream at the end";
}

TEST_F(LocalFileSystemTests, SeekOriginsCountFromEndAsSizePlusOffset)
{
    std::string path = PathTo("seek.txt");
    WriteText(path, "0123456789");
    FileAccessor file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenRead));
    struct Case
    {
        int64_t offset;
        int origin;
        uint64_t expected;
    };
    // The cases share one accessor, so their order matters: the second counts from where the first
    // stopped, 4 + 2 = 6. An offset from the end is added to the size, 10 - 3 = 7. The raw origins
    // 0 and 7 both count from the start; from the current position they would give 12 and 6.
    const Case cases[]
        = {{4, kFileSeekBegin, 4}, {2, kFileSeekCurrent, 6}, {-3, kFileSeekEnd, 7}, {5, 0, 5}, {1, 7, 1}};
    for (const Case& c : cases)
    {
        EXPECT_TRUE(file.Seek(c.offset, c.origin));
        EXPECT_EQ(file.Position(), c.expected) << c.offset << " from " << c.origin;
    }
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(file.Close()) << "closing an entry that is not open succeeds";
}

TEST_F(LocalFileSystemTests, AbsolutePaths)
{
    const char* home = getenv("HOME");
    // The expected paths are built from the same variable the handler is compared against, so the
    // test holds for any user and also when HOME is unset.
    std::string homeText = home != nullptr ? home : "";
    EXPECT_EQ(m_Local->ToAbsolutePath("~/a"), homeText + "/a");
    // Only the tilde is replaced and no separator is added: with HOME set to "/h" the result is
    // "/hname". The name is not looked up as a user.
    EXPECT_EQ(m_Local->ToAbsolutePath("~name"), homeText + "name");
    EXPECT_EQ(m_Local->ToAbsolutePath("/a"), "/a");
    // The setting is static and would carry over into later tests, so it is cleared once the
    // relative path has been checked.
    FileSystem::SetCurrentDirectory("/d");
    EXPECT_EQ(m_Local->ToAbsolutePath("a"), "/d/a");
    FileSystem::SetCurrentDirectory("");
    EXPECT_FALSE(m_Local->IsAbsolutePath(nullptr));
    EXPECT_EQ(m_Local->ToAbsolutePath(nullptr), "");
}

TEST_F(LocalFileSystemTests, ParentDirectoryAndLastComponent)
{
    struct Case
    {
        const char* path;
        bool found;
        const char* parent;
    };
    // Trailing slashes are dropped before the last component is cut off, so "a/b//" gives "a". A
    // path without a separator has no parent, whereas "/a" has one that is empty. Backslashes
    // count as separators and come back as slashes.
    const Case cases[] = {{"a/b//", true, "a"}, {"a", false, "untouched"}, {"/a", true, ""}, {"x\\y\\z", true, "x/y"}};
    for (const Case& c : cases)
    {
        // Preset so that the "a" case can show that the output is left alone when no parent is
        // found.
        CoreString parent("untouched");
        EXPECT_EQ(m_Local->GetParentDirectory(c.path, parent), c.found) << c.path;
        EXPECT_EQ(parent, c.parent) << c.path;
    }
    EXPECT_STREQ(m_Local->LastPathComponent("a/b/c.txt"), "c.txt");
    // A backslash separates components here as well; a path without any separator is returned
    // whole.
    EXPECT_STREQ(m_Local->LastPathComponent("a\\b"), "b");
    EXPECT_STREQ(m_Local->LastPathComponent("plain"), "plain");
}

TEST_F(LocalFileSystemTests, EnumerationFilters)
{
    std::string folder = PathTo("list");
    MakeFolder(folder);
    // Names are chosen so that a file and a folder often share a trait, such as a temporary
    // extension or a leading dot. This shows which of the two a filter applies to.
    for (const char* file : {"a.TMP", "notes~", ".hidden", "keep.txt"})
        WriteText(folder + "/" + file, "");
    for (const char* directory : {"b.tmp", ".git", "CVS", "sub"})
        MakeFolder(folder + "/" + directory);

    using Names = std::set<std::string>;
    // Without a filter everything is listed, yet the "." and ".." entries of the directory are
    // still left out.
    EXPECT_EQ(ListNames(folder, 0), (Names {"a.TMP", "notes~", ".hidden", "keep.txt", "b.tmp", ".git", "CVS", "sub"}));
    // Drops names starting with a dot, names ending in a tilde and "CVS", for files and folders
    // alike. Temporary names stay, as they have a flag of their own.
    EXPECT_EQ(ListNames(folder, kEnumerateSkipVersionControlAndBackups), (Names {"a.TMP", "keep.txt", "b.tmp", "sub"}));
    // The extension matches in upper case, and only for files: the folder "b.tmp" remains.
    EXPECT_EQ(ListNames(folder, kEnumerateSkipTemporaryFiles),
        (Names {"notes~", ".hidden", "keep.txt", "b.tmp", ".git", "CVS", "sub"}));
    // Hidden files and hidden directories have separate flags; both are needed to lose ".hidden"
    // as well as ".git".
    EXPECT_EQ(ListNames(folder, kEnumerateSkipHiddenFiles | kEnumerateSkipHiddenDirectories),
        (Names {"a.TMP", "notes~", "keep.txt", "b.tmp", "CVS", "sub"}));
    EXPECT_EQ(ListNames(folder, kEnumerateSkipVisibleFiles), (Names {".hidden", "b.tmp", ".git", "CVS", "sub"}));
    // Hidden folders are not visible ones, so ".git" stays while "b.tmp", "CVS" and "sub" go.
    EXPECT_EQ(ListNames(folder, kEnumerateSkipVisibleDirectories),
        (Names {"a.TMP", "notes~", ".hidden", "keep.txt", ".git"}));
}

TEST_F(LocalFileSystemTests, RecursiveListingSurvivesSymlinkLoops)
{
    std::string folder = PathTo("loop");
    MakeFolder(folder);
    MakeFolder(folder + "/inner");
    WriteText(folder + "/inner/file", "");
    // Both links lead back to the listed folder: "inner/up" through its parent and "self"
    // directly. A walk that simply followed them would report paths such as "self/self/inner" over
    // and over.
    ASSERT_EQ(symlink("..", (folder + "/inner/up").c_str()), 0);
    ASSERT_EQ(symlink(".", (folder + "/self").c_str()), 0);

    std::set<std::string> names = ListNames(folder, 0, true);
    // The links themselves are listed, but nothing below them is.
    EXPECT_EQ(names, (std::set<std::string> {"inner", "inner/file", "inner/up", "self"}));
}

TEST_F(LocalFileSystemTests, RecursiveDeleteOfALinkKeepsItsTarget)
{
    std::string target = PathTo("target");
    MakeFolder(target);
    WriteText(target + "/kept", "x");
    std::string link = PathTo("link");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    FileEntry entry(link.c_str());
    EXPECT_TRUE(entry.Delete(true));
    // The target still exists at this point, so a missing path can only mean that the link itself
    // is gone.
    EXPECT_FALSE(PathExists(link));
    EXPECT_EQ(ReadText(target + "/kept"), "x");

    FileEntry folder(target.c_str());
    EXPECT_FALSE(folder.Delete(false)) << "a folder that still holds an entry";
    EXPECT_TRUE(folder.Delete(true));
    EXPECT_FALSE(PathExists(target));
}

// A link anywhere in a deleted tree is removed itself; what it points at stays.
TEST_F(LocalFileSystemTests, RecursiveDeleteNeverFollowsLinksInside)
{
    std::string saves = PathTo("saves");
    MakeFolder(saves);
    WriteText(saves + "/slot1", "progress");
    std::string tree = PathTo("tree");
    MakeFolder(tree);
    MakeFolder(tree + "/inner");
    WriteText(tree + "/inner/file", "");
    // One link leads to a folder and one to a file, at different depths, because descending into
    // the first or deleting through the second would each destroy the saved data.
    ASSERT_EQ(symlink(saves.c_str(), (tree + "/inner/to-saves").c_str()), 0);
    ASSERT_EQ(symlink((saves + "/slot1").c_str(), (tree + "/to-slot").c_str()), 0);
    // Opening a FIFO for reading blocks until a writer appears, so the delete has to remove it
    // without opening it.
    ASSERT_EQ(mkfifo((tree + "/pipe").c_str(), 0600), 0);

    FileEntry entry(tree.c_str());
    EXPECT_TRUE(entry.Delete(true));
    EXPECT_FALSE(PathExists(tree));
    EXPECT_EQ(ReadText(saves + "/slot1"), "progress");
}

TEST_F(LocalFileSystemTests, PlainListingsLeaveOutLinksAndSpecialFiles)
{
    std::string outside = PathTo("outside");
    MakeFolder(outside);
    WriteText(outside + "/secret", "");
    std::string folder = PathTo("plain");
    MakeFolder(folder);
    MakeFolder(folder + "/sub");
    WriteText(folder + "/sub/file", "");
    // The linked folder lies one level down, so the filter must also hold inside the recursion and
    // not just for the direct children.
    ASSERT_EQ(symlink(outside.c_str(), (folder + "/sub/linked-folder").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/secret").c_str(), (folder + "/linked-file").c_str()), 0);
    ASSERT_EQ(mkfifo((folder + "/__lock").c_str(), 0600), 0);

    EXPECT_EQ(ListNames(folder, kEnumerateSkipLinksAndSpecialFiles, true),
        (std::set<std::string> {"sub", "sub/file"}));
    EXPECT_EQ(ListNames(folder, 0, true).count("sub/linked-folder/secret"), 1u) << "other listings follow links";

    dynamic_array<FileEntryInfo> listing(kMemFile);
    FileEntry linked((folder + "/sub/linked-folder").c_str());
    // The start folder is held to the same rule: a listing that begins at a link is refused
    // instead of showing what lies behind it.
    EXPECT_FALSE(m_Local->Enumerate(linked, listing, false, nullptr, kEnumerateSkipLinksAndSpecialFiles));

    // Opening a FIFO to probe its lock would wait for a writer that never comes.
    FileEntry pipe((folder + "/__lock").c_str());
    EXPECT_FALSE(m_Local->IsLocked(pipe));
    FileEntry holder(folder.c_str());
    // The folder check looks at the entries inside, so it meets the same FIFO and must not hang on
    // it either.
    EXPECT_FALSE(m_Local->IsLocked(holder));
}

TEST_F(LocalFileSystemTests, CreatedFilesAndFoldersAreTheUsersAlone)
{
    // With the mask cleared, the modes on disk are exactly those the code asked for. Under a mask
    // of 077 a file requested with 0666 would end up as 0600 and pass by luck.
    const mode_t saved = umask(0);
    std::string folder = PathTo("private");
    FileEntry folderEntry(folder.c_str());
    // Results are collected in flags and asserted only after the mask is restored, since a failing
    // ASSERT returns at once and would leave the process with a mask of 0.
    const bool madeFolder = m_Local->CreateDirectory(folderEntry);
    FileEntry created((folder + "/created").c_str());
    const bool madeFile = madeFolder && m_Local->CreateFile(created);
    FileEntry written((folder + "/written").c_str());
    FileAccessor writer;
    const bool opened = madeFolder && writer.Open(written, kFileOpenWrite);
    writer.Close();
    umask(saved);
    ASSERT_TRUE(madeFolder && madeFile && opened);
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask keeps the setuid, setgid and sticky bits along with the permissions and removes the
    // file type.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    for (const char* name : {"/created", "/written"})
    {
        ASSERT_EQ(stat((folder + name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
    }
}

TEST_F(LocalFileSystemTests, RecursiveDeleteReportsFailure)
{
    // An entry the device refuses to remove, as a mount point or a read-only file system would:
    // permissions alone do not bind the superuser, whom CI runs as.
    class RefusingHandler : public ClaimingHandler
    {
    public:
        using ClaimingHandler::ClaimingHandler;
        // Fails without touching the disk and sets an error, so the recursive delete meets one
        // child it cannot remove.
        bool Delete(FileEntry& entry, bool) override
        {
            entry.SetLastError(kFileErrorAccessDenied);
            return false;
        }
    };
    RefusingHandler refusing("/undeletable");
    std::string folder = PathTo("held");
    MakeFolder(folder);
    WriteText(folder + "/undeletable", "");
    WriteText(folder + "/other", "");
    // The file system is given the address of a local object, so it must be unmounted before the
    // test ends. Only an EXPECT stands in between, as it does not return early.
    GetFileSystem()->Mount(&refusing);
    FileEntry held(folder.c_str());
    EXPECT_FALSE(m_Local->DeleteRecursive(held));
    GetFileSystem()->Unmount(&refusing);
    EXPECT_TRUE(PathExists(folder + "/undeletable"));
    // One refused entry does not stop the delete: its siblings are still removed, and the failure
    // is reported at the end.
    EXPECT_FALSE(PathExists(folder + "/other"));

    if (geteuid() != 0)
    {
        std::string sealed = PathTo("sealed");
        MakeFolder(sealed);
        WriteText(sealed + "/inside", "");
        // Without write permission on the folder its entries cannot be unlinked, whatever the mode
        // of the files themselves.
        chmod(sealed.c_str(), 0555);
        FileEntry entry(sealed.c_str());
        EXPECT_FALSE(m_Local->DeleteRecursive(entry));
        // Makes the folder writable again so that it can be removed after the test.
        chmod(sealed.c_str(), 0755);
    }
}

TEST_F(LocalFileSystemTests, RecursiveDeleteOfAMissingPathIsAFailure)
{
    FileEntry missing(PathTo("never").c_str());
    // Deleting what is not there is reported and not treated as already done, so a caller that
    // does not mind must check for the not-found error.
    EXPECT_FALSE(m_Local->DeleteRecursive(missing));
    EXPECT_EQ(missing.GetLastError(), kFileErrorNotFound);
}

TEST_F(LocalFileSystemTests, CreateFileEmptiesAnExistingFile)
{
    std::string path = PathTo("full.txt");
    WriteText(path, "contents");
    FileEntry entry(path.c_str());
    // Creation is not exclusive: an existing file is accepted and loses its contents.
    EXPECT_TRUE(m_Local->CreateFile(entry));
    EXPECT_EQ(ReadText(path), "");
}

TEST_F(LocalFileSystemTests, IsLockedAgreesWithTheFlockTool)
{
    if (!HaveFlockTool())
        GTEST_SKIP() << "util-linux flock is not installed";
    std::string path = PathTo("locked.bin");
    std::string ready = PathTo("ready");
    WriteText(path, "data");

    FileEntry entry(path.c_str());
    EXPECT_FALSE(entry.IsLocked());

    // Another process holds an exclusive lock until its sleep ends.
    std::string command = "flock -x '" + path + "' sh -c 'touch \"" + ready + "\"; sleep 3' &";
    // The trailing "&" lets the shell return at once, so 0 only says that the command was started,
    // not that the lock is held.
    ASSERT_EQ(system(command.c_str()), 0);
    // The flock tool runs the touch only after it has the lock, so the marker file proves that it
    // is held. The wait is limited to about 300 x 10 ms = 3 s. The checks that follow must finish
    // before the holder's own 3 s sleep ends.
    for (int i = 0; i < 300 && !PathExists(ready); ++i)
        usleep(10000);
    ASSERT_TRUE(PathExists(ready));
    EXPECT_TRUE(entry.IsLocked());
    FileEntry folder(m_Folder.c_str());
    EXPECT_TRUE(folder.IsLocked()) << "a folder with a locked file inside counts as locked";
    FileEntry contender(path.c_str());
    // A waiting lock would succeed once the sleep is over, so failure is what shows that the call
    // does not block.
    EXPECT_FALSE(contender.Lock(kFileLockExclusive)) << "locks never wait";
}

TEST_F(LocalFileSystemTests, AFolderThatCannotBeListedCountsAsLocked)
{
    std::string folder = PathTo("sealed");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    WriteText(folder + "/inside.bin", "data");
    ASSERT_EQ(chmod(folder.c_str(), 0), 0);
    // Tries the listing itself instead of checking the user ID, because privileges other than
    // root's can also override permissions.
    DIR* probe = opendir(folder.c_str());
    bool listable = probe != nullptr;
    if (probe != nullptr)
        closedir(probe);
    if (listable)
    {
        // GTEST_SKIP returns immediately, so the permissions have to be restored before it.
        chmod(folder.c_str(), 0700);
        GTEST_SKIP() << "permissions do not keep this user from listing folders";
    }
    // Eviction deletes what is not locked, so what cannot be checked must not count as free.
    EXPECT_TRUE(FileEntry(folder.c_str()).IsLocked());
    chmod(folder.c_str(), 0700);
}

TEST_F(LocalFileSystemTests, LockIsVisibleToTheFlockTool)
{
    if (!HaveFlockTool())
        GTEST_SKIP() << "util-linux flock is not installed";
    std::string path = PathTo("held.bin");
    // With -n the tool exits with a non-zero status instead of waiting when another holder has the
    // lock.
    std::string probe = "flock -n '" + path + "' true";

    FileEntry entry(path.c_str());
    FileAccessor shared;
    ASSERT_TRUE(entry.Lock(kFileLockExclusive, &shared)) << "locking creates the file";
    // The result of system is a wait status; the tool's own exit code has to be extracted from it.
    EXPECT_NE(WEXITSTATUS(system(probe.c_str())), 0);
    uint64_t written = 0;
    EXPECT_TRUE(shared.Write(2, "ok", written)) << "the locked file is usable through the accessor";
    // The lock is released through the entry while the accessor is still open, and by then the
    // written bytes must be readable by others, as the last check confirms.
    EXPECT_TRUE(entry.Lock(kFileUnlock));
    EXPECT_EQ(WEXITSTATUS(system(probe.c_str())), 0);
    EXPECT_EQ(ReadText(path), "ok");

    // The folder contains "held.bin", which is no longer locked, so the folder counts as free too.
    FileEntry empty(m_Folder.c_str());
    EXPECT_FALSE(empty.IsLocked());
    FileEntry missing(PathTo("missing").c_str());
    EXPECT_FALSE(missing.IsLocked());
}

TEST_F(LocalFileSystemTests, ResolveLinkGivesTheStoredTarget)
{
    std::string link = PathTo("ln");
    // The target does not exist. The link is read and not followed, so the stored text comes back
    // unchanged and still relative.
    ASSERT_EQ(symlink("relative/target", link.c_str()), 0);
    FileEntry entry(link.c_str());
    FileEntry target;
    EXPECT_TRUE(m_Local->ResolveLink(entry, target));
    EXPECT_STREQ(target.Path(), "relative/target");

    std::string plain = PathTo("plain");
    WriteText(plain, "");
    FileEntry plainEntry(plain.c_str());
    // A file that is no link resolves to its own path and counts as success; the target left from
    // the call above is overwritten.
    EXPECT_TRUE(m_Local->ResolveLink(plainEntry, target));
    EXPECT_EQ(std::string(target.Path()), plain);
}

TEST_F(LocalFileSystemTests, SizeModificationTimeAndDiskSpace)
{
    std::string path = PathTo("sized");
    WriteText(path, "12345");
    FileEntry entry(path.c_str());
    EXPECT_EQ(entry.Size(), 5u);
    FileModificationTime time = m_Local->GetModificationTime(entry);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    EXPECT_GT((int64_t(time.high) << 32) | time.low, 1600000000);
    FileEntry missing(PathTo("none").c_str());
    EXPECT_EQ(missing.Size(), 0u);
    FileModificationTime none = m_Local->GetModificationTime(missing);
    // The combined value is 0 only if both halves are, which is how a missing file reports its
    // time.
    EXPECT_EQ(none.high | none.low, 0u);

    uint64_t bytes = 0;
    EXPECT_TRUE(GetFileSystem()->GetAvailableDiskSpace(m_Folder.c_str(), bytes));
    EXPECT_GT(bytes, 0u);
    // The failure is reported on standard output, so capturing starts just before the call. The
    // errno of 2 in the expected text is ENOENT.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GetFileSystem()->GetAvailableDiskSpace(PathTo("none").c_str(), bytes));
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("statvfs failed with errno=2; path was "), std::string::npos);
}

TEST_F(LocalFileSystemTests, OnlyMoveResolvesPathsAgainstTheCurrentDirectory)
{
    WriteText(PathTo("relative.txt"), "r");
    FileSystem::SetCurrentDirectory(m_Folder.c_str());
    FileEntry from("relative.txt");
    FileEntry to("renamed.txt");
    // Holds as long as the directory the test process runs in has no "relative.txt" of its own.
    EXPECT_FALSE(from.Exists()) << "queries use the path as given, against the process directory";
    // Both names are resolved, so the current directory may only be cleared after the move.
    EXPECT_TRUE(m_Local->Move(from, to));
    FileSystem::SetCurrentDirectory("");
    EXPECT_EQ(ReadText(PathTo("renamed.txt")), "r");
}
