#pragma once

#include "NativeKits/NewsClient/FNCreative.h"

#include <atomic>

class ImageDownloader;
class ImageView;

// Told when the creative's image is in place.
class FNImageCreativeImageSetDelegate
{
public:
    virtual ~FNImageCreativeImageSetDelegate() = default;
    virtual void imageIsSet(const std::string& imageUrl) = 0;
};

// A creative shown as a full-screen image; ready once its download ended, whatever its outcome.
class FNImageCreative : public FNCreative
{
public:
    static std::shared_ptr<FNImageCreative> creativeWithDictionary(const nlohmann::json& dictionary);
    void initWithDictionary(const nlohmann::json& dictionary) override;
    bool isReady() const override { return _downloadComplete.load(); }

    // Asks the shared downloader for the image (high priority, in the background, through the
    // URL cache).
    void fetch();
    // The base show, then the visual creative screen.
    void show() override;
    // Shows the image in the view through the image download cache; once it is set, the
    // image-set delegate hears of it. A view gone by then is left alone.
    void placeImageInView(const std::shared_ptr<ImageView>& imageView);
    // There is no placeholder: none.
    static const void* placeholderImage() { return nullptr; }

    const std::optional<std::string>& url() const { return _url; }
    void setImageSetDelegate(std::shared_ptr<FNImageCreativeImageSetDelegate> delegate)
    {
        _imageSetDelegate = std::move(delegate);
    }

private:
    friend class FNCreative;
    FNImageCreative() = default;

    std::optional<std::string> _url;
    std::atomic<bool> _downloadComplete {false};
    ImageDownloader* _downloader = nullptr;
    std::shared_ptr<FNImageCreativeImageSetDelegate> _imageSetDelegate;
};
