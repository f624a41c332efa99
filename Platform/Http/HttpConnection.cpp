/*
 * Carries one HTTP, HTTPS or file request through a libcurl easy handle on a thread of its own and
 * reports its course to the caller's hooks. The constructor prepares the URL and headers, Start
 * copies the body and launches Run, and Run sets up the handle and blocks in curl_easy_perform.
 * During that call libcurl calls back into OnHeaderLine, OnBody and OnProgress on the worker, and
 * DeliverResponse reports status and headers before OnBody passes on body bytes. Hooks are reached
 * through CallHook, which refuses once Abort has raised m_ShouldAbort. Both Abort and the end of
 * Run mark the connection done, which is what IsDone and Wait look at.
 */
#include "Platform/Http/HttpConnection.h"

#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/Http/HttpStatusText.h"

#include <curl/curl.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{
std::once_flag gCurlGlobalInit;

// The system's idle limit for a request with no timeout of its own: no byte for 60 seconds.
constexpr long kIdleTimeoutSeconds = 60;
constexpr long kMaxRedirects = 16;

// Only `text` is folded, and only its ASCII letters, so `prefix` must already be lower case:
// "HTTPS:" matches "https:", but a prefix of "HTTPS:" would match nothing.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// A CR or LF inside a name or value would end its header line early and turn the rest into a line
// of its own.
bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// RFC 9110 token: what a method and a header name may be made of.
bool IsToken(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
    {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lowered)
{
    return text.size() == lowered.size() && StartsWithIgnoringCase(text, lowered);
}

// Headers that frame the message or route it: the transport sets them from the body and the URL,
// and a caller's value would let script data split one request into two or send it elsewhere.
bool IsTransportHeader(std::string_view name)
{
    for (std::string_view reserved : {"content-length", "transfer-encoding", "host", "connection", "expect"})
    {
        if (EqualsIgnoringCase(name, reserved))
            return true;
    }
    return false;
}

// Line ends are dropped only at the back and blanks at both sides, so " 12 \r\n" becomes "12" and
// a value of blanks alone becomes empty.
std::string_view TrimHeaderBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}
} // namespace

HttpConnection::HttpConnection(
    const WWWConnectionHooks& hooks, void* udata, std::string method, WWWConnectionHeaders headers, const char* url)
    : m_Hooks(hooks), m_UserData(udata), m_Method(std::move(method)), m_Headers(std::move(headers))
{
    // libcurl's global setup must come before its other calls and run once per process, however
    // many connections are built; SplitCredentials on the next line already uses the library.
    std::call_once(gCurlGlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Url = SplitCredentials(url != nullptr ? url : "", m_User, m_Password);
    // The transport's own headers go before the worker exists, so Run can send whatever is left in
    // m_Headers as it stands. The log gets the name only, never the value.
    std::erase_if(m_Headers, [](const auto& header) {
        if (!IsTransportHeader(header.first))
            return false;
        SystemLog("The request header '%s' is set by the transport; the given value is ignored.\n",
            header.first.c_str());
        return true;
    });
    if (StartsWithIgnoringCase(m_Url, "http:"))
        SystemLog("You are using download over http. Currently radir adds NSAllowsArbitraryLoads to Info.plist to "
                  "simplify transition, but it will be removed soon. Please consider updating to https.\n");
}

// The worker uses `this` until Run returns, so the members may go only after the join. Abort comes
// first to make libcurl give up early; otherwise the join could last as long as the transfer. Must
// not run on the worker, which cannot join itself.
HttpConnection::~HttpConnection()
{
    Abort();
    if (m_Worker.joinable())
        m_Worker.join();
}

// Both outputs are cleared first, so they are empty on every path that finds no credentials. They
// come out percent-decoded: a password written p%40q is returned as p@q. A URL without a user is
// returned exactly as given, since it is rebuilt from its parts only after a user was found.
std::string HttpConnection::SplitCredentials(const std::string& url, std::string& user, std::string& password)
{
    user.clear();
    password.clear();
    CURLU* parts = curl_url();
    if (parts == nullptr)
        return url;
    std::string result = url;
    // The flag lets schemes unknown to libcurl parse too, so credentials are also taken out of
    // those URLs; whether the scheme may be requested is decided later by the protocol list in
    // Run.
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        char* text = nullptr;
        if (curl_url_get(parts, CURLUPART_USER, &text, CURLU_URLDECODE) == CURLUE_OK && text != nullptr)
        {
            user = text;
            curl_free(text);
            text = nullptr;
            if (curl_url_get(parts, CURLUPART_PASSWORD, &text, CURLU_URLDECODE) == CURLUE_OK && text != nullptr)
            {
                password = text;
                curl_free(text);
                text = nullptr;
            }
            curl_url_set(parts, CURLUPART_USER, nullptr, 0);
            curl_url_set(parts, CURLUPART_PASSWORD, nullptr, 0);
            // The query stays: a request must not lose part of its address for carrying credentials.
            if (curl_url_get(parts, CURLUPART_URL, &text, 0) == CURLUE_OK && text != nullptr)
            {
                result = text;
                curl_free(text);
            }
        }
    }
    curl_url_cleanup(parts);
    return result;
}

