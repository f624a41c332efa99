#pragma once

#include "Runtime/Platform/iOS/WebRequest/ResponseHeaderMap.h"
#include "Runtime/Platform/iOS/WebRequest/StatusHelper.h"
#include "Runtime/Platform/iOS/WebRequest/WebRequestTransport.h"
#include "Runtime/Serialization/WWW/WWW.h"

class iPhoneWWWDownloadBuffer;
class iPhoneWWWUploadHandler;

// This platform's web request: an upload handler with the body (when there is one), a download
// buffer for the response and the transport that moves them, started when it is made. Readers on
// the main thread take the transport's lock, which the connection's hooks hold while they write.
class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool cached,
        const Hash128& version, uint32_t crc);

    // The creator WWW::Create uses on this platform.
    static WWW* Make(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool cached,
        const Hash128& version, uint32_t crc);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    size_t GetSize() override;
    size_t GetPartialSize() override { return GetSize(); }
    double GetETA() override;
    void LockPartialData() override { m_Transport.GetLock().Lock(); }
    void UnlockPartialData() override { m_Transport.GetLock().Unlock(); }
    void Cancel() override { m_Transport.Abort(); }
    float GetProgress() override;
    float GetUploadProgress() override;
    CoreString GetError() override;
    CoreString GetUrl() override { return m_Url; }
    CoreString GetResponseHeaders() override;
    bool IsDownloadComplete() override;
    void BlockUntilDone() override;
    int GetType() override { return 1; }
    bool IsTransferDone() override;

    // The response's status (0 before one arrived).
    int64_t GetStatusCode();
    WebRequestTransport& GetTransport() { return m_Transport; }

    // From the handlers, on the connection's thread under the transport's lock.
    void DataArrived(bool final) { FeedArchiveStream(final); }
    void OnDataStarted() { m_DataStarted = true; }
    void UpdateETA(uint64_t received, uint64_t expected);
    void SetUploadProgress(double progress) { m_UploadProgress = progress; }

protected:
    ~iPhoneWWW() override;

private:
    iPhoneWWWUploadHandler* m_UploadHandler = nullptr;
    iPhoneWWWDownloadBuffer* m_DownloadBuffer = nullptr;
    WebResponseTarget m_ResponseTarget;
    CoreString m_Url;
    StatusHelper m_Status;
    ResponseHeaderMap m_ResponseHeaders;
    WebRequestTransport m_Transport;
    double m_StartTime = 0.0;
    double m_ETA = 0.0;
    double m_UploadProgress = 0.0;
    bool m_DataStarted = false;
};

// Seconds until the rest arrives at the average rate since the start (elapsed at least 0.1 s).
double EstimateDownloadETA(uint64_t received, uint64_t expected, double startTime, double now);
