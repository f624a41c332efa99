#pragma once

#include "Platform/AppKit/UI/TextInputView.h"

class TextField;

// What a text field asks its delegate while the user edits.
class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    // The user replaces `length` units at `location` with `replacement`; false refuses it.
    virtual bool TextFieldShouldChangeCharacters(TextField&, size_t, size_t, const PlatformString&) { return true; }
    // The return key; the answer only tells the field whether to act on it.
    virtual bool TextFieldShouldReturn(TextField&) { return true; }
};

// The name posted, with the field as object, when a text field ends editing.
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

// A single-line text input.
class TextField : public TextInputView
{
public:
    using TextInputView::TextInputView;

    const PlatformString& Placeholder() const { return m_Placeholder; }
    void SetPlaceholder(const PlatformString& placeholder) { m_Placeholder = placeholder; }
    int BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(int style) { m_BorderStyle = style; }
    int ClearButtonMode() const { return m_ClearButtonMode; }
    void SetClearButtonMode(int mode) { m_ClearButtonMode = mode; }
    void SetDelegate(TextFieldDelegate* delegate) { m_Delegate = delegate; }

    // The user types the text at the caret; false when the delegate refuses it.
    bool TypeText(const PlatformString& text);
    // The user presses the return key.
    void PressReturn();
    // The system ends editing: the field resigns the keyboard and posts the end notification.
    void EndEditing();

private:
    PlatformString m_Placeholder;
    TextFieldDelegate* m_Delegate = nullptr;
    int m_BorderStyle = 0;
    int m_ClearButtonMode = 0;
};