void HttpConnection::Start(const void* body, size_t length)
{
    // One object serves one request: m_Started is never reset, so a second call does nothing.
    if (m_Started)
        return;
    m_Started = true;
    // The body is copied because the worker reads it after this call has returned. It is written
    // before the thread is created, so it needs no lock.
    if (body != nullptr && length != 0)
        m_Body.assign(static_cast<const char*>(body), length);
    m_Worker = std::thread([this] {
        pthread_setname_np(pthread_self(), "WWWConnection");
        Run();
    });
}

bool HttpConnection::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_DoneLock);
    return m_Done;
}

void HttpConnection::Wait()
{
    std::unique_lock<std::mutex> lock(m_DoneLock);
    // Before Start there is no worker to signal the end, so waiting would block for good.
    if (!m_Started)
        return;
    m_DoneCondition.wait(lock, [this] { return m_Done; });
}

// Taking m_HookLock makes this wait for a hook that is running, and later ones see the flag and
// are skipped. The lock is not recursive, so a call from inside a hook would deadlock. Done is
// signalled at once, which means Wait can return while the worker is still leaving
// curl_easy_perform; only the destructor's join proves that it has ended.
void HttpConnection::Abort()
{
    {
        std::lock_guard<std::mutex> lock(m_HookLock);
        m_ShouldAbort.store(true);
    }
    SignalDone();
}

void HttpConnection::SignalDone()
{
    std::lock_guard<std::mutex> lock(m_DoneLock);
    m_Done = true;
    m_DoneCondition.notify_all();
}

// The flag is tested under the lock that Abort takes to set it. Tested outside, an abort could
// slip in between the test and the call, and the hook would run after Abort had returned.
template<class Call> bool HttpConnection::CallHook(Call call)
{
    std::lock_guard<std::mutex> lock(m_HookLock);
    if (m_ShouldAbort.load())
        return false;
    call();
    return true;
}

const char* HttpConnection::RequestLineFault() const
{
    if (!IsToken(m_Method))
        return "The request method is not a valid token";
    for (const auto& [name, value] : m_Headers)
    {
        // Tested before the token rule, which would refuse a line break in a name as well, so that
        // the message tells the actual cause.
        if (HasLineBreak(name) || HasLineBreak(value))
            return "A request header name or value contains a line break";
        if (!IsToken(name))
            return "A request header name is not a valid token";
    }
    return nullptr;
}

const char* HttpConnection::RedirectProtocolsFor(std::string_view url)
{
    // Once on https, a redirect must not carry the rest of the exchange in the clear.
    return StartsWithIgnoringCase(url, "https:") ? "https" : "http,https";
}

