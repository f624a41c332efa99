/*
 * Tests the file helpers for existence checks, whole-file reads and writes, listing, copying and
 * moving, on real files in the test folder and on files in the memory file system. The move tests
 * cover three routes: a rename on one device, a copy between two handlers, and a copy between two
 * devices that a special handler simulates. They check the destination, the source and leftover
 * backup or temporary names together, because a failed move has to put the old destination back.
 * Printed output is captured where silence or an exact message is part of the expected behaviour.
 */
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/MemoryFile.h"
#include "Runtime/Serialization/Files/MemoryFileSystem.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"
#include "Runtime/Serialization/Tests/TestHandlers.h"

#include <set>
#include <string>

namespace
{
class FileOperationsTests : public FileTestFixture
{
protected:
    // The returned pointer is not needed: the first request mounts the memory file system, and
    // without it the "mem:/" paths below would go to another handler.
    void SetUp() override
    {
        FileTestFixture::SetUp();
        GetFileSystem()->GetMemoryFileSystem();
    }

    // Returns a marker for a failed read, so that a missing file cannot be confused with an empty
    // one.
    static std::string ReadMemoryFile(const char* path)
    {
        CoreString text;
        if (!ReadFileToString(text, path))
            return "<missing>";
        return std::string(text.c_str(), text.size());
    }
};
} // namespace

TEST_F(FileOperationsTests, ExistenceTests)
{
    std::string file = PathTo("file");
    WriteText(file, "");
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_FALSE(DirectoryExists(file.c_str()));
    EXPECT_TRUE(DirectoryExists(m_Folder.c_str()));
    EXPECT_FALSE(FileExists(m_Folder.c_str()));
    EXPECT_FALSE(FileExists(PathTo("missing").c_str()));
    EXPECT_FALSE(DirectoryExists(PathTo("missing").c_str()));
}

