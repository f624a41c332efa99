/*
 * Plays the user's actions on a text field, asking the delegate where one is set and leaving the
 * editing to the base class.
 */
#include "Platform/AppKit/UI/TextField.h"

#include "Platform/AppKit/NotificationCenter.h"

bool TextField::TypeText(const PlatformString& text)
{
    // Asked before the edit, so a refusal leaves text and selection untouched.
    if (m_Delegate != nullptr && !m_Delegate->TextFieldShouldChangeCharacters(*this, SelectionStart(), SelectionLength(), text))
        return false;
    InsertText(text);
    return true;
}

void TextField::PressReturn()
{
    if (m_Delegate != nullptr)
        m_Delegate->TextFieldShouldReturn(*this);
}

void TextField::EndEditing()
{
    ResignFirstResponder();
    PostNotification(kTextFieldTextDidEndEditingNotification, this, {});
}
