#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/IMGUI/GUIStyleText.h"
#include "Runtime/Mono/Serialization/GUIStyle.h"

class DisplayGUIState;
class Texture;
struct GUIWindowRecord;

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

// The state's background over the drawn rectangle grown by the overflow, cut to the visible area.
void DrawStyleBackground(
    DisplayGUIState& state, const GUIStyle& style, const Rectf& drawn, const GUIStyleState& chosen);
// The text and image in the drawn rectangle less the padding, in the state's text colour.
void DrawStyleContent(DisplayGUIState& state, const GUIStyle& style, const Rectf& drawn, const GUIContentData& content,
    const GUIStyleState& chosen);
// A clipping style whose content (of the total size given) overflows its content rectangle cuts
// it there: 1 when that clip is set, -1 when nothing of it is visible, 0 when the visible
// rectangle is the clip.
int ClipStyleContent(
    DisplayGUIState& state, const GUIStyle& style, const Rectf& contentRect, float totalWidth, float totalHeight);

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
