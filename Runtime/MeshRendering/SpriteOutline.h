#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// One point of a traced sprite outline with what simplification keeps per point.
struct OutlinePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float normalX = 0.0f;
    float normalY = 0.0f;
    int turn = 1; // +1 notch, -1 corner (outer outlines run counter-clockwise)
    float accumulatedCost = 0.0f;
    float removalCost = -1.0f; // -1: not removable
    float pushDistance = 0.0f;
};

// A closed outline of a sprite's opaque area on its corner lattice (w x h pixels): an outer
// outline ('+', counter-clockwise with y up) or a hole ('-', clockwise). Construction reduces the
// traced staircase to its corners and pushes them one unit outwards; Simplify then removes
// points while only ever adding covered area.
class SpriteOutline
{
public:
    // `points` as traced (at least one).
    SpriteOutline(const dynamic_array<OutlinePoint>& points, int width, int height, char kind, float area);

    // Resets the points from the reference copy and removes points towards
    // n x (1 - detail) (at least 5); outer outlines are then clipped to their bounds.
    void Simplify(float detail);

    char GetKind() const { return m_Kind; }
    float GetArea() const { return m_Area; }
    const dynamic_array<OutlinePoint>& GetPoints() const { return m_Points; }
    dynamic_array<OutlinePoint>& GetPoints() { return m_Points; }
    // min x, min y, max x, max y, clamped to the block.
    const float* GetBounds() const { return m_Bounds; }

    // Exposed for tests of the single steps.
    void ReduceToCorners(float offsetDistance);
    void ComputeBounds();
    bool RemoveCheapestOutlinePoint();
    void ClipOutlineToBounds();

private:
    void UpdateOutlinePointNormal(int index);
    // cross(N - P, V - P) of point V and its neighbours P and N.
    float NeighbourCross(int index) const;
    void UpdateOutlinePointTurn(int index);
    void ComputeCutRemovalCost(int index);
    void ComputePushRemovalCost(int index);
    int FindCheapestOutlinePoint() const;
    bool SegmentCrossesOutline(float ax, float ay, float bx, float by) const;
    void OutlineDouglasPeucker(int from, int to, dynamic_array<int>& kept) const;
    int Wrap(int index) const;

    dynamic_array<OutlinePoint> m_Points {kMemTempAlloc};
    dynamic_array<OutlinePoint> m_Reference {kMemTempAlloc};
    dynamic_array<int> m_WorkList = dynamic_array<int>(kMemTempAlloc);
    int m_Width;
    int m_Height;
    char m_Kind;
    float m_Area;
    float m_Bounds[4] = {};
};
