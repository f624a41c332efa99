#pragma once

#include <functional>
#include <map>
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
    // The pixel size of the picture at the address, as a test gave it; 0 x 0 otherwise.
    std::pair<double, double> PixelSize(const std::string& url) const;
    void SetPixelSizeForTesting(const std::string& url, double width, double height);
    void SetDownloadsFailForTesting(bool fail) { m_Fail = fail; }
    void ResetForTesting();

private:
    std::vector<ImageDownloadRequest> m_Requests;
    std::map<std::string, std::pair<double, double>> m_PixelSizes;
    bool m_Fail = false;
};
