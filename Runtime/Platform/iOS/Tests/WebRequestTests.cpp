/*
 * Checks web requests from the bottom up: header parsing, status classes and the upload and
 * download handlers alone, then the transport, then whole requests against a local server. A
 * transport is driven through static hooks for response, data, error and finish; the response
 * comes before the data, because its status decides whether chunks reach the download handler.
 * Handlers and requests made here are given back with Release. With archive hooks installed, a
 * response that begins with the archive signature is also fed to a stream as it arrives.
 */
#include "Platform/Http/Tests/LocalHttpServer.h"
#include "Runtime/Platform/iOS/WebRequest/DownloadHandlerBuffer.h"
#include "Runtime/Platform/iOS/WebRequest/ResponseHeaderMap.h"
#include "Runtime/Platform/iOS/WebRequest/StatusHelper.h"
#include "Runtime/Platform/iOS/WebRequest/UploadHandlerRaw.h"
#include "Runtime/Platform/iOS/WebRequest/WWWBindings.h"
#include "Runtime/Platform/iOS/WebRequest/WebRequestTransport.h"
#include "Runtime/Platform/iOS/WebRequest/iPhoneWWW.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace
{
// A request made through WWW::Create on this platform, released at the end.
struct ScopedRequest
{
    explicit ScopedRequest(const std::string& url, const std::string* body = nullptr, const WWWHeaders& headers = {})
    {
        // Has to come before Create, since the cast below is only right when Create makes this
        // platform's class.
        InstallPlatformWWW();
        // Without a body, Create gets a null pointer and length -1; an empty body gives length 0
        // instead.
        request = static_cast<iPhoneWWW*>(WWW::Create(
            url.c_str(), body != nullptr ? body->data() : nullptr, body != nullptr ? int(body->size()) : -1, headers));
    }
    ~ScopedRequest() { request->Release(); }
    iPhoneWWW* operator->() const { return request; }
    std::string Bytes() const
    {
        // The size is passed along, so zero bytes inside the data are kept.
        return request->GetData() != nullptr ? std::string(reinterpret_cast<const char*>(request->GetData()), request->GetSize()) : "";
    }
    iPhoneWWW* request;
};

// A download buffer the tests feed through the transport's hooks, as the connection would.
struct HookedTransport
{
    HookedTransport()
    {
        target.status = &status;
        target.headers = &headers;
        transport.AttachHandlers(nullptr, buffer, &target, -1);
    }
    ~HookedTransport() { buffer->Release(); }
    void Data(const std::string& bytes, uint64_t expected = 0)
    {
        WebRequestTransport::OnData(&transport, bytes.data(), bytes.size(), expected);
    }
    std::string Received() const
    {
        return buffer->GetData() != nullptr ? std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetDataLength()) : "";
    }

    StatusHelper status;
    ResponseHeaderMap headers;
    WebResponseTarget target;
    DownloadHandlerBuffer* buffer = new DownloadHandlerBuffer;
    WebRequestTransport transport;
};

// An upload source that fails to give its bytes.
class FailingUploadHandler : public UploadHandler
{
public:
    void Rewind() override { }
    // Ten bytes are claimed as left but none can be read, which is a failure and not an empty
    // body.
    uint32_t Read(void*, uint32_t, uint32_t) override { return kReadFailed; }
    uint64_t GetBytesRemaining() const override { return 10; }
    const uint8_t* GetData() const override { return nullptr; }
    uint64_t GetBytesRead() const override { return 0; }
    float GetProgress() const override { return 0.0f; }
};
} // namespace

