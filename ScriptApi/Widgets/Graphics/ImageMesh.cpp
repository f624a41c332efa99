// The meshes of Image's four draw modes.
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"

#include <algorithm>
#include <cmath>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// Clamping t keeps a cut corner on the edge between a and b, even when rounding pushes a ratio
// slightly past 1.
float CornerLerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Sprite data as the meshes use it: a non-finite component (a NaN border read from a broken
// asset) counts as 0, so no vertex gets it.
Vector4 FiniteVector(Vector4 v)
{
    return {Finite(v.x), Finite(v.y), Finite(v.z), Finite(v.w)};
}

// The sprite's inner texture rectangle with the outer edge in place of a side its NaN border
// made non-finite, as that border counts as 0.
Vector4 FiniteInnerUV(Sprite* sprite, Vector4 outer)
{
    const Vector4 inner = Sprites::DataUtility::GetInnerUV(sprite);
    // Each side is replaced on its own, so one broken border side leaves the other three texture
    // edges as they were.
    const auto pick = [](float value, float fallback) { return std::isfinite(value) ? value : fallback; };
    return {pick(inner.x, outer.x), pick(inner.y, outer.y), pick(inner.z, outer.z), pick(inner.w, outer.w)};
}

Vector4 Divided(Vector4 v, float d)
{
    return {v.x / d, v.y / d, v.z / d, v.w / d};
}

// The part of a sprite side that is drawn, as fractions of it; the whole side for a zero size.
void DrawnFractions(float size, float lowPadding, float highPadding, float& low, float& high)
{
    if (size > 0.0f)
    {
        // A side of 100 with paddings of 10 and 20 is drawn from 0.1 to 0.8.
        low = lowPadding / size;
        high = (size - highPadding) / size;
    }
    else
    {
        low = 0.0f;
        high = 1.0f;
    }
}

int32_t Wrapped(int32_t value)
{
    // In C++ the remainder of a negative number is not positive, so 4 is added before the second
    // remainder: -1 becomes 3, and 5 becomes 1.
    return ((value % 4) + 4) % 4;
}

// How many steps of `step` fill `extent` (the last one cut short).
double StepCount(float extent, float step)
{
    // An extent of 100 with steps of 30 needs 4. The count stays a double, so multiplying columns
    // by rows for tiny tiles cannot overflow an integer.
    return extent > 0.0f ? std::ceil(double(extent) / double(step)) : 0.0;
}

// Places the quad on a fractional part of bounds, with corners in the order lower-left,
// upper-left, upper-right, lower-right. It rewrites x and y of all four, which also removes the
// cuts CutRadialCorner made for the previous part.
void SetQuadFractions(managed::ArrayOf<Vector3>* quad, Vector4 bounds, float fx0, float fy0, float fx1, float fy1)
{
    Vector3* corners = quad->Data();
    corners[0].x = corners[1].x = CornerLerp(bounds.x, bounds.z, fx0);
    corners[2].x = corners[3].x = CornerLerp(bounds.x, bounds.z, fx1);
    corners[0].y = corners[3].y = CornerLerp(bounds.y, bounds.w, fy0);
    corners[1].y = corners[2].y = CornerLerp(bounds.y, bounds.w, fy1);
}
} // namespace

void Image::OnPopulateMesh(VertexHelper* helper)
{
    // Without a sprite the base graphic builds the mesh, whatever the draw mode is.
    if (!Object::op_Implicit(GetDisplayedSprite()))
    {
        Graphic::OnPopulateMesh(helper);
        return;
    }
    switch (m_Type)
    {
    case ImageDrawMode::Simple:
        BuildSimple(helper, m_PreserveAspect);
        break;
    case ImageDrawMode::Sliced:
        BuildSliced(helper);
        break;
    case ImageDrawMode::Tiled:
        BuildTiled(helper);
        break;
    case ImageDrawMode::Filled:
        BuildFilled(helper, m_PreserveAspect);
        break;
    default:
        // No mesh of its own: nothing of an earlier build may stay drawn.
        helper->Clear();
        break;
    }
}

