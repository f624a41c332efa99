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
    const bool downloaded = !m_Fail;
    DispatchToMainQueue([completion = std::move(completion), downloaded] { completion(downloaded); });
}

void ImageDownloader::ResetForTesting()
{
    m_Requests.clear();
    m_Fail = false;
}
