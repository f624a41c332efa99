#pragma once

#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/ViewController.h"

#include <memory>

class FNCreative;

// The screen of image and video creatives: a centred card over a dimmed background, the visual
// fitted between the margins, the header and the footer. Main thread.
class FNVisualCreativeViewController : public ViewController
{
public:
    // A layout constraint as far as the card's fitting reads and sets it.
    struct LayoutConstraint
    {
        double constant = 0.0;
    };

    bool PrefersStatusBarHidden() const override { return true; }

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

    LayoutConstraint _visualWidthConstraint;
    LayoutConstraint _visualHeightConstraint;
    LayoutConstraint _visualLeadingSpaceConstraint;
    LayoutConstraint _headerHeightConstraint;
    LayoutConstraint _footerHeightConstraint;

private:
    std::shared_ptr<FNCreative> _creative;
};
