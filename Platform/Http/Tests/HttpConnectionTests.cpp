#include "Platform/Http/HttpConnection.h"
#include "Platform/Http/HttpStatusText.h"
#include "Platform/Http/Tests/LocalHttpServer.h"
#include "Platform/Http/WWWConnection.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{
// What the hooks saw, in order; written on the worker, read after the connection is done.
struct HookRecord
{
    std::mutex lock;
    std::vector<std::string> events;
    std::string headerBlock;
    std::string body;
    int64_t status = 0;
    uint64_t expectedLength = 0;
    std::string error;
    uint64_t bodySent = 0;
};

void RecordResponse(void* udata, int64_t status, uint64_t expectedLength, const char* headerBlock)
{
    HookRecord& record = *static_cast<HookRecord*>(udata);
    std::lock_guard<std::mutex> lock(record.lock);
    record.events.push_back("response");
    record.status = status;
    record.expectedLength = expectedLength;
    record.headerBlock = headerBlock != nullptr ? headerBlock : "<null>";
}

void RecordData(void* udata, const void* bytes, size_t length, uint64_t)
{
    HookRecord& record = *static_cast<HookRecord*>(udata);
    std::lock_guard<std::mutex> lock(record.lock);
    if (record.events.empty() || record.events.back() != "data")
        record.events.push_back("data");
    record.body.append(static_cast<const char*>(bytes), length);
}

void RecordError(void* udata, int64_t code, const char* message)
{
    HookRecord& record = *static_cast<HookRecord*>(udata);
    std::lock_guard<std::mutex> lock(record.lock);
    record.events.push_back("error");
    record.status = code;
    record.error = message;
}

void RecordFinished(void* udata)
{
    HookRecord& record = *static_cast<HookRecord*>(udata);
    std::lock_guard<std::mutex> lock(record.lock);
    record.events.push_back("finished");
}

void RecordBodySent(void* udata, uint64_t total)
{
    HookRecord& record = *static_cast<HookRecord*>(udata);
    std::lock_guard<std::mutex> lock(record.lock);
    record.bodySent = total;
}

constexpr WWWConnectionHooks kRecordingHooks {&RecordResponse, &RecordData, &RecordError, &RecordFinished, &RecordBodySent};

using Events = std::vector<std::string>;

void RunToEnd(HookRecord& record, const char* method, const std::string& url, const std::string& body = "",
    const WWWConnectionHeaders& headers = {})
{
    HttpConnection* connection = WWWConnectionCreate(kRecordingHooks, &record, method, &headers, url.c_str());
    WWWConnectionStart(connection, body.data(), body.size());
    WWWConnectionWait(connection);
    EXPECT_TRUE(WWWConnectionIsDone(connection));
    WWWConnectionDestroy(connection);
}
} // namespace

TEST(HttpConnectionTests, ResponseDataThenFinishedWithTheHeaderBlock)
{
    LocalHttpServer server([](const LocalHttpRequest&) {
        return LocalHttpReply::Make(200, "OK", "hello", "X-Thing:   spaced value  \r\n");
    });
    HookRecord record;
    RunToEnd(record, "GET", server.Url("/a"));
    EXPECT_EQ(record.events, (Events {"response", "data", "finished"}));
    EXPECT_EQ(record.status, 200);
    EXPECT_EQ(record.expectedLength, 5u);
    EXPECT_EQ(record.body, "hello");
    EXPECT_EQ(record.headerBlock.rfind("Status: HTTP/1.1 200 no error\n", 0), 0u) << record.headerBlock;
    EXPECT_NE(record.headerBlock.find("X-Thing: spaced value\n"), std::string::npos) << record.headerBlock;
    EXPECT_NE(record.headerBlock.find("Content-Length: 5\n"), std::string::npos);
}

// Error statuses report their text before the response and still deliver the body.
TEST(HttpConnectionTests, ErrorStatusReportsTextAndDeliversBody)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpReply::Make(404, "Nope", "missing page"); });
    HookRecord record;
    RunToEnd(record, "GET", server.Url("/gone"));
    EXPECT_EQ(record.events, (Events {"error", "response", "data", "finished"}));
    EXPECT_EQ(record.error, "not found");
    EXPECT_EQ(record.status, 404);
    EXPECT_EQ(record.body, "missing page");
    EXPECT_EQ(record.headerBlock.rfind("Status: HTTP/1.1 404 not found\n", 0), 0u);
}

