/*
 * Exercises two archive-backed file systems and the player data archive with small archives
 * written on the spot. Node contents repeat their own path plus a tag, so a read shows which node
 * of which archive answered. The tests mount or add such archives, point a FileEntry at a path and
 * go through lookup, open, read, enumeration and removal. Console text gathers in one shared
 * string, so a test that captures it clears it first and takes the handler off again afterwards.
 * Readers created by hand are released after the file system that used them has left its scope.
 */
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Serialization/Archive/ArchiveFileSystem.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/AssetBundleFileSystem.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Tests/ArchiveTestHelpers.h"
#include "Runtime/Serialization/Tests/CompressionTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>

using namespace compression_test;

namespace
{
std::string gConsole;

int CaptureConsole(int, const char* format, va_list args)
{
    // A message of 2048 characters or more arrives cut to 2047, because vsnprintf counts the
    // terminating zero in the size.
    char text[2048];
    vsnprintf(text, sizeof(text), format, args);
    gConsole += text;
    return 0;
}

// Keeps the order of the entries, so comparing with an expected vector checks the order as well as
// the names.
std::vector<std::string> Listed(const dynamic_array<FileEntryInfo>& infos)
{
    std::vector<std::string> paths;
    for (const FileEntryInfo& info : infos)
        paths.emplace_back(info.path);
    return paths;
}

std::string ReadWhole(const char* path)
{
    FileAccessor file;
    // A text that no test file holds, so a failed open cannot be mistaken for an empty file.
    if (!file.Open(path, kFileOpenRead))
        return "<unopened>";
    std::string text(file.Size(), '\0');
    uint64_t read = 0;
    file.Read(text.size(), text.data(), read);
    // After a short read the text shrinks to what arrived instead of ending in zero bytes.
    text.resize(read);
    return text;
}
} // namespace

class ArchiveFileSystemTests : public FileTestFixture
{
protected:
    // An archive whose nodes hold the text "<path>!<tag>".
    std::string MakeArchive(const std::string& name, const std::vector<std::string>& paths, bool directoryFlags = false,
        const std::string& tag = "")
    {
        std::vector<uint8_t> data;
        std::vector<TestNode> nodes;
        for (const std::string& path : paths)
        {
            std::string text = path + "!" + tag;
            // data.size() is taken before the text is appended and so is the node's offset:
            // "CAB-1" and "CAB-1.resS" give offsets 0 and 6, sizes 6 and 11. With directoryFlags a
            // path without a dot gets flag 1, which is how the enumeration test makes its
            // directories.
            nodes.push_back({path, data.size(), text.size(), directoryFlags && path.find('.') == std::string::npos});
            data.insert(data.end(), text.begin(), text.end());
        }
        std::string path = PathTo(name);
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has one to
        // return.
        EXPECT_TRUE(WriteTestArchive(path, {false, false, false, 2, 64}, data, nodes));
        return path;
    }
};

