#pragma once

#include "Platform/AppKit/UI/View.h"

// The card of the visual creative screen: its corner radius and its header's background, as the
// "VisualCreative" layout sets them.
class FNVisualView : public View
{
public:
    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius) { _cornerRadius = radius; }
    View* headerBackground() const { return _headerBackground; }
    void setHeaderBackground(View* view) { _headerBackground = view; }

private:
    double _cornerRadius = 0.0;
    View* _headerBackground = nullptr; // one of the card's own subviews
};
