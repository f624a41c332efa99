/*
 * Turns a style and its content into text on screen: it finds the font, measures, maps between
 * character indices and points, and draws cursor, selection and composition underline. Measuring
 * and cursor lookups go through GetStyleTextMesh, which settles the wrap width and alignment and
 * asks the text module for a mesh to query. Results are in the rectangle's coordinates, and
 * coloured quads are drawn from them. The remembered font ids are shared by all calls. Without a
 * mesh, sizes, positions and indices come back as zero.
 */
#include "Runtime/IMGUI/GUIStyleText.h"

#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Fonts/FallbackFonts.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/ITextRendering.h"
#include "Runtime/Fonts/Layout/CachedTextMesh.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/Mono/Serialization/GUIStyle.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/RenderLoops/DrawGUITexture.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>
#include <cmath>

using TextRenderingPrivate::CachedTextMesh;
using TextRenderingPrivate::Font;

namespace
{
// Ids are kept instead of pointers, so each use looks the font up again; 0 means none is
// remembered.
InstanceID gDefaultFont = 0;
InstanceID gBuiltinFont = 0;

// The text module's fixed layout parameters for GUI text.
constexpr bool kPixelCorrect = true;
constexpr float kTabSize = 16.0f;
constexpr float kLineSpacing = 1.0f;

Font* FontOf(InstanceID id)
{
    return Object::DynamicCast<Font>(Object::IDToPointer(id));
}

Rectf ContentArea(const GUIStyle& style, const Rectf& r)
{
    const RectOffset& p = style.padding;
    return Rectf(
        r.x + float(p.left), r.y + float(p.top), r.width - p.Horizontal(), r.height - p.Vertical());
}

ColorRGBAf Tinted(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

Vector2f StyleOffset(const GUIStyle& style)
{
    return Vector2f(style.contentOffset[0] + style.clipOffset[0], style.contentOffset[1] + style.clipOffset[1]);
}

void DrawColoredQuad(const Rectf& rect, const ColorRGBAf& color)
{
    DrawGUITexture(rect, GetWhiteTexture(), ColorRGBA32::FromColorRGBAf(color), GetGUIClipMaterial());
}

// Bars under (or blocks over) the text from position a to position b, line by line: each line
// runs to the content's right edge, the next starts at its left edge.
void DrawTextSpan(const Rectf& content, Vector2f a, const Vector2f& b, float lineHeight, float top, float thickness,
    const ColorRGBAf& color)
{
    const float right = content.x + content.width;
    // Half a pixel of tolerance keeps rounding from counting as another line. From y 10 to y 40
    // with a line height of 14.2 the step is 15, so full bars go at 10 and 25 and the last at 40.
    // The height must be above zero for a.y to advance.
    while (a.y + 0.5f < b.y)
    {
        DrawColoredQuad(Rectf(a.x, a.y + top, right + 1.0f - a.x, thickness), color);
        a.y += std::ceil(lineHeight);
        a.x = content.x;
    }
    DrawColoredQuad(Rectf(a.x, a.y + top, b.x + 1.0f - a.x, thickness), color);
}

void DrawSelection(const Rectf& content, const Vector2f& a, const Vector2f& b, float h, const ColorRGBAf& color)
{
    if (a.y + 0.5f >= b.y)
    {
        DrawColoredQuad(Rectf(a.x, a.y, b.x + 1.0f - a.x, h), color);
        return;
    }
    // With content from x 5 to 105, h 15, a at (30, 10) and b at (50, 40), the blocks are 75 wide
    // at y 10, 100 wide at y 25 and 46 wide at y 40.
    const float right = content.x + content.width;
    DrawColoredQuad(Rectf(a.x, a.y, right - a.x, h), color);
    const float middleTop = a.y + h;
    if (b.y > middleTop)
        DrawColoredQuad(Rectf(content.x, middleTop, content.width, b.y - middleTop), color);
    // An end at the left edge covers no character of its line, so its one-pixel block is left out.
    if (b.x != content.x)
        DrawColoredQuad(Rectf(content.x, b.y, b.x + 1.0f - content.x, h), color);
}
} // namespace

Font* GetStyleFont(const GUIStyle& style)
{
    if (Font* font = FontOf(style.font.GetInstanceID()))
        return font;
    if (Font* font = FontOf(gDefaultFont))
        return font;
    if (Font* font = FontOf(gBuiltinFont))
        return font;
    // Success is remembered by id below. Failure is not, so each later call that gets here tries
    // to load and logs again.
    Font* font = TextRenderingPrivate::GetBuiltinDefaultFont();
    if (font == nullptr)
    {
        RADIR_LOG_ERROR("Couldn't load default font or font material!");
        return nullptr;
    }
    gBuiltinFont = font->GetInstanceID();
    return font;
}

void SetGUIStyleDefaultFont(InstanceID font)
{
    gDefaultFont = font;
}

InstanceID GetGUIStyleDefaultFont()
{
    return gDefaultFont;
}

void ResetGUIStyleFonts()
{
    gDefaultFont = 0;
    gBuiltinFont = 0;
}

ColorRGBAf GetStateTextColor(const GUIStyleState& state)
{
    return ColorRGBAf(state.textColor[0], state.textColor[1], state.textColor[2], state.textColor[3]);
}

float GetStyleLineHeight(const GUIStyle& style)
{
    const Font* font = GetStyleFont(style);
    if (font == nullptr)
        return 0.0f;
    // The line spacing belongs to the font's own size and scales with the requested one, which is
    // capped first: size 26 on a font of size 13 with spacing 15 gives 30. A 0 on either side
    // means no scaling and no division by zero.
    if (style.fontSize != 0 && font->m_FontSize != 0)
        return float(std::min(style.fontSize, Font::kMaxFontSize)) * font->m_LineSpacing / float(font->m_FontSize);
    return font->m_LineSpacing;
}

CachedTextMesh* GetStyleTextMesh(
    const GUIStyle& style, const GUIContentData& content, const Rectf& rect, const ColorRGBAf& color)
{
    TextRendering::ITextRendering* text = GetITextRendering();
    if (text == nullptr || content.text.GetLength() == 0)
        return nullptr;
    float wrapWidth = 0.0f;
    if (style.wordWrap)
    {
        // This ends the call for wrapping styles only; an unwrapped style with this image position
        // still gets a mesh.
        if (style.imagePosition == 2)
            return nullptr;
        const Rectf area = ContentArea(style, rect);
        wrapWidth = area.width;
        if (style.imagePosition == 0 && content.image != nullptr)
        {
            // The image shrinks to fit but is never enlarged, and its rounded width comes off the
            // wrap width. In an area of 200 by 20, a 64 by 32 image scales by 0.625 to 40 wide,
            // leaving 160 for the text.
            const float iw = float(content.image->GetDataWidth());
            const float ih = float(content.image->GetDataHeight());
            if (iw > 0.0f && ih > 0.0f)
                wrapWidth
                    -= std::floor(iw * std::clamp(std::min(area.width / iw, area.height / ih), 0.0f, 1.0f) + 0.5f);
        }
    }
    Font* font = GetStyleFont(style);
    if (font == nullptr)
        return nullptr;
    const int anchor = style.alignment;
    // The anchors run in rows of three, so the remainder is the column: 5 gives 2 and 7 gives 1.
    // An anchor outside 0 to 8 aligns as 0 but is still passed on unchanged.
    const int alignment = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
    return text->GetTextMesh(content.text, font, anchor, alignment, style.richText, kPixelCorrect,
        ColorRGBA32::FromColorRGBAf(color), style.fontSize, wrapWidth, kTabSize, kLineSpacing,
        GetCurrentGUIState().pixelsPerPoint, style.fontStyle);
}

ColorRGBAf GetStyleMeasureColor(const GUIStyle& style, const DisplayGUIState& state)
{
    // A mesh request needs a colour even when only sizes or positions are wanted. State 0 supplies
    // it whatever look the control has at the moment.
    ColorRGBAf color = Tinted(Tinted(GetStateTextColor(style.states[0]), state.pass.color), state.pass.contentColor);
    if (state.pass.enabled == 0)
        color.a *= 0.5f;
    return color;
}

Vector2f GetStyleTextSize(const GUIStyle& style, const GUIContentData& content, const Rectf& rect)
{
    const CachedTextMesh* mesh
        = GetStyleTextMesh(style, content, rect, GetStyleMeasureColor(style, GetCurrentGUIState()));
    return mesh != nullptr ? Vector2f(mesh->rectangle.width, mesh->rectangle.height) : Vector2f(0.0f, 0.0f);
}

void DrawStyleTextMesh(CachedTextMesh& entry, Font& font, const Rectf& rect)
{
    Radir::Material* material = GetGUIClipTextMaterial();
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr || entry.mesh == nullptr || entry.mesh->GetSubMeshCount() == 0)
        return;
    static int32_t colorName = FastPropertyName::kInvalid;
    static int32_t mainTexName = FastPropertyName::kInvalid;
    if (colorName == FastPropertyName::kInvalid)
    {
        FastPropertyName::Init(colorName, "_Color");
        FastPropertyName::Init(mainTexName, "_MainTex");
    }
    // The text colour already went into the mesh request, so the material tint stays white. The
    // texture is set on each draw because this one material serves whatever font is passed in.
    material->SetColor(colorName, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    material->SetTexture(mainTexName, Object::DynamicCast<Texture>(Object::IDToPointer(font.GetTextureInstanceID())));

    const Vector2f origin = TextRenderingPrivate::GetTextMeshAnchorPosition(entry, rect);
    // The translation goes on top of the current world matrix, which must be put back afterwards
    // or later draws would shift by this text's origin.
    const Matrix4x4f saved = device->GetWorldMatrix();
    Matrix4x4f world = saved;
    world.Translate(Vector3f(origin.x, origin.y, 0.0f));
    device->SetWorldMatrix(world);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        if (const VertexChannelBinding* channels = SetMaterialPass(*material, pass, GetDefaultPassContext()))
            DrawMeshSubMesh(*channels, *entry.mesh, 0);
    }
    device->SetWorldMatrix(saved);
}

