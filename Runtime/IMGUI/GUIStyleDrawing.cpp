/*
 * Draws and measures GUI styles. DrawStyleForControl derives hover, active and focus from the
 * mouse and the control ids and passes them to DrawStyle, which snaps the rectangle, skips what is
 * vertically out of view, picks one style state and draws the background before the content. The
 * content step measures image and text, places them and may narrow the shader clip rectangle for a
 * while. The Calc functions answer layout questions from the same style fields without drawing. In
 * all of them imagePosition 0 is image beside text, 1 image above text, 2 image only and 3 text
 * only.
 */
#include "Runtime/IMGUI/GUIStyleDrawing.h"

#include "Runtime/Fonts/Layout/CachedTextMesh.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIManagedRecords.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Player/GUIEvent.h"
#include "Runtime/RenderLoops/DrawGUITexture.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace
{
ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

ColorRGBAf HalveAlphaWhenDisabled(ColorRGBAf color, const DisplayGUIState& state)
{
    if (state.pass.enabled == 0)
        color.a *= 0.5f;
    return color;
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
float Round(float value)
{
    return std::floor(value + 0.5f);
}

bool HasBackground(const GUIStyleState& state)
{
    return GetStyleStateBackground(state) != nullptr;
}

// Steps 1 of both halves: hover, then focus, then active; disabled always the base look.
const GUIStyleState* ChooseState(const GUIStyleState& hoverState, const GUIStyleState& focusState,
    const GUIStyleState& activeState, const GUIStyleState& baseState, bool hover, bool active, bool focus, bool enabled)
{
    // Null means that no special state applies, and the caller then falls back to its base state.
    const GUIStyleState* chosen = hover && HasBackground(hoverState) ? &hoverState : nullptr;
    // Focus beats hover. A style without a focus background borrows the hover one, even when the
    // mouse is elsewhere.
    if (focus)
    {
        if (HasBackground(focusState))
            chosen = &focusState;
        else if (HasBackground(hoverState))
            chosen = &hoverState;
    }
    // Checked after focus so that a pressed control shows as pressed, but only while hover holds
    // as well.
    if (hover && active && HasBackground(activeState))
        chosen = &activeState;
    if (!enabled)
        chosen = &baseState;
    return chosen;
}

// Textures go through the clip material, so the shader cuts them to the GUI clip rectangle.
void DrawQuad(const Rectf& rect, Texture* texture, const RectOffset* border, const ColorRGBAf& tint)
{
    if (texture == nullptr)
        return;
    const ColorRGBA32 color = ColorRGBA32::FromColorRGBAf(tint);
    if (border != nullptr)
        DrawGUITexture(
            rect, texture, border->left, border->right, border->top, border->bottom, color, GetGUIClipMaterial());
    else
        DrawGUITexture(rect, texture, color, GetGUIClipMaterial());
}

Rectf InsetByPadding(const Rectf& r, const RectOffset& padding)
{
    return Rectf(r.x + float(padding.left), r.y + float(padding.top), r.width - padding.Horizontal(),
        r.height - padding.Vertical());
}

bool ImageShown(const GUIStyle& style, const GUIContentData& content)
{
    return content.image != nullptr && style.imagePosition != 3;
}

Vector2f TextMeshSize(const TextRenderingPrivate::CachedTextMesh& mesh)
{
    return Vector2f(mesh.rectangle.width, mesh.rectangle.height);
}

} // namespace

ColorRGBAf GetGUIBackgroundTint(const DisplayGUIState& state)
{
    return HalveAlphaWhenDisabled(Multiply(state.pass.color, state.pass.backgroundColor), state);
}

ColorRGBAf GetGUIContentTint(const DisplayGUIState& state)
{
    return HalveAlphaWhenDisabled(Multiply(state.pass.color, state.pass.contentColor), state);
}

Texture* GetStyleStateBackground(const GUIStyleState& state)
{
    // The reference is resolved on each call, and an object that is missing or not a Texture2D
    // counts as no background.
    Object* object = DereferencePPtr(state.background.GetInstanceID());
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), Texture2D::kClassID))
        return nullptr;
    return static_cast<Texture*>(object);
}