TEST(HttpConnectionTests, RedirectsAreFollowedAndOnlyTheFinalResponseIsReported)
{
    LocalHttpServer* self = nullptr;
    LocalHttpServer server([&self](const LocalHttpRequest& request) {
        if (request.target == "/old")
            return LocalHttpReply::Make(302, "Found", "redirect body", "Location: " + self->Url("/new") + "\r\n");
        return LocalHttpReply::Make(200, "OK", "final");
    });
    self = &server;
    HookRecord record;
    RunToEnd(record, "GET", server.Url("/old"));
    EXPECT_EQ(record.events, (Events {"response", "data", "finished"}));
    EXPECT_EQ(record.status, 200);
    EXPECT_EQ(record.body, "final");
}

// A 3xx without a place to go is the final response.
TEST(HttpConnectionTests, RedirectStatusWithoutLocationIsFinal)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpReply::Make(301, "Moved", "stay"); });
    HookRecord record;
    RunToEnd(record, "GET", server.Url("/x"));
    EXPECT_EQ(record.status, 301);
    EXPECT_EQ(record.expectedLength, 0u);
    EXPECT_EQ(record.events.front(), "response");
    EXPECT_EQ(record.events.back(), "finished");
}

TEST(HttpConnectionTests, UploadSendsTheBodyAndReportsProgress)
{
    LocalHttpServer server([](const LocalHttpRequest& request) {
        return LocalHttpReply::Make(200, "OK", std::to_string(request.body.size()) + " " + request.method);
    });
    const std::string body(300000, 'u');
    HookRecord record;
    RunToEnd(record, "POST", server.Url("/up"), body, {{"Content-Type", "application/octet-stream"}});
    EXPECT_EQ(record.body, "300000 POST");
    EXPECT_EQ(record.bodySent, body.size());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("Content-Length"), "300000");
    EXPECT_EQ(server.Requests()[0].Header("Content-Type"), "application/octet-stream");
}

TEST(HttpConnectionTests, CredentialsLeaveTheUrlButTheQueryStays)
{
    std::string user, password;
    EXPECT_EQ(HttpConnection::SplitCredentials("https://me:secret@example.org:8443/p/a?q=1&r=2#frag", user, password),
        "https://example.org:8443/p/a?q=1&r=2#frag");
    EXPECT_EQ(user, "me");
    EXPECT_EQ(password, "secret");
    EXPECT_EQ(HttpConnection::SplitCredentials("http://plain.org/x?y", user, password), "http://plain.org/x?y");
    EXPECT_EQ(user, "");
}

// Over plain http the credentials would travel readable: they are not sent, even when asked for.
TEST(HttpConnectionTests, CredentialsAreNotSentOverPlainHttp)
{
    LocalHttpServer server([](const LocalHttpRequest& request) {
        if (request.HasHeader("Authorization"))
            return LocalHttpReply::Make(200, "OK", "in");
        return LocalHttpReply::Make(401, "Unauthorized", "", "WWW-Authenticate: Basic realm=\"r\"\r\n");
    });
    HookRecord record;
    const std::string url = "http://me:secret@127.0.0.1:" + std::to_string(server.Port()) + "/private?keep=1";
    RunToEnd(record, "GET", url);
    EXPECT_EQ(record.status, 401);
    ASSERT_GE(server.Requests().size(), 1u);
    for (const LocalHttpRequest& request : server.Requests())
    {
        EXPECT_FALSE(request.HasHeader("Authorization"));
        EXPECT_EQ(request.target, "/private?keep=1");
    }
}

TEST(HttpConnectionTests, AbortBeforeTheResponseEndsAtOnceAndCallsNoHook)
{
    LocalHttpServer server([](const LocalHttpRequest&) {
        LocalHttpReply reply;
        reply.parts.push_back({"", 300});
        reply.parts.push_back({"HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate"});
        return reply;
    });
    HookRecord record;
    HttpConnection* connection = WWWConnectionCreate(kRecordingHooks, &record, "GET", nullptr, server.Url("/slow").c_str());
    WWWConnectionStart(connection, nullptr, 0);
    WWWConnectionAbort(connection);
    EXPECT_TRUE(WWWConnectionIsDone(connection));
    WWWConnectionWait(connection);
    WWWConnectionDestroy(connection);
    EXPECT_TRUE(record.events.empty());
}

TEST(HttpConnectionTests, FailuresReportAnErrorThenFinished)
{
    LocalHttpServer server([](const LocalHttpRequest& request) {
        if (request.target == "/short")
            return LocalHttpReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly this");
        if (request.target == "/reset")
        {
            LocalHttpReply reply = LocalHttpReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
            reply.reset = true;
            return reply;
        }
        if (request.target == "/badstatus")
            return LocalHttpReply::Raw("HTTP/1.1 abc\r\n\r\n");
        return LocalHttpReply::Raw("garbage without any status line\r\n\r\n");
    });
    for (const char* path : {"/short", "/reset", "/badstatus", "/garbage"})
    {
        HookRecord record;
        RunToEnd(record, "GET", server.Url(path));
        ASSERT_GE(record.events.size(), 2u) << path;
        EXPECT_EQ(record.events[record.events.size() - 2], "error") << path;
        EXPECT_EQ(record.events.back(), "finished") << path;
        EXPECT_FALSE(record.error.empty()) << path;
        EXPECT_LT(record.status, 0) << path;
    }
    // Nothing listens on a closed port.
    int closedPort;
    {
        LocalHttpServer gone([](const LocalHttpRequest&) { return LocalHttpReply::Make(200, "OK", ""); });
        closedPort = gone.Port();
    }
    HookRecord refused;
    RunToEnd(refused, "GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/");
    EXPECT_EQ(refused.events, (Events {"error", "finished"}));
}