// Returns left, bottom, right and top of the area to draw, in the rectangle's local space. The
// sprite's transparent padding is left out, so the quad covers just the part that the outer UVs
// describe.
Vector4 Image::GetDrawingRect(bool keepAspect)
{
    Sprite* sprite = GetDisplayedSprite();
    Vector4 padding {};
    Vector2 size {};
    if (Object::op_Implicit(sprite))
    {
        padding = FiniteVector(Sprites::DataUtility::GetPadding(sprite));
        Rect spriteRect = sprite->get_rect();
        size = {Finite(spriteRect.GetWidth()), Finite(spriteRect.GetHeight())};
    }
    Rect r = GetPixelSnappedRect();
    // The default rounding mode rounds halves to even.
    const float w = std::nearbyint(size.x);
    const float h = std::nearbyint(size.y);
    Vector4 v {};
    DrawnFractions(w, padding.x, padding.z, v.x, v.z);
    DrawnFractions(h, padding.y, padding.w, v.y, v.w);

    // A sprite of zero size is skipped, as its ratio would be 0 / 0, a NaN that would reach the
    // vertices.
    if (keepAspect && size.x * size.x + size.y * size.y > 0.0f)
    {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.GetWidth() / r.GetHeight();
        const Vector2 pivot = GetRectTransform()->get_pivot();
        if (spriteRatio > rectRatio)
        {
            // The rectangle is too tall for the sprite, so its height shrinks and the pivot
            // decides where the spare space goes. A 200 by 100 sprite in a 100 by 100 rectangle
            // gets height 50, and a pivot of 0.5 moves its bottom up by 25.
            const float oldHeight = r.m_Height;
            r.m_Height = r.m_Width * (1.0f / spriteRatio);
            r.m_YMin += (oldHeight - r.m_Height) * pivot.y;
        }
        else
        {
            const float oldWidth = r.m_Width;
            r.m_Width = r.m_Height * spriteRatio;
            r.m_XMin += (oldWidth - r.m_Width) * pivot.x;
        }
    }
    // The padding fractions are applied after the aspect fit, so the padding shrinks along with
    // the sprite.
    return {r.m_XMin + r.m_Width * v.x, r.m_YMin + r.m_Height * v.y, r.m_XMin + r.m_Width * v.z,
        r.m_YMin + r.m_Height * v.w};
}

void Image::BuildSimple(VertexHelper* helper, bool keepAspect)
{
    const Vector4 v = GetDrawingRect(keepAspect);
    Sprite* sprite = GetDisplayedSprite();
    const Vector4 uv = Object::op_Implicit(sprite) ? Sprites::DataUtility::GetOuterUV(sprite) : Vector4 {};
    const Color32 color = Color32::FromColor(m_Color);
    // Clearing first makes the four vertices below 0 to 3, which the triangles rely on.
    helper->Clear();
    helper->AddVert({v.x, v.y, 0.0f}, color, {uv.x, uv.y});
    helper->AddVert({v.x, v.w, 0.0f}, color, {uv.x, uv.w});
    helper->AddVert({v.z, v.w, 0.0f}, color, {uv.z, uv.w});
    helper->AddVert({v.z, v.y, 0.0f}, color, {uv.z, uv.y});
    helper->AddTriangle(0, 1, 2);
    helper->AddTriangle(2, 3, 0);
}

// Scales two opposite borders down together when they do not fit, keeping their proportion.
// Borders of 30 and 30 in a width of 40 sum to 60, are scaled by 2/3 and become 20 each, which
// leaves no middle. The test for a zero sum avoids dividing by it. MapToSprite uses the same fit,
// so hits match the drawn borders.
Vector4 Image::FitBorders(Vector4 border, Rect rect)
{
    float* sides[4] = {&border.x, &border.y, &border.z, &border.w};
    const float sizes[2] = {rect.m_Width, rect.m_Height};
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        const float sum = *sides[axis] + *sides[axis + 2];
        if (sum != 0.0f && sizes[axis] < sum)
        {
            const float scale = sizes[axis] / sum;
            *sides[axis] *= scale;
            *sides[axis + 2] *= scale;
        }
    }
    return border;
}

