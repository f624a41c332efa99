/*
 * Runs video creatives against a local HTTP server and checks what ends up in the cache folder:
 * file names, expiry, permissions, renewal and tidying. A test first puts a reply in the shared
 * map, then builds a creative, whose lookup and request run on the background queue, and looks at
 * the result once that queue is idle. The server's handler and the tests share the reply map, so
 * both reach it under the lock. The last tests call the name, date and tidying code without
 * depending on a download.
 */
#include "NativeKits/NewsClient/FNHttpDate.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"
#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/Http/Tests/LocalHttpServer.h"
#include "Platform/Http/URLDataTask.h"

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
// "Sun, 06 Nov 2044 08:49:37 GMT" is 2362034977 s after 1970 (date -u -d ... +%s).
constexpr double kExpires2044 = 2362034977.0 - 978307200.0;

// A video server on 127.0.0.1 and a clean cache folder in the test's own player folder.
class FNVideoCreativeTest : public NewsClientFixture
{
protected:
    void SetUp() override
    {
        NewsClientFixture::SetUp();
        FNVideoCreative::ResetVideoCacheDirectoryForTesting();
        m_Server = std::make_unique<LocalHttpServer>(
            [this](const LocalHttpRequest& request)
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                const auto found = m_Replies.find(request.target);
                // A target with no reply gets a 404, which lets a test build a creative before its
                // video exists. The reply is copied out while the lock is held.
                return found != m_Replies.end() ? found->second : LocalHttpReply::Make(404, "Not Found", "");
            });
    }
    void TearDown() override
    {
        // Order matters: pending work must end before its server goes, and the folder is cleared
        // last so no late download can refill it. The server is dropped by hand because m_Lock and
        // m_Replies are declared after it and would otherwise be destroyed first, while its
        // handler still refers to them.
        WaitForBackgroundQueue();
        m_Server.reset();
        FNVideoCreative::ResetVideoCacheDirectoryForTesting();
        NewsClientFixture::TearDown();
    }

    std::string Address(const std::string& target) const
    {
        return "http://127.0.0.1:" + std::to_string(m_Server->Port()) + target;
    }
    void Serve(const std::string& target, LocalHttpReply reply)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Replaces any earlier reply for the target, so a test can change what the same address
        // returns between two creatives.
        m_Replies[target] = std::move(reply);
    }

    // A creative of that address whose cache lookup and request have completed.
    std::shared_ptr<FNVideoCreative> Creative(const std::string& address)
    {
        auto creative
            = FNVideoCreative::creativeWithDictionary({{"id", 3}, {"type", "video_creative"}, {"video_url", address}});
        // Without this wait isReady() and the folder listing would race with the download.
        WaitForBackgroundQueue();
        return creative;
    }

    static std::set<std::string> CachedNames()
    {
        std::set<std::string> names;
        // The error code overloads keep a missing or unreadable folder from throwing; it reads as
        // an empty set. Partial downloads are listed too, so the emptiness checks also cover
        // leftovers.
        std::error_code error;
        for (fs::directory_iterator it(FNVideoCreative::videoCacheDirectory(), error), end; !error && it != end;
             it.increment(error))
            names.insert(it->path().filename().string());
        return names;
    }
    static std::string ReadFile(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t RequestsWithMethod(const std::string& method) const
    {
        size_t count = 0;
        for (const LocalHttpRequest& request : m_Server->Requests())
            count += request.method == method ? 1 : 0;
        return count;
    }

    std::unique_ptr<LocalHttpServer> m_Server;
    std::mutex m_Lock;
    std::map<std::string, LocalHttpReply> m_Replies;
};

TEST_F(FNVideoCreativeTest, TheCacheFolderIsInTheCachesFolder)
{
    EXPECT_EQ(FNVideoCreative::videoCacheDirectory(), GetCachesPath() + "/__fnvideo");
    EXPECT_TRUE(fs::is_directory(FNVideoCreative::videoCacheDirectory()));
}