TEST_F(ArchiveFileSystemTests, MountPathLookupsAndReadOnlyOpen)
{
    ArchiveFileSystem archives("archive:/");
    EXPECT_EQ(archives.GetMountPath(), "archive:");
    // The mount point goes in front of the node paths: node "CAB-1" answers as "bundle/CAB-1"
    // under the root.
    ASSERT_TRUE(archives.MountArchive(MakeArchive("a.radir", {"CAB-1", "CAB-1.resS"}).c_str(), "bundle/"));
    EXPECT_FALSE(archives.MountArchive(PathTo("a.radir").c_str(), "other/")) << "mounted twice";
    EXPECT_FALSE(archives.MountArchive(PathTo("missing.radir").c_str(), nullptr));

    for (const char* path : {"archive:/bundle/CAB-1", "archive:bundle/CAB-1", "bundle/CAB-1"})
    {
        FileEntry entry;
        // Attached while still empty and again after Set: the first, pathless attachment must not
        // spoil the second.
        archives.Attach(entry);
        entry.Set(path);
        archives.Attach(entry);
        EXPECT_TRUE(archives.Exists(entry)) << path;
        EXPECT_EQ(archives.Size(entry), 6u) << path;
    }
    // The root is recognised in the middle of a path too, not just at its start.
    EXPECT_TRUE(archives.Handles("x/archive:/y"));
    EXPECT_TRUE(archives.IsAbsolutePath("archive:/bundle"));
    EXPECT_EQ(archives.ToAbsolutePath("bundle/CAB-1"), "archive:/bundle/CAB-1");

    FileEntry entry("archive:/bundle/CAB-1.resS");
    archives.Attach(entry);
    // The refused write must leave the entry usable, as the same one is opened for reading next.
    EXPECT_FALSE(archives.Open(entry, kFileOpenWrite, 0));
    ASSERT_TRUE(archives.Open(entry, kFileOpenRead, 0));
    char text[32] = {};
    uint64_t read = 0;
    // Asks for 32 bytes of an 11-byte node: a read cut short by the end still succeeds and reports
    // 11.
    ASSERT_TRUE(archives.Read(entry, sizeof(text), text, read));
    EXPECT_EQ(std::string(text, read), "CAB-1.resS!");
    EXPECT_FALSE(archives.Seek(entry, 11, kFileSeekBegin)) << "seeking to the size fails in archives";
    EXPECT_TRUE(archives.Close(entry));
    EXPECT_FALSE(archives.Close(entry));

    FileEntry absent("archive:/bundle/none");
    archives.Attach(absent);
    EXPECT_FALSE(archives.Open(absent, kFileOpenRead, 0));
    // A missing file makes Open fail without setting an error, so callers have to go by the return
    // value.
    EXPECT_EQ(absent.GetLastError(), kFileErrorNone);
    EXPECT_FALSE(archives.Delete(entry, false));
    EXPECT_FALSE(archives.CreateDirectory(entry));
}

TEST_F(ArchiveFileSystemTests, LastAddedArchiveAnswersAndRemovalUndoesIt)
{
    auto open = [&](const std::string& path)
    {
        ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
        EXPECT_EQ(reader->Initialize(path.c_str(), 0), 0);
        // Closed at once, yet the nodes can still be opened and read through the file system
        // below: the parsed directory outlives Close.
        reader->Close();
        return reader;
    };
    ArchiveStorageReader* first = open(MakeArchive("one.radir", {"a", "only-one"}, false, "1"));
    ArchiveStorageReader* second = open(MakeArchive("two.radir", {"a", "bb"}, false, "2"));
    {
        ArchiveFileSystem archives("mem-archives");
        archives.AddArchive(first);
        archives.AddArchive(second);
        FileEntry entry("a");
        archives.Attach(entry);
        ASSERT_TRUE(archives.Open(entry, kFileOpenRead, 0));
        // Both archives hold "a"; the 3 bytes "a!2" carry the tag of the one added last.
        EXPECT_EQ(archives.Size(entry), 3u);
        char text[8];
        uint64_t read = 0;
        ASSERT_TRUE(archives.ReadAt(entry, 0, 8, text, read));
        EXPECT_EQ(std::string(text, read), "a!2");
        // ReadAt moves the position too: 0 plus the 3 bytes read.
        EXPECT_EQ(archives.Position(entry), 3u);
        archives.Close(entry);

        archives.RemoveArchive(second);
        EXPECT_TRUE(archives.HasArchives());
        FileEntry gone("a");
        archives.Attach(gone);
        EXPECT_FALSE(archives.Exists(gone)) << "the shared key went with the removed archive";
        FileEntry kept("only-one");
        archives.Attach(kept);
        EXPECT_TRUE(archives.Exists(kept));
        archives.RemoveArchive(first);
        // A second removal of the same reader has to change nothing.
        archives.RemoveArchive(first);
        EXPECT_FALSE(archives.HasArchives());
    }
    first->Release(kMemFile);
    second->Release(kMemFile);
}

