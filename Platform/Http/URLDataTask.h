#pragma once

#include <cstddef>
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

// Where a data task's body goes. Without a sink the body is held whole in the result; with one,
// each chunk is handed to it as it arrives (on the connection's thread) and none is held. Either
// way the task stops with an error once the body passes `maxBytes`, or when the sink returns false.
struct URLDataTaskBody
{
    static constexpr uint64_t kDefaultMaxBytes = 16u << 20;

    std::function<bool(const char* bytes, size_t length)> sink;
    uint64_t maxBytes = kDefaultMaxBytes;
};

// One request of the URL session with the default configuration ("GET", "HEAD", ...) on the
// calling thread, never the main thread. Redirects are followed. Thread-safe.
URLDataTaskResult RunURLDataTask(const std::string& method, const std::string& url, const URLDataTaskBody& body = {});
