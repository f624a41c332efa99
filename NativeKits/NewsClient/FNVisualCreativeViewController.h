#pragma once

#include "NativeKits/NewsClient/FNBrandedScreenController.h"
#include "NativeKits/NewsClient/FNVisualView.h"
#include "Platform/AppKit/UI/Button.h"
#include "Platform/AppKit/UI/ImageView.h"

#include <memory>
#include <optional>
#include <string>

class FNCreative;

// The screen of image and video creatives: a centred card over a dimmed background, the visual
// fitted between the margins, the header and the footer. Branded creatives get their two buttons
// in the header and footer, the others only a close button. Main thread.
class FNVisualCreativeViewController : public FNBrandedScreenController
{
public:
    // A layout constraint as far as the card's fitting reads and sets it.
    struct LayoutConstraint
    {
        double constant = 0.0;
    };

    ~FNVisualCreativeViewController() override;

    // Builds the view of the layout of that name ("VisualCreative"); any other leaves the
    // controller without a view.
    void initWithNibName(const std::string& nibName, const std::optional<std::string>& bundle);
    // Set the creative first.
    void viewDidLoad();

    void positiveTouched();
    void negativeTouched();
    // Pauses or stops the video.
    void stop();
    void moviePlayerSizeReady(const void* notificationObject);
    void imageIsSet(const std::string& imageUrl);
    // Sizes the card to the visual once its size is known.
    void updateViewConstraints();

    // The size of content of that many pixels fitted into the view: at the main screen's scale,
    // shrunk (never enlarged) to fit between the margins, below the header and above the footer;
    // landscape with a portrait-shaped frame is turned first. Single precision, as laid out.
    Rect getFrameSizeFittingContentSize(double pixelWidth, double pixelHeight, const View& inView) const;
    Rect getFrameSizeForImage(double pixelWidth, double pixelHeight, const View& inView) const
    {
        return getFrameSizeFittingContentSize(pixelWidth, pixelHeight, inView);
    }
    Rect getFrameSizeForVideoSize(double pixelWidth, double pixelHeight, const View& inView) const
    {
        return getFrameSizeFittingContentSize(pixelWidth, pixelHeight, inView);
    }

    const std::shared_ptr<FNCreative>& creative() const { return _creative; }
    void setCreative(std::shared_ptr<FNCreative> creative) { _creative = std::move(creative); }

    FNVisualView* visualView() const { return m_View.get(); }
    const std::shared_ptr<ImageView>& imageView() const { return _imageView; }
    View* videoView() const { return _videoView; }
    View* header() const { return _header; }
    View* footer() const { return _footer; }
    Button* closeButton() const { return _closeButton; }
    Button* positiveButton() const { return _positiveButton; }
    Button* negativeButton() const { return _negativeButton; }

    LayoutConstraint _visualWidthConstraint;
    LayoutConstraint _visualHeightConstraint;
    LayoutConstraint _visualLeadingSpaceConstraint;
    LayoutConstraint _headerHeightConstraint;
    LayoutConstraint _footerHeightConstraint;

private:
    class ImageSetForwarder;

    void buildLayout();
    // Stops the video, then reports the outcome once the screen is gone.
    void dismissWithOutcome(bool positive);
    void showVideo();
    // The fitted size of the creative's visual; none while it is unknown.
    std::optional<Rect> fittedVisualSize();
    std::optional<Rect> fittedVideoSize();

    std::unique_ptr<FNVisualView> m_View;
    std::shared_ptr<ImageView> _imageView;
    View* _videoView = nullptr;
    View* _header = nullptr;
    View* _footer = nullptr;
    Button* _closeButton = nullptr;
    Button* _positiveButton = nullptr;
    Button* _negativeButton = nullptr;
    std::shared_ptr<FNCreative> _creative;
    // The layout's other views, owned here.
    std::vector<std::unique_ptr<View>> m_LayoutViews;
    int m_SizeObserver = 0;
};