Vector2f GetStyleCursorPixelPosition(const GUIStyle& style, const Rectf& rect, const GUIContentData& content, int index)
{
    CachedTextMesh* mesh = GetStyleTextMesh(style, content, rect, GetStyleMeasureColor(style, GetCurrentGUIState()));
    if (mesh == nullptr)
        return Vector2f(0.0f, 0.0f);
    // The layout is not told of the style's offsets, so they are added here. With a content offset
    // of 4 and a clip offset of -10, layout x 50 becomes 44.
    const Vector2f position = GetITextRendering()->GetCursorPosition(*mesh, ContentArea(style, rect), index);
    const Vector2f offset = StyleOffset(style);
    return Vector2f(position.x + offset.x, position.y + offset.y);
}

int GetStyleCursorStringIndex(const GUIStyle& style, const Rectf& rect, const GUIContentData& content, Vector2f point)
{
    CachedTextMesh* mesh = GetStyleTextMesh(style, content, rect, GetStyleMeasureColor(style, GetCurrentGUIState()));
    if (mesh == nullptr)
        return 0;
    // The reverse mapping: with that same total offset of -6, a point at 44 asks about 50.
    const Vector2f offset = StyleOffset(style);
    return GetITextRendering()->GetCursorIndex(
        *mesh, ContentArea(style, rect), Vector2f(point.x - offset.x, point.y - offset.y));
}

