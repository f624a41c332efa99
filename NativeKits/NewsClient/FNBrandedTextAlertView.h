#pragma once

#include "Platform/AppKit/UI/Button.h"
#include "Platform/AppKit/UI/Label.h"

#include <memory>

class FNTextCreative;

// The client's own alert for branded text creatives: a coloured header with the title, the
// message, and one or two buttons. Its outlets are the views of the "BrandedTextAlert" layout,
// which it owns. Main thread.
class FNBrandedTextAlertView : public View
{
public:
    FNBrandedTextAlertView();

    const std::shared_ptr<FNTextCreative>& creative() const { return _creative; }
    // Stores the creative and shows its texts.
    void setCreative(std::shared_ptr<FNTextCreative> creative);
    void updateContent();

    Label* title() { return _title; }
    Label* message() { return _message; }
    Button* positiveButton() { return _positiveButton; }
    Button* negativeButton() { return _negativeButton; }
    View* headerBackground() { return _headerBackground; }
    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius) { _cornerRadius = radius; }

private:
    std::shared_ptr<FNTextCreative> _creative;
    Label* _title;
    Label* _message;
    Button* _positiveButton;
    Button* _negativeButton;
    View* _headerBackground;
    double _cornerRadius = 0.0;

    // The layout's views, owned here.
    View m_Header;
    Label m_Title;
    Label m_Message;
    Button m_PositiveButton {kButtonTypeCustom};
    Button m_NegativeButton {kButtonTypeCustom};
};
