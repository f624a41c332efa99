#pragma once

#include "Runtime/Serialization/WWW/WWW.h"

#include <string>

// A request for tests that transfers nothing: its bytes, completion, kind and access policy are
// set by the test. Shared by the test programs of the libraries that use requests; counts the
// live ones so a test can see that every reference was released.
class StubWWW : public WWW
{
public:
    explicit StubWWW(bool cached = false, uint32_t crc = 0)
        : WWW(cached, Hash128(), crc)
    {
        ++LiveCount();
    }

    static int& LiveCount()
    {
        static int count = 0;
        return count;
    }

    const uint8_t* GetData() override { return reinterpret_cast<const uint8_t*>(bytes.data()); }
    const uint8_t* GetPartialData() override { return GetData(); }
    size_t GetSize() override { return bytes.size(); }
    size_t GetPartialSize() override { return bytes.size(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override { ++locks; }
    void UnlockPartialData() override { --locks; }
    void Cancel() override { ++cancels; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    float GetUploadProgress() override { return done ? 1.0f : 0.0f; }
    CoreString GetUrl() override { return url.c_str(); }
    bool IsDownloadComplete() override { return done; }
    void BlockUntilDone() override { }
    int GetSecurityPolicy() override { return policy; }
    int GetType() override { return type; }
    bool IsTransferDone() override { return done; }
    CoreString GetResponseHeaders() override { return responseHeaders.c_str(); }

    std::string bytes;
    std::string responseHeaders;
    std::string url = "http://stub/";
    bool done = false;
    int type = 1;
    int policy = 1;
    int locks = 0;
    int cancels = 0;

protected:
    ~StubWWW() override { --LiveCount(); }
};
