/*
 * Checks the "mem:/" file system through the same entry, accessor and helper calls that disk files
 * use, and in places through MemoryFileSystem and MemoryFile directly. The fixture builds the
 * global file system before each test and destroys it afterwards, so no node carries over from one
 * test to the next. Many of the cases turn on how a path becomes a key, because lookup, deletion
 * and listing have to agree on where one name ends and a child begins.
 */
#include "Runtime/CoreServices/CommandLine/EngineFolders.h"
#include "Runtime/CoreServices/Paths/DirectoryCreation.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/MemoryFile.h"
#include "Runtime/Serialization/Files/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
class MemoryFileSystemTests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateFileSystem();
        // Borrowed from the global file system, so the pointer is only good until TearDown.
        m_Memory = GetFileSystem()->GetMemoryFileSystem();
    }
    void TearDown() override { DestroyFileSystem(); }

    static bool Write(const char* path, const std::string& text)
    {
        return WriteBytesToFile(text.data(), text.size(), path);
    }
    // Gives "<missing>" when the read fails, which keeps an absent file apart from an empty one.
    // The text is built from its size, so zero bytes inside it survive.
    static std::string Read(const char* path)
    {
        CoreString text;
        return ReadFileToString(text, path) ? std::string(text.c_str(), text.size()) : "<missing>";
    }
    // Expects the enumeration to succeed, so a folder that should be missing has to be checked
    // with Enumerate directly. The set makes comparisons independent of listing order.
    std::set<std::string> List(const char* path, bool recursive, uint32_t filter = 0)
    {
        dynamic_array<FileEntryInfo> listing(kMemFile);
        EXPECT_TRUE(GetFileSystem()->Enumerate(path, listing, recursive, filter));
        std::set<std::string> paths;
        for (const FileEntryInfo& info : listing)
            paths.insert(info.path);
        return paths;
    }

    MemoryFileSystem* m_Memory = nullptr;
};
} // namespace

TEST_F(MemoryFileSystemTests, PathsDifferingInCaseAndTrailingSlashNameOneNode)
{
    EXPECT_EQ(m_Memory->KeyForPath("mem:/Data/File.bin"), m_Memory->KeyForPath("mem:/data/file.bin/"));
    // What stands before "mem:" is dropped along with the slashes after it and at the end, and the
    // rest is lowercased, leaving "cache/a".
    EXPECT_EQ(m_Memory->KeyForPath("prefix/mem://Cache/A/"), "cache/a");
    ASSERT_TRUE(Write("mem:/Data/File.bin", "same"));
    EXPECT_EQ(Read("mem:/data/file.bin/"), "same");
    EXPECT_EQ(FileEntry("mem:/DATA/FILE.BIN").Size(), 4u);
}

TEST_F(MemoryFileSystemTests, WriteOpenRefusesFurtherOpensUntilClosed)
{
    FileAccessor reader;
    // Opening for reading does not create the file; the write open below does.
    EXPECT_FALSE(reader.Open("mem:/new.bin", kFileOpenRead));

    FileAccessor writer;
    ASSERT_TRUE(writer.Open("mem:/new.bin", kFileOpenWrite));
    EXPECT_TRUE(FileEntry("mem:/new.bin").Exists()) << "exists before anything is written";
    EXPECT_TRUE(FileEntry("mem:/new.bin").IsLocked());
    FileAccessor second;
    // Both kinds of open are refused while the writer holds the file. The same accessor opens it
    // after the close, so a failed Open leaves it usable.
    EXPECT_FALSE(second.Open("mem:/new.bin", kFileOpenWrite));
    EXPECT_FALSE(second.Open("mem:/new.bin", kFileOpenRead));
    EXPECT_TRUE(writer.Close());

    EXPECT_TRUE(second.Open("mem:/new.bin", kFileOpenRead));
    FileAccessor anotherReader;
    EXPECT_TRUE(anotherReader.Open("mem:/new.bin", kFileOpenRead)) << "readers share";
}

TEST_F(MemoryFileSystemTests, OpenFilesKeepTheirContentAfterDelete)
{
    ASSERT_TRUE(Write("mem:/doomed", "content"));
    FileAccessor reader;
    ASSERT_TRUE(reader.Open("mem:/doomed", kFileOpenRead));
    EXPECT_TRUE(DeletePathRecursive("mem:/doomed"));
    EXPECT_FALSE(FileEntry("mem:/doomed").Exists());
    char buffer[16];
    uint64_t bytesRead = 0;
    // Asking for 16 bytes when only 7 remain is still a success; bytesRead carries the real count.
    // The delete took away the name, not the data the reader holds.
    EXPECT_TRUE(reader.Read(16, buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, bytesRead), "content");
}