void Image::BuildSliced(VertexHelper* helper)
{
    // With no border there is nothing to slice, and one stretched quad gives the same picture.
    if (!HasBorder())
    {
        BuildSimple(helper, false);
        return;
    }
    EnsureScratch();
    Sprite* sprite = GetDisplayedSprite();
    const Vector4 outer = Sprites::DataUtility::GetOuterUV(sprite);
    const Vector4 inner = FiniteInnerUV(sprite, outer);
    const Vector4 padding = FiniteVector(Sprites::DataUtility::GetPadding(sprite));
    const Vector4 border = FiniteVector(sprite->get_border());
    const float pixelsPerUnit = GetPixelsPerUnit();
    Rect r = GetPixelSnappedRect();
    const Vector4 a = FitBorders(Divided(border, pixelsPerUnit), r);
    const Vector4 p = Divided(padding, pixelsPerUnit);

    Vector2* xy = s_VertScratch->Data();
    Vector2* uv = s_UVScratch->Data();
    // Four points along the diagonal hold every cut: their x values bound the three columns and
    // their y values the three rows. For a width of 200 with borders of 10 and no padding, the x
    // values are 0, 10, 190 and 200, before the rectangle's own position is added.
    xy[0] = {p.x, p.y};
    xy[1] = {a.x, a.y};
    xy[2] = {r.m_Width - a.z, r.m_Height - a.w};
    xy[3] = {r.m_Width - p.z, r.m_Height - p.w};
    for (int32_t i = 0; i < 4; ++i)
    {
        xy[i].x += r.m_XMin;
        xy[i].y += r.m_YMin;
    }
    // These follow the same order as the positions, so index i is the same cut in both arrays.
    uv[0] = {outer.x, outer.y};
    uv[1] = {inner.x, inner.y};
    uv[2] = {inner.z, inner.w};
    uv[3] = {outer.z, outer.w};

    const Color32 color = Color32::FromColor(m_Color);
    helper->Clear();
    // Column by column from the left, bottom to top within a column.
    for (int32_t column = 0; column < 3; ++column)
        for (int32_t row = 0; row < 3; ++row)
        {
            // Leaving out the middle cell turns the image into a frame of eight quads.
            if (!m_FillCenter && column == 1 && row == 1)
                continue;
            AddQuad(helper, {xy[column].x, xy[row].y}, {xy[column + 1].x, xy[row + 1].y}, color,
                {uv[column].x, uv[row].y}, {uv[column + 1].x, uv[row + 1].y});
        }
}