TEST(ResponseHeaderMapTests, ParsingFollowsTheBlockLineByLine)
{
    struct Case
    {
        const char* block;
        const char* formatted;
    };
    // A repeated name keeps its first spelling and takes the last value. A line is split at its
    // first colon, so A:b:c gives the value b:c; spaces before the value go, while those after it
    // and those before the colon stay. Lines without a colon are skipped, a blank line does not
    // end the block, and an empty name is accepted. Output is ordered by name ignoring case, each
    // line ending in CR LF.
    const Case cases[] = {
        {"", ""},
        {" \r\n\t\n", ""},
        {"content-type: a\nContent-Type: b\n", "content-type: b\r\n"},
        {": no name\n", ": no name\r\n"},
        {"Blank:    \r\n", "Blank: \r\n"},
        {"Name :  value  \r\n", "Name : value  \r\n"},
        {"no colon here\r\n\r\nA:b:c", "A: b:c\r\n"},
        {"Status: HTTP/1.1 404 not found\nX-B: 2\nx-a: 1\n", "Status: HTTP/1.1 404 not found\r\nx-a: 1\r\nX-B: 2\r\n"},
    };
    for (const Case& c : cases)
    {
        ResponseHeaderMap headers;
        ParseResponseHeaders(c.block, headers);
        EXPECT_EQ(FormatResponseHeaders(headers), c.formatted) << c.block;
    }
}

TEST(ResponseHeaderMapTests, NamesOrderIgnoringCaseWithPrefixesFirst)
{
    ResponseHeaderMap headers;
    // A and then a make one entry, spelled A with the value a; b and then B likewise give b with
    // the value B. A prefix sorts before the longer name, so A comes before ab.
    for (const char* name : {"b", "A", "ab", "a", "B"})
        headers.Set(name, name);
    EXPECT_EQ(FormatResponseHeaders(headers), "A: a\r\nab: ab\r\nb: B\r\n");
}

TEST(WebRequestHandlerTests, StatusClasses)
{
    StatusHelper status;
    // The split does not follow the hundreds: 300 to 303, 305 and 307 drop the body, while 304,
    // 306 and 308 deliver it.
    for (int code : {100, 101, 300, 301, 302, 303, 305, 307})
    {
        status.SetStatusCode(code);
        EXPECT_FALSE(status.DeliversBody()) << code;
    }
    for (int code : {200, 204, 304, 306, 308, 404, 500})
    {
        status.SetStatusCode(code);
        EXPECT_TRUE(status.DeliversBody()) << code;
    }
    status.SetStatusCode(304);
    EXPECT_FALSE(status.IsRedirect());
    status.SetStatusCode(307);
    EXPECT_TRUE(status.IsRedirect());
    EXPECT_FALSE(status.IsError());
    status.SetStatusCode(400);
    EXPECT_TRUE(status.IsError());
}

TEST(WebRequestHandlerTests, DownloadProgress)
{
    DownloadHandlerBuffer* buffer = new DownloadHandlerBuffer;
    // With no length announced the share is unknown, and progress stands at one half.
    EXPECT_FLOAT_EQ(buffer->GetProgress(), 0.5f);
    buffer->OnReceiveContentLength(1000);
    const std::string quarter(250, 'q');
    buffer->OnReceiveData(reinterpret_cast<const uint8_t*>(quarter.data()), quarter.size());
    EXPECT_FLOAT_EQ(buffer->GetProgress(), 0.25f);
    // Completion sets progress to 1 although just 250 of the 1000 announced bytes came.
    buffer->OnCompleteContent();
    EXPECT_FLOAT_EQ(buffer->GetProgress(), 1.0f);
    buffer->Release();
}