TEST_F(MemoryFileSystemTests, DeleteRespectsKeyBoundaries)
{
    FileEntry folder("mem:/foo");
    ASSERT_TRUE(folder.CreateDirectory());
    ASSERT_TRUE(Write("mem:/foo/x", "x"));
    // "foobar" and "foo.txt" both begin with the text "foo" but are siblings of the folder. A
    // delete that compared bare prefixes would take them too; only "foo" itself and keys under
    // "foo/" may go.
    ASSERT_TRUE(Write("mem:/foobar", "keep"));
    ASSERT_TRUE(Write("mem:/foo.txt", "keep"));

    // Without the recursive flag a folder that still has children is refused.
    EXPECT_FALSE(folder.Delete(false));
    EXPECT_TRUE(folder.Delete(true));
    EXPECT_FALSE(FileEntry("mem:/foo/x").Exists());
    EXPECT_EQ(Read("mem:/foobar"), "keep");
    EXPECT_EQ(Read("mem:/foo.txt"), "keep");
    // The root cannot be deleted, not even recursively.
    FileEntry root("mem:/");
    EXPECT_FALSE(root.Delete(true));
}

TEST_F(MemoryFileSystemTests, MoveRules)
{
    ASSERT_TRUE(Write("mem:/a", "a"));
    ASSERT_TRUE(Write("mem:/b", "b"));
    FileEntry a("mem:/a");
    FileEntry b("mem:/b");
    FileEntry same("mem:/A");
    // "mem:/a" and "mem:/A" share one key, so this would move a file onto itself. The next move
    // has a different existing target and replaces it.
    EXPECT_FALSE(m_Memory->Move(a, same));
    EXPECT_TRUE(m_Memory->Move(a, b));
    EXPECT_EQ(Read("mem:/b"), "a");
    EXPECT_FALSE(a.Exists());

    FileEntry folder("mem:/dir");
    ASSERT_TRUE(folder.CreateDirectory());
    FileEntry elsewhere("mem:/elsewhere");
    // Only files move; a folder is refused even though the target name is free.
    EXPECT_FALSE(m_Memory->Move(folder, elsewhere));
    EXPECT_TRUE(m_Memory->Move(b, elsewhere));
    EXPECT_EQ(Read("mem:/elsewhere"), "a");
}

TEST_F(MemoryFileSystemTests, ListingFindsChildrenPastSiblingsThatSortBetween)
{
    FileEntry("mem:/d").CreateDirectory();
    // As keys these sort d, d.txt, d/.hidden~, d/x, d/x/y, dx, top, because '.' comes before '/'.
    // A listing of "d" that stopped at the first key outside the folder would end at d.txt and
    // find nothing. Also, "x" is a file and yet has "x/y" below it: writing needs no parent
    // folder.
    for (const char* path : {"mem:/d/x", "mem:/d/x/y", "mem:/d.txt", "mem:/dx", "mem:/top", "mem:/d/.hidden~"})
        ASSERT_TRUE(Write(path, "")) << path;

    EXPECT_EQ(List("mem:/d", false), (std::set<std::string> {"mem:/d/x", "mem:/d/.hidden~"}));
    EXPECT_EQ(List("mem:/d", true), (std::set<std::string> {"mem:/d/x", "mem:/d/x/y", "mem:/d/.hidden~"}));
    EXPECT_EQ(List("mem:/d", false, kEnumerateSkipVersionControlAndBackups), (std::set<std::string> {"mem:/d/x"}));
    EXPECT_EQ(List("mem:/", false), (std::set<std::string> {"mem:/d", "mem:/d.txt", "mem:/dx", "mem:/top"}));
    dynamic_array<FileEntryInfo> listing(kMemFile);
    // A missing folder is a failure, not an empty listing.
    EXPECT_FALSE(GetFileSystem()->Enumerate("mem:/missing", listing, false, 0));
}

