#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/Tests/DrainMainQueue.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/Http/JsonRequestManager.h"
#include "Platform/Http/Tests/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace
{
struct Outcome
{
    std::optional<nlohmann::json> answer;
    std::optional<JsonRequestError> error;
    std::thread::id thread;
    bool Done() const { return answer.has_value() || error.has_value(); }
};

void Request(JsonRequestManager& manager, const char* method, const std::string& url, const nlohmann::json& parameters,
    Outcome& outcome)
{
    auto success = [&outcome](const nlohmann::json& answer)
    {
        outcome.answer = answer;
        outcome.thread = std::this_thread::get_id();
    };
    auto failure = [&outcome](const JsonRequestError& error)
    {
        outcome.error = error;
        outcome.thread = std::this_thread::get_id();
    };
    if (std::string(method) == "GET")
        manager.GET(url, parameters, success, failure);
    else
        manager.POST(url, parameters, success, failure);
    ASSERT_TRUE(DrainMainQueueUntil([&] { return outcome.Done(); }));
}

const std::string kJson = "Content-Type: application/json; charset=utf-8\r\n";
} // namespace

TEST(JsonRequestManager, AnswersAreReadOnlyWithAGoodStatusAJsonTypeAndAWholeBody)
{
    struct Case
    {
        const char* name;
        int64_t status;
        const char* contentType;
        const char* body;
        bool answered;
    } cases[] = {
        {"object", 200, "application/json", "{\"a\":1}", true},
        {"text/json with parameters", 204, "Text/JSON; charset=utf-8", "[1]", true},
        {"text/javascript", 299, "text/javascript", "3", true},
        {"empty body is null", 200, "application/json", "  ", true},
        {"status below", 199, "application/json", "{}", false},
        {"status above", 300, "application/json", "{}", false},
        {"server error", 500, "application/json", "{}", false},
        {"html", 200, "text/html", "{}", false},
        {"no type", 200, "", "{}", false},
        {"not JSON", 200, "application/json", "<html>", false},
        {"cut JSON", 200, "application/json", "{\"campaigns\": [", false},
        {"trailing bytes", 200, "application/json", "{} x", false},
    };
    for (const Case& c : cases)
    {
        nlohmann::json answer;
        JsonRequestError error;
        EXPECT_EQ(JsonRequestManager::ReadAnswer(c.status, c.contentType, c.body, answer, error), c.answered) << c.name;
        EXPECT_EQ(error.description.empty(), c.answered) << c.name;
    }
    nlohmann::json answer;
    JsonRequestError error;
    JsonRequestManager::ReadAnswer(404, "application/json", "{}", answer, error);
    EXPECT_EQ(error.description, "Request failed: not found (404)");
    EXPECT_EQ(error.statusCode, 404);
}

// Nesting is refused while the answer parses, whatever its depth: a walk of it would recurse.
TEST(JsonRequestManager, AnswersNestedDeeperThanTheLimitAreRefused)
{
    const struct
    {
        std::string body;
        bool answered;
    } cases[] = {
        {"[[[1]]]", true},
        {R"({"a": {"b": [1, 2]}, "c": []})", true},
        {"[[[[1]]]]", false},
        {R"({"a": {"b": [{"c": 1}]}})", false},
        {std::string(200000, '['), false},
        {std::string(100000, '[') + std::string(100000, ']'), false},
    };
    for (const auto& c : cases)
    {
        nlohmann::json answer;
        JsonRequestError error;
        EXPECT_EQ(JsonRequestManager::ReadAnswer(200, "application/json", c.body, answer, error, 3), c.answered)
            << c.body.substr(0, 40);
        if (!c.answered)
        {
            EXPECT_EQ(error.description, "The data couldn't be read because it is nested too deeply.");
        }
    }
    nlohmann::json answer;
    JsonRequestError error;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(JsonRequestManager::ReadAnswer(200, "application/json", deep, answer, error));
    const std::string allowed = std::string(JsonRequestManager::kDefaultMaxAnswerDepth, '[')
        + std::string(JsonRequestManager::kDefaultMaxAnswerDepth, ']');
    EXPECT_TRUE(JsonRequestManager::ReadAnswer(200, "application/json", allowed, answer, error));
}

