#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/IFileAdapter.h"
#include "Runtime/Serialization/Files/MemoryFile.h"
#include "Runtime/Serialization/Files/MultiBlocksMemoryFileData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A memory file over shared contents holding 0, 1, 2, ... so every offset has its own bytes.
class IFileAdapterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Data = NewFileObject<MultiBlocksMemoryFileData>(kMemFile, kMemFile, 8192);
        m_Bytes.resize(20000);
        for (size_t i = 0; i < m_Bytes.size(); ++i)
            m_Bytes[i] = uint8_t(i * 31 + 7);
        m_Data->Write(0, m_Bytes.size(), m_Bytes.data());
    }
    void TearDown() override { m_Data->Release(kMemFile); }

    MemoryFile* NewFile() { return NewFileObject<MemoryFile>(kMemFile, kMemFile, m_Data, kFileOpenReadWrite); }

    MultiBlocksMemoryFileData* m_Data = nullptr;
    std::vector<uint8_t> m_Bytes;
};
} // namespace

TEST_F(IFileAdapterTest, ReadsAtOffsetsMatchTheFilesOwnReadsAcrossBlocks)
{
    MemoryFile* file = NewFile();
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(MakeFileEntryForIFile(kMemFile, file, false), kFileOpenRead));
    EXPECT_EQ(accessor.Size(), m_Bytes.size());

    struct Case
    {
        uint64_t offset, length, expected;
    };
    const Case cases[] = {{0, 16, 16}, {8190, 10, 10}, {12345, 4000, 4000}, {19990, 100, 10}, {20000, 5, 0}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> viaAdapter(c.length, 0xEE), direct(c.length, 0xDD);
        uint64_t adapterRead = 99, directRead = 99;
        accessor.ReadAt(c.offset, c.length, viaAdapter.data(), adapterRead);
        file->ReadAt(c.offset, c.length, direct.data(), directRead);
        ASSERT_EQ(adapterRead, c.expected) << c.offset;
        ASSERT_EQ(directRead, c.expected) << c.offset;
        EXPECT_EQ(memcmp(viaAdapter.data(), direct.data(), adapterRead), 0) << c.offset;
        EXPECT_EQ(memcmp(viaAdapter.data(), m_Bytes.data() + c.offset, adapterRead), 0) << c.offset;
    }

    // Sequential reads and seeks reach the file's own position.
    ASSERT_TRUE(accessor.Seek(100, kFileSeekBegin));
    uint8_t two[2] = {};
    uint64_t read = 0;
    ASSERT_TRUE(accessor.Read(2, two, read));
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(two[1], m_Bytes[101]);
    EXPECT_EQ(file->Position(), 102u);
    EXPECT_EQ(accessor.Position(), 102u);

    EXPECT_TRUE(accessor.Close());
    DeleteFileObject(file, kMemFile);
}

TEST_F(IFileAdapterTest, ClosingAnAdapterThatDoesNotOwnItsFileLeavesTheFileUsable)
{
    MemoryFile* file = NewFile();
    int referencesWithFile = m_Data->GetRefCount();
    {
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(MakeFileEntryForIFile(kMemFile, file, false), kFileOpenReadWrite));
        uint64_t written = 0;
        ASSERT_TRUE(accessor.WriteAt(5, 3, "abc", written));
        EXPECT_TRUE(accessor.Close());
        EXPECT_EQ(accessor.GetEntry().GetAccessorHandler(), nullptr);
        EXPECT_EQ(accessor.GetEntry().GetOpenFileData(), nullptr);
    }
    EXPECT_EQ(m_Data->GetRefCount(), referencesWithFile);

    char back[3] = {};
    uint64_t read = 0;
    ASSERT_TRUE(file->ReadAt(5, 3, back, read));
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(memcmp(back, "abc", 3), 0);
    EXPECT_TRUE(file->Close());
    DeleteFileObject(file, kMemFile);
}

TEST_F(IFileAdapterTest, ClosingAnAdapterThatOwnsAMemoryFileReleasesItsContents)
{
    int referencesBefore = m_Data->GetRefCount();
    MemoryFile* file = NewFile();
    EXPECT_EQ(m_Data->GetRefCount(), referencesBefore + 1);

    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(MakeFileEntryForIFile(kMemFile, file, true), kFileOpenRead));
    EXPECT_TRUE(accessor.Close());
    EXPECT_EQ(m_Data->GetRefCount(), referencesBefore);
}

TEST_F(IFileAdapterTest, DestroyingAnOpenAccessorFreesTheAdapterAndAnOwnedFile)
{
    int referencesBefore = m_Data->GetRefCount();
    {
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(MakeFileEntryForIFile(kMemFile, NewFile(), true), kFileOpenRead));
    }
    // The leak checker of the sanitizer build catches a lost adapter; the count a lost file.
    EXPECT_EQ(m_Data->GetRefCount(), referencesBefore);
}
