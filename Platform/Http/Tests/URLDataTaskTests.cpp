/*
 * Runs data tasks against a local HTTP server to check how a body is held, limited, streamed or
 * refused. The server's reply is built from m_Body, so the test picks the size of the next body by
 * assigning that field.
 */
#include "Platform/Http/Tests/LocalHttpServer.h"
#include "Platform/Http/URLDataTask.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class URLDataTasks : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Server = std::make_unique<LocalHttpServer>(
            [this](const LocalHttpRequest&) { return LocalHttpReply::Make(200, "OK", m_Body); });
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_Server->Port()) + "/body"; }

    std::string m_Body = std::string(1 << 20, 'v');
    // Declared after m_Body, so it is destroyed first and its reply lambda cannot outlive the
    // string it reads.
    std::unique_ptr<LocalHttpServer> m_Server;
};

// A body is held whole only up to its limit; with a sink it is handed on as it comes and none is held.
TEST_F(URLDataTasks, BodiesStopAtTheirLimitAndASinkHoldsNone)
{
    const URLDataTaskResult held = RunURLDataTask("GET", Address());
    EXPECT_EQ(held.error, "");
    EXPECT_EQ(held.body, m_Body);

    URLDataTaskBody limited;
    limited.maxBytes = 64 << 10;
    const URLDataTaskResult cut = RunURLDataTask("GET", Address(), limited);
    EXPECT_EQ(cut.error, "the body is larger than 65536 bytes");
    // The limit is checked before a chunk is stored, so the chunk that passes it is never added.
    EXPECT_LE(cut.body.size(), limited.maxBytes);

    std::string streamed;
    URLDataTaskBody sink;
    sink.sink = [&streamed](const char* bytes, size_t length)
    {
        streamed.append(bytes, length);
        return true;
    };
    const URLDataTaskResult sunk = RunURLDataTask("GET", Address(), sink);
    EXPECT_EQ(sunk.error, "");
    EXPECT_TRUE(sunk.body.empty());
    // Readable without a lock: the task's thread has been joined by the time RunURLDataTask
    // returns.
    EXPECT_EQ(streamed, m_Body);

    sink.maxBytes = 64 << 10;
    streamed.clear();
    EXPECT_EQ(RunURLDataTask("GET", Address(), sink).error, "the body is larger than 65536 bytes");
    EXPECT_LE(streamed.size(), sink.maxBytes);

    URLDataTaskBody refusing;
    refusing.sink = [](const char*, size_t) { return false; };
    EXPECT_EQ(RunURLDataTask("GET", Address(), refusing).error, "the body could not be stored");

    // One byte past the default limit, 16 << 20 = 16777216.
    m_Body = std::string(URLDataTaskBody::kDefaultMaxBytes + 1, 'x');
    EXPECT_EQ(RunURLDataTask("GET", Address()).error, "the body is larger than 16777216 bytes");
}
} // namespace