TEST_F(FileOperationsTests, CreateDirectoryMakesOneLevelAndPrintsFailures)
{
    std::string file = PathTo("file");
    WriteText(file, "");
    testing::internal::CaptureStdout();
    // An existing folder counts as success and an existing file as failure, yet neither prints
    // anything.
    EXPECT_TRUE(CreateDirectory(m_Folder.c_str()));
    EXPECT_FALSE(CreateDirectory(file.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "existing entries print nothing";

    EXPECT_TRUE(CreateDirectory(PathTo("one").c_str()));
    EXPECT_TRUE(DirectoryExists(PathTo("one").c_str()));

    // The parent "two" does not exist and CreateDirectory makes just one level, so this fails and,
    // unlike the cases above, prints a message.
    std::string deep = PathTo("two/three");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CreateDirectory(deep.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CreateDirectory '" + deep + "' failed: \n");
}

TEST_F(FileOperationsTests, WholeFiles)
{
    std::string path = PathTo("whole.bin");
    EXPECT_TRUE(WriteBytesToFile("payload", 7, path.c_str()));
    CoreString text("unchanged");
    EXPECT_FALSE(ReadFileToString(text, PathTo("missing").c_str()));
    // A failed read leaves the string as it was, so a caller can preload a default.
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(ReadFileToString(text, path.c_str()));
    EXPECT_EQ(text, "payload");
    EXPECT_EQ(GetFileLength(path.c_str()), 7u);

    char buffer[3];
    // Offset 2 and length 3: "payload" has 'y' at index 2, which gives "ylo".
    EXPECT_TRUE(ReadFromFile(path.c_str(), buffer, 2, 3));
    EXPECT_EQ(std::string(buffer, 3), "ylo");

    std::string empty = PathTo("empty");
    EXPECT_TRUE(WriteBytesToFile("", 0, empty.c_str()));
    // An empty file is a successful read, and it must clear the "payload" still held in the
    // string.
    EXPECT_TRUE(ReadFileToString(text, empty.c_str()));
    EXPECT_TRUE(text.empty());
}

TEST_F(FileOperationsTests, FolderContentsAreSortedAndAFailedListingIsAFailure)
{
    for (const char* name : {"b", "a", ".c", "B"})
        WriteText(PathTo(name), "");
    std::set<CoreString> contents;
    EXPECT_TRUE(GetFolderContents(m_Folder.c_str(), 0, contents));
    std::vector<std::string> names;
    // Drops the folder and the slash after it, since the listing returns full paths.
    for (const CoreString& path : contents)
        names.push_back(std::string(path.c_str()).substr(m_Folder.size() + 1));
    // Order is by byte value, not alphabetical: '.' is 0x2E, 'B' is 0x42, 'a' is 0x61. Names that
    // start with a dot are listed too.
    EXPECT_EQ(names, (std::vector<std::string> {".c", "B", "a", "b"}));

    std::set<CoreString> none;
    // A missing folder returns false, which sets it apart from an existing folder with no entries;
    // the set is empty in both cases.
    EXPECT_FALSE(GetFolderContents(PathTo("missing").c_str(), 0, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(FileOperationsTests, CopyingAFolderOntoAFolderMergesTheTopLevel)
{
    std::string from = PathTo("from");
    std::string to = PathTo("to");
    MakeFolder(from);
    MakeFolder(from + "/sub");
    WriteText(from + "/sub/new", "n");
    WriteText(from + "/same", "source");
    WriteText(from + "/empty", "");
    MakeFolder(to);
    MakeFolder(to + "/sub");
    WriteText(to + "/sub/old", "o");
    WriteText(to + "/same", "destination");
    WriteText(to + "/other", "stays");

    FileEntry fromEntry(from.c_str());
    FileEntry toEntry(to.c_str());
    // The merge goes one level deep. "other" exists only in the destination and stays, "same" is
    // overwritten, but "sub" is replaced as a unit, so its "old" file is lost.
    EXPECT_TRUE(CopyFileOrDirectory(fromEntry, toEntry, 0));
    EXPECT_EQ(ReadText(to + "/same"), "source");
    EXPECT_EQ(ReadText(to + "/other"), "stays");
    EXPECT_EQ(ReadText(to + "/empty"), "");
    EXPECT_EQ(ReadText(to + "/sub/new"), "n");
    EXPECT_FALSE(PathExists(to + "/sub/old")) << "a subfolder is replaced whole";
}

TEST_F(FileOperationsTests, MoveInsideTheDeviceIsARename)
{
    std::string from = PathTo("a");
    std::string to = PathTo("b");
    WriteText(from, "moved");
    WriteText(to, "replaced");
    FileEntry fromEntry(from.c_str());
    FileEntry toEntry(to.c_str());
    // The existing destination is replaced even with no flags, and no ".bak" is left next to it.
    EXPECT_TRUE(MoveFileOrDirectory(fromEntry, toEntry, 0));
    EXPECT_EQ(ReadText(to), "moved");
    EXPECT_FALSE(PathExists(from));
    EXPECT_FALSE(PathExists(to + ".bak"));

    FileEntry missing(PathTo("missing").c_str());
    // The error is recorded in the source entry, and the destination from the first move keeps its
    // content: a missing source must be noticed before the target is lost.
    EXPECT_FALSE(MoveFileOrDirectory(missing, toEntry, 0));
    EXPECT_EQ(missing.GetLastError(), kFileErrorNotFound);
    EXPECT_EQ(ReadText(to), "moved");
}

TEST_F(FileOperationsTests, MoveAcrossHandlersCopiesAndLeavesNoBackup)
{
    std::string from = PathTo("source.bin");
    WriteText(from, "from the device");
    ASSERT_TRUE(WriteBytesToFile("old", 3, "mem:/target.bin"));

    FileEntry fromEntry(from.c_str());
    FileEntry toEntry("mem:/target.bin");
    // Source and target belong to different handlers, so a rename cannot do it and the bytes are
    // copied. Even with the backup flag set, the ".bak" is gone after a successful move.
    EXPECT_TRUE(MoveFileOrDirectory(fromEntry, toEntry, kFileTransferBackup));
    EXPECT_EQ(ReadMemoryFile("mem:/target.bin"), "from the device");
    EXPECT_FALSE(FileExists("mem:/target.bin.bak"));
    EXPECT_FALSE(PathExists(from));
}

TEST_F(FileOperationsTests, FailedMoveAcrossHandlersRestoresTheDestinationWhateverTheFlags)
{
    // A dangling link cannot be read, so the copy fails after the destination was moved aside.
    std::string from = PathTo("dangling");
    ASSERT_EQ(symlink(PathTo("nowhere").c_str(), from.c_str()), 0);

    // Covers the four combinations of the two lowest flag bits; restoring the destination must not
    // depend on either of them.
    for (uint32_t flags : {0u, 1u, 2u, 3u})
    {
        // Written anew in each round, so that a round starts from a known target whatever the one
        // before it did.
        ASSERT_TRUE(WriteBytesToFile("original", 8, "mem:/held.bin"));
        FileEntry fromEntry(from.c_str());
        FileEntry toEntry("mem:/held.bin");
        testing::internal::CaptureStdout();
        EXPECT_FALSE(MoveFileOrDirectory(fromEntry, toEntry, flags)) << flags;
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log, "") << "flags " << flags;
        EXPECT_EQ(ReadMemoryFile("mem:/held.bin"), "original") << "flags " << flags;
        EXPECT_FALSE(FileExists("mem:/held.bin.bak")) << "flags " << flags;
        // The source link must survive a failed move; the next round also needs it.
        EXPECT_TRUE(PathExists(from));
    }
}

namespace
{
// Puts a handler over the test folder that treats deviceA and deviceB as separate devices, so that
// moves between them take the cross-device route on an ordinary disk.
class CrossDeviceMoveTests : public FileOperationsTests
{
protected:
    void SetUp() override
    {
        FileOperationsTests::SetUp();
        m_Device = new TwoDeviceHandler(m_Folder);
        GetFileSystem()->Mount(m_Device);
        MakeFolder(PathTo("deviceA"));
        MakeFolder(PathTo("deviceB"));
    }
    // Unmounting comes before the delete, because the file system would otherwise keep a pointer
    // to a destroyed handler. The base fixture goes last, in the reverse order of SetUp.
    void TearDown() override
    {
        GetFileSystem()->Unmount(m_Device);
        delete m_Device;
        FileOperationsTests::TearDown();
    }
    // Owned by the fixture: created in SetUp, deleted in TearDown.
    TwoDeviceHandler* m_Device = nullptr;
};
} // namespace

TEST_F(CrossDeviceMoveTests, FileOverAnExistingDestinationLeavesNoBackup)
{
    std::string from = PathTo("deviceA/file");
    std::string to = PathTo("deviceB/file");
    WriteText(from, "new");
    WriteText(to, "old");
    FileEntry fromEntry(from.c_str());
    FileEntry toEntry(to.c_str());
    EXPECT_TRUE(MoveFileOrDirectory(fromEntry, toEntry, kFileTransferBackup));
    EXPECT_EQ(ReadText(to), "new");
    EXPECT_FALSE(PathExists(from));
    EXPECT_FALSE(PathExists(to + ".bak"));
}

TEST_F(CrossDeviceMoveTests, FailedFileMoveRestoresTheDestination)
{
    std::string from = PathTo("deviceA/dangling");
    ASSERT_EQ(symlink(PathTo("nowhere").c_str(), from.c_str()), 0);
    std::string to = PathTo("deviceB/file");
    WriteText(to, "old");
    FileEntry fromEntry(from.c_str());
    FileEntry toEntry(to.c_str());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(MoveFileOrDirectory(fromEntry, toEntry, kFileTransferBackup));
    // Takes the captured text and drops it; this test does not care what a failed move prints.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadText(to), "old");
    EXPECT_FALSE(PathExists(to + ".bak"));
}

TEST_F(CrossDeviceMoveTests, FolderMovesThroughATemporaryName)
{
    std::string from = PathTo("deviceA/folder");
    MakeFolder(from);
    MakeFolder(from + "/nested");
    WriteText(from + "/nested/leaf", "leaf");
    std::string to = PathTo("deviceB/folder");
    FileEntry fromEntry(from.c_str());
    FileEntry toEntry(to.c_str());
    EXPECT_TRUE(MoveFileOrDirectory(fromEntry, toEntry, 0));
    EXPECT_EQ(ReadText(to + "/nested/leaf"), "leaf");
    EXPECT_FALSE(PathExists(from));
    // The ".tmp" name beside the source belongs to the move itself, so it must be gone once the
    // folder has arrived.
    EXPECT_FALSE(PathExists(from + ".tmp"));
}

TEST_F(FileOperationsTests, CopyIntoAFullFixedBufferFailsInsteadOfSpinning)
{
    std::string from = PathTo("hundred");
    WriteText(from, std::string(100, 'h'));
    char small[10] = {};
    FileEntry fromEntry(from.c_str());
    FileEntry toEntry = CreateMemoryFileEntry(kMemFile, kFileOpenWrite, small, sizeof(small), false);
    // The target has room for 10 of the 100 bytes. The copy must give up when a write makes no
    // more progress, and the 10 bytes that fitted stay in the buffer, so a failed copy can leave
    // partial output.
    EXPECT_FALSE(CopyFileContents(fromEntry, toEntry));
    EXPECT_EQ(std::string(small, 10), std::string(10, 'h'));
}
