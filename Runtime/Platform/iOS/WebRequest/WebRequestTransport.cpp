#include "Runtime/Platform/iOS/WebRequest/WebRequestTransport.h"

#include "Platform/Http/WWWConnection.h"
#include "Runtime/Platform/iOS/WebRequest/DownloadHandler.h"
#include "Runtime/Platform/iOS/WebRequest/ResponseHeaderMap.h"
#include "Runtime/Platform/iOS/WebRequest/StatusHelper.h"
#include "Runtime/Platform/iOS/WebRequest/UploadHandler.h"

#include <vector>

namespace
{
constexpr WWWConnectionHooks kWebRequestHooks {&WebRequestTransport::OnResponse, &WebRequestTransport::OnData,
    &WebRequestTransport::OnError, &WebRequestTransport::OnFinished, &WebRequestTransport::OnBodySent};

const char* WebRequestVerbName(int verb, const char* customVerb)
{
    switch (verb)
    {
    case WebRequestTransport::kVerbGet:
        return "GET";
    case WebRequestTransport::kVerbPost:
        return "POST";
    case WebRequestTransport::kVerbPut:
        return "PUT";
    case WebRequestTransport::kVerbHead:
        return "HEAD";
    case WebRequestTransport::kVerbCustom:
        return customVerb != nullptr ? customVerb : "";
    default:
        return "unknown";
    }
}

// 300-303, 305 and 307: the body of a response that is not the resource.
bool IsRedirectWithoutResource(int64_t status)
{
    return (status >= 300 && status <= 303) || status == 305 || status == 307;
}
} // namespace

WebRequestTransport::~WebRequestTransport()
{
    if (m_Connection != nullptr)
    {
        WWWConnectionDestroy(m_Connection);
        m_Connection = nullptr;
    }
}

int WebRequestTransport::Start(const char* url, int verb, const char* customVerb, int sentinel,
    const WWWHeaders* headers, UploadHandler* upload, DownloadHandler* download, const WebResponseTarget* target)
{
    if (m_Aborted.load() || m_Connection != nullptr)
        return kStartRefused;
    WWWConnectionHeaders connectionHeaders;
    if (headers != nullptr)
    {
        connectionHeaders.reserve(headers->size());
        for (const auto& [name, value] : *headers)
            connectionHeaders.emplace_back(std::string(name.c_str(), name.size()), std::string(value.c_str(), value.size()));
    }
    AttachHandlers(upload, download, target, sentinel);
    m_Connection = WWWConnectionCreate(
        kWebRequestHooks, this, WebRequestVerbName(verb, customVerb), headers != nullptr ? &connectionHeaders : nullptr, url);

    std::vector<uint8_t> body;
    if (upload != nullptr)
    {
        const uint64_t total = upload->GetBytesRemaining();
        body.resize(size_t(total));
        uint64_t read = 0;
        while (read < total)
        {
            const uint64_t wanted = total - read;
            const uint32_t got = upload->Read(body.data() + read, 1, wanted > 0xFFFFFFF0u ? 0xFFFFFFF0u : uint32_t(wanted));
            if (got == UploadHandler::kReadFailed)
                return kStartRefused;
            if (got == 0)
                break;
            read += got;
        }
        body.resize(size_t(read));
    }
    WWWConnectionStart(m_Connection, body.empty() ? nullptr : body.data(), body.size());
    return 0;
}

void WebRequestTransport::AttachHandlers(
    UploadHandler* upload, DownloadHandler* download, const WebResponseTarget* target, int sentinel)
{
    Mutex::ScopedLock lock(m_Lock);
    m_UploadHandler = upload;
    m_DownloadHandler = download;
    m_HasResponseTarget = target != nullptr;
    if (target != nullptr)
        m_ResponseTarget = *target;
    m_NotifyFinished = sentinel == -1 && download != nullptr;
}

void WebRequestTransport::Abort()
{
    if (m_Connection == nullptr)
        return;
    WWWConnectionAbort(m_Connection);
    m_Aborted.store(true);
}

void WebRequestTransport::AbortWithoutMarking()
{
    if (m_Connection != nullptr)
        WWWConnectionAbort(m_Connection);
}

void WebRequestTransport::Wait()
{
    if (m_Connection != nullptr)
        WWWConnectionWait(m_Connection);
}

bool WebRequestTransport::IsDone()
{
    return m_Connection != nullptr && WWWConnectionIsDone(m_Connection);
}

CoreString WebRequestTransport::GetErrorText()
{
    Mutex::ScopedLock lock(m_Lock);
    return m_ErrorText;
}

void WebRequestTransport::OnResponse(void* record, int64_t status, uint64_t expectedLength, const char* headerBlock)
{
    WebRequestTransport& transport = *static_cast<WebRequestTransport*>(record);
    Mutex::ScopedLock lock(transport.m_Lock);
    if (transport.m_HasResponseTarget)
    {
        transport.m_ResponseTarget.status->SetStatusCode(int64_t(int32_t(status)));
        if (headerBlock != nullptr)
            ParseResponseHeaders(headerBlock, *transport.m_ResponseTarget.headers);
    }
    if (expectedLength != 0 && transport.m_DownloadHandler != nullptr)
        transport.m_DownloadHandler->OnReceiveContentLength(expectedLength);
}

void WebRequestTransport::OnData(void* record, const void* bytes, size_t length, uint64_t expectedLength)
{
    WebRequestTransport& transport = *static_cast<WebRequestTransport*>(record);
    if (transport.m_Aborted.load())
        return;
    Mutex::ScopedLock lock(transport.m_Lock);
    const int64_t status = transport.m_HasResponseTarget ? transport.m_ResponseTarget.status->GetStatusCode() : -1;
    if (IsRedirectWithoutResource(status) || transport.m_DownloadHandler == nullptr)
        return;
    transport.m_DownloadHandler->OnReceiveContentLength(expectedLength);
    transport.m_DownloadHandler->OnReceiveData(static_cast<const uint8_t*>(bytes), length);
}

void WebRequestTransport::OnError(void* record, int64_t code, const char* message)
{
    WebRequestTransport& transport = *static_cast<WebRequestTransport*>(record);
    Mutex::ScopedLock lock(transport.m_Lock);
    if (transport.m_HasResponseTarget)
        transport.m_ResponseTarget.status->SetStatusCode(int64_t(int32_t(code)));
    if (message != nullptr)
        transport.m_ErrorText = message;
}

void WebRequestTransport::OnFinished(void* record)
{
    WebRequestTransport& transport = *static_cast<WebRequestTransport*>(record);
    Mutex::ScopedLock lock(transport.m_Lock);
    if (transport.m_NotifyFinished)
    {
        transport.m_NotifyFinished = false;
        if (transport.m_DownloadHandler != nullptr)
            transport.m_DownloadHandler->OnCompleteContent();
    }
    transport.m_DownloadHandler = nullptr;
}

void WebRequestTransport::OnBodySent(void* record, uint64_t totalBytesWritten)
{
    WebRequestTransport& transport = *static_cast<WebRequestTransport*>(record);
    Mutex::ScopedLock lock(transport.m_Lock);
    if (transport.m_UploadHandler != nullptr)
        transport.m_UploadHandler->OnBodySent(totalBytesWritten);
}