TEST_F(FNVideoCreativeTest, DownloadsAreStoredUnderTheirExpiry)
{
    struct Case
    {
        const char* what;
        std::string headers;
        // Seconds since the start of 2001, the same scale as kNow.
        double expiry;
    };
    const Case cases[] = {
        {"with Expires", "Expires: Sun, 06 Nov 2044 08:49:37 GMT\r\n", kExpires2044},
        {"without Expires: 60 days ahead", "", kNow + 5184000.0},
        {"Expires in another form reads -0", "Expires: 2044-11-06T08:49:37Z\r\n", 0.0},
    };
    int index = 0;
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        // The name prefix comes from the address, so each case needs its own target; with a shared
        // one the second case would find the first one's file and merely renew it.
        const std::string target = "/v/clip" + std::to_string(index++) + ".mp4";
        Serve(target, LocalHttpReply::Make(200, "OK", "video-bytes", entry.headers));
        const auto creative = Creative(Address(target));
        char expiry[64];
        // Whole seconds, no fraction: the 2044 date gives "-1383727777", an unreadable one "-0".
        std::snprintf(expiry, sizeof(expiry), "-%.0f", entry.expiry);
        const std::string name = creative->fileNamePrefix() + expiry + ".mp4";
        ASSERT_TRUE(creative->isReady());
        EXPECT_EQ(creative->fileUrl(), FNVideoCreative::videoCacheDirectory() + "/" + name);
        EXPECT_EQ(ReadFile(*creative->fileUrl()), "video-bytes");
    }
    EXPECT_EQ(CachedNames().size(), 3u);
    FNVideoCreative::tidyVideoCacheDirectory();
    // Expiry 0 lies before now and is removed; the 2044 file and the one 60 days ahead stay.
    EXPECT_EQ(CachedNames().size(), 2u) << "the -0 file goes at the next tidy-up";
}