// An announced length is a claim: it reserves at most the cap, and the data still all arrives.
TEST(WebRequestHandlerTests, AnnouncedLengthReservesNoMoreThanTheCap)
{
    DownloadHandlerBuffer* buffer = new DownloadHandlerBuffer;
    // The cast comes before the shift, as a 32-bit int cannot be shifted by 40. The claim of 2^40
    // bytes is still reported in full, so 4096 bytes make a progress of about 4e-9.
    buffer->OnReceiveContentLength(uint64_t(1) << 40);
    EXPECT_EQ(buffer->GetExpectedLength(), uint64_t(1) << 40);
    const std::string chunk(4096, 'x');
    buffer->OnReceiveData(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
    EXPECT_EQ(buffer->GetDataLength(), chunk.size());
    EXPECT_LT(buffer->GetProgress(), 0.001f);
    buffer->Release();
}

TEST(WebRequestHandlerTests, RawUploadReads)
{
    // Null data with a length of 5 counts as nothing to send: reads fail, and progress is
    // complete.
    UploadHandlerRaw* empty = new UploadHandlerRaw(nullptr, 5);
    char out[8];
    EXPECT_EQ(empty->Read(out, 1, 8), UploadHandler::kReadFailed);
    EXPECT_FLOAT_EQ(empty->GetProgress(), 1.0f);
    empty->Release();

    UploadHandlerRaw* raw = new UploadHandlerRaw("abcdef", 6);
    // Item size times count is the most to copy, and the result is in bytes: 2 * 2 gives 4. The
    // next call asks for 8 and gets the 2 left; after that 0 marks the end, which differs from
    // kReadFailed.
    EXPECT_EQ(raw->Read(out, 2, 2), 4u);
    EXPECT_EQ(raw->GetBytesRemaining(), 2u);
    EXPECT_EQ(raw->Read(out, 1, 8), 2u);
    EXPECT_EQ(std::string(out, 2), "ef");
    EXPECT_EQ(raw->Read(out, 1, 8), 0u);
    EXPECT_FLOAT_EQ(raw->GetProgress(), 1.0f);
    raw->Release();
}

// Bodies of statuses that are not the resource are dropped; 304's are kept.
TEST(WebRequestTransportTests, ChunksUnderRedirectStatusesAreDropped)
{
    for (int code : {301, 302, 303, 305, 307, 304, 200})
    {
        HookedTransport hooked;
        // The status must be in place before the chunk arrives. Headers are kept even when the
        // body is dropped: Status and A make two entries.
        WebRequestTransport::OnResponse(&hooked.transport, code, 0, "Status: HTTP/1.1 x\nA: 1\n");
        hooked.Data("chunk");
        const bool kept = code == 304 || code == 200;
        EXPECT_EQ(hooked.Received(), kept ? "chunk" : "") << code;
        EXPECT_EQ(hooked.headers.GetSize(), 2u);
    }
}

TEST(WebRequestTransportTests, FinishedTellsTheHandlerOnceAndDropsIt)
{
    HookedTransport hooked;
    WebRequestTransport::OnError(&hooked.transport, -7, "lost");
    EXPECT_EQ(hooked.status.GetStatusCode(), -7);
    EXPECT_EQ(hooked.transport.GetErrorText(), "lost");
    WebRequestTransport::OnFinished(&hooked.transport);
    // The buffer is still valid here through the test's own reference.
    EXPECT_TRUE(hooked.buffer->IsComplete());
    hooked.Data("after");
    EXPECT_EQ(hooked.Received(), "");
}

TEST(WebRequestTransportTests, UploadThatCannotDeliverRefusesToStart)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpReply::Make(200, "OK", ""); });
    FailingUploadHandler* upload = new FailingUploadHandler;
    DownloadHandlerBuffer* buffer = new DownloadHandlerBuffer;
    {
        // The inner scope destroys the transport before the handlers are released.
        WebRequestTransport transport;
        EXPECT_EQ(transport.Start(server.Url("/").c_str(), WebRequestTransport::kVerbPost, "", -1, nullptr, upload,
                      buffer, nullptr),
            WebRequestTransport::kStartRefused);
        transport.Wait();
        EXPECT_FALSE(transport.IsDone());
    }
    EXPECT_TRUE(server.Requests().empty());
    upload->Release();
    buffer->Release();
}

