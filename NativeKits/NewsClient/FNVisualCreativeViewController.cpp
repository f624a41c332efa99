/*
 * Builds the card for an image or video creative, fits the visual into the room left on it and
 * turns touches into the creative's positive or negative action. initWithNibName() and
 * setCreative() come before viewDidLoad(), which picks the view for the creative's type and starts
 * a video. updateViewConstraints() does the sizing and runs again when an image or a movie's size
 * arrives later. The constraints link the steps: the layout sets margin, header and footer, and
 * the fitting reads them and sets width and height.
 */
#include "NativeKits/NewsClient/FNVisualCreativeViewController.h"

#include "NativeKits/NewsClient/FNImageCreative.h"
#include "NativeKits/NewsClient/FNUtils.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MoviePlayerController.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"

#include <algorithm>
#include <cmath>

namespace
{
// The "VisualCreative" layout's values.
constexpr double kLayoutCornerRadius = 12.0;
constexpr double kLayoutMargin = 10.0;
constexpr double kLayoutHeaderHeight = 40.0;
constexpr double kLayoutFooterHeight = 40.0;
} // namespace

// The creative keeps its image-set delegate; this one does not keep the screen, so that neither
// keeps the other alive.
class FNVisualCreativeViewController::ImageSetForwarder : public FNImageCreativeImageSetDelegate
{
public:
    explicit ImageSetForwarder(std::weak_ptr<FNBrandedScreenController> screen)
        : m_Screen(std::move(screen))
    {
    }
    void imageIsSet(const std::string& imageUrl) override
    {
        // The cast holds because updateViewConstraints() makes the forwarder from this
        // controller's own weak pointer. Once the screen is gone, the notice is dropped.
        if (const std::shared_ptr<FNBrandedScreenController> screen = m_Screen.lock())
            static_cast<FNVisualCreativeViewController&>(*screen).imageIsSet(imageUrl);
    }

private:
    std::weak_ptr<FNBrandedScreenController> m_Screen;
};

FNVisualCreativeViewController::~FNVisualCreativeViewController()
{
    // 0 means that no observer was added, as with images and player layers.
    if (m_SizeObserver != 0)
        RemoveNotificationObserver(m_SizeObserver);
}

void FNVisualCreativeViewController::initWithNibName(
    const std::string& nibName, const std::optional<std::string>& /*bundle*/)
{
    if (nibName == "VisualCreative")
        buildLayout();
}

void FNVisualCreativeViewController::buildLayout()
{
    m_View = std::make_unique<FNVisualView>();
    m_View->setCornerRadius(kLayoutCornerRadius);
    // The parent gets a plain pointer while m_LayoutViews owns the view. The returned pointer
    // stays valid as the vector grows, since only the owning pointers move, not the views.
    auto adopt = [this](std::unique_ptr<View> view, View* parent)
    {
        parent->AddSubview(view.get());
        m_LayoutViews.push_back(std::move(view));
        return m_LayoutViews.back().get();
    };
    auto button = [&](View* parent, std::function<void()> action)
    {
        auto made = std::make_unique<Button>(kButtonTypeCustom);
        made->SetTouchUpInsideAction(std::move(action));
        return static_cast<Button*>(adopt(std::move(made), parent));
    };
    _header = adopt(std::make_unique<View>(), m_View.get());
    m_View->setHeaderBackground(_header);
    // Held by a shared pointer and not in m_LayoutViews, because placeImageInView() is handed that
    // pointer.
    _imageView = std::make_shared<ImageView>();
    m_View->AddSubview(_imageView.get());
    _videoView = adopt(std::make_unique<View>(), m_View.get());
    _footer = adopt(std::make_unique<View>(), m_View.get());
    // The header's button declines, the footer's accepts; the close button declines too.
    _negativeButton = button(_header, [this] { negativeTouched(); });
    _positiveButton = button(_footer, [this] { positiveTouched(); });
    _closeButton = button(m_View.get(), [this] { negativeTouched(); });
    _visualLeadingSpaceConstraint.constant = kLayoutMargin;
    _headerHeightConstraint.constant = kLayoutHeaderHeight;
    _footerHeightConstraint.constant = kLayoutFooterHeight;
    SetView(m_View.get());
}

