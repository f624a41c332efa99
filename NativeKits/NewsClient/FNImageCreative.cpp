/*
 * Downloads a creative's image ahead of time and later shows it on a full-screen controller.
 * Initialisation starts the first download, whose end makes the creative ready; placing the image
 * asks the same downloader again and fills the given view.
 */
#include "NativeKits/NewsClient/FNImageCreative.h"

#include "NativeKits/NewsClient/FNJsonValues.h"
#include "NativeKits/NewsClient/FNUtils.h"
#include "NativeKits/NewsClient/FNVisualCreativeViewController.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/ImageDownloader.h"
#include "Platform/AppKit/UI/ImageView.h"
#include "Platform/AppKit/UI/ViewPresentation.h"

std::shared_ptr<FNImageCreative> FNImageCreative::creativeWithDictionary(const nlohmann::json& dictionary)
{
    return makeFromDictionary<FNImageCreative>(dictionary);
}

void FNImageCreative::initWithDictionary(const nlohmann::json& dictionary)
{
    FNCreative::initWithDictionary(dictionary);
    _url = FNTextValue(FNMember(dictionary, "image_url"));
    // Both the flag and the downloader are set before fetch(): it uses the pointer at once, and a
    // later reset could wipe out a completed download.
    _downloadComplete = false;
    _downloader = &ImageDownloader::Shared();
    fetch();
}

void FNImageCreative::fetch()
{
    ImageDownloadRequest request;
    request.url = _url.value_or("");
    request.highPriority = true;
    request.continueInBackground = true;
    request.useURLCache = true;
    // The base class supplies weak_from_this, so the handler gets an FNCreative and casts it back;
    // the cast holds because the pointer came from this object.
    std::weak_ptr<FNCreative> self = weak_from_this();
    _downloader->Download(request,
        [self](bool)
        {
            if (const std::shared_ptr<FNCreative> creative = self.lock())
                static_cast<FNImageCreative&>(*creative)._downloadComplete = true;
        });
}

void FNImageCreative::placeImageInView(const std::shared_ptr<ImageView>& imageView)
{
    ImageDownloadRequest request;
    request.url = _url.value_or("");
    request.useURLCache = true;
    std::weak_ptr<FNCreative> self = weak_from_this();
    // View and creative are held weakly and checked apart: if only the creative is gone, the image
    // is still set and just the delegate call is skipped. A failed download changes nothing and
    // tells nobody.
    std::weak_ptr<ImageView> view = imageView;
    _downloader->Download(request,
        [self, view, url = request.url](bool downloaded)
        {
            const std::shared_ptr<ImageView> target = view.lock();
            if (!downloaded || target == nullptr)
                return;
            target->SetImage(url);
            const auto [width, height] = ImageDownloader::Shared().PixelSize(url);
            target->SetImagePixelSize(width, height);
            if (const std::shared_ptr<FNCreative> creative = self.lock())
            {
                if (const auto delegate = static_cast<FNImageCreative&>(*creative)._imageSetDelegate)
                    delegate->imageIsSet(url);
            }
        });
}

void FNImageCreative::show()
{
    // The base call comes first, so the view is started and the delegate told before the screen
    // appears.
    FNCreative::show();
    auto controller = std::make_shared<FNVisualCreativeViewController>();
    controller->initWithNibName("VisualCreative", FNUtils::newsBundle());
    // The controller receives its creative before viewDidLoad() is called by hand, so loading can
    // rely on it.
    controller->setCreative(shared_from_this());
    controller->viewDidLoad();
    PresentViewController(FernNewsClient::internal().viewController(), std::move(controller), true);
}
