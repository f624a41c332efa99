/*
 * Runs the client's tests against an HTTP server in the same process. Each request is answered
 * from a table of canned replies keyed by path, which a test can fill or change with Answer and
 * AnswerRaw while the server runs. The server's handler and the test share that table, so both
 * take the lock around it.
 */
#pragma once

#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"
#include "Platform/Http/Tests/LocalHttpServer.h"

#include <map>
#include <memory>
#include <mutex>

const char* const kJsonType = "Content-Type: application/json\r\n";

// The news service on 127.0.0.1: answers by path, records every request.
class NewsServerFixture : public NewsClientFixture
{
protected:
    void SetUp() override
    {
        // The base comes first and leaves a fresh client; the replies are in place before the
        // server starts, and the port is known only afterwards.
        NewsClientFixture::SetUp();
        Answer("/game/",
            R"({"seconds_between_views": 30, "child_directed": false, "games": {"my": "mygame", "gone": "gonegame"}})");
        Answer("/session/",
            R"({"campaigns": [{"id": 5, "natives": [{"id": 9, "type": "native_creative", "data": {"title": "Play"}}]}],
            "id": "user-7", "support_id": "S-1",
            "support_responses": [{"id": 3, "message": "Fixed!", "identifiers": ["a", 2]}]})");
        m_Server = std::make_unique<LocalHttpServer>(
            [this](const LocalHttpRequest& request)
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                // The query is cut off before the lookup, so "/session/?a=1" finds the reply for
                // "/session/". A path with no reply gets 200 and an empty JSON object.
                const std::string path = request.target.substr(0, request.target.find('?'));
                const auto found = m_Replies.find(path);
                return found != m_Replies.end() ? found->second : LocalHttpReply::Make(200, "OK", "{}", kJsonType);
            });
        UseServer(m_Server->Port());
    }
    void TearDown() override
    {
        // The base waits for background work while the server can still answer. The server then
        // goes before the table and lock its handler uses.
        NewsClientFixture::TearDown();
        m_Server.reset();
    }

    void Answer(
        const std::string& path, const std::string& body, int status = 200, const std::string& headers = kJsonType)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Replies[path] = LocalHttpReply::Make(status, "Status", body, headers);
    }
    void AnswerRaw(const std::string& path, const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Replies[path] = LocalHttpReply::Raw(bytes);
    }

    std::vector<LocalHttpRequest> RequestsTo(const std::string& path) const
    {
        std::vector<LocalHttpRequest> found;
        for (const LocalHttpRequest& request : m_Server->Requests())
        {
            if (request.target.substr(0, request.target.find('?')) == path)
                found.push_back(request);
        }
        return found;
    }
    size_t RequestCount() const { return m_Server->Requests().size(); }

    // Starts a session and waits for its answer to be read.
    void StartAndWaitForTheSession(ViewController* controller)
    {
        FernNewsClient::Shared::startSession(controller);
        // A failed wait ends only this helper; the test's own body carries on.
        ASSERT_TRUE(DrainUntil([] { return Client().sessionStarted(); }));
    }

    std::unique_ptr<LocalHttpServer> m_Server;
    std::mutex m_Lock;
    std::map<std::string, LocalHttpReply> m_Replies;
    ViewController m_Controller;
};
