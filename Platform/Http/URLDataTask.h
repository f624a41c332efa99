#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a data task received before its body: the status and header fields of an HTTP response;
// a response that is not HTTP (a file URL) has no header fields.
struct URLResponse
{
    bool isHttp = false;
    int64_t statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headerFields; // in the order received

    // The first field of that name (ASCII case ignored), or none.
    std::optional<std::string> HeaderField(const std::string& name) const;
    // Reads a connection's header block ("Status: ..." then "<name>: <value>" lines).
    static URLResponse FromHeaderBlock(int64_t status, const char* headerBlock);
};

// The outcome of a data task: an error text (empty on success), the response and the whole body.
struct URLDataTaskResult
{
    std::string error;
    URLResponse response;
    std::string body;
};

// The URL session with the default configuration: one request per task ("GET", "HEAD", ...),
// the body held in memory, the completion run on the session's own thread for that task (never
// the main thread). Tasks still running when the process ends are waited for. Thread-safe.
void StartURLDataTask(std::string method, std::string url, std::function<void(const URLDataTaskResult&)> completion);
// Blocks until every task started before the call has run its completion (tests, benchmarks).
void WaitForURLDataTasks();
// Runs one request on the calling thread and returns what a task's completion would receive.
URLDataTaskResult RunURLDataTask(const std::string& method, const std::string& url);