// Called by libcurl once for each complete header line. Returning anything but the line's length
// makes the transfer fail, which is how an abort stops it here.
size_t HttpConnection::OnHeaderLine(char* data, size_t size, size_t count, void* self)
{
    HttpConnection& connection = *static_cast<HttpConnection*>(self);
    const size_t length = size * count;
    if (connection.m_ShouldAbort.load())
        return 0;
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);

    if (line.substr(0, 5) == "HTTP/")
    {
        // Each response (an interim one, a redirect, the final one) starts its headers afresh.
        const size_t space = line.find(' ');
        // For "HTTP/1.1 404 Not Found" the text after the first space is parsed up to the next
        // one, giving 404. The copy supplies the terminating null that strtol needs and a
        // string_view lacks. Without a space the status is 0, which counts as interim below.
        connection.m_Status = space == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(space + 1)).c_str(), nullptr, 10);
        connection.m_IsHttp = true;
        connection.m_HeaderLines.clear();
        connection.m_ExpectedLength = 0;
        connection.m_HasLocation = false;
        return length;
    }
    if (line.empty())
    {
        // The end of a header section: a final response is reported now, before any body, unless
        // the transfer goes on to a redirect's target.
        const long status = connection.m_Status;
        const bool interim = status < 200;
        // A 302 with a Location is passed over because libcurl goes on to its target. A 302
        // without one leads nowhere and is reported like any other answer, and so is a 304, which
        // is no redirect.
        const bool followed = status >= 300 && status < 400 && status != 304
            && connection.m_HasLocation;
        if (connection.m_IsHttp && !interim && !followed && !connection.m_ResponseDelivered)
            connection.DeliverResponse();
        return length;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return length;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = TrimHeaderBlanks(line.substr(colon + 1));
    connection.m_HeaderLines.append(name).append(": ").append(value).append("\n");
    if (StartsWithIgnoringCase(name, "content-length") && name.size() == 14)
    {
        char* end = nullptr;
        const std::string digits(value);
        const unsigned long long announced = std::strtoull(digits.c_str(), &end, 10);
        // The whole value must be a number: "1024" gives 1024, while "12ab" or an empty value
        // gives 0, which stands for a length that is not known.
        connection.m_ExpectedLength = (end != digits.c_str() && *end == '\0') ? announced : 0;
    }
    if (StartsWithIgnoringCase(name, "location") && name.size() == 8)
        connection.m_HasLocation = true;
    return length;
}

// Each caller tests m_ResponseDelivered first, so this runs at most once per connection. It is
// reached from the end of a header section, from the first body bytes or from the end of a
// transfer that had neither.
void HttpConnection::DeliverResponse()
{
    m_ResponseDelivered = true;
    // A file transfer has no "HTTP/" line, so success is reported as 200 with no length and no
    // header block.
    if (!m_IsHttp)
    {
        CallHook([this] { m_Hooks.onResponse(m_UserData, 200, 0, nullptr); });
        return;
    }
    const int status = int(m_Status);
    const char* text = HttpStatusText(status);
    std::string block;
    block.reserve(1024);
    char statusLine[96];
    std::snprintf(statusLine, sizeof(statusLine), "Status: HTTP/1.1 %d %s\n", status, text);
    block += statusLine;
    block += m_HeaderLines;
    // A 3xx answer's announced length is not passed on: a 304 with "Content-Length: 500" yields 0.
    // The result is stored back so that OnBody gives onData the same figure.
    const uint64_t expected = (m_ExpectedLength >= 1 && !(status >= 300 && status < 400)) ? m_ExpectedLength : 0;
    m_ExpectedLength = expected;
    // An error status calls two hooks, onError with the status and its text and then onResponse,
    // so a 404 still delivers its headers and body. `block` is a local, so its text is valid only
    // during the hook.
    if (status >= 400)
        CallHook([&] { m_Hooks.onError(m_UserData, status, text); });
    CallHook([&] { m_Hooks.onResponse(m_UserData, status, expected, block.c_str()); });
}

// A return value other than `length` makes libcurl end the transfer with a write error. That
// happens only after an abort, and Run then reports nothing.
size_t HttpConnection::OnBody(char* data, size_t size, size_t count, void* self)
{
    HttpConnection& connection = *static_cast<HttpConnection*>(self);
    const size_t length = size * count;
    if (connection.m_ShouldAbort.load())
        return 0;
    if (!connection.m_ResponseDelivered)
        connection.DeliverResponse();
    const bool delivered = connection.CallHook([&] {
        connection.m_Hooks.onData(connection.m_UserData, data, length, connection.m_ExpectedLength);
    });
    return delivered ? length : 0;
}

