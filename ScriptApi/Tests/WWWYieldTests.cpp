/*
 * Drives real player frames to check when a coroutine that yields a WWW request is resumed. The
 * fixture keeps the request and its script object in statics, because the lambda that starts the
 * routine captures nothing. The routine logs "step7:0" before the wait and "step7:1" after it,
 * each with its frame number, and the tests search the log for these entries. The later tests use
 * real requests: one compares the result with what curl receives, the other disposes a request
 * while its server stalls.
 */
#include "Platform/Http/Tests/LocalHttpServer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Serialization/Tests/StubWWW.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Web/WWW.h"

#include "Runtime/Player/Tests/PlayerFrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Real frames; each test's host yields the script request from its routine.
class WWWYieldFrames : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // The log and the start hook outlive a test, so what an earlier one left there must go
        // before the first frame.
        ScriptApiTests::BehaviourLog().clear();
        ScriptApiTests::CoroutineHost::s_StartInUpdate = nullptr;
        m_Frames.emplace();
        // The stub starts with one reference, which counts as the script object's. TearDown gives
        // it back with Release, not through Dispose.
        s_Request = new StubWWW;
        s_Script = ScriptApiTests::Unbound<RadirEngine::WWW>();
        s_Script->m_Ptr = static_cast<WWW*>(s_Request);
    }

    void TearDown() override
    {
        // Ends the player before the request and the script object that its coroutines use are let
        // go.
        m_Frames.reset();
        // A test may yield a real request of its own instead of the stub.
        if (s_Script->m_Ptr == static_cast<WWW*>(s_Request))
            s_Script->m_Ptr = nullptr;
        else if (s_Script->m_Ptr != nullptr)
            s_Script->Dispose();
        // Correct in each case above: clearing m_Ptr released nothing, and disposing a real
        // request does not touch the stub.
        s_Request->Release();
        s_Script = nullptr;
        BindingTest::TearDown();
    }

    // Adds a behaviour whose routine starts in Update. The lambda reads s_Script when it runs, not
    // when it is set, so a test can replace the script object or clear its m_Ptr at any time
    // before the first frame.
    ScriptApiTests::CoroutineHost& AddHost()
    {
        Radir::GameObject& gameObject = m_Frames->NewObject("host");
        CoreString error;
        ScriptingClassPtr klass = ScriptingClassFromName("", "", "CoroutineHost");
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        // The routine yields the script request once.
        ScriptApiTests::CoroutineHost::s_StartInUpdate
            = [] { return static_cast<managed::Object*>(ScriptApiTests::RoutineProbe::New(7, 1, s_Script)); };
        return *static_cast<ScriptApiTests::CoroutineHost*>(behaviour->GetInstance());
    }

    // Matches whole entries, so the frame suffix has to be right as well as the step.
    static bool Logged(const std::string& entry)
    {
        const std::vector<std::string>& log = ScriptApiTests::BehaviourLog();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    // Builds the suffix of a log entry. After m_Frames->Frame() returns, offset 0 names the frame
    // that has just run: with a frame count of 12, Frame(0) is "@12" and Frame(-1) is "@11".
    static std::string Frame(int offset) { return "@" + std::to_string(RadirEngine::Time::get_frameCount() + offset); }

    std::optional<PlayerFrameDriver> m_Frames;
    static inline StubWWW* s_Request = nullptr;
    static inline RadirEngine::WWW* s_Script = nullptr;
};
} // namespace

TEST_F(WWWYieldFrames, ResumesAfterUpdateInTheFrameThatFindsTheRequestDone)
{
    AddHost();
    m_Frames->Frame();
    ASSERT_TRUE(Logged("step7:0" + Frame(0)));
    m_Frames->Frame();
    m_Frames->Frame();
    EXPECT_FALSE(Logged("step7:1" + Frame(0)));
    // The script object's reference and the wait's.
    EXPECT_EQ(s_Request->GetRefCount(), 2);

    // Set between two frames, so the next frame is the first that can find the request done.
    s_Request->done = true;
    m_Frames->Frame();
    const std::vector<std::string>& log = ScriptApiTests::BehaviourLog();
    const auto resumed = std::find(log.begin(), log.end(), "step7:1" + Frame(0));
    ASSERT_NE(resumed, log.end()) << testing::PrintToString(log);
    // The entry just before the resumed step is the host's update of the same frame, which shows
    // that the wait is checked after Update. The count then falls from 2 to 1 because the finished
    // wait has dropped its reference.
    EXPECT_EQ(*(resumed - 1), "update" + Frame(0));
    EXPECT_EQ(s_Request->GetRefCount(), 1);
}

TEST_F(WWWYieldFrames, StoppingAllCoroutinesDropsTheWait)
{
    ScriptApiTests::CoroutineHost& host = AddHost();
    m_Frames->Frame();
    EXPECT_EQ(s_Request->GetRefCount(), 2);
    host.StopAllCoroutines();
    EXPECT_EQ(s_Request->GetRefCount(), 1);
    // Completing the request now would resume the routine if its wait were still registered.
    s_Request->done = true;
    m_Frames->Frame();
    EXPECT_FALSE(Logged("step7:1" + Frame(0)));
}