int GetStyleCharactersThatFit(const GUIStyle& style, const UTF16String& text, float width)
{
    TextRendering::ITextRendering* module = GetITextRendering();
    Font* font = GetStyleFont(style);
    if (module == nullptr || font == nullptr)
        return 0;
    // The string is measured as it stands; the style's word wrap and rich text settings are not
    // consulted.
    const float inner = width - style.padding.Horizontal();
    return module->GetCharacterIndexAtWidth(
        *font, text.GetText(), text.GetLength(), style.fontSize, style.fontStyle, inner);
}

void DrawStyleCursor(DisplayGUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContentData& content,
    int index, const ColorRGBAf& color)
{
    if (state.pass.enabled == 0)
        return;
    const Vector2f at = GetStyleCursorPixelPosition(style, rect, content, index);
    // The position includes both offsets, so taking the clip offset off again leaves just the
    // content offset.
    DrawColoredQuad(Rectf(at.x - style.clipOffset[0], at.y - style.clipOffset[1], 1.0f, GetStyleLineHeight(style)),
        Tinted(color, state.pass.color));
}

namespace
{
void DrawCursorOrSelection(DisplayGUIState& state, const GUIStyle& style, const Rectf& drawn,
    const GUIContentData& content, const GUIStyleState& chosen, bool composition, int first, int last,
    const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
    const Rectf area = ContentArea(style, drawn);
    const float h = GetStyleLineHeight(style);
    if (composition)
    {
        const Vector2f a = GetStyleCursorPixelPosition(style, drawn, content, std::min(first, last));
        const Vector2f b = GetStyleCursorPixelPosition(style, drawn, content, std::max(first, last));
        // The bar is 3% of the line height but at least one pixel, and ends at 95% of the line. A
        // height of 100 gives 3 pixels from 92; a height of 20 gives 1 pixel from 18.
        const float thickness = std::max(0.03f * h, 1.0f);
        const ColorRGBAf color = Tinted(Tinted(GetStateTextColor(chosen), state.pass.color), state.pass.contentColor);
        DrawTextSpan(area, a, b, h, 0.95f * h - thickness, thickness, color);
        // Collapsing the range leads into the cursor branch, so a composition shows its underline
        // and a cursor at last, with no selection block.
        first = last;
    }
    if (first == last)
    {
        Vector2f at = GetStyleCursorPixelPosition(style, drawn, content, first);
        // A cursor after the last character would sit on the right edge, outside the box.
        if (first == content.text.GetLength() && at.x >= drawn.x + drawn.width)
            at.x -= 1.0f;
        DrawColoredQuad(Rectf(at.x, at.y, 1.0f, h), Tinted(cursorColor, state.pass.color));
        return;
    }
    const Vector2f a = GetStyleCursorPixelPosition(style, drawn, content, std::min(first, last));
    const Vector2f b = GetStyleCursorPixelPosition(style, drawn, content, std::max(first, last));
    DrawSelection(area, a, b, h, Tinted(selectionColor, state.pass.color));
}
} // namespace

