/*
 * Sends GET and POST requests through the WWWConnection functions and hands the parsed JSON
 * answer, or an error, to the caller's blocks. Start files a Running record under a fresh id in
 * State and starts the connection, whose hooks fill that record. OnFinished then posts the id to
 * the main queue, where Complete takes the record out, lets ReadAnswer judge it and runs one of
 * the two blocks. The queued call holds State only weakly, so it does nothing once the manager is
 * gone.
 */
#include "Platform/Http/JsonRequestManager.h"

#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/AppKit/URLComponents.h"
#include "Platform/Http/HttpStatusText.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace
{
// An answer beyond this is refused rather than held: the service's answers are far smaller.
constexpr size_t kMaxAnswerBytes = 16 * 1024 * 1024;
constexpr size_t kMaxAcceptedLanguages = 6;

// The cast matters: std::tolower is undefined for negative values, which a plain char above 127
// may be.
std::string Lowercase(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    // Text of blanks alone has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The value of "Content-Type" in a header block of "<name>: <value>\n" lines.
std::string ContentTypeOf(const std::string& headerBlock)
{
    // Takes the block line by line and returns the first match. The leading "Status:" line is
    // simply another name that does not match. After a last line without a line break, `at` passes
    // the size and ends the loop.
    size_t at = 0;
    while (at < headerBlock.size())
    {
        size_t end = headerBlock.find('\n', at);
        if (end == std::string::npos)
            end = headerBlock.size();
        const std::string line = headerBlock.substr(at, end - at);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && Lowercase(line.substr(0, colon)) == "content-type")
            return TrimBlanks(line.substr(colon + 1));
        at = end + 1;
    }
    return std::string();
}

// Strings are taken bare because dump would put quotes around them. Booleans become 1 or 0, and
// the rest keeps its JSON spelling: 12 gives "12", null gives "null" and a list gives "[1,2]".
std::string ParameterText(const nlohmann::json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    return value.dump();
}
} // namespace

// One request in flight. The worker writes the response fields until it posts the completion;
// the main thread reads them after that.
struct JsonRequestManager::Running
{
    // The key in State::running; ids count up and are not reused, so a late completion cannot hit
    // another request.
    uint64_t id = 0;
    HttpConnection* connection = nullptr;
    Success success;
    Failure failure;
    int64_t status = 0;
    std::string contentType;
    std::string body;
    // Stays set once raised, so a later, smaller piece is not appended behind a gap.
    bool tooLarge = false;
    std::string transportError;
    // Weak because State owns this record through its map; a shared pointer would keep both alive
    // in a ring.
    std::weak_ptr<State> owner;
};

struct JsonRequestManager::State
{
    std::map<uint64_t, std::unique_ptr<Running>> running; // main thread
    uint64_t nextId = 1;
    int maxAnswerDepth = kDefaultMaxAnswerDepth;

    static void OnResponse(void* udata, int64_t status, uint64_t, const char* headerBlock)
    {
        Running& request = *static_cast<Running*>(udata);
        request.status = status;
        request.contentType = headerBlock != nullptr ? ContentTypeOf(headerBlock) : std::string();
    }
    // A piece that would push the body past 16777216 bytes is dropped whole, and so are all after
    // it. The transfer itself runs on, and Complete reports the size as the failure.
    static void OnData(void* udata, const void* bytes, size_t length, uint64_t)
    {
        Running& request = *static_cast<Running*>(udata);
        if (request.tooLarge || request.body.size() + length > kMaxAnswerBytes)
        {
            request.tooLarge = true;
            return;
        }
        request.body.append(static_cast<const char*>(bytes), length);
    }
    // A code from 100 to 599 is an HTTP status, which ReadAnswer turns into its own message. Other
    // codes, such as a negative transport code, are kept as the transport error.
    static void OnError(void* udata, int64_t code, const char* message)
    {
        Running& request = *static_cast<Running*>(udata);
        // Error statuses report their text here too; the status decides those.
        if (code < 100 || code > 599)
            request.transportError = message != nullptr ? message : "the request failed";
    }
    static void OnBodySent(void*, uint64_t) { }
    static void OnFinished(void* udata)
    {
        Running& request = *static_cast<Running*>(udata);
        // The closure carries the id and the weak owner rather than a pointer to the record, which
        // may be gone by the time the queue drains.
        DispatchToMainQueue(
            [owner = request.owner, id = request.id]
            {
                // The lock keeps State alive for the whole call, even when a caller's block
                // destroys the manager.
                if (std::shared_ptr<State> state = owner.lock())
                    state->Complete(id);
            });
    }

