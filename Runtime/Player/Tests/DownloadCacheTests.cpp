/*
 * Tests the on-disk download cache against real folders in a temporary tree that the fixture
 * builds and removes. Items are folders with a payload and an "__info" text holding the last use
 * time; opening a cache indexes them on another thread, so a test waits for the index before it
 * looks at paths or sizes. From there the tests follow expiry, ordering, eviction under a size
 * limit and the locks that protect items and temporary folders. Others feed damaged info texts to
 * the parsers, or put links, foreign owners and loose permissions in the cache's way and check
 * that nothing outside it is deleted.
 */
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/CoreServices/Hashing/SHA1HexString.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Player/Caching/AssetBundleCacheServices.h"
#include "Runtime/Player/Caching/CacheFolders.h"
#include "Runtime/Player/Caching/CachingManager.h"
#include "Runtime/Player/Caching/CachedFolderInfo.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCacheHooks.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// In seconds, like the times in the info files, and 64-bit so that sums with such times stay
// 64-bit.
constexpr int64_t kCacheTestDay = 24 * 60 * 60;

class DownloadCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateFileSystem();
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-cache-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer. A failure ends the set-up before any path is built from an unusable
        // root.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        // Set before the first request for a cache path, so that the paths asked for below already
        // follow the temporary root.
        SetPlayerDataFolder(m_Root + "/player");
        m_Shared = std::string(GetCachePath("Shared", true).c_str());
        ASSERT_FALSE(m_Shared.empty());
    }
    void TearDown() override
    {
        // remove_all deletes symbolic links without following them, so the links some tests leave
        // in the tree do no damage.
        std::filesystem::remove_all(m_Root);
        DestroyFileSystem();
    }

    // An item folder with a payload of `size` bytes and, unless `time` is negative, an "__info".
    std::string MakeItem(const std::string& name, size_t size, int64_t time)
    {
        std::string folder = m_Shared + "/" + name;
        std::filesystem::create_directories(folder);
        // The stream is a temporary that closes at the end of the statement, so the payload is
        // fully on disk before a cache measures it.
        std::ofstream(folder + "/__data") << std::string(size, 'x');
        if (time >= 0)
        {
            EXPECT_GT(WriteCachedFolderInfo(folder.c_str(), {CoreString("__data")}, time), 0u);
        }
        return folder;
    }

    // A file that cannot be opened gives an empty text, so comparing the result with known content
    // also catches a deleted file.
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Keeps the order of the index, from least to most recently used, so comparing whole lists
    // checks the order as well as the content.
    static std::vector<std::string> IndexPaths(DownloadCache& cache)
    {
        std::vector<std::string> paths;
        for (const DownloadCache::IndexEntry& entry : cache.GetIndex())
            paths.emplace_back(entry.path.c_str());
        return paths;
    }

    std::string m_Root;
    std::string m_Shared;
};
} // namespace

TEST_F(DownloadCacheTest, ItemInfoFilesRoundTripAndReadBackTheirNames)
{
    std::string folder = m_Shared + "/item";
    std::filesystem::create_directories(folder);
    // The result is the number of bytes written: 3 for "-1", 4 for "100", 2 for "1" and 7 for
    // "__data", line ends included, make 16.
    EXPECT_EQ(WriteCachedFolderInfo(folder.c_str(), {CoreString("__data")}, 100), 16u);
    EXPECT_EQ(ReadAll(folder + "/__info"), "-1\n100\n1\n__data\n");

    int64_t time = 0;
    std::vector<CoreString> names;
    ASSERT_TRUE(ReadCachedFolderInfo(folder.c_str(), &time, &names));
    EXPECT_EQ(time, 100);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "__data");

    // Written without names: the time reads, the names do not.
    WriteCachedFolderInfo(folder.c_str(), {}, 200);
    // A null names pointer asks for the time alone, which is why the same file passes here and
    // fails when names are wanted.
    EXPECT_TRUE(ReadCachedFolderInfo(folder.c_str(), &time, nullptr));
    EXPECT_EQ(time, 200);
    EXPECT_FALSE(ReadCachedFolderInfo(folder.c_str(), &time, &names));
    // Zero reports failure; the missing parent folders are not created.
    EXPECT_EQ(WriteCachedFolderInfo((m_Root + "/missing/folder").c_str(), {CoreString("__data")}, 1), 0u);
}

