#include "Runtime/Serialization/Tests/StubWWW.h"
#include "Runtime/Serialization/WWW/WWW.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A request whose received bytes the test appends, standing in for a platform transfer.
class FedWWW : public StubWWW
{
public:
    FedWWW() : StubWWW(true, 0x1234) { url = "http://host/bundle"; }

    void Receive(const std::string& chunk, bool finished = false)
    {
        bytes += chunk;
        FeedArchiveStream(finished);
    }
};

// What the installed archive stream received.
struct StreamRecord
{
    int created = 0;
    std::string fed;
    bool done = false;
    bool cached = false;
    uint32_t crc = 0;
    std::string error;
    int released = 0;
};
StreamRecord gStream;

WebArchiveStream* RecordCreate(const char*, const Hash128&, uint32_t crc, bool cached, int)
{
    ++gStream.created;
    gStream.crc = crc;
    gStream.cached = cached;
    return reinterpret_cast<WebArchiveStream*>(&gStream);
}

const WWWArchiveStreamHooks kRecordingStreamHooks {
    &RecordCreate,
    [](WebArchiveStream*, const uint8_t* bytes, size_t size, bool done) {
        gStream.fed.append(reinterpret_cast<const char*>(bytes), size);
        gStream.done = done;
    },
    [](WebArchiveStream*) { return gStream.done; },
    [](WebArchiveStream*) { return CoreString(gStream.error.c_str()); },
    [](WebArchiveStream*) { return uint64_t(4096); },
    [](WebArchiveStream*, int) {},
    [](WebArchiveStream*) { return false; },
    [](WebArchiveStream*) {},
    [](WebArchiveStream*) { ++gStream.released; },
};

class WWWArchiveStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gStream = StreamRecord();
        SetWWWArchiveStreamHooks(&kRecordingStreamHooks);
    }
    void TearDown() override { SetWWWArchiveStreamHooks(nullptr); }
};
} // namespace

// Errors reach scripts and the log: the URL in them shows no credentials and no signed query.
TEST_F(WWWArchiveStreamTest, AStreamErrorShowsTheUrlWithoutCredentialsOrQuery)
{
    using namespace std::string_literals;
    FedWWW* request = new FedWWW;
    request->url = "https://user:secret@host/levels.bundle?sig=TOKEN";
    request->Receive("RadirFS\0head"s, true);
    gStream.error = "CRC Mismatch.";
    EXPECT_EQ(request->GetError(), "CRC Mismatch. URL: https://***@host/levels.bundle");
    request->Release();
}

TEST(WWWTests, VersionHeaderOnlyForUrlsStartingWithLowerCaseHttp)
{
    struct Case
    {
        const char* url;
        bool versioned;
    };
    const Case cases[] = {{"http://a/b", true}, {"https://a/b", true}, {"httpx", true}, {"HTTP://a/b", false},
        {"Http://a", false}, {"file:///tmp/x", false}, {"htt", false}, {"", false}};
    for (const Case& c : cases)
    {
        WWWHeaders given;
        given["X-Radir-Version"] = "mine";
        given["Accept"] = "*/*";
        const WWWHeaders headers = WWW::PrepareHeaders(c.url, given);
        EXPECT_EQ(headers.size(), 2u) << c.url;
        EXPECT_EQ(headers.at("X-Radir-Version"), c.versioned ? "5.3.4p5" : "mine") << c.url;
        EXPECT_EQ(headers.at("Accept"), "*/*");
    }
    // Names are case-sensitive: another spelling is another header.
    WWWHeaders lower;
    lower["x-radir-version"] = "1";
    EXPECT_EQ(WWW::PrepareHeaders("http://a", lower).size(), 2u);
}

TEST(WWWTests, ArchiveSignatures)
{
    using namespace std::string_literals;
    EXPECT_TRUE(IsArchiveSignature(reinterpret_cast<const uint8_t*>("RadirFS\0rest"), 12));
    for (const std::string& text : {"RadirWeb\0"s, "RadirRaw\0"s, "RadirArchive\0"s})
        EXPECT_TRUE(IsArchiveSignature(reinterpret_cast<const uint8_t*>(text.data()), text.size())) << text;
    for (const std::string& text : {"RadirFS"s, "RadirF"s, "RadirFSX\0"s, "radirfs\0"s, ""s, std::string(100, 'a')})
        EXPECT_FALSE(IsArchiveSignature(reinterpret_cast<const uint8_t*>(text.data()), text.size())) << text;
}

TEST(WWWTests, NoCreatorNoRequest)
{
    WWW::SetCreator(nullptr);
    EXPECT_EQ(WWW::Create("http://a", nullptr, -1, WWWHeaders()), nullptr);
}

TEST(WWWTests, LastReleaseDestroys)
{
    const int live = StubWWW::LiveCount();
    FedWWW* request = new FedWWW;
    request->AddRef();
    request->Release();
    EXPECT_EQ(StubWWW::LiveCount(), live + 1);
    EXPECT_EQ(request->GetRefCount(), 1);
    request->Release();
    EXPECT_EQ(StubWWW::LiveCount(), live);
}

TEST_F(WWWArchiveStreamTest, AnArchiveIsStreamedAsItArrives)
{
    using namespace std::string_literals;
    FedWWW* request = new FedWWW;
    request->Receive("RadirFS\0head"s);
    EXPECT_EQ(gStream.created, 1);
    EXPECT_TRUE(gStream.cached);
    EXPECT_EQ(gStream.crc, 0x1234u);
    request->Receive("more");
    request->Receive("", true);
    EXPECT_EQ(gStream.fed, "RadirFS\0headmore"s);
    EXPECT_TRUE(gStream.done);
    EXPECT_EQ(request->locks, 0);
    EXPECT_EQ(request->GetArchiveStreamSize(), 4096u);
    // Done follows the stream, not the transfer.
    EXPECT_TRUE(request->IsDone());
    gStream.error = "CRC Mismatch.";
    EXPECT_EQ(request->GetError(), "CRC Mismatch. URL: http://host/bundle");
    gStream.error.clear();
    EXPECT_EQ(request->GetError(), "CRC Mismatch. URL: http://host/bundle");
    request->Release();
    EXPECT_EQ(gStream.released, 1);
}

// The check runs on the first chunk only: a signature completed later does not count.
TEST_F(WWWArchiveStreamTest, OtherDataNeverStreams)
{
    using namespace std::string_literals;
    for (const std::string& first : {"<html>"s, "Radir"s})
    {
        FedWWW* request = new FedWWW;
        request->Receive(first);
        request->Receive("FS\0data"s, true);
        EXPECT_EQ(request->GetArchiveStream(), nullptr);
        EXPECT_EQ(request->GetArchiveStreamSize(), 0u);
        EXPECT_FALSE(request->IsDone());
        request->done = true;
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->GetError(), "");
        request->Release();
    }
    EXPECT_EQ(gStream.created, 0);
}
