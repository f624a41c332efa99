#pragma once

#include "Platform/Http/WWWConnection.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// One HTTP(S) request over libcurl on a worker thread of its own, standing in for the system's
// URL loading: redirects are followed so only the final response is reported, credentials in
// the URL are offered once when the server asks for them (over https only: over plain http they
// would travel readable, so they are not sent), and the hooks of WWWConnection.h are called in
// their order. Headers that frame or route the message (Content-Length, Transfer-Encoding, Host,
// Connection, Expect) are the transport's: a caller's are dropped with a warning.
//
// Threads: the engine thread creates, starts, aborts, waits and destroys; the worker runs the
// transfer and the hooks. m_HookLock is held while a hook runs and while Abort raises
// m_ShouldAbort, so once Abort returns no hook runs again. m_DoneLock guards m_Done.
class HttpConnection
{
public:
    HttpConnection(const WWWConnectionHooks& hooks, void* udata, std::string method, WWWConnectionHeaders headers,
        const char* url);
    // Cancels the transfer and joins the worker: the hooks are detached before the caller's
    // record may go.
    ~HttpConnection();

    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void Start(const void* body, size_t length);
    bool IsDone() const;
    void Wait();
    void Abort();

    // The URL that is requested: the given one without user and password (query and fragment
    // kept); user and password come out separately. Unparseable URLs are returned unchanged.
    static std::string SplitCredentials(const std::string& url, std::string& user, std::string& password);
    // The schemes a redirect from this URL may lead to: never from https down to http.
    static const char* RedirectProtocolsFor(std::string_view url);

private:
    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal, int64_t uploadNow);

    void Run();
    // Why the method or a header cannot be sent as given (line breaks, non-token names); null when
    // they can.
    const char* RequestLineFault() const;
    void DeliverResponse();
    void SignalDone();
    // Runs the hook under m_HookLock unless the connection was aborted; false when it did not run.
    template<class Call> bool CallHook(Call call);

    WWWConnectionHooks m_Hooks;
    void* m_UserData;
    std::string m_Method;
    WWWConnectionHeaders m_Headers;
    std::string m_Url;
    std::string m_User;
    std::string m_Password;
    std::string m_Body;
    void* m_Curl = nullptr; // worker only

    // The response being received (worker only).
    long m_Status = 0;
    bool m_IsHttp = false;
    bool m_HasLocation = false;
    bool m_ResponseDelivered = false;
    uint64_t m_ExpectedLength = 0;
    std::string m_HeaderLines;
    uint64_t m_BodySentReported = 0;

    std::mutex m_HookLock;
    std::atomic<bool> m_ShouldAbort {false};
    mutable std::mutex m_DoneLock;
    std::condition_variable m_DoneCondition;
    bool m_Done = false;
    bool m_Started = false; // engine thread only
    std::thread m_Worker;
};