TEST_F(DownloadCacheTest, DamagedItemInfoTextIsRefusedWithoutHugeAllocations)
{
    struct Case
    {
        const char* text;
        bool timeOnly;
        bool withNames;
        size_t names;
    };
    // Each text is parsed twice, for the time alone and with names, so damage behind the time
    // fails only the second. A file announcing 3 names but holding 2 still gives its time. Extra
    // lines are ignored and blank ones skipped. Names with a slash and the name ".." are refused,
    // since they would lead out of the item's own folder.
    const Case cases[] = {
        {"-1\n5\n2\na\nb\n", true, true, 2},
        {"-1\n5\n1\na\nextra\n", true, true, 1},
        {"\n\n-1\n\n5\n\n1\n\na\n", true, true, 1},
        {"1\n5\n1\na\n", false, false, 0}, // first value must be negative
        {"-1\n5\n", false, false, 0},
        {"-1\n5\n3\na\nb\n", true, false, 0}, // lines run out
        {"-1\n5\n9223372036854775807\na\n", true, false, 0}, // hostile count
        {"-1\n5\n-4\na\n", true, false, 0},
        {"-1\n5\n99999999999999999999\na\n", true, false, 0}, // overflow
        {"-1\nfive\n1\na\n", false, false, 0},
        {"-1\n5\n1\n../escape\n", true, false, 0},
        {"-1\n5\n1\n..\n", true, false, 0},
        {"-1\n5\n1\nsub/file\n", true, false, 0},
        {"", false, false, 0},
    };
    for (const Case& c : cases)
    {
        int64_t time = 0;
        std::vector<CoreString> names;
        EXPECT_EQ(ParseCachedFolderInfo(c.text, &time, nullptr), c.timeOnly) << c.text;
        EXPECT_EQ(ParseCachedFolderInfo(c.text, &time, &names), c.withNames) << c.text;
        // After a refused parse the list's content is left unchecked.
        if (c.withNames)
        {
            EXPECT_EQ(names.size(), c.names) << c.text;
        }
    }
}

TEST_F(DownloadCacheTest, CacheInfoExpiryIsSixtyFourBit)
{
    struct Case
    {
        const char* text;
        bool ok;
        int64_t expiry;
        int64_t oldest;
    };
    // 4102444800 and 3000000000 both exceed the largest signed 32-bit value, 2147483647, so a
    // narrower type on the way would change them. The second line says whether an oldest time
    // follows: a 1 with nothing behind it is refused, and so is a 0.
    const Case cases[] = {
        {"4102444800\n1\n3000000000\n", true, 4102444800, 3000000000},
        {"4102444800\n", true, 4102444800, -7},
        {"100\n1\n", false, 0, 0},
        {"100\n0\n5\n", false, 0, 0},
        {"99999999999999999999\n", false, 0, 0},
        {"x\n", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The -7 is a marker: it has to survive a text that holds only the expiry time.
        int64_t expiry = 0, oldest = -7;
        ASSERT_EQ(ParseCacheInfo(c.text, expiry, oldest), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(expiry, c.expiry) << c.text;
            EXPECT_EQ(oldest, c.oldest) << c.text;
        }
    }

    std::ofstream(m_Shared + "/__info") << "4102444800\n1\n0\n";
    DownloadCache cache;
    // The expiry comes from the cache's own info file and is asked for without waiting for an
    // index.
    cache.Open("Shared", false);
    EXPECT_EQ(cache.GetExpiryTime(), 4102444800);
}

TEST_F(DownloadCacheTest, RandomDamageToInfoTextNeverCrashes)
{
    const std::string seeds[] = {"-1\n100\n2\n__data\n__other\n", "4102444800\n1\n100\n"};
    // A fixed seed makes the rounds repeat, so a crash can be reproduced.
    std::mt19937 random(1234);
    for (int round = 0; round < 20000; ++round)
    {
        std::string text = seeds[round % 2];
        int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e)
        {
            // The modulo needs a text that is not empty, which the refill after each edit ensures.
            size_t at = random() % text.size();
            switch (random() % 3)
            {
            case 0: text[at] = char(random()); break;
            // Fourteen characters that carry meaning in these texts; the modulo leaves out the
            // literal's terminator.
            case 1: text.insert(at, 1, "0123456789-\n/."[random() % 14]); break;
            default: text.erase(at, 1 + random() % 3); break;
            }
            if (text.empty())
                text = "\n";
        }
        int64_t a = 0, b = 0;
        std::vector<CoreString> names;
        if (ParseCachedFolderInfo(text, &a, &names))
        {
            // Each name takes a line of its own, so there can be no more names than lines. The
            // extra 1 allows for a last line without a line end.
            ASSERT_LE(names.size(), size_t(std::count(text.begin(), text.end(), '\n') + 1));
        }
        // Both parsers see both kinds of damaged text, whichever seed it came from.
        ParseCacheInfo(text, a, b);
    }
}

