/*
 * Turns keyboard events into notifications, carrying the frame as text because the user
 * information holds it that way; ParseKeyboardFrame is the receiving side of FormatKeyboardFrame.
 */
#include "Platform/AppKit/UI/SystemKeyboard.h"

#include "Platform/AppKit/NotificationCenter.h"

#include <cstdio>

std::string FormatKeyboardFrame(const Rect& frame)
{
    char text[128];
    // Seventeen significant digits let a finite double survive the round trip exactly.
    std::snprintf(text, sizeof(text), "%.17g %.17g %.17g %.17g", frame.x, frame.y, frame.width, frame.height);
    return text;
}

bool ParseKeyboardFrame(const std::string& text, Rect& frame)
{
    Rect parsed;
    char extra = 0;
    // The trailing %c catches leftovers: "0 0 320 216" converts 4 items and passes, while "0 0 320
    // 216 x" converts 5 and is refused.
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf %c", &parsed.x, &parsed.y, &parsed.width, &parsed.height, &extra) != 4)
        return false;
    frame = parsed;
    return true;
}

void SystemKeyboardDidShow(const Rect& endFrame)
{
    PostNotification(kKeyboardDidShowNotification, nullptr, {{kKeyboardFrameEndUserInfoKey, FormatKeyboardFrame(endFrame)}});
}

void SystemKeyboardDidChangeFrame(const Rect& endFrame)
{
    PostNotification(
        kKeyboardDidChangeFrameNotification, nullptr, {{kKeyboardFrameEndUserInfoKey, FormatKeyboardFrame(endFrame)}});
}

// Carries no frame, so observers must not expect the end-frame key here.
void SystemKeyboardWillHide()
{
    PostNotification(kKeyboardWillHideNotification, nullptr, {});
}