TEST_F(FNVideoCreativeTest, FailedOrBrokenDownloadsCacheNothing)
{
    Serve("/v/missing.mp4", LocalHttpReply::Make(404, "Not Found", "<html>gone</html>"));
    // Promises 1000 bytes, sends 5 and closes, so the status is fine but the body is incomplete.
    Serve(
        "/v/cut.mp4", LocalHttpReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nshort"));
    // A valid expiry date does not make an error reply worth caching.
    Serve("/v/dated.mp4",
        LocalHttpReply::Make(500, "Server Error", "oops", "Expires: Sun, 06 Nov 2044 08:49:37 GMT\r\n"));
    for (const char* target : {"/v/missing.mp4", "/v/cut.mp4", "/v/dated.mp4"})
    {
        SCOPED_TRACE(target);
        const auto creative = Creative(Address(target));
        EXPECT_FALSE(creative->isReady());
        EXPECT_FALSE(creative->fileUrl().has_value());
    }
    EXPECT_TRUE(CachedNames().empty()) << "an error page is no video";
    // Covers a failure with no HTTP response at all, as nothing is expected to listen on port 1.
    const auto unreachable = Creative("http://127.0.0.1:1/v/none.mp4");
    EXPECT_FALSE(unreachable->isReady());
}

TEST_F(FNVideoCreativeTest, AnUnwritableCacheLeavesTheVideoNotReady)
{
    fs::create_directories(GetCachesPath());
    // A plain file takes the folder's name, so the folder cannot be made. This has to happen
    // before anything asks for the cache directory.
    std::ofstream(GetCachesPath() + "/__fnvideo") << "not a folder";
    Serve("/v/clip.mp4", LocalHttpReply::Make(200, "OK", "video-bytes"));
    const auto creative = Creative(Address("/v/clip.mp4"));
    EXPECT_FALSE(creative->isReady());
    EXPECT_FALSE(creative->fileUrl().has_value());
}

// Server data chooses the address: a local file must never be copied into the cache.
TEST_F(FNVideoCreativeTest, OnlyWebAddressesAreFetched)
{
    const std::string secret = GetCachesPath() + "/../secret.txt";
    // The caches folder must exist first, or the ".." in the path above would not resolve and
    // there would be no file to copy.
    fs::create_directories(GetCachesPath());
    std::ofstream(secret) << "the player's own";
    // The upper-case form checks that the scheme is refused whatever its case.
    for (const std::string& address : {"file://" + secret, "FILE://" + secret, std::string("ftp://127.0.0.1:1/v.mp4")})
    {
        SCOPED_TRACE(address);
        const auto creative = Creative(address);
        EXPECT_FALSE(creative->isReady());
        EXPECT_FALSE(creative->fileUrl().has_value());
    }
    EXPECT_TRUE(CachedNames().empty());
    Serve("/v/clip.mp4", LocalHttpReply::Make(200, "OK", "video-bytes"));
    // Schemes are compared without regard to case in the accepting direction too. It also shows
    // that the server and cache work here, so the refusals above come from the scheme.
    EXPECT_TRUE(Creative("HTTP://127.0.0.1:" + std::to_string(m_Server->Port()) + "/v/clip.mp4")->isReady());
}

// Owner-only whatever the umask, the download file made afresh: a link planted at its name is
// removed itself and what it pointed at keeps its bytes.
TEST_F(FNVideoCreativeTest, CachedFilesAreTheUsersAloneAndPlantedLinksAreNotFollowed)
{
    // Under 022 an ordinary create would leave the file readable by others (644) and the folder
    // open to listing (755); the checks below want 600 and 700.
    const mode_t mask = umask(022);
    const std::string address = Address("/v/clip.mp4");
    // Not served yet: the name the download goes through, with nothing downloaded.
    const std::string partial = Creative(address)->fileNameWithExpiry(std::nullopt) + ".partial";
    const std::string folder = FNVideoCreative::videoCacheDirectory();
    const std::string victim = GetCachesPath() + "/victim";
    std::ofstream(victim) << "keep";
    // If the download opened this name without removing the link, the video's bytes would land in
    // the victim file.
    fs::create_symlink(victim, folder + "/" + partial);
    Serve("/v/clip.mp4", LocalHttpReply::Make(200, "OK", "video-bytes"));
    const auto creative = Creative(address);
    // The umask belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the test early.
    umask(mask);
    ASSERT_TRUE(creative->isReady());
    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_EQ(ReadFile(*creative->fileUrl()), "video-bytes");
    // An exact match: the finished video is there and the ".partial" name is gone.
    EXPECT_EQ(CachedNames(), (std::set<std::string> {fs::path(*creative->fileUrl()).filename().string()}));
    EXPECT_EQ(fs::status(*creative->fileUrl()).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

// The cache folder made a link to another (the saves' folder): nothing there is renamed, written
// or deleted, and the cache is not used. A link inside the folder is removed itself.
TEST_F(FNVideoCreativeTest, ALinkedCacheFolderIsNotUsedAndLinksInItAreNotFollowed)
{
    const std::string folder = FNVideoCreative::videoCacheDirectory();
    const std::string outside = GetCachesPath() + "/../Documents";
    fs::create_directories(outside);
    // "10-0.mp4" reads as an expired video, so tidying through the linked folder would delete it;
    // "progress.dat" has no hyphen and would go as well.
    for (const char* name : {"progress.dat", "10-0.mp4"})
        std::ofstream(outside + "/" + name) << "saved";
    // Expiry 0 makes the link itself due for removal while its target must keep its bytes.
    fs::create_symlink(outside + "/progress.dat", folder + "/15-0.mp4");
    FNVideoCreative::tidyVideoCacheDirectory();
    EXPECT_TRUE(CachedNames().empty()) << "the expired link is gone";
    EXPECT_EQ(ReadFile(outside + "/progress.dat"), "saved");

    // remove_all deletes links without following them, so the outside folder is untouched when its
    // place is taken by a link.
    fs::remove_all(folder);
    fs::create_directory_symlink(outside, folder);
    FNVideoCreative::tidyVideoCacheDirectory();
    Serve("/v/clip.mp4", LocalHttpReply::Make(200, "OK", "video-bytes"));
    const auto creative = Creative(Address("/v/clip.mp4"));
    EXPECT_FALSE(creative->isReady());
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(outside))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string> {"progress.dat", "10-0.mp4"}));
    // Removes the link, not the folder behind it, before TearDown clears the cache.
    fs::remove(folder);
}

