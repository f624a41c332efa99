/*
 * Records each request and reports a preset outcome through the main queue, so a completion never
 * runs inside the download call itself.
 */
#include "Platform/AppKit/ImageDownloader.h"

#include "Platform/AppKit/MainQueue.h"

ImageDownloader& ImageDownloader::Shared()
{
    static ImageDownloader downloader;
    return downloader;
}

void ImageDownloader::Download(const ImageDownloadRequest& request, Completion completion)
{
    m_Requests.push_back(request);
    if (completion == nullptr)
        return;
    // The outcome is fixed at request time; changing the failure switch before the queue drains
    // does not affect it.
    const bool downloaded = !m_Fail;
    DispatchToMainQueue([completion = std::move(completion), downloaded] { completion(downloaded); });
}

void ImageDownloader::ResetForTesting()
{
    // Completions already queued still run after a reset.
    m_Requests.clear();
    m_PixelSizes.clear();
    m_Fail = false;
}

std::pair<double, double> ImageDownloader::PixelSize(const std::string& url) const
{
    const auto found = m_PixelSizes.find(url);
    return found != m_PixelSizes.end() ? found->second : std::pair<double, double> {0.0, 0.0};
}

void ImageDownloader::SetPixelSizeForTesting(const std::string& url, double width, double height)
{
    m_PixelSizes[url] = {width, height};
}