// libcurl calls this regularly, even while no data moves, so a stalled transfer notices an abort
// here; a nonzero return cancels it. Upload totals repeat between calls and only growth is
// reported: 0, 4096, 4096, 9000 gives two onBodySent calls, with 4096 and 9000.
int HttpConnection::OnProgress(void* self, int64_t, int64_t, int64_t, int64_t uploadNow)
{
    HttpConnection& connection = *static_cast<HttpConnection*>(self);
    if (connection.m_ShouldAbort.load())
        return 1;
    if (uploadNow > 0 && uint64_t(uploadNow) > connection.m_BodySentReported)
    {
        connection.m_BodySentReported = uint64_t(uploadNow);
        connection.CallHook([&] { connection.m_Hooks.onBodySent(connection.m_UserData, uint64_t(uploadNow)); });
    }
    return 0;
}

void HttpConnection::Run()
{
    // For failures before any transfer: the hooks run in the same order as after a failed one, and
    // done is signalled last, so without an abort IsDone turns true only once onFinished has
    // returned.
    auto fail = [this](int64_t code, const char* message) {
        CallHook([&] { m_Hooks.onError(m_UserData, code, message); });
        CallHook([&] { m_Hooks.onFinished(m_UserData); });
        SignalDone();
    };
    if (const char* fault = RequestLineFault())
    {
        fail(-1, fault);
        return;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        fail(-1, "The connection could not be created");
        return;
    }
    m_Curl = curl;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, m_Url.c_str());
    // Keeps libcurl from using signals for its timeouts, which is unsafe in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // This list leaves out "file", so a server cannot redirect a request to a local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocolsFor(m_Url));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kIdleTimeoutSeconds);
    // Together with the next option this ends a transfer that stays below one byte per second for
    // 60 seconds. A slow but moving download has no total limit.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kIdleTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpConnection::OnHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpConnection::OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpConnection::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // libcurl calls the progress function only when this is 0; without it OnProgress would never
    // run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    if (!m_Body.empty())
    {
        // libcurl keeps the pointer and does not copy, so m_Body must stay unchanged until the
        // transfer ends. The explicit size lets the body contain null bytes. These options make
        // the request a POST, and CUSTOMREQUEST then replaces only the verb, as for a PUT.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, m_Body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_Body.size()));
        if (m_Method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, m_Method.c_str());
    }
    else if (m_Method == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (m_Method == "POST")
    {
        // A POST without a body still goes out as a POST, with a length of 0.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
    }
    else if (m_Method != "GET")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, m_Method.c_str());

    curl_slist* headerList = nullptr;
    for (const auto& [name, value] : m_Headers)
        headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
    // The system sends a body at once rather than asking the server first.
    headerList = curl_slist_append(headerList, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    // Both parts are required: a user without a password is still taken out of the URL but is not
    // sent.
    if (!m_User.empty() && !m_Password.empty() && StartsWithIgnoringCase(m_Url, "https:"))
    {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_User.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_Password.c_str());
        // Offered when the server asks, not sent ahead of a challenge.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }

    const CURLcode result = curl_easy_perform(curl);
    if (!m_ShouldAbort.load())
    {
        if (result == CURLE_OK)
        {
            // Reached without a delivered response when no final header section and no body came
            // through, as with an empty local file.
            if (!m_ResponseDelivered)
                DeliverResponse();
            CallHook([this] { m_Hooks.onFinished(m_UserData); });
        }
        else
        {
            const std::string message = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(result);
            // libcurl's codes are negated to keep them apart from HTTP statuses: a timeout, code
            // 28, arrives as -28.
            CallHook([&] { m_Hooks.onError(m_UserData, -int64_t(result), message.c_str()); });
            CallHook([this] { m_Hooks.onFinished(m_UserData); });
        }
    }
    // The handle refers to this list without copying it, so it is freed only after the transfer.
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    m_Curl = nullptr;
    SignalDone();
}