// A body past the limit is not cached, and nothing of it stays behind.
TEST_F(FNVideoCreativeTest, VideosPastTheLimitAreNotCached)
{
    // One byte over is refused and exactly kMaxVideoBytes, below, is accepted: the limit is
    // inclusive.
    Serve("/v/huge.mp4", LocalHttpReply::Make(200, "OK", std::string(FNVideoCreative::kMaxVideoBytes + 1, 'v')));
    const auto creative = Creative(Address("/v/huge.mp4"));
    EXPECT_FALSE(creative->isReady());
    EXPECT_TRUE(CachedNames().empty());
    Serve("/v/whole.mp4", LocalHttpReply::Make(200, "OK", std::string(FNVideoCreative::kMaxVideoBytes, 'v')));
    EXPECT_TRUE(Creative(Address("/v/whole.mp4"))->isReady());
}

TEST_F(FNVideoCreativeTest, ACachedVideoIsOnlyRenewed)
{
    Serve("/v/clip.mp4", LocalHttpReply::Make(200, "OK", "video-bytes"));
    const auto first = Creative(Address("/v/clip.mp4"));
    ASSERT_TRUE(first->isReady());
    // The body is now empty, so a second full download would show up as lost bytes; just the new
    // date should be taken from this reply.
    Serve("/v/clip.mp4", LocalHttpReply::Make(200, "OK", "", "Expires: Sun, 06 Nov 2044 08:49:37 GMT\r\n"));
    const auto second = Creative(Address("/v/clip.mp4"));
    // Counted over both creatives: the first made the GET, the second found the file and asked
    // with HEAD.
    EXPECT_EQ(RequestsWithMethod("GET"), 1u);
    EXPECT_EQ(RequestsWithMethod("HEAD"), 1u);
    ASSERT_TRUE(second->isReady());
    EXPECT_EQ(
        second->fileUrl(), FNVideoCreative::videoCacheDirectory() + "/" + second->fileNameWithExpiry(kExpires2044));
    EXPECT_EQ(ReadFile(*second->fileUrl()), "video-bytes");
    EXPECT_EQ(CachedNames().size(), 1u) << "the file was renamed, not copied";
}

TEST_F(FNVideoCreativeTest, AnotherVideosFileIsNotTakenForThisOne)
{
    Serve("/v/clip.mp4", LocalHttpReply::Make(200, "OK", "video-bytes"));
    // Built to learn the prefix for this address. It also downloads the video, which is why the
    // folder is emptied and the GET count is taken afresh below.
    auto probe = FNVideoCreative::creativeWithDictionary({{"id", 1}, {"video_url", Address("/v/clip.mp4")}});
    WaitForBackgroundQueue();
    fs::remove_all(FNVideoCreative::videoCacheDirectory());
    // The ofstream below makes no folders, so the next videoCacheDirectory() call has to create
    // this one again.
    FNVideoCreative::ResetVideoCacheDirectoryForTesting();
    // A name whose prefix merely begins with this video's prefix belongs to another video.
    const std::string other = probe->fileNamePrefix() + "7-999999999.mp4";
    std::ofstream(FNVideoCreative::videoCacheDirectory() + "/" + other) << "other";
    const size_t getsBefore = RequestsWithMethod("GET");
    const auto creative = Creative(Address("/v/clip.mp4"));
    // A GET, not a HEAD, proves that the lookup compares the whole prefix up to the hyphen and
    // found no match.
    EXPECT_EQ(RequestsWithMethod("GET"), getsBefore + 1);
    ASSERT_TRUE(creative->isReady());
    EXPECT_EQ(ReadFile(FNVideoCreative::videoCacheDirectory() + "/" + other), "other");
}