// States 0 to 3 are normal, hover, active and focus, and 4 to 7 are the same for `on`. A state
// without a background is passed over, so its text colour alone has no effect. The result points
// into `style` and must not outlive it.
const GUIStyleState& SelectStyleState(const GUIStyle& style, bool hover, bool active, bool on, bool focus, bool enabled)
{
    const GUIStyleState* s = style.states;
    const GUIStyleState& normal = s[0];
    if (!on)
    {
        const GUIStyleState* chosen = ChooseState(s[1], s[3], s[2], normal, hover, active, focus, enabled);
        return chosen != nullptr && HasBackground(*chosen) ? *chosen : normal;
    }
    const GUIStyleState* chosen = ChooseState(s[5], s[7], s[6], s[4], hover, active, focus, enabled);
    // Two fallbacks: an `on` style with no hover background uses state 4, and if that has no
    // background either, state 0.
    if (chosen == nullptr || !HasBackground(*chosen) || !enabled)
        chosen = &s[4];
    return HasBackground(*chosen) ? *chosen : normal;
}

// The right and bottom edges are rounded, and the size derived from them, so neighbouring
// controls share an edge.
Rectf SnapStyleRect(const GUIStyle& style, const Rectf& rect)
{
    // A fixed size of 0 means that none is set.
    const float width = style.fixedWidth != 0.0f ? style.fixedWidth : rect.width;
    const float height = style.fixedHeight != 0.0f ? style.fixedHeight : rect.height;
    const float x0 = Round(rect.x);
    const float y0 = Round(rect.y);
    // Example: x 10.4 and width 20.3 end at 30.7, so the result runs from 10 to 31, and a
    // neighbour starting at 30.7 also begins at 31.
    return Rectf(x0, y0, Round(rect.x + width) - x0, Round(rect.y + height) - y0);
}

// `c` is the rectangle inside the padding. Images are shrunk to fit but not enlarged, and text
// keeps its measured size.
GUIContentPlacement PlaceStyleContent(
    const GUIStyle& style, const Rectf& c, float iw, float ih, float tw, float th, bool hasImage)
{
    GUIContentPlacement placed;
    auto scaleImage = [&](float factor)
    {
        iw = Round(iw * factor);
        ih = Round(ih * factor);
    };
    switch (style.imagePosition)
    {
    case 0:
        // Text claims its width first. With c 100 x 40, text 60 wide and an image of 80 x 40, the
        // factor is min(40 / 80, 1) = 0.5, so the image becomes 40 x 20. Text wider than c would
        // make the factor negative, hence the clamp to 0.
        if (iw > 0.0f)
            scaleImage(std::clamp(std::min((c.width - tw) / iw, c.height / ih), 0.0f, 1.0f));
        placed.totalWidth = iw + tw;
        placed.totalHeight = std::max(ih, th);
        break;
    case 1:
        if (iw > 0.0f)
            scaleImage(std::clamp(std::min((c.height - th) / ih, c.width / iw), 0.0f, 1.0f));
        placed.totalWidth = std::max(iw, tw);
        placed.totalHeight = ih + th;
        break;
    case 2:
        if (iw > 0.0f)
            scaleImage(std::min({c.width / iw, c.height / ih, 1.0f}));
        placed.totalWidth = iw;
        placed.totalHeight = ih;
        break;
    default:
        placed.totalWidth = tw;
        placed.totalHeight = th;
        break;
    }
    const int alignment = style.alignment;
    // Alignments 0 to 8 number a 3 x 3 grid row by row: 5 gives fx 1 and fy 0.5, the right end of
    // the middle row. Other values act as upper left.
    const float fx = alignment >= 0 && alignment <= 8 ? float(alignment % 3) / 2.0f : 0.0f;
    const float fy = alignment >= 0 && alignment <= 8 ? float(alignment / 3) / 2.0f : 0.0f;
    // Content larger than c sticks out according to the alignment: centred, 70 in a width of 50
    // starts 10 to the left.
    const float X = Round(style.contentOffset[0] + c.x + fx * (c.width - placed.totalWidth));
    const float Y = Round(style.contentOffset[1] + c.y + fy * (c.height - placed.totalHeight));
    switch (style.imagePosition)
    {
    case 0:
        placed.imageRect = Rectf(X, Y + (placed.totalHeight - ih) / 2.0f, iw, ih);
        // The gap of 1 after the image is not counted in totalWidth, so it affects neither the
        // alignment nor the clipping test.
        placed.textRect = Rectf(hasImage ? X + iw + 1.0f : X, Y + (placed.totalHeight - th) / 2.0f, tw, th);
        break;
    case 1:
        placed.imageRect = Rectf(Round(X + (placed.totalWidth - iw) / 2.0f), Y, iw, ih);
        placed.textRect = Rectf(Round(X + (placed.totalWidth - tw) / 2.0f), Y + ih, tw, th);
        break;
    case 2:
        placed.imageRect = Rectf(X, Y, iw, ih);
        break;
    default:
        placed.textRect = Rectf(X, Y, tw, th);
        break;
    }
    return placed;
}