    void Complete(uint64_t id)
    {
        const auto found = running.find(id);
        if (found == running.end())
            return;
        // The record leaves the map before any block runs, so a block that starts another request
        // or asks for the count no longer finds this one. It lives on in the local pointer,
        // because the connection holds it as user data and must be destroyed first.
        std::unique_ptr<Running> request = std::move(found->second);
        running.erase(found);
        WWWConnectionDestroy(request->connection);
        nlohmann::json answer;
        JsonRequestError error;
        bool answered = false;
        // A transport error outranks the rest: a transfer that broke off after a 200 is reported
        // with that status and never parsed, though part of a body may have arrived.
        if (!request->transportError.empty())
            error = {request->status, request->transportError};
        else if (request->tooLarge)
            error = {request->status, "the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes"};
        else
            answered = ReadAnswer(request->status, request->contentType, request->body, answer, error, maxAnswerDepth);
        if (answered && request->success != nullptr)
            request->success(answer);
        else if (!answered && request->failure != nullptr)
            request->failure(error);
    }
};

namespace
{
// The entries are matched by position, so they must follow the field order of WWWConnectionHooks.
constexpr WWWConnectionHooks kJsonHooks {&JsonRequestManager::State::OnResponse, &JsonRequestManager::State::OnData,
    &JsonRequestManager::State::OnError, &JsonRequestManager::State::OnFinished,
    &JsonRequestManager::State::OnBodySent};
} // namespace

JsonRequestManager::JsonRequestManager(std::string baseAddress, int maxAnswerDepth)
    : m_BaseAddress(std::move(baseAddress))
    , m_State(std::make_shared<State>())
{
    m_State->maxAnswerDepth = maxAnswerDepth;
}

// The connections go while their records are still in the map, since the hooks write to those
// records. Completions already queued then find State expired.
JsonRequestManager::~JsonRequestManager()
{
    for (auto& [id, request] : m_State->running)
        WWWConnectionDestroy(request->connection);
}

size_t JsonRequestManager::RunningRequestCount() const
{
    return m_State->running.size();
}

void JsonRequestManager::GET(const std::string& url, const nlohmann::json& parameters, Success success, Failure failure)
{
    std::string address = url;
    const std::string query = QueryString(parameters);
    if (!query.empty())
    {
        // The fragment is cut off first so that the query lands before it, and a "?" inside the
        // fragment is not mistaken for a query: "/a?x=1#top" with q = 7 becomes "/a?x=1&q=7#top".
        const size_t hash = address.find('#');
        const std::string fragment = hash == std::string::npos ? std::string() : address.substr(hash);
        address.resize(address.size() - fragment.size());
        address += (address.find('?') == std::string::npos ? "?" : "&") + query + fragment;
    }
    Start("GET", std::move(address), std::string(), false, std::move(success), std::move(failure));
}

void JsonRequestManager::POST(
    const std::string& url, const nlohmann::json& parameters, Success success, Failure failure)
{
    // Invalid UTF-8 in a text is replaced rather than refused: the request still goes.
    std::string body = parameters.is_null() ? std::string()
                                            : parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Null parameters send neither a body nor a content type, whereas an empty object is sent as
    // "{}".
    Start("POST", url, std::move(body), !parameters.is_null(), std::move(success), std::move(failure));
}

// The record must be complete and in the map before the connection starts, because the worker
// reads `id` and `owner` from it. Moving the unique_ptr into the map does not move the record, so
// the pointer given to the connection and `started` stay valid.
void JsonRequestManager::Start(
    const char* method, std::string url, std::string body, bool jsonBody, Success success, Failure failure)
{
    auto request = std::make_unique<Running>();
    request->id = m_State->nextId++;
    request->success = std::move(success);
    request->failure = std::move(failure);
    request->owner = m_State;
    WWWConnectionHeaders headers {{"Accept-Language", AcceptLanguageHeader()}, {"User-Agent", UserAgentHeader()}};
    if (jsonBody)
        headers.emplace_back("Content-Type", "application/json");
    request->connection = WWWConnectionCreate(kJsonHooks, request.get(), method, &headers, url.c_str());
    Running& started = *request;
    m_State->running.emplace(request->id, std::move(request));
    WWWConnectionStart(started.connection, body.data(), body.size());
}