TEST(HttpConnectionTests, HeaderWithLineBreakIsRefusedBeforeSending)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpReply::Make(200, "OK", ""); });
    for (const WWWConnectionHeaders& headers :
        {WWWConnectionHeaders {{"X-Injected", "a\r\nEvil: 1"}}, WWWConnectionHeaders {{"X\nName", "v"}}})
    {
        HookRecord record;
        RunToEnd(record, "GET", server.Url("/"), "", headers);
        EXPECT_EQ(record.events, (Events {"error", "finished"}));
    }
    EXPECT_TRUE(server.Requests().empty());
}

// Framing and routing headers from script data would split one request into two on a kept
// connection or send it to another host; the transport keeps its own.
TEST(HttpConnectionTests, CallersCannotSetFramingOrRoutingHeaders)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpReply::Make(200, "OK", "done"); });
    HookRecord record;
    RunToEnd(record, "POST", server.Url("/form"), "a=1&b=2",
        {{"Content-Length", "0"}, {"transfer-encoding", "chunked"}, {"Host", "elsewhere.example"},
            {"Connection", "keep-alive"}, {"Expect", "100-continue"}, {"X-Kept", "yes"}});
    EXPECT_EQ(record.events, (Events {"response", "data", "finished"}));
    const std::vector<LocalHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "a=1&b=2");
    EXPECT_EQ(requests[0].Header("Content-Length"), "7");
    EXPECT_EQ(requests[0].Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_FALSE(requests[0].HasHeader("Transfer-Encoding"));
    EXPECT_FALSE(requests[0].HasHeader("Expect"));
    EXPECT_NE(requests[0].Header("Connection"), "keep-alive");
    EXPECT_EQ(requests[0].Header("X-Kept"), "yes");
}

TEST(HttpConnectionTests, MethodsAndHeaderNamesMustBeTokens)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpReply::Make(200, "OK", ""); });
    struct Case
    {
        const char* method;
        WWWConnectionHeaders headers;
    };
    const Case cases[] = {
        {"GET", {{"X\tName", "v"}}},
        {"GET", {{"X:Name", "v"}}},
        {"GET", {{"X Name", "v"}}},
        {"GET", {{"", "v"}}},
        {"GET\r\nX-Injected: 1\r\nY", {}},
        {"GE T", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        HookRecord record;
        RunToEnd(record, c.method, server.Url("/"), "", c.headers);
        EXPECT_EQ(record.events, (Events {"error", "finished"})) << c.method;
    }
    EXPECT_TRUE(server.Requests().empty());

    HookRecord accepted;
    RunToEnd(accepted, "PATCH", server.Url("/"), "x", {{"X-Custom_Name.1", "v"}});
    EXPECT_EQ(accepted.events, (Events {"response", "finished"}));
}

// No https server runs here, so the rule the transfer is given is checked directly.
TEST(HttpConnectionTests, RedirectsFromHttpsStayOnHttps)
{
    EXPECT_STREQ(HttpConnection::RedirectProtocolsFor("https://host/a"), "https");
    EXPECT_STREQ(HttpConnection::RedirectProtocolsFor("HTTPS://host/a"), "https");
    EXPECT_STREQ(HttpConnection::RedirectProtocolsFor("http://host/a"), "http,https");
}

TEST(HttpConnectionTests, WaitOnAConnectionNeverStartedReturns)
{
    HookRecord record;
    HttpConnection* connection = WWWConnectionCreate(kRecordingHooks, &record, "GET", nullptr, "http://127.0.0.1:1/");
    WWWConnectionWait(connection);
    EXPECT_FALSE(WWWConnectionIsDone(connection));
    WWWConnectionDestroy(connection);
}

TEST(HttpConnectionTests, StatusTexts)
{
    EXPECT_STREQ(HttpStatusText(404), "not found");
    EXPECT_STREQ(HttpStatusText(200), "no error");
    EXPECT_STREQ(HttpStatusText(499), "client error");
    EXPECT_STREQ(HttpStatusText(599), "server error");
}
