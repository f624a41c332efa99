#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/Mono/Serialization/GUIStyle.h"

class DisplayGUIState;
class Texture;
struct GUIWindowRecord;

// What a control shows: its text (UTF-8) and image.
struct GUIContentData
{
    CoreString text;
    Texture* image = nullptr;
};

// Where the content of a style goes inside its content rectangle.
struct GUIContentPlacement
{
    Rectf imageRect;
    Rectf textRect;
    float totalWidth = 0.0f;
    float totalHeight = 0.0f;
};

// The tints of backgrounds (GUI colour x background colour) and of content (GUI colour x content
// colour); a disabled GUI halves their alpha.
ColorRGBAf GetGUIBackgroundTint(const DisplayGUIState& state);
ColorRGBAf GetGUIContentTint(const DisplayGUIState& state);

// The background of a state, null when it does not resolve to a texture.
Texture* GetStyleStateBackground(const GUIStyleState& state);
// The state a style draws: active beats keyboard focus, which beats hover; a disabled GUI, or a
// chosen state without a background, draws the normal (or on-normal) look.
const GUIStyleState& SelectStyleState(
    const GUIStyle& style, bool hover, bool active, bool on, bool focus, bool enabled);
// The rectangle snapped to whole pixels, fixed sizes applied.
Rectf SnapStyleRect(const GUIStyle& style, const Rectf& rect);
// Places the image and text of the sizes given inside the content rectangle.
GUIContentPlacement PlaceStyleContent(const GUIStyle& style, const Rectf& contentRect, float imageWidth,
    float imageHeight, float textWidth, float textHeight, bool hasImage);

// Until the text module exists no style has a font: line height 0, text size 0.
float GetStyleLineHeight(const GUIStyle& style);

void DrawStyle(DisplayGUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContentData& content,
    bool hover, bool active, bool on, bool focus);
void DrawStyleForControl(DisplayGUIState& state, const GUIStyle& style, const Rectf& rect,
    const GUIContentData& content, int controlID, bool on);
void DrawWindowFrame(DisplayGUIState& state, GUIWindowRecord& window, bool hover, bool on);

// Measuring.
Vector2f CalcStyleSize(
    const GUIStyle& style, const GUIContentData& content, float maxWidth = 0.0f, float maxHeight = 0.0f);
float CalcStyleHeight(const GUIStyle& style, const GUIContentData& content, float width);
void CalcStyleMinMaxWidth(const GUIStyle& style, const GUIContentData& content, float& minWidth, float& maxWidth);