TEST(WWWRequestTests, ErrorStatusKeepsItsBodyAndHeaders)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpReply::Make(404, "Nope", "missing page"); });
    ScopedRequest request(server.Url("/missing"));
    request->BlockUntilDone();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetStatusCode(), 404);
    // The text follows the code 404; the server's own reason, Nope, shows up neither here nor in
    // the Status entry below.
    EXPECT_EQ(request->GetError(), "not found");
    EXPECT_EQ(request.Bytes(), "missing page");
    EXPECT_EQ(request->GetResponseHeaders(),
        "Connection: close\r\nContent-Length: 12\r\nStatus: HTTP/1.1 404 not found\r\n");
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_DOUBLE_EQ(request->GetETA(), 0.0);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 1.0f);
}

TEST(WWWRequestTests, PostSendsTheBodyAndHeaders)
{
    LocalHttpServer server([](const LocalHttpRequest& request) {
        return LocalHttpReply::Make(200, "OK", request.method + ":" + request.body);
    });
    const std::string body = "a=1&b=2";
    WWWHeaders headers;
    headers["X-Radir-Version"] = "caller";
    headers["X-Custom"] = "v";
    ScopedRequest post(server.Url("/form"), &body, headers);
    post->BlockUntilDone();
    EXPECT_EQ(post.Bytes(), "POST:a=1&b=2");
    ASSERT_EQ(server.Requests().size(), 1u);
    // A name the request sets itself wins over the caller's value, while X-Custom passes through.
    EXPECT_EQ(server.Requests()[0].Header("X-Radir-Version"), "5.3.4p5");
    EXPECT_EQ(server.Requests()[0].Header("X-Custom"), "v");

    // An empty body is no body: the request goes as a GET.
    const std::string empty;
    ScopedRequest get(server.Url("/form"), &empty);
    get->BlockUntilDone();
    EXPECT_EQ(get.Bytes(), "GET:");
}

TEST(WWWRequestTests, AbortBeforeAnyResponse)
{
    LocalHttpServer server([](const LocalHttpRequest&) {
        LocalHttpReply reply;
        // The empty first part holds the reply back, so the checks below see a request without any
        // response.
        reply.parts.push_back({"", 300});
        reply.parts.push_back({"HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate"});
        return reply;
    });
    ScopedRequest request(server.Url("/slow"));
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 0.0f);
    EXPECT_FLOAT_EQ(request->GetProgress(), 0.5f);
    request->Cancel();
    EXPECT_TRUE(request->IsDone());
    // After Cancel, bytes that still come in through the hook must not be stored.
    WebRequestTransport::OnData(&request->GetTransport(), "late", 4, 4);
    EXPECT_EQ(request->GetSize(), 0u);
    EXPECT_EQ(request->GetTransport().Start(server.Url("/again").c_str(), 0, "", -1, nullptr, nullptr, nullptr, nullptr),
        WebRequestTransport::kStartRefused);
}

TEST(WWWRequestTests, BrokenRepliesEndFailedWithAnError)
{
    LocalHttpServer server([](const LocalHttpRequest& request) {
        if (request.target == "/short")
            return LocalHttpReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\ncut");
        if (request.target == "/reset")
        {
            // The short reply above stops after 3 of 100 bytes with a close; this one stops after
            // 4 of 100 with a connection reset.
            LocalHttpReply reply = LocalHttpReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
            reply.reset = true;
            return reply;
        }
        if (request.target == "/header")
            return LocalHttpReply::Raw("HTTP/1.1 200 OK\r\nbroken header line\r\n: \r\n\r\nbody");
        return LocalHttpReply::Raw("HTTP/9 x\r\n\r\n");
    });
    for (const char* path : {"/short", "/reset", "/status"})
    {
        ScopedRequest request(server.Url(path));
        request->BlockUntilDone();
        EXPECT_TRUE(request->IsDone()) << path;
        EXPECT_FALSE(request->GetError().empty()) << path;
    }
    // A header line without a colon is skipped; the response still arrives.
    ScopedRequest request(server.Url("/header"));
    request->BlockUntilDone();
    EXPECT_TRUE(request->IsDone());
}

