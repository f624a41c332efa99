#pragma once

#include "Platform/AppKit/UI/View.h"

#include <string>

// A view showing one line or more of text.
class Label : public View
{
public:
    using View::View;

    const std::string& Text() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }

private:
    std::string m_Text;
};