// Answers 0 when the entry's visible rectangle is enough, 1 when a narrower rectangle was set,
// which the caller must undo, and -1 when nothing would show.
int ClipStyleContent(
    DisplayGUIState& state, const GUIStyle& style, const Rectf& contentRect, float totalWidth, float totalHeight)
{
    const Rectf& visible = state.clipStack.GetVisibleRect();
    if (style.textClipping == 0 || (totalWidth <= contentRect.width && totalHeight <= contentRect.height))
    {
        SetGUIClipRect(visible);
        return 0;
    }
    const float left = contentRect.x + style.contentOffset[0] + style.clipOffset[0];
    const float top = contentRect.y + style.contentOffset[1] + style.clipOffset[1];
    const float x0 = std::max(left, visible.x);
    const float y0 = std::max(top, visible.y);
    // Example: content from 10 to 110 in a visible area from 50 to 300 is cut to 50 to 110.
    const float x1 = std::min(left + contentRect.width, visible.x + visible.width);
    const float y1 = std::min(top + contentRect.height, visible.y + visible.height);
    // Leaves the clip rectangle as it was, so the caller has nothing to restore.
    if (x1 <= x0 || y1 <= y0)
        return -1;
    SetGUIClipRect(Rectf(x0, y0, x1 - x0, y1 - y0));
    return 1;
}

void DrawStyleContent(DisplayGUIState& state, const GUIStyle& style, const Rectf& drawn, const GUIContentData& content,
    const GUIStyleState& chosen)
{
    const ColorRGBAf contentTint = GetGUIContentTint(state);
    // The text colour also takes in the chosen state's own colour and goes into the mesh request,
    // while the image gets only the content tint.
    const ColorRGBAf textColor = HalveAlphaWhenDisabled(
        Multiply(GetStateTextColor(chosen), Multiply(state.pass.color, state.pass.contentColor)), state);
    const bool hasImage = ImageShown(style, content);
    const float iw = hasImage ? float(content.image->GetDataWidth()) : 0.0f;
    const float ih = hasImage ? float(content.image->GetDataHeight()) : 0.0f;
    TextRenderingPrivate::CachedTextMesh* mesh
        = style.imagePosition != 2 ? GetStyleTextMesh(style, content, drawn, textColor) : nullptr;
    const Vector2f textSize = mesh != nullptr ? TextMeshSize(*mesh) : Vector2f(0.0f, 0.0f);
    const Rectf contentRect = InsetByPadding(drawn, style.padding);
    const GUIContentPlacement placed = PlaceStyleContent(style, contentRect, iw, ih, textSize.x, textSize.y, hasImage);
    const int clip = ClipStyleContent(state, style, contentRect, placed.totalWidth, placed.totalHeight);
    // Leaves before any drawing, as the whole content lies outside the visible area.
    if (clip < 0)
        return;
    if (mesh != nullptr && placed.textRect.width != 0.0f)
    {
        if (TextRenderingPrivate::Font* font = GetStyleFont(style))
            DrawStyleTextMesh(*mesh, *font, placed.textRect);
    }
    // A hidden or missing image has width 0 here and is skipped.
    if (placed.imageRect.width != 0.0f)
        DrawQuad(placed.imageRect, content.image, nullptr, contentTint);
    // Undoes the narrower rectangle, so that later drawing isn't cut to this control's content.
    if (clip > 0)
        SetGUIClipRect(state.clipStack.GetVisibleRect());
}