TEST(WWWRequestTests, EstimatedTimeFromTheAverageRate)
{
    // 250 bytes in 2 s is 125 per second, so the 750 left take 6 s.
    EXPECT_DOUBLE_EQ(EstimateDownloadETA(250, 1000, 10.0, 12.0), 6.0);
    // Elapsed time counts as at least 0.1 s; nothing left means no time.
    EXPECT_DOUBLE_EQ(EstimateDownloadETA(100, 200, 10.0, 10.0), 0.1);
    EXPECT_DOUBLE_EQ(EstimateDownloadETA(300, 200, 10.0, 11.0), 0.0);
}

namespace
{
// What the installed archive stream saw; written on the connection's thread under a lock.
struct ArchiveStreamRecord
{
    std::mutex lock;
    int created = 0;
    std::string fed;
    bool done = false;
};
ArchiveStreamRecord gArchiveStream;

// The entries are matched to the hooks by position, so their order matters. The lambdas capture
// nothing and reach the record through the global. The size they give is 2^20, more than the
// 300008 bytes the server sends.
const WWWArchiveStreamHooks kArchiveStreamRecorder {
    [](const char*, const Hash128&, uint32_t, bool, int) {
        std::lock_guard<std::mutex> lock(gArchiveStream.lock);
        ++gArchiveStream.created;
        // The record's address is just a non-null handle; no hook here reads through it.
        return reinterpret_cast<WebArchiveStream*>(&gArchiveStream);
    },
    [](WebArchiveStream*, const uint8_t* bytes, size_t size, bool done) {
        std::lock_guard<std::mutex> lock(gArchiveStream.lock);
        gArchiveStream.fed.append(reinterpret_cast<const char*>(bytes), size);
        gArchiveStream.done = gArchiveStream.done || done;
    },
    [](WebArchiveStream*) {
        std::lock_guard<std::mutex> lock(gArchiveStream.lock);
        return gArchiveStream.done;
    },
    [](WebArchiveStream*) { return CoreString(); },
    [](WebArchiveStream*) { return uint64_t(1 << 20); },
    [](WebArchiveStream*, int) {},
    [](WebArchiveStream*) { return false; },
    [](WebArchiveStream*) {},
    [](WebArchiveStream*) {},
};
} // namespace

// The first chunk decides: an archive signature streams the whole response, other data never.
// Without an announced length the archive's own size is the expected length.
TEST(WWWRequestTests, AnArchiveResponseIsStreamedAsItArrives)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero byte of the signature, where a plain literal turned into a
    // string would end.
    const std::string archive = "RadirFS\0"s + std::string(300000, 'z');
    LocalHttpServer server([&archive](const LocalHttpRequest& request) {
        // The page carries the same signature after its opening tag, so a match has to be at the
        // very start.
        const std::string body = request.target == "/bundle" ? archive : "<html>RadirFS\0"s;
        return LocalHttpReply::Raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
    });
    SetWWWArchiveStreamHooks(&kArchiveStreamRecorder);
    {
        ScopedRequest request(server.Url("/bundle"));
        request->BlockUntilDone();
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request.Bytes(), archive);
        // Declared after the request, the guard is released before the request is destroyed, so
        // the lock is not held during that teardown.
        std::lock_guard<std::mutex> lock(gArchiveStream.lock);
        EXPECT_EQ(gArchiveStream.created, 1);
        // Equality means that the first chunk, the one examined for the signature, was fed too,
        // and nothing came twice or out of order.
        EXPECT_EQ(gArchiveStream.fed, archive);
        EXPECT_TRUE(gArchiveStream.done);
    }
    {
        ScopedRequest page(server.Url("/page"));
        page->BlockUntilDone();
        EXPECT_TRUE(page->IsDone());
        std::lock_guard<std::mutex> lock(gArchiveStream.lock);
        // Still 1 from the first request: the page created no stream.
        EXPECT_EQ(gArchiveStream.created, 1);
    }
    SetWWWArchiveStreamHooks(nullptr);
}