TEST_F(MemoryFileSystemTests, MemoryFileSeeksFromTheEndBackwards)
{
    MemoryFile file(kMemFile, nullptr, kFileOpenReadWrite);
    uint64_t written = 0;
    ASSERT_TRUE(file.Write(10, "0123456789", written));
    // From the end, the offset is subtracted: 10 - 3 = 7. Valid positions run from 0 to the size
    // inclusive, so 10 is accepted below while 11 and -1 are refused.
    EXPECT_TRUE(file.Seek(3, kFileSeekEnd));
    EXPECT_EQ(file.Position(), 7u) << "size - offset";
    EXPECT_TRUE(file.Seek(10, kFileSeekBegin));
    EXPECT_FALSE(file.Seek(11, kFileSeekBegin));
    EXPECT_FALSE(file.Seek(-1, kFileSeekBegin));

    char buffer[4];
    // Starts non-zero to show that a read at the end sets the count to 0 and still succeeds. The
    // position stays at 10 through the refused seeks and ReadAt.
    uint64_t bytesRead = 7;
    EXPECT_TRUE(file.ReadAt(10, 4, buffer, bytesRead));
    EXPECT_EQ(bytesRead, 0u);
    EXPECT_EQ(file.Position(), 10u);

    // The access mode belongs to the MemoryFile, not to the data, so files with different rights
    // can share one set of bytes.
    MemoryFile writeOnly(kMemFile, file.GetData(), kFileOpenWrite);
    EXPECT_FALSE(writeOnly.ReadAt(0, 4, buffer, bytesRead));
    MemoryFile readOnly(kMemFile, file.GetData(), kFileOpenRead);
    EXPECT_FALSE(readOnly.Write(1, "x", written));
    EXPECT_FALSE(readOnly.SetLength(0));
}

TEST_F(MemoryFileSystemTests, MemoryEntryOverACallerBuffer)
{
    char buffer[] = "caller bytes";
    // The 12 leaves out the array's terminating zero, which therefore stays in place for the
    // string comparison at the end.
    FileEntry entry = CreateMemoryFileEntry(kMemFile, kFileOpenReadWrite, buffer, 12, false);
    EXPECT_EQ(entry.GetHandler(), nullptr);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(entry, kFileOpenReadWrite));
    EXPECT_EQ(accessor.Size(), 12u);
    char read[6];
    uint64_t bytesRead = 0;
    EXPECT_TRUE(accessor.ReadAt(7, 5, read, bytesRead));
    EXPECT_EQ(std::string(read, bytesRead), "bytes");
    uint64_t written = 0;
    EXPECT_TRUE(accessor.WriteAt(0, 6, "CALLER", written));
    EXPECT_TRUE(accessor.Close());
    EXPECT_STREQ(buffer, "CALLER bytes") << "a borrowed buffer is written in place";
}

TEST_F(MemoryFileSystemTests, ThreadsOpenCloseAndListAtOnce)
{
    std::vector<std::thread> threads;
    std::atomic<int> failures {0};
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    // Each thread keeps to its own folder and cycles through seven names, so its
                    // text can be compared exactly while the threads contend for the shared tree.
                    std::string path = "mem:/t" + std::to_string(t) + "/f" + std::to_string(i % 7);
                    std::string text = std::to_string(i);
                    if (!Write(path.c_str(), text) || Read(path.c_str()) != text)
                        ++failures;
                    dynamic_array<FileEntryInfo> listing(kMemFile);
                    // The result is ignored, because other threads add and delete files meanwhile;
                    // the call is here to run against those changes.
                    GetFileSystem()->Enumerate("mem:/", listing, true, 0);
                    if (i % 5 == 0)
                        DeletePathRecursive(path.c_str());
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// The core's folder functions reach the file system once it exists, so folders on "mem:/" can be
// made the way disk folders are.
TEST_F(MemoryFileSystemTests, CoreFolderCreationReachesMemoryFolders)
{
    ASSERT_TRUE(CreateDirectoryRecursive("mem:/deep/er/est"));
    EXPECT_TRUE(DirectoryExists("mem:/deep/er"));
    EXPECT_TRUE(IsDirectoryAt("mem:/deep/er/est"));
    ASSERT_TRUE(Write("mem:/deep/file", "x"));
    EXPECT_FALSE(CreateDirectoryRecursive("mem:/deep/file/below")) << "a file stands in the way";

    const CoreString first = CreateTemporaryCacheDirectory("mem:/deep/temp-", 3);
    const CoreString second = CreateTemporaryCacheDirectory("mem:/deep/temp-", 3);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(DirectoryExists(first.c_str()));
    // The four are "er", "file" and the two temporary folders; "est" is one level too deep.
    EXPECT_EQ(List("mem:/deep", false).size(), 4u);
}