void DrawStyleBackground(DisplayGUIState& state, const GUIStyle& style, const Rectf& drawn, const GUIStyleState& chosen)
{
    // Set even when there is no background, so drawing starts from the entry's full visible area.
    SetGUIClipRect(state.clipStack.GetVisibleRect());
    Texture* background = GetStyleStateBackground(chosen);
    if (background == nullptr)
        return;
    const RectOffset& o = style.overflow;
    // Overflow enlarges only the background; the content is still placed in `drawn`.
    const Rectf grown(drawn.x - float(o.left), drawn.y - float(o.top), drawn.width + o.Horizontal(),
        drawn.height + o.Vertical());
    DrawQuad(grown, background, &style.border, GetGUIBackgroundTint(state));
}

void DrawStyle(DisplayGUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContentData& content,
    bool hover, bool active, bool on, bool focus)
{
    const Rectf drawn = SnapStyleRect(style, rect);
    const Rectf& visible = state.clipStack.GetVisibleRect();
    // Only vertical culling: a control right of the visible area is still cut by the shader.
    if (drawn.y + drawn.height < visible.y || drawn.y > visible.y + visible.height)
        return;
    const bool enabled = state.pass.enabled != 0;
    // Hover is dropped while hoverAllowed is 0, whatever the caller worked out. Since active needs
    // hover, the pressed look goes with it.
    const GUIStyleState& chosen
        = SelectStyleState(style, hover && state.shared->hoverAllowed != 0, active, on, focus, enabled);
    DrawStyleBackground(state, style, drawn, chosen);
    DrawStyleContent(state, style, drawn, content, chosen);
}

void DrawStyleForControl(DisplayGUIState& state, const GUIStyle& style, const Rectf& rect,
    const GUIContentData& content, int controlID, bool on)
{
    const Vector2f mouse = state.GetEvent().position;
    const bool inside
        = mouse.x >= rect.x && mouse.x < rect.x + rect.width && mouse.y >= rect.y && mouse.y < rect.y + rect.height;
    const int32_t hot = state.shared->hotControl;
    bool hover = false;
    // The mouse must be inside the control and inside the clip entry, so the part of a control
    // that is scrolled out of view doesn't react.
    if (inside && state.clipStack.IsMouseInside())
    {
        // Set even if another control holds the mouse, as the pointer is over the GUI either way.
        state.mouseUsed = 1;
        // While another control is hot, this one shows no hover.
        hover = hot == controlID || hot == 0;
    }
    const bool enabled = state.pass.enabled != 0;
    // Dragging off a pressed control removes the pressed look, although it stays hot.
    const bool active = hot == controlID && enabled && inside;
    const bool focus = state.keyboardControl == controlID && enabled && state.pass.keyboardFocusAllowed != 0;
    DrawStyle(state, style, rect, content, hover, active, on, focus);
}

void DrawWindowFrame(DisplayGUIState& state, GUIWindowRecord& window, bool hover, bool on)
{
    // Handle 0 means no style. Then, or if the handle yields no native style, no frame is drawn.
    const GUIStyle* style = GetNativeStyle(window.style != 0 ? ScriptingGCHandleGetTarget(window.style) : nullptr);
    if (style == nullptr)
        return;
    DrawStyle(state, *style, window.rect, window.title, hover, false, on, false);
}

