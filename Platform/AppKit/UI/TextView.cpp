/*
 * Lets the delegate veto editing before the base class takes first responder status.
 */
#include "Platform/AppKit/UI/TextView.h"

bool TextView::BecomeFirstResponder()
{
    if (m_Delegate != nullptr && !m_Delegate->TextViewShouldBeginEditing(*this))
        return false;
    return TextInputView::BecomeFirstResponder();
}