// A disposed request has no native part: the coroutine is never resumed.
TEST_F(WWWYieldFrames, ADisposedRequestNeverResumes)
{
    s_Script->m_Ptr = nullptr;
    AddHost();
    m_Frames->Frame();
    m_Frames->Frame();
    m_Frames->Frame();
    // Entries carry the frame of their step, so the last two frames are looked up separately.
    EXPECT_FALSE(Logged("step7:1" + Frame(0)));
    EXPECT_FALSE(Logged("step7:1" + Frame(-1)));
    s_Script->m_Ptr = static_cast<WWW*>(s_Request);
}

namespace
{
// What curl makes of the same URL: the header lines it printed (names upper-cased, the status
// line under "STATUS") and the body it wrote.
struct CurlView
{
    std::map<std::string, std::string> headers;
    std::string body;
};

// Runs curl as a separate process. The headers come through the pipe (-D -) and the body goes to a
// temporary file (-o), so body bytes never mix with header lines.
CurlView FetchWithCurl(const std::string& url)
{
    CurlView view;
    char bodyPath[] = "/tmp/radir-www-curl-XXXXXX";
    // mkstemp writes the final name over the X's, which is why bodyPath is a writable array. Only
    // the name is needed, so the descriptor is closed at once and curl opens the file itself.
    const int bodyFile = mkstemp(bodyPath);
    EXPECT_GE(bodyFile, 0);
    close(bodyFile);
    const std::string command = "curl -sD - -o " + std::string(bodyPath) + " '" + url + "'";
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char line[4096];
        while (std::fgets(line, sizeof(line), pipe) != nullptr)
        {
            std::string text(line);
            // Strips the line ending. The blank line that ends the headers becomes empty, has no
            // ": " and is skipped.
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            // Splits at the first separator: in "X-Custom: one" it is at 8, so the name is the
            // first 8 characters and the value starts at 10. If a name repeats, the later value
            // replaces the earlier one.
            const size_t colon = text.find(": ");
            if (text.rfind("HTTP/", 0) == 0)
                view.headers["STATUS"] = text;
            else if (colon != std::string::npos)
            {
                std::string name = text.substr(0, colon);
                // toupper is undefined for negative values other than EOF, and a plain char may be
                // negative, hence the cast.
                for (char& c : name)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                view.headers[name] = text.substr(colon + 2);
            }
        }
        // pclose waits for curl to exit, so the body file is complete before it is read below.
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    std::ifstream written(bodyPath, std::ios::binary);
    view.body.assign(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
    std::remove(bodyPath);
    return view;
}

// The status code of a status line ("HTTP/1.1 200 OK" gives "200").
std::string StatusCode(const std::string& line)
{
    // In "HTTP/1.1 200 OK" the space is at 8 and the code is the three characters from 9. A line
    // without a space gives an empty string.
    const size_t space = line.find(' ');
    return space == std::string::npos ? "" : line.substr(space + 1, 3);
}

managed::String* ScriptText(const std::string& utf8)
{
    return managed::String::NewFromUTF8(utf8);
}
} // namespace

TEST_F(WWWYieldFrames, AScriptRequestResumesItsCoroutineWithWhatTheServerSent)
{
    // E9 is é in ISO-8859-1 but not valid UTF-8 before a space, so the text comes out right only
    // if the charset of the reply is used.
    const std::string body = "caf\xE9 au lait";
    LocalHttpServer server(
        [&](const LocalHttpRequest&)
        {
            return LocalHttpReply::Make(
                200, "OK", body, "X-Custom: one\r\nContent-Type: text/plain; charset='iso-8859-1'; x=y\r\n");
        });
    // The header pairs go out in the dictionary's order, as the server sees them.
    auto* headers = RadirEngine::WWW::HeaderDictionary::New();
    headers->set_Item(ScriptText("X-First"), ScriptText("1"));
    headers->set_Item(ScriptText("X-Second"), ScriptText("2"));
    s_Script->m_Ptr = nullptr; // the stub's script object, left to the collector
    s_Script = RadirEngine::WWW::New(ScriptText(server.Url("/page")), nullptr, headers);
    AddHost();
    // Gives the transfer up to 2000 frames with a pause of 2 ms after each. The check looks one
    // frame back, so one more frame runs after the resume: a step logged in frame 12 is found once
    // frame 13 has run.
    for (int frame = 0; frame < 2000 && !Logged("step7:1" + Frame(-1)); ++frame)
    {
        m_Frames->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(s_Script->get_isDone());
    ASSERT_TRUE(Logged("step7:1" + Frame(-1))) << testing::PrintToString(ScriptApiTests::BehaviourLog());

    // Must come before the curl call, which sends a second request to the same server.
    ASSERT_EQ(server.Requests().size(), 1u);
    const LocalHttpRequest sent = server.Requests()[0];
    EXPECT_EQ(sent.Header("X-First"), "1");
    EXPECT_EQ(sent.Header("X-Second"), "2");
    // Header lookups by name say nothing about order, so the positions in the raw header text are
    // compared.
    EXPECT_LT(sent.headerText.find("X-First"), sent.headerText.find("X-Second"));

    const CurlView curl = FetchWithCurl(server.Url("/page"));
    ASSERT_FALSE(curl.headers.empty());
    managed::ArrayOf<uint8_t>* bytes = s_Script->get_bytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->Data()), bytes->GetLength()), curl.body);
    // The same as iconv -f ISO-8859-1 -t UTF-8 makes of the body.
    EXPECT_EQ(s_Script->get_text()->ToUTF8(), "caf\xC3\xA9 au lait");
    std::map<std::string, std::string> received;
    s_Script->ResponseHeaders()->ForEach(
        [&](managed::String* name, managed::String* value) { received[name->ToUTF8()] = value->ToUTF8(); });
    // Walks curl's headers, so each of them must have reached the script. A missing one reads as
    // an empty string from received and fails against any value that is not empty.
    for (const auto& [name, value] : curl.headers)
    {
        // Only the codes are compared, so the rest of the status line may differ between the two
        // clients.
        if (name == "STATUS")
            EXPECT_EQ(StatusCode(received[name]), StatusCode(value));
        else
            EXPECT_EQ(received[name], value) << name;
    }
}

