/*
 * Tests how a path finds its handler and how entries, accessors and streams then work through that
 * handler. An entry picks its handler when it is built, from the handlers mounted at that moment,
 * so the tests mount first and build entries afterwards. The file system is shared by the tests,
 * which is why mounted test handlers are taken off again before they go out of scope. The later
 * tests follow an opened file through accessors, handler chains, retries and positions, and end
 * with an archive placed in front of the device.
 */
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileStream.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/HandlerChain.h"
#include "Runtime/Serialization/Files/MemoryFileSystem.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"
#include "Runtime/Serialization/Tests/TestHandlers.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

using FileSystemTests = FileTestFixture;

TEST_F(FileSystemTests, EntryKeepsAtMost1039BytesAndRefusesLongerPaths)
{
    // One slash and 1038 letters make 1039 bytes, the longest path that is kept whole. One byte
    // more is cut to the same 1039 bytes, but the entry is marked as too long and gets no handler,
    // so the shortened path cannot be used by accident.
    std::string exact = "/" + std::string(1038, 'a');
    FileEntry whole(exact.c_str());
    EXPECT_EQ(strlen(whole.Path()), 1039u);
    EXPECT_FALSE(whole.IsPathTooLong());
    EXPECT_NE(whole.GetHandler(), nullptr);

    // The refusal is printed while the entry is being built, so capturing has to start before the
    // constructor runs.
    testing::internal::CaptureStdout();
    std::string longer = exact + "b";
    FileEntry cut(longer.c_str());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(cut.Path()), exact);
    EXPECT_TRUE(cut.IsPathTooLong());
    EXPECT_EQ(cut.GetHandler(), nullptr);
    EXPECT_EQ(cut.GetLastError(), kFileErrorOther);
    EXPECT_NE(output.find("longer than 1039 bytes refused"), std::string::npos);
}

TEST_F(FileSystemTests, OverlongPathNeverReachesTheFolderItsCutFormNames)
{
    // Cut at 1,039 bytes, this path names the folder "victim" (followed by slashes): a recursive
    // delete through it must not remove that folder.
    std::string victim = PathTo("victim");
    MakeFolder(victim);
    WriteText(victim + "/data", "keep");
    // The padding fills the path to exactly 1039 bytes, so "other" is what gets cut off. What
    // remains is the victim folder followed by slashes, which the system would accept as that
    // folder.
    std::string overlong = victim + std::string(1039 - victim.size(), '/') + "other";
    ASSERT_GT(overlong.size(), 1039u);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(DeletePathRecursive(overlong.c_str()));
    EXPECT_FALSE(WriteBytesToFile("new", 3, overlong.c_str()));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadText(victim + "/data"), "keep");
}

TEST_F(FileSystemTests, BackslashesBecomeSlashesButTheHandlerSeesThePathAsWritten)
{
    // The claimed text ends in a backslash, which the stored path no longer contains. A match
    // therefore proves that the handler was asked with the text as it was passed in.
    ClaimingHandler backslashHandler("dir\\");
    GetFileSystem()->Mount(&backslashHandler);

    FileEntry entry("C:\\dir\\file.txt");
    EXPECT_STREQ(entry.Path(), "C:/dir/file.txt");
    EXPECT_EQ(entry.GetHandler(), &backslashHandler);
    EXPECT_STREQ(entry.LastPathComponent(), "file.txt");

    // The same path written with forward slashes is not claimed, even though both entries store
    // the same text.
    FileEntry plain("C:/dir/file.txt");
    EXPECT_NE(plain.GetHandler(), &backslashHandler);
    GetFileSystem()->Unmount(&backslashHandler);
}

TEST_F(FileSystemTests, MountedHandlersAreAskedLastFirstAndUnmountRemovesEveryOccurrence)
{
    FileSystem& fileSystem = *GetFileSystem();
    ClaimingHandler a("shared:");
    ClaimingHandler b("shared:");
    // Remembers the handler that answers when no mounted one claims a path; the checks below
    // expect to fall back to it.
    FileSystemHandler* root = fileSystem.HandlerForPath("/plain");

    fileSystem.Mount(&a);
    fileSystem.Mount(&b);
    EXPECT_EQ(FileEntry("shared:/x").GetHandler(), &b);
    fileSystem.Unmount(&b);
    EXPECT_EQ(FileEntry("shared:/x").GetHandler(), &a);

    // Mounting twice adds two occurrences, and a single Unmount has to remove both, or b would
    // still answer before a.
    fileSystem.Mount(&b);
    fileSystem.Mount(&b);
    fileSystem.Unmount(&b);
    EXPECT_EQ(FileEntry("shared:/x").GetHandler(), &a);
    fileSystem.Unmount(&a);
    EXPECT_EQ(FileEntry("shared:/x").GetHandler(), root);
    // Mounting null is ignored and must not disturb the lookup.
    fileSystem.Mount(nullptr);
    EXPECT_EQ(FileEntry("shared:/x").GetHandler(), root);
}