TEST_F(DownloadCacheTest, IndexingExpiresOldItemsAndOrdersTheRestByLastUse)
{
    const int64_t now = int64_t(time(nullptr));
    // The ages lie one day either side of 150 days: 151 has to expire, 149 has to stay.
    std::string expired = MakeItem("a-expired", 10, now - 151 * kCacheTestDay);
    std::string kept = MakeItem("b-kept", 20, now - 149 * kCacheTestDay);
    std::string recent = MakeItem("c-recent", 30, now - kCacheTestDay);
    std::string noInfo = MakeItem("d-noinfo", 40, -1);
    std::ofstream(m_Shared + "/stray-file") << "not an item";

    DownloadCache cache;
    ASSERT_TRUE(cache.Open("Shared", true));
    // Indexing runs on its own thread; without the wait the checks below would race with it.
    cache.WaitForIndex();
    ASSERT_TRUE(cache.IsIndexComplete());

    EXPECT_FALSE(std::filesystem::exists(expired));
    EXPECT_TRUE(std::filesystem::exists(kept));
    // The item without info counts as time 0 and so comes first although its name sorts last. It
    // is also not expired for that age, and the stray file is no item at all.
    EXPECT_EQ(IndexPaths(cache), (std::vector<std::string> {noInfo, kept, recent}));
    int64_t infoSizes = int64_t(std::filesystem::file_size(kept + "/__info") + std::filesystem::file_size(recent + "/__info"));
    // The size of an item includes its info file, not just the payload. The expired item's 10
    // bytes are gone from the sum.
    EXPECT_EQ(cache.GetBytesUsed(), 20 + 30 + 40 + infoSizes);

    // The cache's own info file names the oldest indexed time: the item without info counts as 0.
    int64_t expiry = 0, oldest = -1;
    ASSERT_TRUE(DownloadCache::ReadInfoFile(m_Shared.c_str(), &expiry, &oldest));
    EXPECT_EQ(oldest, 0);
    // At least, not exactly: the cache takes its own time after now was read, and a second may
    // have passed.
    EXPECT_GE(expiry, now + DownloadCache::kExpirationPeriodSeconds);

    // A new time moves the item to its place in the order, here from first to last. A path that is
    // not in the index changes nothing.
    cache.UpdateLastUseTime(noInfo.c_str(), now);
    EXPECT_EQ(IndexPaths(cache), (std::vector<std::string> {kept, recent, noInfo}));
    cache.UpdateLastUseTime((m_Shared + "/unknown").c_str(), 1);
    EXPECT_EQ(IndexPaths(cache), (std::vector<std::string> {kept, recent, noInfo}));
}

