#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>

class SpriteOutlineSet;
class Texture2D;
struct SpriteVertex;

// A tight sprite mesh: the opaque pixels of the sprite's rectangle traced on the corner lattice,
// simplified (only ever covering more) and tessellated. Writes the vertices (positions around the
// pivot, in units of `pixelsToUnits`), the indices, the tight rectangle (block pixels) and the UV
// transform; a rectangle outside the texture writes nothing, unreadable pixels are logged and
// leave the outputs as they were, and an outline-free block leaves the arrays as they were.
void GenerateSpriteOutlineMesh(const Texture2D* texture, const Rectf& rect, const Vector2f& offset, uint32_t extrude,
    float pixelsToUnits, dynamic_array<SpriteVertex>& vertices, dynamic_array<uint16_t>& indices, Rectf& tightRect,
    Vector4f& uvTransform);

// The rectangle snapped outwards to whole pixels; false when it starts before the texture or
// ends more than one pixel past it (a smaller overhang is cut off).
bool ClampSpriteRectToTexture(int width, int height, const Rectf& rect, int& x0, int& y0, int& x1, int& y1);

// Welded points (x, y pairs) and triangles of the outlines under the non-zero winding rule.
void TessellateSpriteOutlines(
    const SpriteOutlineSet& outlines, dynamic_array<Vector2f>& points, dynamic_array<uint16_t>& triangles);

// The union of the outlines' bounds; false without outlines.
bool UnionOutlineBounds(const SpriteOutlineSet& outlines, Rectf& bounds);
