/*
 * Implements the edge, overlap and comparison logic of a rectangle kept as a minimum corner plus a
 * size. Since maximum edges are not stored, code that moves a minimum edge or flips a negative
 * size has to recompute the size along with it. The tests use sizes as they are; only the overlap
 * test with allowInverse set normalises first.
 */
#include "ScriptApi/Math/Rect.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/ValueHash.h"

namespace RadirEngine
{
void Rect::Construct(float x, float y, float width, float height)
{
    m_XMin = x;
    m_YMin = y;
    m_Width = width;
    m_Height = height;
}

void Rect::MoveMinX(float value)
{
    // The size must be updated first, while m_XMin still holds the old edge. With x 2 and width 5,
    // moving to 4 gives width 3 and keeps the right edge at 7; moving to 9 gives width -2.
    m_Width = (m_Width + m_XMin) - value;
    m_XMin = value;
}

void Rect::MoveMinY(float value)
{
    m_Height = (m_Height + m_YMin) - value;
    m_YMin = value;
}

// A rectangle with a negative width or height contains no point, because no value can be at or
// above the minimum edge and also below a smaller maximum.
bool Rect::ContainsPoint(Vector2 point)
{
    return point.x >= m_XMin && point.x < m_XMin + m_Width && point.y >= m_YMin && point.y < m_YMin + m_Height;
}

// A zero-sized rectangle strictly inside another still counts as overlapping.
bool Rect::Intersects(Rect other)
{
    return other.m_XMin < m_XMin + m_Width && other.m_XMin + other.m_Width > m_XMin
        && other.m_YMin + other.m_Height > m_YMin && other.m_YMin < m_YMin + m_Height;
}

bool Rect::IntersectsInverse(Rect other, bool allowInverse)
{
    if (!allowInverse)
        return Intersects(other);
    // Normalized works on copies, so neither rectangle is changed by the test.
    return Normalized(*this).Intersects(Normalized(other));
}

int32_t Rect::GetHashCode()
{
    // Width is mixed in before y, unlike the field order; reordering the terms would change the
    // hash values.
    return FloatHash(m_XMin) ^ (FloatHash(m_Width) << 2) ^ (FloatHash(m_YMin) >> 2) ^ (FloatHash(m_Height) >> 1);
}

bool Rect::Equals(managed::Object* other)
{
    Rect value;
    if (!UnboxExactly(other, value))
        return false;
    return FloatEquals(m_XMin, value.m_XMin) && FloatEquals(m_YMin, value.m_YMin)
        && FloatEquals(m_Width, value.m_Width) && FloatEquals(m_Height, value.m_Height);
}

managed::String* Rect::ToString()
{
    return ScriptText::Format(
        "Rect(x {0:F2}, y {1:F2}, w {2:F2}, h {3:F2})", BoxArguments(m_XMin, m_YMin, m_Width, m_Height));
}

// Bounds are not sorted: an xMax below xMin yields a negative width.
Rect Rect::FromMinMax(float xMin, float yMin, float xMax, float yMax)
{
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

Rect Rect::Normalized(Rect rect)
{
    // Both far edges are taken before any field changes. With x 5 and width -3, xMax is 2, so the
    // width becomes 5 - 2 = 3 and x becomes 2.
    const float xMax = rect.m_XMin + rect.m_Width;
    const float yMax = rect.m_YMin + rect.m_Height;
    if (rect.m_XMin > xMax)
    {
        rect.m_Width = rect.m_XMin - xMax;
        rect.m_XMin = xMax;
    }
    if (rect.m_YMin > yMax)
    {
        rect.m_Height = rect.m_YMin - yMax;
        rect.m_YMin = yMax;
    }
    return rect;
}

bool Rect::op_Equality(Rect lhs, Rect rhs)
{
    return lhs.m_XMin == rhs.m_XMin && lhs.m_YMin == rhs.m_YMin && lhs.m_Width == rhs.m_Width
        && lhs.m_Height == rhs.m_Height;
}

RADIR_MANAGED_STRUCT(Rect, "RadirEngine", "Rect")
{
    RADIR_FIELD(m_XMin).Private();
    RADIR_FIELD(m_YMin).Private();
    RADIR_FIELD(m_Width).Private();
    RADIR_FIELD(m_Height).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructCopy);
    RADIR_METHOD(FromMinMax);
    RADIR_METHOD(GetMinX);
    RADIR_METHOD(GetMinY);
    RADIR_METHOD(GetWidth);
    RADIR_METHOD(GetHeight);
    RADIR_METHOD(SetMinX);
    RADIR_METHOD(SetMinY);
    RADIR_METHOD(SetWidth);
    RADIR_METHOD(SetHeight);
    RADIR_METHOD(GetPosition);
    RADIR_METHOD(GetSizeVector);
    RADIR_METHOD(GetCenter);
    RADIR_METHOD(GetMin);
    RADIR_METHOD(GetMax);
    RADIR_METHOD(GetMinEdgeX);
    RADIR_METHOD(GetMinEdgeY);
    RADIR_METHOD(GetMaxX);
    RADIR_METHOD(GetMaxY);
    RADIR_METHOD(MoveMinX);
    RADIR_METHOD(MoveMinY);
    RADIR_METHOD(SetMaxX);
    RADIR_METHOD(SetMaxY);
    RADIR_METHOD(ContainsPoint);
    RADIR_METHOD(ContainsPoint3);
    RADIR_METHOD(Normalized);
    RADIR_METHOD(Intersects);
    RADIR_METHOD_AS("Intersects", &Rect::IntersectsInverse);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(ToString);
    RADIR_METHOD(op_Equality);
    RADIR_METHOD(op_Inequality);
}
} // namespace RadirEngine