TEST_F(DownloadCacheTest, EvictionSkipsItemsInUseAndLockedAndKeepsTheLimit)
{
    const int64_t now = int64_t(time(nullptr));
    std::string oldest = MakeItem("a", 1000, now - 30 * kCacheTestDay);
    std::string locked = MakeItem("b", 1000, now - 20 * kCacheTestDay);
    std::string middle = MakeItem("c", 1000, now - 10 * kCacheTestDay);
    std::string newest = MakeItem("d", 1000, now);

    DownloadCache cache;
    cache.Open("Shared", true);
    cache.WaitForIndex();
    const int64_t used = cache.GetBytesUsed();

    // The default limit never evicts, and the free space is the disk's.
    EXPECT_TRUE(cache.ReserveSpace(int64_t(1) << 40));
    // Reserving space does not add to the bytes used, which count only what is stored.
    EXPECT_EQ(cache.GetBytesUsed(), used);
    uint64_t disk = 0;
    ASSERT_TRUE(GetFileSystem()->GetAvailableDiskSpace(m_Root.c_str(), disk));
    // The two readings are taken one after the other and other programs may write in between,
    // hence the tolerance of 64 MiB.
    EXPECT_NEAR(double(cache.GetFreeSpace()), double(disk), 64.0 * 1024 * 1024);

    // Two different protections: a mark kept by the cache for "a", and a file lock on the payload
    // of "b". Both items are older than "c", so going by age alone would evict them first.
    cache.MarkInUse(oldest.c_str());
    FileEntry lockFile((locked + "/__data").c_str());
    FileAccessor lockHolder;
    // The accessor holds the lock, so it has to stay open until the eviction checks are over.
    ASSERT_TRUE(lockFile.Lock(kFileLockExclusive, &lockHolder));

    // Room for one more item beside what is stored: only "c" may go.
    const int64_t item = used / 4;
    // With ten-digit times each item takes 1000 + 23 = 1023 bytes, so four use 4092 and the limit
    // becomes 4092 + 511 = 4603. Another 1023 would make 5115, which is 512 too many, and evicting
    // one item is enough.
    cache.SetSizeLimit(used + item / 2);
    EXPECT_TRUE(cache.ReserveSpace(item));
    EXPECT_TRUE(std::filesystem::exists(oldest));
    EXPECT_TRUE(std::filesystem::exists(locked));
    EXPECT_FALSE(std::filesystem::exists(middle));
    EXPECT_TRUE(std::filesystem::exists(newest));
    EXPECT_EQ(IndexPaths(cache), (std::vector<std::string> {oldest, locked, newest}));

    // More than the limit, or more than eviction could ever free, is refused before anything goes.
    EXPECT_FALSE(cache.MakeRoomFor(used * 10));
    // 4092 + 1023 = 5115 is above the limit of 4603, so even an empty cache could not hold it.
    EXPECT_FALSE(cache.MakeRoomFor(used + item));
    EXPECT_TRUE(std::filesystem::exists(newest));
    EXPECT_EQ(IndexPaths(cache), (std::vector<std::string> {oldest, locked, newest}));
    // Half an item is left under the limit: two need the newest gone.
    EXPECT_TRUE(cache.MakeRoomFor(item * 2));
    // Three items hold 3069 bytes, which leaves 1534 under the limit of 4603, less than the 2046
    // asked for. Without the newest there are 2557, so the request fits while the protected items
    // stay.
    EXPECT_FALSE(std::filesystem::exists(newest));
    EXPECT_EQ(IndexPaths(cache), (std::vector<std::string> {oldest, locked}));

    lockFile.Lock(kFileUnlock);
    lockHolder.Close();
    cache.UnmarkInUse(oldest.c_str());
    // With the lock and the mark gone, 4092 bytes leave room for only 511 others, so both
    // remaining items have to go.
    EXPECT_TRUE(cache.MakeRoomFor(used));
    EXPECT_TRUE(IndexPaths(cache).empty());
    EXPECT_EQ(cache.GetBytesUsed(), 0);
}

