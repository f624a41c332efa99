#pragma once

#include <functional>
#include <string>
#include <vector>

// The image download cache's shared downloader. This machine fetches no images: each request is
// recorded and completes on the main queue (the next drain), as a success unless a test made
// downloads fail. Main thread only.
struct ImageDownloadRequest
{
    std::string url;
    bool highPriority = false;
    bool continueInBackground = false;
    bool useURLCache = false;
};

class ImageDownloader
{
public:
    // The completion receives whether an image arrived.
    using Completion = std::function<void(bool downloaded)>;

    static ImageDownloader& Shared();

    void Download(const ImageDownloadRequest& request, Completion completion);

    const std::vector<ImageDownloadRequest>& Requests() const { return m_Requests; }
    void SetDownloadsFailForTesting(bool fail) { m_Fail = fail; }
    void ResetForTesting();

private:
    std::vector<ImageDownloadRequest> m_Requests;
    bool m_Fail = false;
};