TEST_F(ArchiveFileSystemTests, EnumerateWalksKeysInOrder)
{
    ArchiveFileSystem archives("root");
    // The nodes go in with "d/x" ahead of "d.txt", but results follow byte order, where '.' sorts
    // before '/' and '/' before letters. Hence "d.txt", "d/x", "d/x/y", "dx" in the recursive
    // listing.
    ASSERT_TRUE(archives.MountArchive(
        MakeArchive("tree.radir", {"d", "d/x", "d/x/y", "d.txt", "dx", "e"}, true).c_str(), nullptr));
    struct Case
    {
        // A path that starts with the root gets results that start with it; a relative path gets
        // relative results. A trailing slash makes no difference.
        const char* path;
        bool recursive;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", false, {"d", "d.txt", "dx", "e"}},
        {"root", false, {"root/d", "root/d.txt", "root/dx", "root/e"}},
        {"d", false, {"d/x"}},
        {"root/d/", false, {"root/d/x"}},
        {"d", true, {"d/x", "d/x/y"}},
        {"", true, {"d", "d.txt", "d/x", "d/x/y", "dx", "e"}},
    };
    for (const Case& c : cases)
    {
        FileEntry entry;
        entry.Set(c.path);
        dynamic_array<FileEntryInfo> out;
        ASSERT_TRUE(archives.Enumerate(entry, out, c.recursive, nullptr, 0)) << c.path;
        EXPECT_EQ(Listed(out), c.expected) << c.path << " recursive " << c.recursive;
    }
    FileEntry entry("d");
    dynamic_array<FileEntryInfo> out;
    ASSERT_TRUE(archives.Enumerate(entry, out, false, nullptr, kEnumerateSkipVisibleDirectories));
    EXPECT_TRUE(out.empty()) << "d/x is a directory node";
    EXPECT_TRUE(archives.IsDirectory(entry));
    // An unknown path is a failure, unlike the known but filtered directory above, which succeeds
    // with an empty list.
    entry.Set("missing");
    EXPECT_FALSE(archives.Enumerate(entry, out, false, nullptr, 0));
}

TEST_F(ArchiveFileSystemTests, DataArchiveAnswersRelativePathsFirst)
{
    SetConsoleHandler(&CaptureConsole);
    gConsole.clear();
    std::string data = PathTo("Data");
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    WriteText(data + "/onlyOnDevice", "device");
    WriteText(data + "/level0", "device level");

    // Without the archive nothing changes and nothing is printed.
    MountDataArchive(*GetFileSystem(), data.c_str(), (data + "/data.radir3d").c_str());
    EXPECT_EQ(GetFileSystem()->GetDataArchive(), nullptr);
    EXPECT_EQ(gConsole, "");

    std::vector<uint8_t> bytes;
    std::string managers = "managers in the archive";
    std::string level = "archive level";
    bytes.insert(bytes.end(), managers.begin(), managers.end());
    bytes.insert(bytes.end(), level.begin(), level.end());
    // The nodes lie back to back: 23 bytes of managers text, then level0 at offset 23 with 13
    // bytes.
    ASSERT_TRUE(WriteTestArchive(data + "/data.radir3d", {}, bytes,
        {{"globalgamemanagers", 0, managers.size(), 4}, {"level0", managers.size(), level.size(), 4}}));
    MountDataArchive(*GetFileSystem(), data.c_str(), (data + "/data.radir3d").c_str());
    ASSERT_NE(GetFileSystem()->GetDataArchive(), nullptr);
    EXPECT_EQ(ReadWhole("globalgamemanagers"), managers);
    EXPECT_EQ(ReadWhole((data + "/level0").c_str()), level) << "the archive goes before the device";
    EXPECT_EQ(ReadWhole((data + "/onlyOnDevice").c_str()), "device");
    // This name exists in the archive alone, yet it is found under the absolute path of the data
    // folder.
    EXPECT_TRUE(FileEntry((data + "/globalgamemanagers").c_str()).Exists());
    EXPECT_EQ(FileEntry("level0").Size(), level.size());

    // Writing falls through to the device.
    {
        FileAccessor file;
        ASSERT_TRUE(file.Open((data + "/level0").c_str(), kFileOpenWrite));
        uint64_t written = 0;
        ASSERT_TRUE(file.Write(3, "new", written));
        file.Close();
    }
    // Opening for writing replaced the 12 bytes of "device level" rather than overwriting the
    // first three.
    EXPECT_EQ(ReadText(data + "/level0"), "new");

    MountDataArchive(*GetFileSystem(), data.c_str(), (data + "/data.radir3d").c_str());
    EXPECT_NE(gConsole.find("Player data archive is already mounted!\n"), std::string::npos);
    SetConsoleHandler(nullptr);
}