// Answers the size including padding. A limit of 0 or less means no limit, and limits shrink only
// the image, not the text.
Vector2f CalcStyleSize(const GUIStyle& style, const GUIContentData& content, float maxWidth, float maxHeight)
{
    if (style.fixedWidth != 0.0f && style.fixedHeight != 0.0f)
        return Vector2f(style.fixedWidth, style.fixedHeight);
    const bool hasImage = ImageShown(style, content);
    float iw = hasImage ? float(content.image->GetDataWidth()) : 0.0f;
    float ih = hasImage ? float(content.image->GetDataHeight()) : 0.0f;
    const Vector2f text = style.imagePosition != 2 ? GetStyleTextSize(style, content, Rectf(0.0f, 0.0f, 0.0f, 0.0f))
                                                   : Vector2f(0.0f, 0.0f);
    const float tw = text.x;
    const float th = text.y;
    auto limitWidth = [&](float width)
    {
        // The height is scaled first because the ratio needs the old width: 80 x 40 limited to 40
        // becomes 40 x 20.
        ih *= width / iw;
        iw = width;
    };
    Vector2f size(0.0f, 0.0f);
    switch (style.imagePosition)
    {
    case 0:
        if (iw > 0.0f && maxHeight > 0.0f && ih > maxHeight)
        {
            // When both limits are exceeded, the tighter one wins. With limits 100 x 50, text 20
            // wide and an image of 200 x 60, 0.5 is below 0.83, so the image becomes 80 wide and
            // 24 high.
            if (maxWidth > 0.0f && tw + iw > maxWidth && maxWidth / iw <= maxHeight / ih)
                limitWidth(maxWidth - tw);
            else
            {
                iw *= maxHeight / ih;
                ih = maxHeight;
            }
        }
        else if (iw > 0.0f && maxWidth > 0.0f && tw + iw > maxWidth)
            limitWidth(maxWidth - tw);
        size = Vector2f(tw + iw, std::max(th, ih));
        break;
    case 1:
        if (ih > 0.0f && maxHeight > 0.0f && th + ih > maxHeight)
        {
            if (maxWidth > 0.0f && iw > maxWidth && maxWidth / iw <= maxHeight / ih)
                limitWidth(maxWidth);
            else
            {
                // Text takes its height first: with a limit of 60, text 20 high and an image of
                // 100 x 80, the image becomes 50 x 40.
                iw *= (maxHeight - th) / ih;
                ih = maxHeight - th;
            }
        }
        else if (iw > 0.0f && maxWidth > 0.0f && iw > maxWidth)
            limitWidth(maxWidth);
        size = Vector2f(std::max(tw, iw), th + ih);
        break;
    case 2:
        size = Vector2f(iw, ih);
        break;
    case 3:
        size = Vector2f(tw, th);
        break;
    default:
        break;
    }
    // Without text and image the control still gets one line's height, so an empty one doesn't
    // collapse.
    if (style.imagePosition != 2 && !hasImage && content.text.GetLength() == 0)
        size.y = GetStyleLineHeight(style);
    const RectOffset& p = style.padding;
    // A fixed side is final and already includes padding; only a measured side has it added.
    size.x = style.fixedWidth != 0.0f ? style.fixedWidth : size.x + p.Horizontal();
    size.y = style.fixedHeight != 0.0f ? style.fixedHeight : size.y + p.Vertical();
    return size;
}

// The width is handed to the text measurement, so wrapped text can grow taller. The image counts
// at its full height, without the scaling that drawing may apply.
float CalcStyleHeight(const GUIStyle& style, const GUIContentData& content, float width)
{
    if (style.fixedHeight != 0.0f)
        return style.fixedHeight;
    const float image = content.image != nullptr ? float(content.image->GetDataHeight()) : 0.0f;
    const float text = GetStyleTextSize(style, content, Rectf(0.0f, 0.0f, width, 1000.0f)).y;
    float height = 0.0f;
    switch (style.imagePosition)
    {
    case 0:
        height = std::max(image, text);
        break;
    case 1:
        height = image + text;
        break;
    case 2:
        height = image;
        break;
    case 3:
        height = text;
        break;
    default:
        break;
    }
    return height + style.padding.Vertical();
}

void CalcStyleMinMaxWidth(const GUIStyle& style, const GUIContentData& content, float& minWidth, float& maxWidth)
{
    if (style.fixedWidth != 0.0f)
    {
        minWidth = maxWidth = style.fixedWidth;
        return;
    }
    // Measured on a copy with wrapping off, which gives the full width and leaves the caller's
    // style unchanged.
    GUIStyle unwrapped = style;
    unwrapped.wordWrap = false;
    maxWidth = GetStyleTextSize(unwrapped, content, Rectf(0.0f, 0.0f, 0.0f, 0.0f)).x;
    // Wrapping text may shrink to 32 but is not widened to it: text 200 wide gives a minimum of
    // 32, text 20 wide gives 20.
    minWidth = style.wordWrap ? std::min(maxWidth, 32.0f) : maxWidth;
    if (content.image != nullptr)
    {
        const float g = float(content.image->GetDataWidth());
        // Each case changes both bounds alike, so the minimum stays at or below the maximum.
        // Position 3 ignores the image.
        if (style.imagePosition == 2)
            minWidth = maxWidth = g;
        else if (style.imagePosition == 1)
        {
            minWidth = std::max(minWidth, g);
            maxWidth = std::max(maxWidth, g);
        }
        else if (style.imagePosition == 0)
        {
            minWidth += g;
            maxWidth += g;
        }
    }
    const float padding = style.padding.Horizontal();
    minWidth += padding;
    maxWidth += padding;
}
