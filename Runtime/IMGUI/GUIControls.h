#pragma once

#include "Runtime/CoreServices/Math/Rectf.h"

class DisplayGUIState;
struct GUIContentData;
struct GUIStyle;

// The two controls whose logic is native: whether the button was clicked in this event.
bool DoGUIButton(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style);
void DoGUILabel(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style);

constexpr int kGUIButtonHint = 2001146706;