void Image::BuildTiled(VertexHelper* helper)
{
    Sprite* sprite = GetDisplayedSprite();
    Vector4 outer {};
    Vector4 inner {};
    Vector4 border {};
    Vector2 spriteSize {100.0f, 100.0f};
    if (Object::op_Implicit(sprite))
    {
        outer = Sprites::DataUtility::GetOuterUV(sprite);
        inner = FiniteInnerUV(sprite, outer);
        border = FiniteVector(sprite->get_border());
        Rect spriteRect = sprite->get_rect();
        spriteSize = {Finite(spriteRect.GetWidth()), Finite(spriteRect.GetHeight())};
    }
    const float pixelsPerUnit = GetPixelsPerUnit();
    Rect r = GetPixelSnappedRect();
    // A tile is the sprite without its borders, in canvas units: a sprite of 100 with borders of
    // 10 and a ratio of 1 gives tiles of 80. The unfitted borders are used, so the tile size does
    // not depend on the rectangle.
    float tileWidth = (spriteSize.x - border.x - border.z) / pixelsPerUnit;
    float tileHeight = (spriteSize.y - border.y - border.w) / pixelsPerUnit;
    const Vector4 a = FitBorders(Divided(border, pixelsPerUnit), r);
    const Vector2 uvMin {inner.x, inner.y};
    const Vector2 uvMax {inner.z, inner.w};
    const float xMin = a.x;
    const float xMax = r.m_Width - a.z;
    const float yMin = a.y;
    const float yMax = r.m_Height - a.w;
    helper->Clear();
    // When the borders take up the whole sprite, one tile spans the area between them, as a step
    // of zero would never advance.
    if (tileWidth == 0.0f)
        tileWidth = xMax - xMin;
    if (tileHeight == 0.0f)
        tileHeight = yMax - yMin;

    const Color32 color = Color32::FromColor(m_Color);
    const bool hasBorder = HasBorder();
    // Borders wider than the sprite leave no positive step, which would never reach the far edge:
    // such an axis draws no tiles, only the corners.
    const bool tilesAcross = tileWidth > 0.0f && std::isfinite(tileWidth) && std::isfinite(xMax - xMin);
    const bool tilesUp = tileHeight > 0.0f && std::isfinite(tileHeight) && std::isfinite(yMax - yMin);
    if (tilesAcross && tilesUp)
    {
        // Tiny tiles in a large rect would pass the mesh's vertex limit: larger tiles keep it below.
        const auto quadCount = [&]
        {
            const double columns = StepCount(xMax - xMin, tileWidth);
            const double rows = StepCount(yMax - yMin, tileHeight);
            // Each column adds a quad at the top and bottom, each row one at the left and right,
            // and the corners add four.
            return (m_FillCenter ? columns * rows : 0.0) + (hasBorder ? 2.0 * (columns + rows) + 4.0 : 0.0);
        };
        // Every quad has four vertices. Doubling both sides keeps the tile's shape and cuts the
        // centre's count to about a quarter on each pass.
        while (quadCount() * 4.0 >= double(VertexHelper::kMaxVertices))
        {
            tileWidth *= 2.0f;
            tileHeight *= 2.0f;
        }
    }
    // The tiling below is worked out from the rectangle's lower-left corner; quad adds its
    // position.
    const Vector2 offset {r.m_XMin, r.m_YMin};
    const auto quad = [&](float x1, float y1, float x2, float y2, Vector2 uv0, Vector2 uv1) {
        AddQuad(helper, {x1 + offset.x, y1 + offset.y}, {x2 + offset.x, y2 + offset.y}, color, uv0, uv1);
    };
    // Steps from `start` to `end`; the last is cut short and its texture range with it.
    const auto forEachStep = [](float start, float end, float step, float uvLow, float uvHigh, auto&& visit)
    {
        for (float s1 = start; s1 < end;)
        {
            float s2 = s1 + step;
            float clipped = uvHigh;
            if (s2 > end)
            {
                // This must come before s2 is cut, as it needs the full step length. From 0 to 100
                // in steps of 30, the last step runs from 90 to 100 and shows 10 / 30 of the
                // texture range.
                clipped = uvLow + (uvHigh - uvLow) * (end - s1) / (s2 - s1);
                s2 = end;
            }
            // For a step too small to change s1 at float precision, s2 equals s1, and without this
            // exit the loop would never end.
            if (!(s2 > s1))
                break;
            visit(s1, s2, clipped);
            s1 = s2;
        }
    };

    // Rows are the outer walk and columns the inner one; a tile in the top row or last column gets
    // its texture cut on that side alone.
    if (m_FillCenter && tilesAcross && tilesUp)
        forEachStep(yMin, yMax, tileHeight, uvMin.y, uvMax.y,
            [&](float y1, float y2, float clippedV)
            {
                forEachStep(xMin, xMax, tileWidth, uvMin.x, uvMax.x,
                    [&](float x1, float x2, float clippedU) {
                        quad(x1, y1, x2, y2, uvMin, {clippedU, clippedV});
                    });
            });
    if (!hasBorder)
        return;
    // The left and right strips repeat upwards in step with the centre rows, while their width
    // covers the border once, from the outer to the inner texture edge.
    if (tilesUp)
        forEachStep(yMin, yMax, tileHeight, uvMin.y, uvMax.y,
            [&](float y1, float y2, float clippedV)
            {
                quad(0.0f, y1, xMin, y2, {outer.x, uvMin.y}, {uvMin.x, clippedV});
                quad(xMax, y1, r.m_Width, y2, {uvMax.x, uvMin.y}, {outer.z, clippedV});
            });
    // The bottom and top strips do the same along the columns.
    if (tilesAcross)
        forEachStep(xMin, xMax, tileWidth, uvMin.x, uvMax.x,
            [&](float x1, float x2, float clippedU)
            {
                quad(x1, 0.0f, x2, yMin, {uvMin.x, outer.y}, {clippedU, uvMin.y});
                quad(x1, yMax, x2, r.m_Height, {uvMin.x, uvMax.y}, {clippedU, outer.w});
            });
    // The corners are drawn once each and never repeated, even when neither axis can hold tiles.
    quad(0.0f, 0.0f, xMin, yMin, {outer.x, outer.y}, {uvMin.x, uvMin.y});
    quad(xMax, 0.0f, r.m_Width, yMin, {uvMax.x, outer.y}, {outer.z, uvMin.y});
    quad(0.0f, yMax, xMin, r.m_Height, {outer.x, uvMax.y}, {uvMin.x, outer.w});
    quad(xMax, yMax, r.m_Width, r.m_Height, {uvMax.x, uvMax.y}, {outer.z, outer.w});
}

