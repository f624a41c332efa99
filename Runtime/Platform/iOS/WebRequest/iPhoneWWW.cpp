/*
 * Runs one web request for as long as its object lives. The constructor builds the handlers and
 * starts the transport at once, and the destructor aborts the transfer before it lets the handlers
 * go. In between, the download buffer calls back into the request to refresh the estimate and feed
 * the archive stream, while the getters read the stored results under the transport's lock.
 */
#include "Runtime/Platform/iOS/WebRequest/iPhoneWWW.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/Platform/iOS/WebRequest/iPhoneWWWHandlers.h"

double EstimateDownloadETA(uint64_t received, uint64_t expected, double startTime, double now)
{
    // An expected length of 0, or one smaller than what arrived, gives 0 here; the unsigned
    // subtraction alone would wrap to a huge number.
    const double remaining = expected > received ? double(expected - received) : 0.0;
    double elapsed = now - startTime;
    if (elapsed < 0.1)
        elapsed = 0.1;
    // Without any bytes there is no rate to divide by, so 0 also stands for "not known yet".
    if (received == 0)
        return 0.0;
    // With 250 of 1000 bytes received after 2 s, the rate is 125 bytes a second and the remaining
    // 750 take 6 s.
    return remaining / (double(received) / elapsed);
}

WWW* iPhoneWWW::Make(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool cached,
    const Hash128& version, uint32_t crc)
{
    return new iPhoneWWW(url, postData, postLength, headers, cached, version, crc);
}

iPhoneWWW::iPhoneWWW(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool cached,
    const Hash128& version, uint32_t crc)
    : WWW(cached, version, crc), m_Url(url != nullptr ? url : "")
{
    // Set before the transport starts, because UpdateETA measures from it as soon as data arrives.
    m_StartTime = GetMonotonicSeconds();
    // The sign test has to come before the cast, which would turn a negative length into a huge
    // one. Without a body the handler stays null, and that null selects GET below.
    if (postData != nullptr && postLength > 0)
        m_UploadHandler = new iPhoneWWWUploadHandler(*this, postData, uint64_t(postLength));
    m_DownloadBuffer = new iPhoneWWWDownloadBuffer(*this);
    // The target points at members of this object, so both pointers must be in place before Start
    // and the object must outlive the transfer.
    m_ResponseTarget.status = &m_Status;
    m_ResponseTarget.headers = &m_ResponseHeaders;
    m_Transport.Start(m_Url.c_str(), m_UploadHandler != nullptr ? WebRequestTransport::kVerbPost : WebRequestTransport::kVerbGet,
        "", -1, &headers, m_UploadHandler, m_DownloadBuffer, &m_ResponseTarget);
}

iPhoneWWW::~iPhoneWWW()
{
    // Once the abort returns no hook touches the handlers again.
    m_Transport.AbortWithoutMarking();
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Release();
    m_DownloadBuffer->Release();
}

const uint8_t* iPhoneWWW::GetData()
{
    Mutex::ScopedLock lock(m_Transport.GetLock());
    return m_DownloadBuffer->GetData();
}

size_t iPhoneWWW::GetSize()
{
    Mutex::ScopedLock lock(m_Transport.GetLock());
    return m_DownloadBuffer->GetDataLength();
}

double iPhoneWWW::GetETA()
{
    Mutex::ScopedLock lock(m_Transport.GetLock());
    // A complete buffer reports 0 whatever the last estimate was.
    return m_DownloadBuffer->IsComplete() ? 0.0 : m_ETA;
}

void iPhoneWWW::UpdateETA(uint64_t received, uint64_t expected)
{
    m_ETA = EstimateDownloadETA(received, expected, m_StartTime, GetMonotonicSeconds());
}

float iPhoneWWW::GetProgress()
{
    Mutex::ScopedLock lock(m_Transport.GetLock());
    return m_DownloadBuffer->GetProgress();
}

float iPhoneWWW::GetUploadProgress()
{
    Mutex::ScopedLock lock(m_Transport.GetLock());
    // Once response data has begun the upload counts as finished, even if the last reported
    // fraction was below 1.
    return m_DataStarted ? 1.0f : float(m_UploadProgress);
}

CoreString iPhoneWWW::GetError()
{
    // A transport error takes precedence; the base class is asked only when there is none.
    CoreString error = m_Transport.GetErrorText();
    if (!error.empty())
        return error;
    return WWW::GetError();
}

CoreString iPhoneWWW::GetResponseHeaders()
{
    Mutex::ScopedLock lock(m_Transport.GetLock());
    return FormatResponseHeaders(m_ResponseHeaders);
}

bool iPhoneWWW::IsDownloadComplete()
{
    Mutex::ScopedLock lock(m_Transport.GetLock());
    return m_DownloadBuffer->IsComplete();
}

void iPhoneWWW::BlockUntilDone()
{
    // The transfer is waited for first because its handlers feed the archive stream that the
    // second wait is for.
    m_Transport.Wait();
    BlockUntilArchiveStreamDone();
}

bool iPhoneWWW::IsTransferDone()
{
    // An abort ends the transfer even though the buffer may never complete; otherwise the
    // transport and the buffer must both have finished.
    return m_Transport.IsAborted() || (m_Transport.IsDone() && IsDownloadComplete());
}

int64_t iPhoneWWW::GetStatusCode()
{
    Mutex::ScopedLock lock(m_Transport.GetLock());
    return m_Status.GetStatusCode();
}