TEST_F(FNVideoCreativeTest, FileNamesAreStableAndSafe)
{
    auto Named = [](const std::string& address)
    {
        auto creative = FNVideoCreative::creativeWithDictionary({{"id", 1}, {"video_url", address}});
        WaitForBackgroundQueue();
        // The fraction is dropped: 1234.4 becomes "1234" in the name.
        return creative->fileNameWithExpiry(1234.4);
    };
    // FNV-1a of the address, worked out apart: the same in every run.
    EXPECT_EQ(Named("http://127.0.0.1:1/a.mp4"), "2393221247723116276-1234.mp4");
    // The extension comes from the last path segment, after query and fragment are cut off. Odd
    // characters, percent escapes, a dot in a folder name or a bare final dot give no extension,
    // so server text cannot bring a path separator into the file name.
    const struct
    {
        const char* address;
        const char* extension;
    } cases[] = {
        {"http://127.0.0.1:1/a/b.mov", ".mov"},
        {"http://127.0.0.1:1/a/b.mp4?x=1.y#z", ".mp4"},
        {"http://127.0.0.1:1/a/b.m$v", ""},
        {"http://127.0.0.1:1/a/b.mp4%2F..%2Fx", ""},
        {"http://127.0.0.1:1/a.b/c", ""},
        {"http://127.0.0.1:1/a/b.", ""},
    };
    for (const auto& entry : cases)
    {
        const std::string name = Named(entry.address);
        // Prefix and expiry hold no dot, so the first one starts the extension.
        const size_t dot = name.find('.');
        EXPECT_EQ(dot == std::string::npos ? "" : name.substr(dot), entry.extension) << entry.address;
    }
}

TEST_F(FNVideoCreativeTest, HttpDatesParseOrGiveNone)
{
    // Results count from 2001, hence 0.0 for its first midnight. Midnight plus 49:37 in PST is
    // eight hours behind GMT and gives the same instant as 08:49:37 GMT. 30 February gives none
    // instead of rolling over into March, and a missing zone or trailing text is refused too.
    const struct
    {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"Sun, 06 Nov 2044 08:49:37 GMT", kExpires2044},
        {"Sun, 06 Nov 2044 00:49:37 PST", kExpires2044},
        {"Mon, 01 Jan 2001 00:00:00 UTC", 0.0},
        {"Thu, 29 Feb 2024 12:00:00 GMT", 1709208000.0 - 978307200.0},
        {"Fri, 30 Feb 2024 12:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 2044 08:49:37", std::nullopt},
        {"Sun, 06 Nov 2044 08:49:37 GMT trailing", std::nullopt},
        {"Sunday, 06-Nov-44 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Foo 2044 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 2044 25:49:37 GMT", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(FNParseHttpDate(entry.text), entry.seconds) << entry.text;

    // A response that did not come over HTTP expires at once, unlike an HTTP one without Expires,
    // which gets 60 days.
    URLResponse file;
    EXPECT_EQ(FNVideoCreative::getExpiryDateFromResponse(file), kNow);
}

TEST_F(FNVideoCreativeTest, TidyingRemovesExpiredFilesAndLogsEachFailure)
{
    const std::string folder = FNVideoCreative::videoCacheDirectory();
    char future[64];
    // Ten seconds ahead, the one plain file that should survive. A name without a hyphen and an
    // expiry equal to now both count as expired.
    std::snprintf(future, sizeof(future), "11-%.0f.mp4", kNow + 10);
    for (const std::string& name : {std::string("10-0.mp4"), std::string("nohyphen"), std::string(future),
             std::string("12-") + std::to_string(long(kNow)) + ".mov"})
        std::ofstream(folder + "/" + name) << "x";
    // A folder that is not empty cannot be removed: two of those fail.
    for (const char* name : {"13-5", "14-6.mp4"})
    {
        // Their expiries, 5 and 6, are long past, so tidying does try to remove them; one failure
        // must not stop it from reaching the other entries.
        fs::create_directories(folder + "/" + name);
        std::ofstream(folder + "/" + name + "/inner") << "x";
    }
    testing::internal::CaptureStderr();
    FNVideoCreative::tidyVideoCacheDirectory();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CachedNames(), (std::set<std::string> {future, "13-5", "14-6.mp4"}));
    size_t lines = 0;
    // Each search starts one character past the last hit, so every message is counted once.
    for (size_t at = log.find("[FernNews] Error cleaning file "); at != std::string::npos;
         at = log.find("[FernNews] Error cleaning file ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << log;
    EXPECT_NE(log.find("[FernNews] Error cleaning file 13-5 from video cache -- "), std::string::npos) << log;
    EXPECT_NE(log.find("[FernNews] Error cleaning file 14-6.mp4 from video cache -- "), std::string::npos) << log;
}
} // namespace
