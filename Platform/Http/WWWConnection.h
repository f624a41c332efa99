#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class HttpConnection;

// What a connection calls back into, on its worker thread and in this order: the response (once,
// for the final response after redirects), data chunks and upload progress, then finished; a
// failure reports an error before finished. `udata` is the caller's record, never owned. No hook
// runs once WWWConnectionAbort or WWWConnectionDestroy has returned.
struct WWWConnectionHooks
{
    // headerBlock: "Status: HTTP/1.1 <code> <text>\n" then "<name>: <value>\n" per header; null
    // for responses that are not HTTP (file URLs).
    void (*onResponse)(void* udata, int64_t status, uint64_t expectedLength, const char* headerBlock);
    void (*onData)(void* udata, const void* bytes, size_t length, uint64_t expectedLength);
    void (*onError)(void* udata, int64_t code, const char* message);
    void (*onFinished)(void* udata);
    void (*onBodySent)(void* udata, uint64_t totalBytesWritten);
};

// Request headers in the order they are sent.
using WWWConnectionHeaders = std::vector<std::pair<std::string, std::string>>;

// The plain functions through which the engine runs one HTTP(S) request. Engine thread only;
// the hooks run on the connection's worker.
HttpConnection* WWWConnectionCreate(const WWWConnectionHooks& hooks, void* udata, const char* method,
    const WWWConnectionHeaders* headers, const char* url);
// Copies the body (none when length is 0) and starts the transfer on a new worker thread.
void WWWConnectionStart(HttpConnection* connection, const void* body, size_t length);
// Completion was signalled: finished, failed or aborted. Every hook has run by then.
bool WWWConnectionIsDone(HttpConnection* connection);
// Blocks until completion; at once when it was signalled already or the connection never started.
void WWWConnectionWait(HttpConnection* connection);
// Cancels the transfer and signals completion; waits for a hook that is running to return.
void WWWConnectionAbort(HttpConnection* connection);
// Cancels, waits for the worker to end and frees the connection.
void WWWConnectionDestroy(HttpConnection* connection);
