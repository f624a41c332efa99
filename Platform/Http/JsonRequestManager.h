#pragma once

#include "Platform/Http/WWWConnection.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Why a JSON request failed: a transport error, a status outside 200-299, a content type that
// is not JSON or a body that does not parse. `statusCode` is 0 when no response arrived.
struct JsonRequestError
{
    int64_t statusCode = 0;
    std::string description;
};

// The platform's HTTP client with JSON serializers: GET parameters go into the URL's query,
// POST parameters are the JSON body ("Content-Type: application/json"); an answer counts only
// with a status of 200-299, a JSON content type ("application/json", "text/json",
// "text/javascript") and a body that parses (an empty one is null). Every request carries the
// default headers "Accept-Language" and "User-Agent". Completions run on the main thread, at the
// main queue's drain after the transfer ended; either block may be empty.
//
// Threads: requests start and complete on the main thread; each transfer runs on its
// connection's worker and touches only its own record until it posts its completion.
class JsonRequestManager
{
public:
    using Success = std::function<void(const nlohmann::json& answer)>;
    using Failure = std::function<void(const JsonRequestError& error)>;

    static constexpr int kDefaultMaxAnswerDepth = 64;

    // An answer whose arrays and objects nest deeper than `maxAnswerDepth` is refused while it
    // parses, before any caller walks it (copies, dumps and destructions recurse).
    explicit JsonRequestManager(std::string baseAddress, int maxAnswerDepth = kDefaultMaxAnswerDepth);
    // Cancels the requests still running: their blocks never run.
    ~JsonRequestManager();
    JsonRequestManager(const JsonRequestManager&) = delete;
    JsonRequestManager& operator=(const JsonRequestManager&) = delete;

    // `url` is absolute; `parameters` an object or null.
    void GET(const std::string& url, const nlohmann::json& parameters, Success success, Failure failure);
    void POST(const std::string& url, const nlohmann::json& parameters, Success success, Failure failure);

    const std::string& BaseAddress() const { return m_BaseAddress; }
    // Requests started whose completion has not run.
    size_t RunningRequestCount() const;

    // "en-GB;q=1, fr;q=0.9": the first six preferred languages, each weighted 0.1 less.
    static std::string AcceptLanguageHeader();
    // "<executable>/<version> (<model>; iOS <system version>; Scale/<scale>)".
    static std::string UserAgentHeader();
    // The parameters as a query: "name=value" pairs by name, percent-encoded, joined by "&".
    static std::string QueryString(const nlohmann::json& parameters);
    // Reads a response into the answer; false with the reason otherwise.
    static bool ReadAnswer(int64_t status, const std::string& contentType, const std::string& body,
        nlohmann::json& answer, JsonRequestError& error, int maxDepth = kDefaultMaxAnswerDepth);

    struct Running;
    struct State;

private:
    void Start(const char* method, std::string url, std::string body, bool jsonBody, Success success, Failure failure);

    std::string m_BaseAddress;
    std::shared_ptr<State> m_State;
};