void Image::BuildFilled(VertexHelper* helper, bool keepAspect)
{
    // Clearing comes before the early return, so an image emptied to zero loses its earlier mesh.
    helper->Clear();
    const float fill = m_FillAmount;
    // Written as a negated comparison so that a NaN amount also draws nothing.
    if (!(fill >= 0.001f))
        return;
    EnsureScratch();
    Vector4 v = GetDrawingRect(keepAspect);
    Sprite* sprite = GetDisplayedSprite();
    const Vector4 outer = Object::op_Implicit(sprite) ? Sprites::DataUtility::GetOuterUV(sprite) : Vector4 {};
    float tx0 = outer.x;
    float ty0 = outer.y;
    float tx1 = outer.z;
    float ty1 = outer.w;

    if (m_FillMethod == ImageFillShape::Horizontal)
    {
        // Position and texture are cut by the same fraction, so the sprite is uncovered and not
        // squashed. With a fill of 0.25 on x from 0 to 200 and u from 0 to 1, origin 1 keeps 150
        // to 200 and 0.75 to 1; any other origin keeps 0 to 50 and 0 to 0.25.
        const float f = (tx1 - tx0) * fill;
        if (m_FillOrigin == 1)
        {
            v.x = v.z - (v.z - v.x) * fill;
            tx0 = tx1 - f;
        }
        else
        {
            v.z = v.x + (v.z - v.x) * fill;
            tx1 = tx0 + f;
        }
    }
    else if (m_FillMethod == ImageFillShape::Vertical)
    {
        const float f = (ty1 - ty0) * fill;
        if (m_FillOrigin == 1)
        {
            v.y = v.w - (v.w - v.y) * fill;
            ty0 = ty1 - f;
        }
        else
        {
            v.w = v.y + (v.w - v.y) * fill;
            ty1 = ty0 + f;
        }
    }

    // The shared arrays now hold the whole quad and its UVs; the round shapes below cut both in
    // place before adding them to the mesh.
    Vector3* xy = s_Xy->Data();
    Vector3* uv = s_Uv->Data();
    xy[0] = {v.x, v.y, 0.0f};
    xy[1] = {v.x, v.w, 0.0f};
    xy[2] = {v.z, v.w, 0.0f};
    xy[3] = {v.z, v.y, 0.0f};
    uv[0] = {tx0, ty0, 0.0f};
    uv[1] = {tx0, ty1, 0.0f};
    uv[2] = {tx1, ty1, 0.0f};
    uv[3] = {tx1, ty0, 0.0f};
    const Color32 color = Color32::FromColor(m_Color);
    const Vector4 texture {tx0, ty0, tx1, ty1};

    // A full round fill is the plain quad, and the straight fills were already cut above, so both
    // skip to the last line.
    if (fill < 1.0f && int32_t(m_FillMethod) >= int32_t(ImageFillShape::QuarterCircle))
    {
        switch (m_FillMethod)
        {
        case ImageFillShape::QuarterCircle:
            // One cut around the chosen corner is enough here. False means that nothing of the
            // quad is left to draw.
            if (CutRadial(s_Xy, s_Uv, fill, m_FillClockwise, m_FillOrigin))
                AddQuad(helper, s_Xy, color, s_Uv);
            return;
        case ImageFillShape::HalfCircle:
            // The area is split in two at the origin edge's middle, and each half is a quarter
            // sweep around that point.
            for (int32_t side = 0; side < 2; ++side)
            {
                const int32_t first = m_FillOrigin > 1 ? 1 : 0;
                float fx0 = 0.0f;
                float fx1 = 1.0f;
                float fy0 = 0.0f;
                float fy1 = 1.0f;
                if (m_FillOrigin == 0 || m_FillOrigin == 2)
                {
                    fx0 = side == first ? 0.0f : 0.5f;
                    fx1 = side == first ? 0.5f : 1.0f;
                }
                else
                {
                    fy0 = side == first ? 0.5f : 0.0f;
                    fy1 = side == first ? 1.0f : 0.5f;
                }
                SetQuadFractions(s_Xy, v, fx0, fy0, fx1, fy1);
                SetQuadFractions(s_Uv, texture, fx0, fy0, fx1, fy1);
                // The halves fill one after the other. At 0.75 clockwise, side 0 gets 1.5, clamped
                // to 1, and side 1 gets 0.5; counter-clockwise, the order is reversed.
                const float value = fill * 2.0f - float(m_FillClockwise ? side : 1 - side);
                // The corner is the one where the half touches the origin edge's middle. For
                // origin 0, side 0 is the left half and uses corner 3, its lower-right; side 1 is
                // the right half and uses corner 0.
                if (CutRadial(
                        s_Xy, s_Uv, std::clamp(value, 0.0f, 1.0f), m_FillClockwise, Wrapped(side + m_FillOrigin + 3)))
                    AddQuad(helper, s_Xy, color, s_Uv);
            }
            return;
        case ImageFillShape::FullCircle:
            // Quarters 0..3: lower-left, upper-left, upper-right, lower-right.
            for (int32_t quarter = 0; quarter < 4; ++quarter)
            {
                const float fx0 = quarter < 2 ? 0.0f : 0.5f;
                const float fy0 = quarter == 0 || quarter == 3 ? 0.0f : 0.5f;
                SetQuadFractions(s_Xy, v, fx0, fy0, fx0 + 0.5f, fy0 + 0.5f);
                SetQuadFractions(s_Uv, texture, fx0, fy0, fx0 + 0.5f, fy0 + 0.5f);
                // k is the quarter's place in a clockwise sweep from the origin. With origin 0 and
                // a fill of 0.6 clockwise, 2.4 - k gives 1, 1, 0.4 and, after clamping, 0.
                const int32_t k = Wrapped(quarter + m_FillOrigin);
                const float value = fill * 4.0f - float(m_FillClockwise ? k : 3 - k);
                // The corner opposite the quarter's own one is the centre of the whole area, so
                // all four cuts turn around the same point.
                if (CutRadial(s_Xy, s_Uv, std::clamp(value, 0.0f, 1.0f), m_FillClockwise, Wrapped(quarter + 2)))
                    AddQuad(helper, s_Xy, color, s_Uv);
            }
            return;
        default:
            return;
        }
    }
    AddQuad(helper, s_Xy, color, s_Uv);
}

