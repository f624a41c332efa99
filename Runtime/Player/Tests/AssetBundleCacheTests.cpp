#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/Player/Caching/AssetBundleCacheServices.h"
#include "Runtime/Player/Caching/CacheFolders.h"
#include "Runtime/Player/Caching/CachingManager.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCacheHooks.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleWorkingFolder.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>

namespace
{
// The process-wide cache, with the player data folder moved to a fresh folder per test.
class AssetBundleCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateFileSystem();
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-bundlecache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetPlayerDataFolder(m_Root + "/player");
        InstallAssetBundleCacheHooks();
        m_Cache = &GetCachingManager().GetCurrentCache();
        m_Cache->WaitForIndex();
    }
    void TearDown() override
    {
        m_Cache->SetSizeLimit(DownloadCache::kDefaultSizeLimit);
        SetAssetBundleCacheHooks(nullptr);
        std::filesystem::remove_all(m_Root);
        DestroyFileSystem();
    }

    static bool LockedForOthers(const std::string& path)
    {
        return WEXITSTATUS(system(("flock -n '" + path + "' true").c_str())) != 0;
    }

    static bool HaveFlockTool() { return system("command -v flock >/dev/null 2>&1") == 0; }

    static void WriteData(const AssetBundleWorkingFolder& folder, const std::string& text)
    {
        ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), folder.GetDataPath().c_str()));
    }

    std::string m_Root;
    DownloadCache* m_Cache = nullptr;
};

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}
} // namespace

TEST_F(AssetBundleCacheTest, ACachedFolderHoldsDataAndInfoOnceMovedIntoTheCache)
{
    const CoreString itemName = MakeCacheFolderName("http://127.0.0.1/a.bundle", Hash128());
    CoreString destination;
    {
        AssetBundleWorkingFolder folder(itemName.c_str());
        ASSERT_EQ(folder.Prepare(1000, "CAB-1234"), kAssetBundleLoadNone);
        ASSERT_TRUE(folder.IsCached());
        const std::string lock = std::string(folder.GetPath().c_str()) + "/__lock";
        EXPECT_TRUE(std::filesystem::exists(lock));
        if (HaveFlockTool())
        {
            EXPECT_TRUE(LockedForOthers(lock)) << "the writer holds its lock";
        }
        CleanCacheTempFolder();
        EXPECT_TRUE(std::filesystem::exists(folder.GetPath().c_str())) << "a folder being written survives";

        WriteData(folder, "bundle bytes");
        CoreString message;
        ASSERT_EQ(folder.MoveIntoCache("a.bundle", message), kAssetBundleLoadNone) << message.c_str();
        destination = folder.GetPath();
        EXPECT_EQ(NamesIn(destination.c_str()), (std::set<std::string> {"__data", "__info"}));
        EXPECT_EQ(std::string(destination.c_str()), std::string(m_Cache->GetFolderPath(itemName.c_str(), false).c_str()));

        // In use while the bundle holds it: eviction skips it.
        m_Cache->SetSizeLimit(0);
        EXPECT_FALSE(m_Cache->ReserveSpace(1));
        EXPECT_TRUE(std::filesystem::exists(destination.c_str()));
    }
    // Released: now it can be evicted.
    m_Cache->ReserveSpace(1);
    EXPECT_FALSE(std::filesystem::exists(destination.c_str()));
}

TEST_F(AssetBundleCacheTest, WithoutRoomTheDataGoesToAMemoryFolder)
{
    SettingsLogCapture log;
    m_Cache->SetSizeLimit(10);
    CoreString path;
    {
        AssetBundleWorkingFolder folder("0123456789abcdef0123456789abcdef01234567");
        ASSERT_EQ(folder.Prepare(1000, "CAB-1234"), kAssetBundleLoadNone);
        EXPECT_FALSE(folder.IsCached());
        EXPECT_TRUE(folder.GetCacheFolderName().empty());
        path = folder.GetPath();
        EXPECT_EQ(std::string(path.c_str()).rfind("mem:/CAB-1234", 0), 0u) << path.c_str();
        WriteData(folder, "bytes");
        CoreString message;
        EXPECT_EQ(folder.MoveIntoCache("a.bundle", message), kAssetBundleLoadNone);
        EXPECT_TRUE(FileExists(folder.GetDataPath().c_str()));
    }
    const auto& messages = SettingsLogCapture::Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Not enough space in cache to write file."), 1);
    EXPECT_FALSE(DirectoryExists(path.c_str())) << "an uncached folder goes with its owner";
}

TEST_F(AssetBundleCacheTest, MemoryFolderNamesComeOnlyFromSafeEntryNames)
{
    struct Case
    {
        const char* entry;
        const char* prefix;
    };
    const Case cases[] = {{nullptr, "mem:/RadirAssetBundle"}, {"CAB-1", "mem:/CAB-1"}, {"..", nullptr},
        {"../../etc", nullptr}, {"a/b", nullptr}, {"", nullptr}};
    for (const Case& c : cases)
    {
        AssetBundleWorkingFolder folder("");
        AssetBundleLoadResult result = folder.Prepare(1, c.entry);
        if (c.prefix == nullptr)
        {
            EXPECT_EQ(result, kAssetBundleLoadCacheFailure) << c.entry;
            EXPECT_TRUE(folder.GetPath().empty()) << c.entry;
        }
        else
        {
            ASSERT_EQ(result, kAssetBundleLoadNone) << c.prefix;
            EXPECT_EQ(std::string(folder.GetPath().c_str()).rfind(c.prefix, 0), 0u) << folder.GetPath().c_str();
            EXPECT_EQ(folder.GetPath().size(), strlen(c.prefix) + 32);
        }
    }
}
