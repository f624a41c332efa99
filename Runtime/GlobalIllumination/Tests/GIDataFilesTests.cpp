/*
 * Tests how GI files are named, found and opened, and how RadirGeoStream buffers reads and writes
 * on top of a FileAccessor. Two file system handlers, mounted for the length of a test, observe
 * the traffic: one records open attempts and refuses them, the other counts the reads that get
 * through to the file. The fixture works in a temporary folder and captures the log, so that the
 * number of messages can be checked as well as their text.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/GlobalIllumination/GIDataFiles.h"
#include "Runtime/GlobalIllumination/RadirGeoStream.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/LocalFileSystemPosix.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The first byte names the folder, and 0xA0 and 0xEE contain letters, so upper-case hex would show
// up in the expected name.
Hash128 HashStartingWith3f()
{
    Hash128 hash;
    const unsigned char bytes[16] = {0x3f, 0xA0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0xEE};
    std::memcpy(&hash, bytes, 16);
    return hash;
}

// Claims "archive:/" paths like the data archive does, records every open and finds nothing.
class EmptyArchiveHandler : public LocalFileSystemPosix
{
public:
    bool Handles(const char* path) const override { return std::strncmp(path, "archive:/", 9) == 0; }
    bool IsAbsolutePath(const char* path) override { return Handles(path); }
    bool Open(FileEntry& entry, int, uint32_t option) override
    {
        // Each attempt is noted before it is refused, so a retry shows as a second entry.
        opened.push_back(entry.Path());
        options.push_back(option);
        return false;
    }
    std::vector<std::string> opened;
    std::vector<uint32_t> options;
};

// Counts the reads an open file receives.
class CountingHandler : public LocalFileSystemPosix
{
public:
    explicit CountingHandler(std::string folder)
        : m_Folder(std::move(folder))
    {
    }
    // Only paths below the test's folder are claimed; others go to the handlers already mounted.
    bool Handles(const char* path) const override { return std::string(path).starts_with(m_Folder); }
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override
    {
        // The read is recorded and then really carried out, so a test can check the bytes and the
        // traffic together.
        reads.push_back({position, length});
        return LocalFileSystemPosix::ReadAt(entry, position, length, buffer, bytesRead);
    }
    std::vector<std::pair<uint64_t, uint64_t>> reads;

private:
    std::string m_Folder;
};

class GIDataFilesTests : public FileTestFixture
{
protected:
    void SetUp() override
    {
        FileTestFixture::SetUp();
        m_Log = std::make_unique<LogMessageCapture>();
    }
    void TearDown() override
    {
        m_Log.reset();
        FileTestFixture::TearDown();
    }

    // A file of `size` bytes whose byte i is i mod 251.
    std::string WritePattern(const std::string& name, size_t size)
    {
        std::string bytes(size, '\0');
        // 251 does not divide a power of two, so bytes a whole window apart differ: byte 0 is 0,
        // byte 4096 is 80. Data taken from the wrong window is therefore noticed.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = char(i % 251);
        WriteText(PathTo(name), bytes);
        return PathTo(name);
    }

    std::unique_ptr<LogMessageCapture> m_Log;
};
} // namespace

TEST_F(GIDataFilesTests, NamesUseTheLowerCaseHashUnderItsFirstByteAndThePlatformSuffix)
{
    const Hash128 hash = HashStartingWith3f();
    const std::string hex = "3fa00102030405060708090a0b0c0dee";
    EXPECT_EQ(MakeGIFileName(hash, GetGIFileExtension("vis")), "3f/" + hex + ".vis");
    EXPECT_EQ(MakeGIFileName(hash, GetGIFileExtension("iws")), "3f/" + hex + ".iws.neo");
    // A platform index changes the suffix only for kinds of file that have one: rpc gets it, ecm
    // stays bare.
    EXPECT_EQ(GetGIFileExtension("rpc", 1), "rpc.sse");
    EXPECT_EQ(GetGIFileExtension("ecm", 1), "ecm");
    // Both -1 and 5 give "neo"; the indices without a platform, below and above the range too,
    // give "nil" and not a null pointer.
    const std::pair<int, const char*> platforms[] = {
        {-1, "neo"}, {0, "ref"}, {1, "sse"}, {2, "nil"}, {3, "ps3"}, {4, "nil"}, {5, "neo"}, {6, "nil"}, {-2, "nil"}};
    for (const auto& [index, name] : platforms)
        EXPECT_STREQ(GetEnlightenPlatformName(index), name) << index;
}

TEST_F(GIDataFilesTests, ArchiveBaseRetriesTheScenesLightmapsFolderAndLogsOnce)
{
    EmptyArchiveHandler archive;
    GetFileSystem()->Mount(&archive);
    FileAccessor file;
    EXPECT_FALSE(OpenGIFile(file, "archive:/Scenes/GI/Level1", "3f/x.vis", false));
    // The handler lives on the stack, so it must be unmounted before the test returns.
    GetFileSystem()->Unmount(&archive);
    // The retry drops the last two folders of the base, GI/Level1, and puts Lightmaps in their
    // place; the file name stays the same.
    const std::vector<std::string> expected
        = {"archive:/Scenes/GI/Level1/3f/x.vis", "archive:/Scenes/Lightmaps/3f/x.vis"};
    EXPECT_EQ(archive.opened, expected);
    EXPECT_EQ(archive.options, (std::vector<uint32_t> {3, 3}));
    // Two failed attempts make one message, which names the relative file and not the paths tried.
    ASSERT_EQ(LogMessageCapture::Messages().size(), 1u);
    EXPECT_EQ(LogMessageCapture::Messages()[0], "Failed opening GI file: '3f/x.vis'.\n");

    // Outside the archive there is no retry; silence logs nothing.
    EXPECT_FALSE(OpenGIFile(file, m_Folder, "missing.vis", false));
    EXPECT_EQ(LogMessageCapture::Count("Failed opening GI file: 'missing.vis'."), 1);
    EXPECT_FALSE(OpenGIFile(file, m_Folder, "missing.vis", true));
    EXPECT_EQ(LogMessageCapture::Messages().size(), 2u);
}

TEST_F(GIDataFilesTests, RelativeBaseIsMadeAbsoluteAgainstTheCurrentFolder)
{
    MakeFolder(PathTo("GI"));
    WriteText(PathTo("GI/a.vis"), "data");
    const CoreString previous = FileSystem::SetCurrentDirectory(m_Folder.c_str());
    EXPECT_EQ(JoinGIPath("GI", "a.vis"), m_Folder + "/GI/a.vis");
    FileAccessor file;
    EXPECT_TRUE(OpenGIFile(file, "GI", "a.vis", false));
    // The current folder belongs to the whole process; left changed, it would affect the tests
    // that run later.
    FileSystem::SetCurrentDirectory(previous.c_str());
    EXPECT_EQ(JoinGIPath("/base", "a.vis"), "/base/a.vis");
}

TEST_F(GIDataFilesTests, StreamServesSmallReadsFromOneWindowAndStraddlingOnesDirectly)
{
    CountingHandler counting(m_Folder);
    GetFileSystem()->Mount(&counting);
    const std::string path = WritePattern("window.bin", 9000);
    FileAccessor file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenRead));
    RadirGeoStream stream(file);

    unsigned char bytes[8];
    // Two elements of 4 bytes take bytes 0 to 7 and the next read takes 8 to 15, both from the
    // first window.
    ASSERT_EQ(stream.Read(bytes, 4, 2), 2u);
    ASSERT_EQ(stream.Read(bytes, 1, 8), 8u);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(counting.reads.size(), 1u) << "two small reads, one refill";

    // Bytes 4092 to 4099 cross the window's end. The file is 9000 bytes long, so the direct read
    // is not caused by the end of the file.
    stream.SetPosition(4092);
    ASSERT_EQ(stream.Read(bytes, 8, 1), 1u);
    EXPECT_EQ(bytes[0], 4092 % 251);
    EXPECT_EQ(bytes[7], 4099 % 251);
    ASSERT_EQ(counting.reads.size(), 2u);
    EXPECT_EQ(counting.reads[1], (std::pair<uint64_t, uint64_t> {4092, 8})) << "direct, no refill";
    EXPECT_EQ(stream.GetPosition(), 4100u);
    GetFileSystem()->Unmount(&counting);
}

TEST_F(GIDataFilesTests, ReadPastTheEndReturnsFewerElementsClearsOkAndKeepsThePosition)
{
    const std::string path = WritePattern("short.bin", 10);
    FileAccessor file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenRead));
    RadirGeoStream stream(file);
    stream.SetPosition(2);
    uint32_t words[4];
    // From position 2 of 10 bytes, 8 are left: two whole words of the three asked for. The
    // position stays at 2 and does not move past the words delivered.
    EXPECT_EQ(stream.Read(words, 4, 3), 2u);
    EXPECT_FALSE(stream.IsOk());
    EXPECT_EQ(stream.GetPosition(), 2u);
    // Asking for no elements returns 0 and moves nothing.
    EXPECT_EQ(stream.Read(words, 4, 0), 0u);
    EXPECT_EQ(stream.GetPosition(), 2u);

    // More than a window at once goes straight to the file.
    const std::string large = WritePattern("large.bin", 10000);
    FileAccessor largeFile;
    ASSERT_TRUE(largeFile.Open(large.c_str(), kFileOpenRead));
    RadirGeoStream largeStream(largeFile);
    std::vector<unsigned char> all(10000);
    EXPECT_EQ(largeStream.Read(all.data(), 1, all.size()), all.size());
    EXPECT_EQ(all[9999], 9999 % 251);
    EXPECT_TRUE(largeStream.IsOk());
}

TEST_F(GIDataFilesTests, PendingWrittenBytesReachTheFileWhenTheStreamEnds)
{
    const std::string path = PathTo("written.bin");
    {
        FileAccessor file;
        ASSERT_TRUE(file.Open(path.c_str(), kFileOpenWrite));
        // The stream is declared after the file, so it is destroyed first and can still flush into
        // the open file.
        RadirGeoStream stream(file);
        EXPECT_EQ(stream.Write("abcd", 1, 4), 4u);
        EXPECT_EQ(stream.Write("ef", 2, 1), 1u);
        stream.SetPosition(100);
        EXPECT_EQ(stream.Write("z", 1, 1), 1u); // not contiguous: "abcdef" is written here
    }
    const std::string text = ReadText(path);
    // One byte at position 100 makes the file 101 bytes long; bytes 6 to 99 were never written.
    ASSERT_EQ(text.size(), 101u);
    EXPECT_EQ(text.substr(0, 6), "abcdef");
    EXPECT_EQ(text[100], 'z') << "the last run is flushed by the destructor";
}