std::string JsonRequestManager::AcceptLanguageHeader()
{
    const std::vector<std::string> languages = PlatformPreferredLanguages();
    std::string header;
    char item[128];
    for (size_t i = 0; i < languages.size() && i < kMaxAcceptedLanguages; ++i)
    {
        const double weight = 1.0 - 0.1 * double(i);
        // One significant digit prints the weights as 1, 0.9, 0.8 and so on, down to 0.5 for the
        // sixth language.
        std::snprintf(item, sizeof(item), "%s;q=%0.1g", languages[i].c_str(), weight);
        header += (i > 0 ? ", " : "") + std::string(item);
    }
    return header;
}

std::string JsonRequestManager::UserAgentHeader()
{
    // The bundle identifier stands in for a missing executable name, and the build version below
    // for a missing short version.
    const std::string executable
        = GetBundleInfoString("CFBundleExecutable").value_or(GetBundleInfoString("CFBundleIdentifier").value_or(""));
    const std::string version = GetBundleInfoString("CFBundleShortVersionString")
                                    .value_or(GetBundleInfoString("CFBundleVersion").value_or(""));
    char header[512];
    std::snprintf(header, sizeof(header), "%s/%s (%s; iOS %s; Scale/%0.2f)", executable.c_str(), version.c_str(),
        PlatformMachineName().c_str(), PlatformSystemVersion().c_str(), double(PlatformMainScreen().scale));
    return header;
}

std::string JsonRequestManager::QueryString(const nlohmann::json& parameters)
{
    // Anything but an object, null included, gives no query, and GET then leaves the URL as it is.
    if (!parameters.is_object())
        return std::string();
    std::string query;
    for (const auto& [name, value] : parameters.items()) // nlohmann's objects iterate by name
    {
        if (!query.empty())
            query += '&';
        query += URLComponents::PercentEncode(name) + "=" + URLComponents::PercentEncode(ParameterText(value));
    }
    return query;
}

// The checks run in order of status, content type, empty body and parse, and the first that fails
// gives the reason. `error` carries the status from the start, so it is filled in on success too.
bool JsonRequestManager::ReadAnswer(int64_t status, const std::string& contentType, const std::string& body,
    nlohmann::json& answer, JsonRequestError& error, int maxDepth)
{
    error = {status, std::string()};
    if (status < 200 || status > 299)
    {
        error.description
            = "Request failed: " + std::string(HttpStatusText(int(status))) + " (" + std::to_string(status) + ")";
        return false;
    }
    // Parameters after ";" and letter case do not count: "Application/JSON; charset=utf-8" is
    // compared as "application/json".
    const std::string mediaType = Lowercase(TrimBlanks(contentType.substr(0, contentType.find(';'))));
    if (mediaType != "application/json" && mediaType != "text/json" && mediaType != "text/javascript")
    {
        error.description = "Request failed: unacceptable content-type: " + (mediaType.empty() ? "none" : mediaType);
        return false;
    }
    if (body.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        answer = nullptr;
        return true;
    }
    // The parser's depth counts the value being opened: the outermost object or array is at 0.
    struct TooDeep
    {
    };
    // With a limit of 64, levels at depths 0 to 63 are accepted and the 65th, opened at depth 64,
    // is refused. It throws because returning false would only drop that value and let the parse
    // go on.
    const auto depthGuard = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&)
    {
        const bool opens = event == nlohmann::json::parse_event_t::object_start
            || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= maxDepth)
            throw TooDeep();
        return true;
    };
    try
    {
        // The last argument turns off the parser's own exceptions, so bad syntax comes back as a
        // discarded value, tested below, and TooDeep is the only one caught here.
        answer = nlohmann::json::parse(body, depthGuard, false);
    }
    catch (const TooDeep&)
    {
        answer = nullptr;
        error.description = "The data couldn't be read because it is nested too deeply.";
        return false;
    }
    if (answer.is_discarded())
    {
        // Replaces the discarded marker with null, so the caller never holds a value that is not
        // proper JSON.
        answer = nullptr;
        error.description = "The data couldn't be read because it isn't in the correct format.";
        return false;
    }
    return true;
}
