#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/MeshRendering/AlphaCornerMask.h"
#include "Runtime/MeshRendering/SpriteOutline.h"

#include <memory>
#include <vector>

struct ColorRGBA32;

// The outlines of a pixel block's opaque area: outer outlines and holes traced on the corner
// lattice, each reduced, simplified to an automatic detail and snapped to whole lattice units.
//
// Threads: any one thread; it touches only its own buffers.
class SpriteOutlineSet
{
public:
    // Alpha above 0 is opaque; the opaque area is dilated by `dilation` (1-32) pixels first.
    void Build(const ColorRGBA32* pixels, int width, int height, int dilation);

    const std::vector<std::unique_ptr<SpriteOutline>>& GetOutlines() const { return m_Outlines; }

    // Traces the next contour of the working mask (its points, '+' or '-', |area|) and erases
    // its region; false when no set point is left. Contours enclosing less than 4 are skipped.
    bool TraceNextContour(dynamic_array<OutlinePoint>& points, char& kind, float& area);

private:
    void EraseContourRegion(const dynamic_array<OutlinePoint>& points);

    AlphaCornerMask m_Reference;
    AlphaCornerMask m_Working;
    std::vector<std::unique_ptr<SpriteOutline>> m_Outlines;
};

// The automatic detail: clamp(1 - k * total / T, 0, 1), total the outer areas minus the holes',
// T 2 per hole and (points - 2) per outer outline.
float ComputeAutoOutlineDetail(const std::vector<std::unique_ptr<SpriteOutline>>& outlines, float signedArea);