// GET parameters join the URL's own query; both requests carry the default headers, and the
// blocks run on the draining thread only.
TEST(JsonRequestManager, GetPutsParametersInTheQueryAndPostSendsAJsonBody)
{
    SetBundleInfoString("CFBundleExecutable", "Runner");
    SetBundleInfoString("CFBundleShortVersionString", "2.1");
    SetPlatformPreferredLanguages({"en-GB", "fr", "de", "it", "es", "nl", "pt"});
    SetPlatformSystemVersion("9.3");
    SetPlatformMachineName("iPhone7,2");
    LocalHttpServer server([](const LocalHttpRequest& request)
        { return LocalHttpReply::Make(200, "OK", request.method == "GET" ? "{\"got\":true}" : "[1,2]", kJson); });
    JsonRequestManager manager("http://127.0.0.1");
    Outcome got;
    Request(manager, "GET", server.Url("/game/?platform=ios#frag"), {{"b", "x y"}, {"a", 5}}, got);
    ASSERT_TRUE(got.answer.has_value());
    EXPECT_EQ(*got.answer, nlohmann::json({{"got", true}}));
    EXPECT_EQ(got.thread, std::this_thread::get_id());
    Outcome posted;
    Request(manager, "POST", server.Url("/session/"), {{"push_token", nullptr}, {"language", "en"}}, posted);
    EXPECT_EQ(*posted.answer, nlohmann::json::array({1, 2}));
    EXPECT_EQ(manager.RunningRequestCount(), 0u);

    const std::vector<LocalHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/game/?platform=ios&a=5&b=x%20y");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/json");
    EXPECT_EQ(nlohmann::json::parse(requests[1].body), nlohmann::json({{"push_token", nullptr}, {"language", "en"}}));
    for (const LocalHttpRequest& request : requests)
    {
        EXPECT_EQ(request.Header("Accept-Language"), "en-GB;q=1, fr;q=0.9, de;q=0.8, it;q=0.7, es;q=0.6, nl;q=0.5");
        EXPECT_EQ(request.Header("User-Agent"), "Runner/2.1 (iPhone7,2; iOS 9.3; Scale/2.00)");
    }
    ClearBundleInfo();
    SetPlatformPreferredLanguages({});
    SetPlatformMachineName("");
}

TEST(JsonRequestManager, FailuresReachTheFailureBlock)
{
    LocalHttpServer server(
        [](const LocalHttpRequest& request)
        {
            if (request.target == "/status")
                return LocalHttpReply::Make(503, "Busy", "{}", kJson);
            if (request.target == "/html")
                return LocalHttpReply::Make(200, "OK", "{}", "Content-Type: text/html\r\n");
            if (request.target == "/garbage")
                return LocalHttpReply::Make(200, "OK", "not json", kJson);
            // A body cut short of its length.
            return LocalHttpReply::Raw(
                "HTTP/1.1 200 OK\r\n" + kJson + "Content-Length: 100\r\nConnection: close\r\n\r\n{\"a\":");
        });
    JsonRequestManager manager("http://127.0.0.1");
    for (const char* path : {"/status", "/html", "/garbage", "/cut"})
    {
        Outcome outcome;
        Request(manager, "GET", server.Url(path), nullptr, outcome);
        EXPECT_FALSE(outcome.answer.has_value()) << path;
        ASSERT_TRUE(outcome.error.has_value()) << path;
        EXPECT_FALSE(outcome.error->description.empty()) << path;
    }
}

// A manager that goes while its requests run cancels them: no block runs afterwards, also not
// from a completion already queued.
TEST(JsonRequestManager, DestroyingTheManagerCancelsItsRequests)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpReply::Make(200, "OK", "{}", kJson); });
    bool ran = false;
    {
        JsonRequestManager manager("http://127.0.0.1");
        manager.GET(
            server.Url("/a"), nullptr, [&](const nlohmann::json&) { ran = true; },
            [&](const JsonRequestError&) { ran = true; });
        ASSERT_TRUE(DrainMainQueueUntil([&] { return server.Requests().size() == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let the completion be queued
    }
    RunMainQueue();
    EXPECT_FALSE(ran);
}