TEST_F(FileSystemTests, MemoryFileSystemIsMountedOnceOnFirstRequest)
{
    FileSystem& fileSystem = *GetFileSystem();
    // Before the first request "mem:/a" goes to some other handler. Wrapping one side in
    // std::string makes this compare text and not two pointers.
    EXPECT_NE(FileEntry("mem:/a").GetHandler()->Name(), std::string("Memory"));
    MemoryFileSystem* memory = fileSystem.GetMemoryFileSystem();
    EXPECT_EQ(fileSystem.GetMemoryFileSystem(), memory);
    EXPECT_EQ(FileEntry("mem:/a").GetHandler(), memory);
    fileSystem.Unmount(memory);
    EXPECT_NE(FileEntry("mem:/a").GetHandler(), memory) << "a second request must not have mounted it twice";
}

TEST_F(FileSystemTests, PathResolutionIsSafeWhileHandlersAreMounted)
{
    FileSystem& fileSystem = *GetFileSystem();
    // None of these handlers claims the path the readers use. They are there to make the list grow
    // and shrink by 64 entries while lookups are running.
    std::vector<ClaimingHandler*> handlers;
    for (int i = 0; i < 64; ++i)
        handlers.push_back(new ClaimingHandler("never-claimed-" + std::to_string(i)));

    std::atomic<bool> stop {false};
    std::atomic<int> resolved {0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
    {
        // The lambda captures stop and resolved by reference, so the threads have to be joined
        // before this function returns.
        readers.emplace_back(
            [&]
            {
                while (!stop.load())
                {
                    // Building the entry is the lookup under test; it walks the handler list while
                    // the main thread changes it.
                    FileEntry entry("/some/path");
                    if (entry.GetHandler() != nullptr)
                        ++resolved;
                }
            });
    }
    // Keep changing the list until the readers have resolved plenty of paths meanwhile.
    for (int round = 0; round < 20000 && (round < 50 || resolved.load() < 2000); ++round)
    {
        // At least 50 rounds run. After that the loop ends once 2000 paths have been resolved, and
        // 20000 rounds are the upper limit, so slow readers cannot keep the test going for ever.
        for (ClaimingHandler* handler : handlers)
            fileSystem.Mount(handler);
        for (ClaimingHandler* handler : handlers)
            fileSystem.Unmount(handler);
    }
    // The order matters: stop and join the readers first, then delete the handlers, since a reader
    // might still be asking one of them.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    for (ClaimingHandler* handler : handlers)
        delete handler;
    EXPECT_GT(resolved.load(), 0);
}

TEST_F(FileSystemTests, CurrentDirectoryMakesRelativePathsAbsoluteAndRefusesOverlongValues)
{
    FileSystem& fileSystem = *GetFileSystem();
    EXPECT_EQ(FileSystem::SetCurrentDirectory("/d"), "");
    // A relative path is joined to the current directory with a slash; an absolute one is returned
    // unchanged.
    EXPECT_EQ(fileSystem.ToAbsolutePath("a"), "/d/a");
    EXPECT_EQ(fileSystem.ToAbsolutePath("/a"), "/a");

    // One byte over the limit of 1039. The value is refused as a whole, not cut, so "/d" stays in
    // force.
    std::string overlong(1040, 'x');
    testing::internal::CaptureStdout();
    FileSystem::SetCurrentDirectory(overlong.c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(FileSystem::GetCurrentDirectory(), "/d");
    // The setter returns the value it replaces. Setting an empty directory turns the joining off,
    // and it also keeps "/d" from leaking into later tests, because the setting is static.
    EXPECT_EQ(FileSystem::SetCurrentDirectory(""), "/d");
    EXPECT_EQ(fileSystem.ToAbsolutePath("a"), "a");
}

TEST_F(FileSystemTests, AccessorCountsAsOpenEvenWhenTheOpenFails)
{
    ClaimingHandler handler("counted:");
    GetFileSystem()->Mount(&handler);
    {
        // The inner scope ends the accessor's life before the close count is read. Since it counts
        // as open after a failed Open, its destructor makes one Close call, and a handler must be
        // ready for a close with no successful open.
        FileAccessor accessor;
        EXPECT_FALSE(accessor.Open("counted:/missing/file", kFileOpenRead));
        EXPECT_TRUE(accessor.IsOpen());
    }
    EXPECT_EQ(handler.closes.load(), 1) << "the destructor closes through the handler";

    // An accessor on which Open was never called reports success from Close.
    FileAccessor never;
    EXPECT_TRUE(never.Close());
    GetFileSystem()->Unmount(&handler);
}

TEST_F(FileSystemTests, ChainHandsTheOpenedEntryToTheMemberThatOpenedIt)
{
    ClaimingHandler first("x");
    ClaimingHandler second("x");
    HandlerChain chain;
    chain.AddHandler(&first);
    chain.AddHandler(&second); // asked first
    std::string path = PathTo("chained.txt");
    WriteText(path, "hello");

    FileEntry entry;
    entry.Set(path.c_str());
    // Set picks a handler through the file system; Attach then replaces it with the chain, which
    // is not mounted itself.
    chain.Attach(entry);
    EXPECT_EQ(entry.GetHandler(), &chain);
    EXPECT_EQ(chain.Size(entry), 5u);
    EXPECT_TRUE(chain.Exists(entry));

    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(entry, kFileOpenRead));
    // After the open, the accessor's entry points at the member that opened the file, so reads and
    // the close go straight to it. The first handler is never asked to open.
    EXPECT_EQ(accessor.GetEntry().GetHandler(), &second);
    char buffer[8] = {};
    uint64_t bytesRead = 0;
    EXPECT_TRUE(accessor.Read(5, buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, bytesRead), "hello");
    EXPECT_TRUE(accessor.Close());
    EXPECT_EQ(second.closes.load(), 1);
    EXPECT_EQ(first.opens.load(), 0);
}

TEST_F(FileSystemTests, StreamRetriesAFailedOpenFiveTimesWhenAsked)
{
    ClaimingHandler handler("retry:");
    GetFileSystem()->Mount(&handler);

    FileStream stream;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(stream.Open("retry:/missing", kFileOpenRead, FileStream::kRetryOpen));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(handler.opens.load(), 5);
    // Five attempts must take at least 0.79 seconds together, so the retries wait between attempts
    // and do not run back to back. The calling thread is blocked for that time.
    EXPECT_GE(seconds, 0.79);
    EXPECT_FALSE(stream.IsOpen());

    // The counter is cleared so that the single attempt without the retry flag can be counted by
    // itself.
    handler.opens = 0;
    EXPECT_FALSE(stream.Open("retry:/missing", kFileOpenRead, 0));
    EXPECT_EQ(handler.opens.load(), 1);
    GetFileSystem()->Unmount(&handler);
}

TEST_F(FileSystemTests, StreamTracksItsPosition)
{
    std::string path = PathTo("stream.bin");
    FileStream writer;
    ASSERT_TRUE(writer.Open(path.c_str(), kFileOpenWrite));
    EXPECT_TRUE(writer.Write("0123456789", 10));
    EXPECT_EQ(writer.GetPosition(), 10u);
    EXPECT_TRUE(writer.Close());

    FileStream reader;
    ASSERT_TRUE(reader.Open(path.c_str(), kFileOpenRead));
    EXPECT_EQ(reader.Size(), 10u);
    char buffer[16];
    // Only 4 bytes lie between offset 6 and the end at 10, so the request for 16 comes back short,
    // and the position moves by the bytes read, to 10. ReadAt also moves the position: after 3
    // bytes from offset 2 it is 5, so the plain Read returns "56" and ends at 7.
    EXPECT_EQ(reader.ReadAt(6, buffer, 16), 4u);
    EXPECT_EQ(reader.GetPosition(), 10u);
    EXPECT_EQ(reader.ReadAt(2, buffer, 3), 3u);
    EXPECT_EQ(reader.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "56");
    EXPECT_EQ(reader.GetPosition(), 7u);
    EXPECT_TRUE(reader.IsOpen());
}

TEST_F(FileSystemTests, DataArchiveIsAskedBeforeTheDevice)
{
    // A memory file system stands in for the data archive: it answers for the paths it holds.
    FileSystem& fileSystem = *GetFileSystem();
    auto* archive = new MemoryFileSystem("archive:/");
    std::string inArchive = PathTo("globalgamemanagers");
    std::string onDevice = PathTo("level0");
    WriteText(onDevice, "device");
    {
        // The entry was resolved before the archive was installed, so the calls go to the archive
        // directly. That stores the file there under a device path without creating it on disk.
        FileEntry entry(inArchive.c_str());
        ASSERT_TRUE(archive->Open(entry, kFileOpenWrite, 0));
        uint64_t written = 0;
        EXPECT_TRUE(archive->Write(entry, 7, "archive", written));
        EXPECT_TRUE(archive->Close(entry));
    }
    // Until the archive is installed, the same path finds nothing.
    EXPECT_FALSE(FileEntry(inArchive.c_str()).Exists());

    ASSERT_TRUE(fileSystem.InstallDataArchive(archive));
    EXPECT_FALSE(fileSystem.InstallDataArchive(archive)) << "only one data archive";
    EXPECT_EQ(fileSystem.GetDataArchive(), archive);

    FileEntry archived(inArchive.c_str());
    // Once the archive is installed, paths resolve to a chain that asks it first and then falls
    // back to the device, as the two reads below show.
    EXPECT_STREQ(archived.GetHandler()->Name(), "Chain");
    EXPECT_TRUE(archived.Exists());
    EXPECT_EQ(archived.Size(), 7u);
    CoreString text;
    EXPECT_TRUE(ReadFileToString(text, inArchive.c_str()));
    EXPECT_EQ(text, "archive");
    EXPECT_TRUE(ReadFileToString(text, onDevice.c_str()));
    EXPECT_EQ(text, "device");

    std::set<CoreString> contents;
    EXPECT_TRUE(GetFolderContents(m_Folder.c_str(), 0, contents));
    EXPECT_EQ(contents.size(), 1u) << "the device's listing; the archive holds no folder node here";
}