namespace
{
// Accepts one connection on 127.0.0.1, answers with the start of a long body and then waits,
// up to ten seconds, for the client to close the connection.
class StallingServer
{
public:
    StallingServer()
    {
        // The port is left at zero, so the system picks a free one and getsockname reads it back.
        // Listening starts before the constructor returns, so a client can connect even if the
        // thread has not run yet.
        m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        EXPECT_EQ(bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(listen(m_Listener, 4), 0);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        // Started last, because Serve uses the listening socket straight away.
        m_Thread = std::thread([this] { Serve(); });
    }
    ~StallingServer()
    {
        // Serve polls the listener, so the thread must end before the socket is closed. The join
        // may have to wait out the time limits in Serve.
        m_Thread.join();
        close(m_Listener);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/slow"; }
    // Both flags are written by the server thread and polled by the test thread, hence atomic.
    std::atomic<bool> answered {false};
    std::atomic<bool> closedByClient {false};

private:
    void Serve()
    {
        // The time limit lets the thread end, and the destructor return, when no client connects.
        pollfd waiting {m_Listener, POLLIN, 0};
        if (poll(&waiting, 1, 10000) <= 0)
            return;
        const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        std::string request;
        char buffer[4096];
        // A request can arrive in several pieces, so they are collected until the blank line that
        // ends the headers. A timeout or a closed connection ends the loop too, and the reply is
        // still attempted.
        while (request.find("\r\n\r\n") == std::string::npos)
        {
            pollfd readable {client, POLLIN, 0};
            if (poll(&readable, 1, 10000) <= 0)
                break;
            const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            request.append(buffer, size_t(got));
        }
        // Promises 1000000 bytes and sends two, so the client keeps waiting for the other 999998
        // and its request stays unfinished.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nab";
        // With MSG_NOSIGNAL a connection the client has closed makes send fail instead of raising
        // SIGPIPE, which by default ends the process.
        send(client, head.data(), head.size(), MSG_NOSIGNAL);
        answered = true;
        // A hundred waits of 100 ms make the ten seconds. recv gives 0 when the client closes and
        // a negative value on an error such as a reset; both count as closed, while further data
        // only uses up a round.
        for (int waited = 0; waited < 100 && !closedByClient; ++waited)
        {
            pollfd readable {client, POLLIN, 0};
            if (poll(&readable, 1, 100) > 0)
                closedByClient = recv(client, buffer, sizeof(buffer), 0) <= 0;
        }
        close(client);
    }

    int m_Listener = -1;
    int m_Port = 0;
    std::thread m_Thread;
};
} // namespace

TEST_F(WWWYieldFrames, DisposingARunningRequestClosesItsConnection)
{
    StallingServer server;
    RadirEngine::WWW* request = RadirEngine::WWW::New(ScriptText(server.Url()), nullptr, nullptr);
    for (int wait = 0; wait < 5000 && !server.answered; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(server.answered.load());
    // The request must still be running and connected here, so that the close seen later can be
    // put down to Dispose.
    EXPECT_FALSE(request->get_isDone());
    EXPECT_FALSE(server.closedByClient.load());
    request->Dispose();
    // The server sees the close in its own thread, some time after Dispose returns, so the flag is
    // polled for a while.
    for (int wait = 0; wait < 5000 && !server.closedByClient; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(server.closedByClient.load());
    EXPECT_EQ(request->m_Ptr, nullptr);
}