TEST_F(DownloadCacheTest, TempFoldersSurviveCleaningOnlyWhileTheirLockIsHeld)
{
    CoreString writing = GetCacheTempFolder();
    CoreString abandoned = GetCacheTempFolder();
    ASSERT_FALSE(writing.empty());
    ASSERT_NE(writing, abandoned);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // folder lies inside "Temp".
    EXPECT_EQ(std::string(writing.c_str()).rfind(std::string(GetCachePath("Temp", false).c_str()) + "/", 0), 0u);
    // A lock file that nobody has locked: its mere presence must not keep the folder.
    std::ofstream(std::string(abandoned.c_str()) + "/__lock");

    std::string lockPath = std::string(writing.c_str()) + "/__lock";
    FileEntry lockFile(lockPath.c_str());
    FileAccessor holder;
    ASSERT_TRUE(lockFile.Lock(kFileLockExclusive, &holder));
    if (system("command -v flock >/dev/null 2>&1") == 0)
    {
        // Asks from another process, where flock -n fails at once if the lock is taken. This shows
        // that the lock also holds between processes, and it is left out where the tool is not
        // installed.
        EXPECT_NE(WEXITSTATUS(system(("flock -n '" + lockPath + "' true").c_str())), 0);
    }

    CleanCacheTempFolder();
    EXPECT_TRUE(std::filesystem::exists(writing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(abandoned.c_str()));

    lockFile.Lock(kFileUnlock);
    holder.Close();
    // The same folder goes as soon as its lock is released, so nothing but the lock had kept it.
    CleanCacheTempFolder();
    EXPECT_FALSE(std::filesystem::exists(writing.c_str()));
}

// An archive header may announce any size: without a limit the disk is the bound, and a size
// no eviction can make room for must not empty the cache on its way to failing.
TEST_F(DownloadCacheTest, RoomForAHostileSizeIsRefusedWithoutEvicting)
{
    const int64_t now = int64_t(time(nullptr));
    std::vector<std::string> items {MakeItem("a", 100, now - 2), MakeItem("b", 100, now - 1)};
    DownloadCache cache;
    ASSERT_TRUE(cache.Open("Shared", true));
    cache.WaitForIndex();
    // A size of 1 PiB, which is refused as more than the disk can give.
    EXPECT_FALSE(cache.MakeRoomFor(int64_t(1) << 50));
    // Adding even one stored byte to this size would overflow 64 bits, so the refusal has to hold
    // at the very end of the range too.
    EXPECT_FALSE(cache.MakeRoomFor(INT64_MAX));
    EXPECT_EQ(IndexPaths(cache), items);
    for (const std::string& item : items)
        EXPECT_TRUE(std::filesystem::exists(item));
}

// Another local user who makes "Temp" a link must not have the start-up clean-up delete what it
// points at.
TEST_F(DownloadCacheTest, TempCleaningRefusesALinkedTemp)
{
    // Captures from before the first clean-up, so the warning cannot be missed.
    SettingsLogCapture log;
    const std::string victim = m_Root + "/victim";
    std::filesystem::create_directories(victim + "/folder");
    std::ofstream(victim + "/save") << "progress";
    const std::string temp = std::string(GetCacheRoot().c_str()) + "/Temp";
    // A real "Temp" folder may already exist, and the link can only be made once its name is free.
    std::filesystem::remove_all(temp);
    std::filesystem::create_directory_symlink(victim, temp);

    CleanCacheTempFolder();
    EXPECT_EQ(ReadAll(victim + "/save"), "progress");
    EXPECT_TRUE(std::filesystem::exists(victim + "/folder"));
    // The refusal covers new folders as well as cleaning: an empty path means no temporary folder
    // was made through the link.
    EXPECT_TRUE(GetCacheTempFolder().empty());
    const std::string warning = "Caching: not using the folder '" + temp + "': it is a symbolic link.";
    // At least one, as both the clean-up and the request for a folder may give the warning.
    EXPECT_GE(std::count(SettingsLogCapture::Messages().begin(), SettingsLogCapture::Messages().end(), warning), 1);
}

// A cache folder linked to a folder of saves, or an item linked to one, must never be indexed:
// eviction would delete the saves.
TEST_F(DownloadCacheTest, LinkedCacheFoldersAndItemsAreNeverIndexedOrEvicted)
{
    SettingsLogCapture log;
    const std::string saves = m_Root + "/saves";
    std::filesystem::create_directories(saves + "/slot1");
    std::ofstream(saves + "/slot1/save.dat") << "progress";
    // Large enough to show up in any size that wrongly follows a link, and to exceed the limits
    // set below.
    std::ofstream(saves + "/large.dat") << std::string(5000, 'x');
    const std::string linkedCache = std::string(GetCacheRoot().c_str()) + "/Linked";
    std::filesystem::create_directory_symlink(saves, linkedCache);
    {
        DownloadCache cache;
        // Open succeeds even for a linked folder; the refusal shows in the empty index and in the
        // warning.
        ASSERT_TRUE(cache.Open("Linked", true));
        cache.WaitForIndex();
        EXPECT_TRUE(IndexPaths(cache).empty());
        EXPECT_TRUE(cache.MakeRoomFor(1));
        // A limit of one byte would force out the 5000-byte file if anything behind the link had
        // been indexed.
        cache.SetSizeLimit(1);
        cache.ReserveSpace(1);
    }
    const std::string warning = "Caching: not using the folder '" + linkedCache + "': it is a symbolic link.";
    EXPECT_GE(std::count(SettingsLogCapture::Messages().begin(), SettingsLogCapture::Messages().end(), warning), 1);

    const int64_t now = int64_t(time(nullptr));
    const std::string item = MakeItem("real", 10, now);
    std::filesystem::create_directory_symlink(saves + "/slot1", m_Shared + "/linked-item");
    // A link inside a real item, in contrast to the linked item above: the item itself stays
    // valid, but its size and its deletion must stop at the link.
    std::filesystem::create_directory_symlink(saves, item + "/linked-inside");
    DownloadCache shared;
    ASSERT_TRUE(shared.Open("Shared", true));
    shared.WaitForIndex();
    EXPECT_EQ(IndexPaths(shared), (std::vector<std::string> {item}));
    const int64_t used = shared.GetBytesUsed();
    EXPECT_LT(used, 1000) << "a link inside an item is not counted as its size";
    shared.SetSizeLimit(used);
    // Asking for as much as the whole limit forces the item out. Deleting it has to remove the
    // inner link and leave the saves behind it alone.
    EXPECT_TRUE(shared.ReserveSpace(used));
    EXPECT_FALSE(std::filesystem::exists(item));
    EXPECT_EQ(ReadAll(saves + "/slot1/save.dat"), "progress");
}

TEST_F(DownloadCacheTest, CacheFoldersOfOtherUsersOrWritableByThemAreRefused)
{
    MakeItem("item", 10, int64_t(time(nullptr)));
    struct Case
    {
        mode_t mode;
        uid_t owner;
        const char* reason;
    };
    // Only the superuser can give a folder away; as anyone else that case is left out.
    std::vector<Case> cases {{0777, geteuid(), "other users may write to it"}, {0720, geteuid(), "other users may write to it"}};
    if (geteuid() == 0)
        cases.push_back({0700, 65534, "it belongs to another user"});
    for (const Case& c : cases)
    {
        SettingsLogCapture log;
        ASSERT_EQ(chmod(m_Shared.c_str(), c.mode), 0);
        // A group of -1 leaves the group as it is, so only the owner changes.
        ASSERT_EQ(chown(m_Shared.c_str(), c.owner, gid_t(-1)), 0);
        DownloadCache cache;
        ASSERT_TRUE(cache.Open("Shared", true));
        cache.WaitForIndex();
        // Open still answers true, so the refusal shows only in the empty index and the warning.
        EXPECT_TRUE(IndexPaths(cache).empty()) << c.reason;
        const std::string warning = "Caching: not using the folder '" + m_Shared + "': " + c.reason + ".";
        EXPECT_GE(std::count(SettingsLogCapture::Messages().begin(), SettingsLogCapture::Messages().end(), warning), 1);
    }
    // Owner and mode are put back and the item is found again, so the refusals depended on those
    // two alone and left the content in place.
    ASSERT_EQ(chown(m_Shared.c_str(), geteuid(), gid_t(-1)), 0);
    ASSERT_EQ(chmod(m_Shared.c_str(), 0700), 0);
    DownloadCache cache;
    ASSERT_TRUE(cache.Open("Shared", true));
    cache.WaitForIndex();
    EXPECT_EQ(IndexPaths(cache).size(), 1u);
}

// Bundle loads neither read cached items from nor store them into a linked cache folder.
TEST_F(DownloadCacheTest, BundleLoadsGetNoCacheFolderThatIsALink)
{
    SettingsLogCapture log;
    InstallAssetBundleCacheHooks();
    const AssetBundleCacheHooks* hooks = GetAssetBundleCacheHooks();
    ASSERT_NE(hooks, nullptr);
    // The manager's index thread ends before the test does.
    GetCachingManager().GetCurrentCache().WaitForIndex();
    const std::string current = std::string(GetCachingManager().GetCurrentCache().GetFolderPath("", true).c_str());
    // First the ordinary case: the hook names the current cache's folder while that is a real
    // folder.
    EXPECT_EQ(std::string(hooks->getCacheFolder().c_str()), current);

    const std::string elsewhere = m_Root + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::remove_all(current);
    std::filesystem::create_directory_symlink(elsewhere, current);
    // The hook is asked again after the swap, so it has to look at the folder on each call and not
    // repeat its earlier answer.
    EXPECT_TRUE(hooks->getCacheFolder().empty());
    // Removes the link itself and not the folder it points to.
    std::filesystem::remove(current);
}

// Only plain files hold a writer's lock: a FIFO named "__lock" must not stall the clean-up.
TEST_F(DownloadCacheTest, AFifoNamedLockDoesNotBlockTheTempCleaning)
{
    CoreString abandoned = GetCacheTempFolder();
    ASSERT_FALSE(abandoned.empty());
    // Opening a FIFO normally waits for the other end, so cleaning that opened it blindly would
    // hang this test instead of failing it.
    ASSERT_EQ(mkfifo((std::string(abandoned.c_str()) + "/__lock").c_str(), 0600), 0);
    CleanCacheTempFolder();
    // A lock entry of the wrong kind does not protect the folder, which is still deleted as
    // abandoned.
    EXPECT_FALSE(std::filesystem::exists(abandoned.c_str()));
}

TEST_F(DownloadCacheTest, MovingIntoTheCacheNeverReplacesAnItem)
{
    SettingsLogCapture log;
    CoreString temp = GetCacheTempFolder();
    std::ofstream(std::string(temp.c_str()) + "/__data") << "payload";
    std::string destination = m_Shared + "/item";
    ASSERT_TRUE(MoveCacheFolder(temp.c_str(), destination.c_str()));
    EXPECT_EQ(ReadAll(destination + "/__data"), "payload");
    // A move, not a copy: the source folder is gone afterwards.
    EXPECT_FALSE(std::filesystem::exists(temp.c_str()));

    CoreString second = GetCacheTempFolder();
    EXPECT_FALSE(MoveCacheFolder(second.c_str(), destination.c_str()));
    const std::string expected
        = "Unable to move cache folder '" + std::string(second.c_str()) + "' to '" + destination + "': destination exists";
    // Exactly one message, since one refused move should be reported once.
    EXPECT_EQ(std::count(SettingsLogCapture::Messages().begin(), SettingsLogCapture::Messages().end(), expected), 1);
    // 7 is the length of "payload", so the refused move added nothing to the item. A path to a
    // file instead of a folder counts as 0.
    EXPECT_EQ(GetFolderSize(destination.c_str()), 7);
    EXPECT_EQ(GetFolderSize((destination + "/__data").c_str()), 0);
}

TEST_F(DownloadCacheTest, ItemNamesHashTheWholeNormalisedURLAndTheVersion)
{
    const Hash128 none;
    Hash128 version;
    version.u64[0] = 0x0123456789abcdefull;
    const std::string base = "http://127.0.0.1:8000/bundles/file.bundle?v=1";
    const CoreString name = MakeCacheFolderName(base, none);
    // With a default hash as version the name is the SHA-1 of the address text alone, written as
    // 40 hex digits.
    EXPECT_EQ(name, ComputeSHA1HexString(base.data(), base.size()));
    EXPECT_EQ(name.size(), 40u);

    // The version's text follows the address directly and both are hashed as one, so another
    // version of the same download gets another folder.
    std::string withVersion = base + std::string(Hash128ToString(version).c_str());
    EXPECT_EQ(MakeCacheFolderName(base, version), ComputeSHA1HexString(withVersion.data(), withVersion.size()));

    // Same download: case of scheme and host, blanks, fragment.
    EXPECT_EQ(MakeCacheFolderName(" HTTP://127.0.0.1:8000/bundles/file.bundle?v=1#top ", none), name);
    // Different downloads with the same last path component never share an item.
    const char* others[] = {"http://127.0.0.2:8000/bundles/file.bundle?v=1",
        "http://127.0.0.1:8000/other/file.bundle?v=1", "http://127.0.0.1:8000/bundles/file.bundle?v=2",
        "http://127.0.0.1:8000/Bundles/file.bundle?v=1"};
    for (const char* other : others)
        EXPECT_NE(MakeCacheFolderName(other, none), name) << other;
}