// Cuts a quad to the part a ray sweeps around one corner, changing positions and UVs alike so the
// texture stays in place. Returns false, leaving both arrays untouched, when the fill is too small
// to draw.
bool Image::CutRadial(
    managed::ArrayOf<Vector3>* xy, managed::ArrayOf<Vector3>* uv, float fill, bool clockwise, int32_t corner)
{
    if (!(fill >= 0.001f))
        return false;
    corner = Wrapped(corner);
    // The angle below is measured from the horizontal edge at the corner. A clockwise sweep starts
    // at the vertical edge for even corners and at the horizontal one for odd corners, so the
    // direction flips with parity.
    bool invert = clockwise;
    if ((corner & 1) == 1)
        invert = !invert;
    if (!invert && fill > 0.999f)
        return true;
    float angle = std::clamp(fill, 0.0f, 1.0f);
    // An inverted sweep keeps the part beyond the ray, so the ray stands at the remaining
    // fraction: a fill of 0.25 puts it at 0.75 of the turn.
    if (invert)
        angle = 1.0f - angle;
    angle *= 1.5707964f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    CutRadialCorner(xy, c, s, invert, corner);
    CutRadialCorner(uv, c, s, invert, corner);
    return true;
}

// Moves the corners of one array so that the quad ends at the ray from corner i0, where i2 is the
// opposite corner. Dividing the smaller of cos and sin by the larger gives the point where the ray
// leaves the quad. For corner 0, not inverted, at a fill of 0.25, sin / cos is about 0.414: i1 and
// i2 both move to the right edge at 0.414 of the height, leaving a triangle.
void Image::CutRadialCorner(managed::ArrayOf<Vector3>* corners, float cos, float sin, bool invert, int32_t corner)
{
    corner = Wrapped(corner);
    const int32_t i0 = corner;
    const int32_t i1 = (corner + 1) % 4;
    const int32_t i2 = (corner + 2) % 4;
    const int32_t i3 = (corner + 3) % 4;
    Vector3* a = corners->Data();
    // For odd corners i1 lies across from i0 on the same horizontal edge and i3 on the same
    // vertical edge; for even corners it is the other way round. The two branches therefore swap
    // the roles of i1 and i3.
    if ((corner & 1) == 1)
    {
        if (cos < sin)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                a[i1].x = CornerLerp(a[i0].x, a[i2].x, cos);
                a[i2].x = a[i1].x;
            }
        }
        else if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                a[i2].y = CornerLerp(a[i0].y, a[i2].y, sin);
                a[i3].y = a[i2].y;
            }
        }
        else
        {
            // A ray along the diagonal ends exactly at i2, so that corner stays where it is and
            // only one neighbour moves.
            cos = 1.0f;
            sin = 1.0f;
        }
        // The earlier step may have moved i2 along one axis; this one reads only its other axis,
        // so it still sees the original edge.
        if (!invert)
            a[i3].x = CornerLerp(a[i0].x, a[i2].x, cos);
        else
            a[i1].y = CornerLerp(a[i0].y, a[i2].y, sin);
    }
    else
    {
        if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                a[i1].y = CornerLerp(a[i0].y, a[i2].y, sin);
                a[i2].y = a[i1].y;
            }
        }
        else if (cos < sin)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                a[i2].x = CornerLerp(a[i0].x, a[i2].x, cos);
                a[i3].x = a[i2].x;
            }
        }
        else
        {
            cos = 1.0f;
            sin = 1.0f;
        }
        // In the even case too, the axis read from i2 here is the one left unchanged above.
        if (invert)
            a[i3].y = CornerLerp(a[i0].y, a[i2].y, sin);
        else
            a[i1].x = CornerLerp(a[i0].x, a[i2].x, cos);
    }
}