void FNVisualCreativeViewController::viewDidLoad()
{
    // Without a view the header, footer and button pointers used below are still null.
    if (m_View == nullptr)
        return;
    m_View->headerBackground()->SetLayerCornerRadius(m_View->cornerRadius());
    if (_creative != nullptr && _creative->branded())
    {
        _positiveButton->SetTitle(_creative->positiveText().value_or(""));
        // A branded creative without a negative text shows the positive button alone, as the close
        // button is hidden too.
        if (FNUtils::hasText(_creative->negativeText()))
            _negativeButton->SetTitle(*_creative->negativeText());
        else
            _negativeButton->SetHidden(true);
        _closeButton->SetHidden(true);
    }
    else
    {
        // The fitting subtracts these heights, so setting them to 0 gives the visual their room,
        // which hiding the views alone would not do: in a frame 480 high with margins of 10, the
        // visual may take 460 instead of 380.
        _headerHeightConstraint.constant = 0.0;
        _footerHeightConstraint.constant = 0.0;
        _header->SetHidden(true);
        _footer->SetHidden(true);
        _closeButton->SetHidden(false);
    }
    if (auto* image = dynamic_cast<FNImageCreative*>(_creative.get()); image != nullptr && _imageView != nullptr)
    {
        image->placeImageInView(_imageView);
        // This only takes the unused view off the card. It is still owned here, so _videoView
        // stays a valid pointer for the later null checks.
        _videoView->RemoveFromSuperview();
    }
    else if (dynamic_cast<FNVideoCreative*>(_creative.get()) != nullptr && _videoView != nullptr)
    {
        showVideo();
        _imageView->RemoveFromSuperview();
    }
}

void FNVisualCreativeViewController::showVideo()
{
    auto& video = static_cast<FNVideoCreative&>(*_creative);
    // preparePlayer() has left one kind of player at most; when it could make neither, nothing is
    // played.
    if (PlayerLayer* layer = video.videoPlayerLayer())
    {
        layer->AddToLayerOfView(_videoView);
        layer->GetPlayer()->SeekToTime(MediaTimeZero());
        layer->GetPlayer()->Play();
    }
    else if (MoviePlayerController* movie = video.moviePlayer())
    {
        _videoView->AddSubview(movie->GetView());
        // The observer's block holds the screen weakly, so the registration does not keep the
        // screen from reaching its destructor, where the observer is removed.
        std::weak_ptr<FNBrandedScreenController> self = weak_from_this();
        m_SizeObserver = AddNotificationObserver(kMoviePlayerNaturalSizeAvailableNotification,
            [self](const Notification& notification)
            {
                if (const std::shared_ptr<FNBrandedScreenController> screen = self.lock())
                    static_cast<FNVisualCreativeViewController&>(*screen).moviePlayerSizeReady(notification.object);
            });
        movie->Play();
    }
}

void FNVisualCreativeViewController::positiveTouched()
{
    dismissWithOutcome(true);
}

void FNVisualCreativeViewController::negativeTouched()
{
    dismissWithOutcome(false);
}

void FNVisualCreativeViewController::dismissWithOutcome(bool positive)
{
    stop();
    // Held weakly by the block below: if the creative is gone by the time the block runs, neither
    // action is carried out.
    std::weak_ptr<FNCreative> creative = _creative;
    dismissSelf(
        [creative, positive]
        {
            if (const std::shared_ptr<FNCreative> alive = creative.lock())
                positive ? alive->doPositiveAction() : alive->doNegativeAction();
        });
}

void FNVisualCreativeViewController::stop()
{
    auto* video = dynamic_cast<FNVideoCreative*>(_creative.get());
    // For an image creative there is nothing to stop, so dismissal can call this whatever the
    // creative's type.
    if (video == nullptr || _videoView == nullptr)
        return;
    if (PlayerLayer* layer = video->videoPlayerLayer())
        layer->GetPlayer()->Pause();
    else if (MoviePlayerController* movie = video->moviePlayer())
        movie->Stop();
}

void FNVisualCreativeViewController::moviePlayerSizeReady(const void* notificationObject)
{
    auto* video = dynamic_cast<FNVideoCreative*>(_creative.get());
    // The notification may come from another movie player, so its object is compared by address
    // with this creative's own. The null check matters because a creative without a movie player
    // would otherwise match a notification without an object.
    if (video != nullptr && notificationObject != nullptr && notificationObject == video->moviePlayer())
        updateViewConstraints();
}

void FNVisualCreativeViewController::imageIsSet(const std::string& /*imageUrl*/)
{
    updateViewConstraints();
}

void FNVisualCreativeViewController::updateViewConstraints()
{
    if (_creative == nullptr || m_View == nullptr)
        return;
    if (auto* image = dynamic_cast<FNImageCreative*>(_creative.get()); image != nullptr && _imageView != nullptr)
    {
        if (_imageView->Image().empty())
        {
            // The delegate is set before the image is asked for, so a notice given during that
            // very call also reaches this screen. Until then the width and height constraints keep
            // their values; imageIsSet() comes back here to set them.
            image->setImageSetDelegate(
                std::make_shared<ImageSetForwarder>(std::weak_ptr<FNBrandedScreenController>(weak_from_this())));
            image->placeImageInView(_imageView);
            return;
        }
    }
    // The whole card is the fallback when no fitted size can be had, for instance while a movie's
    // size is unknown.
    Rect size {0.0, 0.0, m_View->Frame().width, m_View->Frame().height};
    if (const std::optional<Rect> fitted = fittedVisualSize())
        size = *fitted;
    _visualWidthConstraint.constant = size.width;
    _visualHeightConstraint.constant = size.height;
}

