/*
 * Edits the text and keeps the selection within it.
 */
#include "Platform/AppKit/UI/TextInputView.h"

void TextInputView::SetText(const PlatformString& text)
{
    m_Text = text;
    m_SelectionStart = m_Text.size();
    m_SelectionLength = 0;
}

void TextInputView::SelectAll()
{
    m_SelectionStart = 0;
    m_SelectionLength = m_Text.size();
}

// With "hello", start 1 and length 3, inserting "a" gives "hao" and caret 2. It changes the text
// directly, so an override of SetText is not called.
void TextInputView::InsertText(const PlatformString& text)
{
    const size_t start = m_SelectionStart < m_Text.size() ? m_SelectionStart : m_Text.size();
    const size_t available = m_Text.size() - start;
    m_Text.replace(start, m_SelectionLength < available ? m_SelectionLength : available, text);
    m_SelectionStart = start + text.size();
    m_SelectionLength = 0;
}
