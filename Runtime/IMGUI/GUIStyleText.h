#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

class DisplayGUIState;
class Texture;
struct GUIStyle;
struct GUIStyleState;
namespace TextRenderingPrivate
{
class CachedTextMesh;
class Font;
} // namespace TextRenderingPrivate

// What a control shows: its text and tooltip and its image.
struct GUIContentData
{
    UTF16String text;
    UTF16String tooltip;
    Texture* image = nullptr;
};

// The font a style draws with: its own, else the one scripts set as default, else the built-in
// "Arial.ttf". Null (with an error logged) when none of them loads.
TextRenderingPrivate::Font* GetStyleFont(const GUIStyle& style);
// The default font scripts set; 0 forgets it.
void SetGUIStyleDefaultFont(InstanceID font);
InstanceID GetGUIStyleDefaultFont();
// Forgets the remembered built-in font (module clean-up).
void ResetGUIStyleFonts();

ColorRGBAf GetStateTextColor(const GUIStyleState& state);

// 0 without a font.
float GetStyleLineHeight(const GUIStyle& style);

// The cached mesh of the content's text laid out in the style's content area of the rectangle,
// in the colour given; null without a font, text module or text.
TextRenderingPrivate::CachedTextMesh* GetStyleTextMesh(
    const GUIStyle& style, const GUIContentData& content, const Rectf& rect, const ColorRGBAf& color);
// The colour measuring uses: the normal text colour tinted by the GUI and content colours.
ColorRGBAf GetStyleMeasureColor(const GUIStyle& style, const DisplayGUIState& state);
// The mesh's size, (0, 0) without one.
Vector2f GetStyleTextSize(const GUIStyle& style, const GUIContentData& content, const Rectf& rect);

// Draws the mesh placed in the text rectangle with the clip-text material.
void DrawStyleTextMesh(TextRenderingPrivate::CachedTextMesh& mesh, TextRenderingPrivate::Font& font, const Rectf& rect);

// Where the cursor stands before character index, and the index nearest to a point, in the
// rectangle's coordinates; (0, 0) and 0 without a text mesh.
Vector2f GetStyleCursorPixelPosition(
    const GUIStyle& style, const Rectf& rect, const GUIContentData& content, int index);
int GetStyleCursorStringIndex(const GUIStyle& style, const Rectf& rect, const GUIContentData& content, Vector2f point);
// How many leading characters fit into the width less the horizontal padding.
int GetStyleCharactersThatFit(const GUIStyle& style, const UTF16String& text, float width);

void DrawStyleCursor(DisplayGUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContentData& content,
    int index, const ColorRGBAf& color);
// The background, then (with keyboard focus) the composition underline and the cursor or
// selection, then the content.
void DrawStyleWithTextSelection(DisplayGUIState& state, const GUIStyle& style, const Rectf& rect,
    const GUIContentData& content, bool hover, bool active, bool on, bool focus, bool composition, int first, int last,
    const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor);