void Image::AddQuad(VertexHelper* helper, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax)
{
    // Read before any vertex is added, so the triangle indices point at this quad even when the
    // mesh already holds others.
    const int32_t start = helper->get_currentVertCount();
    helper->AddVert({posMin.x, posMin.y, 0.0f}, color, {uvMin.x, uvMin.y});
    helper->AddVert({posMin.x, posMax.y, 0.0f}, color, {uvMin.x, uvMax.y});
    helper->AddVert({posMax.x, posMax.y, 0.0f}, color, {uvMax.x, uvMax.y});
    helper->AddVert({posMax.x, posMin.y, 0.0f}, color, {uvMax.x, uvMin.y});
    helper->AddTriangle(start, start + 1, start + 2);
    helper->AddTriangle(start + 2, start + 3, start);
}

// Takes the corners in the same order as SetQuadFractions writes them. After a radial cut two
// corners may coincide; one triangle then has no area and the other shows the whole remaining
// wedge.
void Image::AddQuad(
    VertexHelper* helper, managed::ArrayOf<Vector3>* quadPositions, Color32 color, managed::ArrayOf<Vector3>* quadUVs)
{
    const int32_t start = helper->get_currentVertCount();
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 uv = quadUVs->Data()[i];
        helper->AddVert(quadPositions->Data()[i], color, {uv.x, uv.y});
    }
    helper->AddTriangle(start, start + 1, start + 2);
    helper->AddTriangle(start + 2, start + 3, start);
}
} // namespace RadirEngine::UI