// A data archive that cannot be mounted: its line ends like the other console lines.
TEST_F(ArchiveFileSystemTests, UnmountableDataArchiveSaysSoOnALineOfItsOwn)
{
    SetConsoleHandler(&CaptureConsole);
    gConsole.clear();
    const std::string bogus = PathTo("data.radir3d");
    WriteBytesToFile(bogus, "not an archive");
    MountDataArchive(*GetFileSystem(), PathTo("").c_str(), bogus.c_str());
    // Taken off before the assertions, so that an ASSERT leaving early does not keep the capture
    // installed.
    SetConsoleHandler(nullptr);
    const std::string line = "Failed to install Player data archive: " + bogus + "!\n";
    // Guards the substr below: with a shorter text the subtraction would wrap around and substr
    // would throw.
    ASSERT_GE(gConsole.size(), line.size()) << gConsole;
    // Compares the tail alone, so other messages may come before this line.
    EXPECT_EQ(gConsole.substr(gConsole.size() - line.size()), line);
    EXPECT_EQ(GetFileSystem()->GetDataArchive(), nullptr);
}

TEST_F(ArchiveFileSystemTests, BundleRootIsMountedWhileArchivesAreLoaded)
{
    auto open = [&](const std::string& path, const char* mountPoint)
    {
        ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
        EXPECT_EQ(reader->Initialize(path.c_str(), 0), 0);
        reader->Close();
        // The reader carries its own mount point, so node "CAB-1" is reached as
        // "archive:/CAB-1/CAB-1".
        reader->SetMountPoint(mountPoint);
        return reader;
    };
    ArchiveStorageReader* first = open(MakeArchive("b1.radir", {"CAB-1"}), "CAB-1/");
    ArchiveStorageReader* second = open(MakeArchive("b2.radir", {"CAB-2"}), "CAB-2/");
    {
        AssetBundleFileSystem bundles("archive:/");
        // Constructing the file system does not register it; the first mounted archive does, and
        // the last one to leave takes it out again.
        EXPECT_NE(GetFileSystem()->HandlerForPath("archive:/CAB-1/CAB-1"), &bundles);
        EXPECT_EQ(bundles.ToAbsolutePath("archive:/x"), "archive:/x");
        EXPECT_EQ(bundles.ToAbsolutePath("x"), "archive:/x");

        ASSERT_TRUE(bundles.MountArchive(first));
        EXPECT_EQ(GetFileSystem()->HandlerForPath("archive:/CAB-1/CAB-1"), &bundles);
        EXPECT_TRUE(FileEntry("archive:/CAB-1/CAB-1").Exists());
        EXPECT_EQ(ReadWhole("archive:/CAB-1/CAB-1"), "CAB-1!");
        ASSERT_TRUE(bundles.MountArchive(second));
        EXPECT_TRUE(FileEntry("archive:/CAB-2/CAB-2").Exists());

        bundles.UnmountArchive(first);
        // One archive is still mounted, so the root stays although the first archive's paths are
        // gone.
        EXPECT_TRUE(bundles.IsMounted());
        EXPECT_FALSE(FileEntry("archive:/CAB-1/CAB-1").Exists());
        bundles.UnmountArchive(second);
        EXPECT_FALSE(bundles.IsMounted());
        EXPECT_NE(GetFileSystem()->HandlerForPath("archive:/CAB-2/CAB-2"), &bundles);
        FileEntry entry("archive:/CAB-2/CAB-2");
        EXPECT_FALSE(bundles.Lock(entry, kFileLockShared));
        EXPECT_EQ(entry.GetLastError(), kFileErrorNotSupported);
    }
    // Released here because unmounting leaves the test its own hold on the readers.
    first->Release(kMemFile);
    second->Release(kMemFile);
    EXPECT_NE(GetAssetBundleFileSystem(), nullptr);
    EXPECT_EQ(GetAssetBundleFileSystem(), GetAssetBundleFileSystem());
}