void DrawStyleWithTextSelection(DisplayGUIState& state, const GUIStyle& style, const Rectf& rect,
    const GUIContentData& content, bool hover, bool active, bool on, bool focus, bool composition, int first, int last,
    const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
    const float width = style.fixedWidth != 0.0f ? style.fixedWidth : rect.width;
    const float height = style.fixedHeight != 0.0f ? style.fixedHeight : rect.height;
    // Position and size are rounded separately, halves upwards: x 10.5 becomes 11 and a width of
    // 99.4 becomes 99.
    const Rectf drawn(
        std::floor(rect.x + 0.5f), std::floor(rect.y + 0.5f), std::floor(width + 0.5f), std::floor(height + 0.5f));
    const bool enabled = state.pass.enabled != 0;
    const GUIStyleState& chosen = SelectStyleState(style, hover, active, on, focus, enabled);
    DrawStyleBackground(state, style, drawn, chosen);
    // This comes before the content so that the text lies over the selection block.
    if (focus && enabled)
    {
        const Rectf area = ContentArea(style, drawn);
        const Vector2f textSize = GetStyleTextSize(style, content, drawn);
        const int clip = ClipStyleContent(state, style, area, textSize.x, textSize.y);
        // At -1 nothing would be visible. At 0 the existing clip still holds, so only 1 leaves a
        // clip to put back before the content is drawn.
        if (clip >= 0)
            DrawCursorOrSelection(
                state, style, drawn, content, chosen, composition, first, last, cursorColor, selectionColor);
        if (clip > 0)
            SetGUIClipRect(state.clipStack.GetVisibleRect());
    }
    DrawStyleContent(state, style, drawn, content, chosen);
}
