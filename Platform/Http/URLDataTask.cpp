#include "Platform/Http/URLDataTask.h"

#include "Platform/Http/HttpConnection.h"

#include <strings.h>

#include <mutex>
#include <thread>

namespace
{
struct TaskRecord
{
    URLDataTaskResult result;
    bool failed = false;
};

void OnResponse(void* udata, int64_t status, uint64_t, const char* headerBlock)
{
    static_cast<TaskRecord*>(udata)->result.response = URLResponse::FromHeaderBlock(status, headerBlock);
}

void OnData(void* udata, const void* bytes, size_t length, uint64_t)
{
    static_cast<TaskRecord*>(udata)->result.body.append(static_cast<const char*>(bytes), length);
}

void OnError(void* udata, int64_t code, const char* message)
{
    // Error statuses are reported here too; a data task hands those over as responses.
    if (code >= 100 && code <= 599)
        return;
    TaskRecord& record = *static_cast<TaskRecord*>(udata);
    record.failed = true;
    record.result.error = message != nullptr && *message != '\0' ? message : "the request failed";
}

void OnFinished(void*) { }
void OnBodySent(void*, uint64_t) { }

constexpr WWWConnectionHooks kTaskHooks {&OnResponse, &OnData, &OnError, &OnFinished, &OnBodySent};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The threads of the tasks; joined when waited for and at exit. Lock: guards the list only.
class TaskThreads
{
public:
    ~TaskThreads() { JoinAll(); }

    void Add(std::thread thread)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Threads.push_back(std::move(thread));
    }

    void JoinAll()
    {
        for (;;)
        {
            std::vector<std::thread> threads;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                threads.swap(m_Threads);
            }
            if (threads.empty())
                return;
            for (std::thread& thread : threads)
                thread.join();
        }
    }

private:
    std::mutex m_Mutex;
    std::vector<std::thread> m_Threads;
};

TaskThreads& Threads()
{
    static TaskThreads threads;
    return threads;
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

URLDataTaskResult RunURLDataTask(const std::string& method, const std::string& url)
{
    TaskRecord record;
    const WWWConnectionHeaders headers;
    HttpConnection* connection = WWWConnectionCreate(kTaskHooks, &record, method.c_str(), &headers, url.c_str());
    WWWConnectionStart(connection, nullptr, 0);
    WWWConnectionWait(connection);
    WWWConnectionDestroy(connection);
    if (!record.failed && record.result.response.statusCode == 0)
        record.result.error = "no response";
    return std::move(record.result);
}

void StartURLDataTask(std::string method, std::string url, std::function<void(const URLDataTaskResult&)> completion)
{
    Threads().Add(std::thread(
        [method = std::move(method), url = std::move(url), completion = std::move(completion)]
        {
            const URLDataTaskResult result = RunURLDataTask(method, url);
            if (completion != nullptr)
                completion(result);
        }));
}

void WaitForURLDataTasks()
{
    Threads().JoinAll();
}