std::optional<Rect> FNVisualCreativeViewController::fittedVisualSize()
{
    ViewController* client = FernNewsClient::internal().viewController();
    // fittedVideoSize() uses the client's view without checking it again, so it relies on this
    // test having passed.
    if (client == nullptr || client->GetView() == nullptr)
        return std::nullopt;
    const View& container = *client->GetView();
    if (dynamic_cast<FNImageCreative*>(_creative.get()) != nullptr && _imageView != nullptr)
        return getFrameSizeForImage(_imageView->ImagePixelWidth(), _imageView->ImagePixelHeight(), container);
    if (dynamic_cast<FNVideoCreative*>(_creative.get()) != nullptr && _videoView != nullptr)
        return fittedVideoSize();
    return std::nullopt;
}

std::optional<Rect> FNVisualCreativeViewController::fittedVideoSize()
{
    auto& video = static_cast<FNVideoCreative&>(*_creative);
    const View& container = *FernNewsClient::internal().viewController()->GetView();
    if (PlayerLayer* layer = video.videoPlayerLayer())
    {
        double w = 0.0, h = 0.0;
        AffineTransform turn {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        PlayerItem* item = layer->GetPlayer()->CurrentItem();
        if (const AssetTrack* track = item != nullptr ? item->Asset()->FirstTrack(true) : nullptr)
        {
            w = track->naturalWidth;
            h = track->naturalHeight;
            // The transform's a, b, c and d turn the natural size. For a quarter turn with a 0, b
            // 1, c -1 and d 0, a track of 1920 by 1080 gives -1080 and 1920, so 1080 by 1920 is
            // fitted.
            turn = track->preferredTransform;
        }
        // A turned track maps to negative extents: its size is their magnitude.
        const Rect fitted = getFrameSizeForVideoSize(
            std::fabs(w * turn.a + h * turn.c), std::fabs(w * turn.b + h * turn.d), container);
        // The fitted size is used twice: here for the layer's own frame, and through the return
        // value for the constraints.
        layer->SetFrame(fitted);
        return fitted;
    }
    MoviePlayerController* movie = video.moviePlayer();
    // A height of 0 or less counts as not yet known; moviePlayerSizeReady() starts the fitting
    // again later.
    if (movie == nullptr || movie->NaturalHeight() <= 0.0)
        return std::nullopt;
    const Rect fitted = getFrameSizeForVideoSize(movie->NaturalWidth(), movie->NaturalHeight(), container);
    movie->GetView()->SetFrame(fitted);
    return fitted;
}

Rect FNVisualCreativeViewController::getFrameSizeFittingContentSize(
    double pixelWidth, double pixelHeight, const View& inView) const
{
    const float screenScale = PlatformMainScreen().scale;
    // A screen scale below 1 is taken as 1, so converting pixels to points never enlarges the
    // content.
    const float scale = screenScale > 1.0f ? screenScale : 1.0f;
    const float width = float(pixelWidth) / scale;
    const float height = float(pixelHeight) / scale;

    float frameWidth = float(inView.Frame().width);
    float frameHeight = float(inView.Frame().height);
    const int orientation = GetStatusBarOrientation();
    // For orientations other than 1 and 2, a frame of 320 by 480 is fitted as 480 by 320; one that
    // is already wide stays as it is.
    if (orientation != 1 && orientation != 2 && frameWidth < frameHeight)
        std::swap(frameWidth, frameHeight);

    const float margin = float(_visualLeadingSpaceConstraint.constant);
    const float header = float(_headerHeightConstraint.constant);
    const float footer = float(_footerHeightConstraint.constant);
    // One factor for both sides keeps the proportions, and the 1 in the list keeps small content
    // at its own size. At scale 2, 1280 by 720 pixels are 640 by 360 points. A frame of 320 by 480
    // with margins of 10 and a header and footer of 40 leaves 300 by 380, so the ratios are about
    // 2.13 and 0.95, and dividing by the larger gives 300 by 168.75.
    const float factor = std::max(
        {width / (frameWidth - 2.0f * margin), height / (frameHeight - 2.0f * margin - header - footer), 1.0f});
    return Rect {0.0, 0.0, double(width / factor), double(height / factor)};
}
