#include "Platform/Http/URLDataTask.h"

#include "Platform/Http/HttpConnection.h"

#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// Filled by the connection's hooks; `stopped` (under `lock`) ends the wait of the task's thread,
// which then aborts the transfer: a hook cannot abort its own connection.
struct TaskRecord
{
    const URLDataTaskBody* body = nullptr;
    URLDataTaskResult result;
    uint64_t received = 0;
    bool failed = false;
    std::mutex lock;
    std::condition_variable changed;
    bool stopped = false;

    void Stop(const std::string& error)
    {
        failed = true;
        result.error = error;
        std::lock_guard<std::mutex> guard(lock);
        stopped = true;
        changed.notify_all();
    }
};

void OnResponse(void* udata, int64_t status, uint64_t, const char* headerBlock)
{
    static_cast<TaskRecord*>(udata)->result.response = URLResponse::FromHeaderBlock(status, headerBlock);
}

void OnData(void* udata, const void* bytes, size_t length, uint64_t)
{
    TaskRecord& record = *static_cast<TaskRecord*>(udata);
    if (record.failed)
        return;
    record.received += length;
    if (record.received > record.body->maxBytes)
        return record.Stop("the body is larger than " + std::to_string(record.body->maxBytes) + " bytes");
    const char* chunk = static_cast<const char*>(bytes);
    if (!record.body->sink)
        record.result.body.append(chunk, length);
    else if (!record.body->sink(chunk, length))
        record.Stop("the body could not be stored");
}

void OnError(void* udata, int64_t code, const char* message)
{
    // Error statuses are reported here too; a data task hands those over as responses.
    if (code >= 100 && code <= 599)
        return;
    TaskRecord& record = *static_cast<TaskRecord*>(udata);
    if (record.failed)
        return;
    record.failed = true;
    record.result.error = message != nullptr && *message != '\0' ? message : "the request failed";
}

void OnFinished(void* udata)
{
    TaskRecord& record = *static_cast<TaskRecord*>(udata);
    std::lock_guard<std::mutex> guard(record.lock);
    record.stopped = true;
    record.changed.notify_all();
}
void OnBodySent(void*, uint64_t) { }

constexpr WWWConnectionHooks kTaskHooks {&OnResponse, &OnData, &OnError, &OnFinished, &OnBodySent};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::optional<std::string> URLResponse::HeaderField(const std::string& name) const
{
    for (const auto& [field, value] : headerFields)
    {
        if (strcasecmp(field.c_str(), name.c_str()) == 0)
            return value;
    }
    return std::nullopt;
}

URLResponse URLResponse::FromHeaderBlock(int64_t status, const char* headerBlock)
{
    URLResponse response;
    response.statusCode = status;
    response.isHttp = headerBlock != nullptr;
    if (headerBlock == nullptr)
        return response;
    const std::string block = headerBlock;
    size_t at = block.find('\n'); // past the status line
    while (at != std::string::npos && at + 1 < block.size())
    {
        const size_t start = at + 1;
        const size_t end = block.find('\n', start);
        const std::string line = block.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && colon > 0)
            response.headerFields.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
        at = end;
    }
    return response;
}

URLDataTaskResult RunURLDataTask(const std::string& method, const std::string& url, const URLDataTaskBody& body)
{
    TaskRecord record;
    record.body = &body;
    // On a thread of the task's own, ended before the result is handed back: the TLS library
    // keeps per-thread state for the threads that use it (the first one initialises it), and a
    // long-lived caller such as the background queue would end only after that library's clean-up
    // at exit, leaving the state behind.
    std::thread task(
        [&]
        {
            const WWWConnectionHeaders headers;
            HttpConnection* connection
                = WWWConnectionCreate(kTaskHooks, &record, method.c_str(), &headers, url.c_str());
            WWWConnectionStart(connection, nullptr, 0);
            {
                std::unique_lock<std::mutex> guard(record.lock);
                while (!record.stopped && !WWWConnectionIsDone(connection))
                    record.changed.wait_for(guard, std::chrono::milliseconds(50));
            }
            // Finished, or stopped by a hook: what is still running is cut short.
            WWWConnectionAbort(connection);
            WWWConnectionDestroy(connection);
        });
    task.join();
    if (!record.failed && record.result.response.statusCode == 0)
        record.result.error = "no response";
    return std::move(record.result);
}
