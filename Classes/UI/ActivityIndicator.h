#pragma once

#include "Platform/AppKit/UI/ActivityIndicatorView.h"

// The loading indicator over the splash screen: at most one, centred in the view it is shown in.
class ActivityIndicator : public ActivityIndicatorView
{
public:
    using ActivityIndicatorView::ActivityIndicatorView;

    // Remembers the parent, joins it and starts spinning.
    void Show(View* parent);
    void LayoutSubviews() override;

private:
    View* m_Parent = nullptr;
};

// Only when none is shown and the style is 0 or more.
void ShowActivityIndicator(View* parent, int style);
void HideActivityIndicator();
// The indicator shown; null when none.
ActivityIndicator* GetActivityIndicator();
