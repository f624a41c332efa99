#pragma once

#include "Platform/AppKit/PlatformString.h"
#include "Platform/AppKit/UI/View.h"

// The settings of a text input that shape the system keyboard.
struct TextInputTraits
{
    int keyboardType = 0;
    int autocorrectionType = 0;     // 0 default, 1 no, 2 yes
    int autocapitalizationType = 2; // 0 none, 1 words, 2 sentences, 3 all characters
    int keyboardAppearance = 0;     // 0 default, 1 alert
    int returnKeyType = 0;          // 0 default, 9 done
    bool secureTextEntry = false;
};

// A view that edits text with the system keyboard: the text field and the text view share the
// text, its selection and the traits. The selection is a range of UTF-16 units; a new text puts
// the caret at its end.
class TextInputView : public View
{
public:
    using View::View;

    const PlatformString& Text() const { return m_Text; }
    virtual void SetText(const PlatformString& text);
    TextInputTraits& Traits() { return m_Traits; }
    const TextInputTraits& Traits() const { return m_Traits; }
    double FontSize() const { return m_FontSize; }
    void SetFontSize(double size) { m_FontSize = size; }

    // The whole document selected, as the range from its beginning to its end.
    void SelectAll();
    size_t SelectionStart() const { return m_SelectionStart; }
    size_t SelectionLength() const { return m_SelectionLength; }
    // Replaces the selection with the text and puts the caret after it.
    void InsertText(const PlatformString& text);

private:
    PlatformString m_Text;
    TextInputTraits m_Traits;
    size_t m_SelectionStart = 0;
    size_t m_SelectionLength = 0;
    double m_FontSize = 17.0;
};
