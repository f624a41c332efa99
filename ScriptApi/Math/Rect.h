#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace RadirEngine
{
// An axis-aligned rectangle: x, y, width, height. The maximum edges are computed each time
// (width added to x); negative sizes stay unless normalised.
struct Rect
{
    float m_XMin;
    float m_YMin;
    float m_Width;
    float m_Height;

    void Construct(float x, float y, float width, float height);
    void ConstructCopy(Rect source) { *this = source; }
    float GetMinX() { return m_XMin; }
    float GetMinY() { return m_YMin; }
    float GetWidth() { return m_Width; }
    float GetHeight() { return m_Height; }
    void SetMinX(float value) { m_XMin = value; }
    void SetMinY(float value) { m_YMin = value; }
    void SetWidth(float value) { m_Width = value; }
    void SetHeight(float value) { m_Height = value; }
    Vector2 GetPosition() { return {m_XMin, m_YMin}; }
    Vector2 GetSizeVector() { return {m_Width, m_Height}; }
    Vector2 GetCenter() { return {m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f}; }
    Vector2 GetMin() { return {m_XMin, m_YMin}; }
    Vector2 GetMax() { return {m_Width + m_XMin, m_Height + m_YMin}; }
    float GetMinEdgeX() { return m_XMin; }
    float GetMinEdgeY() { return m_YMin; }
    float GetMaxX() { return m_Width + m_XMin; }
    float GetMaxY() { return m_Height + m_YMin; }
    // Moves only the left (bottom) edge: the maximum edge stays.
    void MoveMinX(float value);
    void MoveMinY(float value);
    void SetMaxX(float value) { m_Width = value - m_XMin; }
    void SetMaxY(float value) { m_Height = value - m_YMin; }
    // Half-open: the minimum edges are inside, the maximum edges outside.
    bool ContainsPoint(Vector2 point);
    bool ContainsPoint3(Vector3 point) { return ContainsPoint({point.x, point.y}); }
    // Strict: rectangles that only touch do not overlap.
    bool Intersects(Rect other);
    bool IntersectsInverse(Rect other, bool allowInverse);
    int32_t GetHashCode();
    // Exact, and only against a boxed Rect (NaN equals NaN).
    bool Equals(managed::Object* other);
    managed::String* ToString();

    static Rect FromMinMax(float xMin, float yMin, float xMax, float yMax);
    static Rect Normalized(Rect rect);
    // Plain float comparison: a NaN is never equal.
    static bool op_Equality(Rect lhs, Rect rhs);
    static bool op_Inequality(Rect lhs, Rect rhs) { return !op_Equality(lhs, rhs); }
};
static_assert(sizeof(Rect) == 16);
RADIR_MANAGED_TYPE(Rect);
} // namespace RadirEngine
