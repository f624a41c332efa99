#pragma once

#include "Platform/AppKit/UI/View.h"

#include <functional>
#include <string>

// Button types as the platform numbers them.
inline constexpr int kButtonTypeCustom = 0;
inline constexpr int kButtonTypeRoundedRect = 1;

// A push button with a title for the normal state and one touch-up-inside action. The stand-in
// has no touches to track: tests tap it. Main thread only.
class Button : public View
{
public:
    explicit Button(int buttonType, const Rect& frame = Rect {})
        : View(frame)
        , m_ButtonType(buttonType)
    {
    }

    int ButtonType() const { return m_ButtonType; }
    const std::string& Title() const { return m_Title; }
    void SetTitle(const std::string& title) { m_Title = title; }
    void SetTouchUpInsideAction(std::function<void()> action) { m_Action = std::move(action); }
    bool HasTouchUpInsideAction() const { return m_Action != nullptr; }

    // A tap: runs the action when one is set.
    void SendTouchUpInside()
    {
        if (m_Action)
            m_Action();
    }

private:
    int m_ButtonType;
    std::string m_Title;
    std::function<void()> m_Action;
};
