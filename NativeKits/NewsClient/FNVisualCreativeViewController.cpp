#include "NativeKits/NewsClient/FNVisualCreativeViewController.h"

#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"

#include <algorithm>

Rect FNVisualCreativeViewController::getFrameSizeFittingContentSize(
    double pixelWidth, double pixelHeight, const View& inView) const
{
    const float screenScale = PlatformMainScreen().scale;
    const float scale = screenScale > 1.0f ? screenScale : 1.0f;
    const float width = float(pixelWidth) / scale;
    const float height = float(pixelHeight) / scale;

    float frameWidth = float(inView.Frame().width);
    float frameHeight = float(inView.Frame().height);
    const int orientation = GetStatusBarOrientation();
    if (orientation != 1 && orientation != 2 && frameWidth < frameHeight)
        std::swap(frameWidth, frameHeight);

    const float margin = float(_visualLeadingSpaceConstraint.constant);
    const float header = float(_headerHeightConstraint.constant);
    const float footer = float(_footerHeightConstraint.constant);
    const float factor = std::max(
        {width / (frameWidth - 2.0f * margin), height / (frameHeight - 2.0f * margin - header - footer), 1.0f});
    return Rect {0.0, 0.0, double(width / factor), double(height / factor)};
}
