#pragma once

#include "Platform/AppKit/UI/View.h"

#include <string>

// The system's on-screen keyboard as the application sees it: notifications on the default
// center, the keyboard's final rectangle (window coordinates) under the end-frame key of the user
// info, written "x y width height". The stand-in has no keyboard of its own: the program's input
// scripts or tests drive it through the functions below.
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

std::string FormatKeyboardFrame(const Rect& frame);
// False, leaving `frame` unchanged, for text that is not four numbers.
bool ParseKeyboardFrame(const std::string& text, Rect& frame);

void SystemKeyboardDidShow(const Rect& endFrame);
void SystemKeyboardDidChangeFrame(const Rect& endFrame);
void SystemKeyboardWillHide();
