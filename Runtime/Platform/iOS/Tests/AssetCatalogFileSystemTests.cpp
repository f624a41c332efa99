#include "Platform/AppKit/PlatformDevice.h"
#include "Runtime/Platform/iOS/AssetCatalogFileSystemHandler.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
class AssetCatalogFileSystemTests : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-assets-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Bundle = pattern;
        std::filesystem::create_directories(m_Bundle + "/Assets/sub");
        std::ofstream(m_Bundle + "/Assets/ten.bin", std::ios::binary) << "0123456789";
        std::ofstream(m_Bundle + "/Assets/sub/two.txt", std::ios::binary) << "ab";
        std::ofstream(m_Bundle + "/outside.txt", std::ios::binary) << "secret";
        SetMainBundlePath(m_Bundle);
        CreateFileSystem();
        MountAssetCatalogFileSystem();
    }
    void TearDown() override
    {
        UnmountAssetCatalogFileSystem();
        DestroyFileSystem();
        SetMainBundlePath("");
        std::filesystem::remove_all(m_Bundle);
    }

    std::string m_Bundle;
};

TEST_F(AssetCatalogFileSystemTests, SeekFromTheEndAndPastItKeepThePosition)
{
    FileEntry entry("res:ten.bin");
    FileAccessorHandler* handler = entry.GetAccessorHandler();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->Open(entry, 0, 0));
    char buffer[16] = {};
    uint64_t read = 99;
    ASSERT_TRUE(handler->Seek(entry, 0, 3));
    EXPECT_EQ(handler->Position(entry), 10u);
    EXPECT_TRUE(handler->Read(entry, 4, buffer, read));
    EXPECT_EQ(read, 0u) << "reading at the end reads nothing and succeeds";

    ASSERT_TRUE(handler->Seek(entry, 4, 1));
    EXPECT_FALSE(handler->Seek(entry, 7, 2)) << "past the end";
    EXPECT_EQ(handler->Position(entry), 4u);
    EXPECT_FALSE(handler->Seek(entry, -1, 1));
    EXPECT_EQ(handler->Position(entry), 4u);
    EXPECT_TRUE(handler->Read(entry, 16, buffer, read));
    EXPECT_EQ(std::string(buffer, size_t(read)), "456789");
    EXPECT_TRUE(handler->Seek(entry, 5, 9)) << "any other origin rewinds";
    EXPECT_EQ(handler->Position(entry), 0u);
    EXPECT_EQ(handler->Size(entry), 10u);
    EXPECT_TRUE(handler->Close(entry));
    EXPECT_FALSE(handler->Close(entry));
}

TEST_F(AssetCatalogFileSystemTests, NamesWithOrWithoutSlashReachOnlyTheAssets)
{
    struct Case
    {
        const char* path;
        uint64_t size;
    } cases[] = {
        {"res:ten.bin", 10},
        {"res:/ten.bin", 10},
        {"res://sub/two.txt", 2},
        {"res:missing", 0},
        {"res:../outside.txt", 0},
        {"res:sub/../ten.bin", 0},
        {"res:/sub", 0},
        {"res:", 0},
    };
    for (const Case& entry : cases)
    {
        FileEntry file(entry.path);
        EXPECT_EQ(file.Exists(), entry.size != 0) << entry.path;
        EXPECT_EQ(file.Size(), entry.size) << entry.path;
        FileAccessorHandler* handler = file.GetAccessorHandler();
        ASSERT_NE(handler, nullptr) << entry.path;
        const bool opened = handler->Open(file, 0, 0);
        EXPECT_EQ(opened, entry.size != 0) << entry.path;
        if (opened)
            handler->Close(file);
    }
}

TEST_F(AssetCatalogFileSystemTests, WritingIsRefusedAndTwoOpensHaveTheirOwnPositions)
{
    FileEntry first("res:ten.bin");
    FileEntry second("res:ten.bin");
    FileAccessorHandler* handler = first.GetAccessorHandler();
    EXPECT_FALSE(handler->Open(first, 1, 0));
    EXPECT_EQ(first.GetLastError(), kFileErrorNotSupported);
    EXPECT_FALSE(first.Delete(false));
    ASSERT_TRUE(handler->Open(first, 0, 0));
    ASSERT_TRUE(handler->Open(second, 0, 0));
    char buffer[4];
    uint64_t read = 0;
    handler->Read(first, 3, buffer, read);
    EXPECT_EQ(handler->Position(first), 3u);
    EXPECT_EQ(handler->Position(second), 0u);
    uint64_t written = 0;
    EXPECT_FALSE(handler->Write(first, 1, "x", written));
    handler->Close(first);
    handler->Close(second);
}

TEST_F(AssetCatalogFileSystemTests, BeforeSystemVersionNineNoAssetIsFoundAndTheConsoleSaysWhy)
{
    const std::string version = PlatformSystemVersion();
    SetPlatformSystemVersion("8.4");
    FileEntry entry("res:ten.bin");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(entry.Exists());
    EXPECT_EQ(entry.Size(), 0u);
    EXPECT_FALSE(entry.GetAccessorHandler()->Open(entry, 0, 0));
    const std::string output = testing::internal::GetCapturedStdout();
    SetPlatformSystemVersion(version);
    EXPECT_NE(output.find("Asset catalog file system is since iOS9 (path: \"res:ten.bin\")"), std::string::npos)
        << output;
    EXPECT_TRUE(entry.Exists()) << "found again from version 9 on";
}
} // namespace
