#pragma once

#include "Platform/AppKit/UI/TextInputView.h"

class TextView;

class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;
    // The view is about to take the keyboard; false keeps it from editing.
    virtual bool TextViewShouldBeginEditing(TextView&) { return true; }
};

// A multi-line text input; the accessory view rides above the keyboard while it edits.
class TextView : public TextInputView
{
public:
    using TextInputView::TextInputView;

    void SetDelegate(TextViewDelegate* delegate) { m_Delegate = delegate; }
    View* InputAccessoryView() const { return m_InputAccessoryView; }
    void SetInputAccessoryView(View* view) { m_InputAccessoryView = view; }

    bool BecomeFirstResponder() override;
    // The user types the text at the caret.
    void TypeText(const PlatformString& text) { InsertText(text); }

private:
    TextViewDelegate* m_Delegate = nullptr;
    View* m_InputAccessoryView = nullptr;
};
