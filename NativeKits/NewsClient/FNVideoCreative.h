#pragma once

#include "NativeKits/NewsClient/FNCreative.h"

#include <atomic>

// A creative shown as a video; ready once the video is in the client's cache.
class FNVideoCreative : public FNCreative
{
public:
    static std::shared_ptr<FNVideoCreative> creativeWithDictionary(const nlohmann::json& dictionary);
    void initWithDictionary(const nlohmann::json& dictionary) override;
    bool isReady() const override { return _videoCached.load(); }

    // Internal: removes what the cache folder holds beyond the current videos. Run on the
    // background queue at each effective session start.
    static void tidyVideoCacheDirectory();

    const std::optional<std::string>& url() const { return _url; }
    const std::optional<std::string>& fileUrl() const { return _fileUrl; }

private:
    friend class FNCreative;
    FNVideoCreative() = default;

    std::optional<std::string> _url;
    std::optional<std::string> _fileUrl;
    std::atomic<bool> _videoCached {false};
};
