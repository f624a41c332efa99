/*
 * Builds a sprite's vertices and indices from the pixels inside its rectangle. The rectangle is
 * snapped to whole pixels, that block is copied out of the texture and SpriteOutlineSet turns it
 * into simplified outlines. The GLU tessellator then fills them, handing triangle corners back
 * through callbacks into a TessellationOutput, and the corners are welded into shared points.
 * Finally the points are moved from block pixels to positions around the pivot, while the
 * outlines' bounds give the tight rectangle.
 */
#include "Runtime/MeshRendering/SpriteOutlineMesh.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/MeshRendering/SpriteOutlineSet.h"
#include "Runtime/MeshRendering/SpriteRenderData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace
{
// What the tessellator's callbacks write into: triangle corners in order, and the storage of
// the points it makes where edges cross.
struct TessellationOutput
{
    std::vector<std::array<double, 2>> corners;
    // A deque, because push_back leaves existing elements in place and the tessellator keeps
    // pointers to them; a growing vector would move them.
    std::deque<std::array<double, 3>> made;
};

// The primitive type needs no recording, as it can only be GL_TRIANGLES once an edge flag callback
// is set.
void GLAPIENTRY TessBegin(GLenum) { }
void GLAPIENTRY TessEdgeFlag(GLboolean) { } // its presence makes the tessellator emit triangles only

void GLAPIENTRY TessVertex(void* vertex, void* user)
{
    const double* v = static_cast<const double*>(vertex);
    static_cast<TessellationOutput*>(user)->corners.push_back({v[0], v[1]});
}

// Called where contours cross and a new point is needed. The pointer stored in `out` later arrives
// at TessVertex like that of an ordinary contour point, so it must lead to x and y as doubles.
void GLAPIENTRY TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
{
    TessellationOutput& output = *static_cast<TessellationOutput*>(user);
    output.made.push_back({coords[0], coords[1], coords[2]});
    *out = output.made.back().data();
}

float PointSegmentDistance(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

bool PointNearSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    return PointSegmentDistance(p, a, b) <= 1e-4f;
}

void RemoveNearlyCollinearPoints(std::vector<Vector2f>& points)
{
    for (size_t i = 0; i + 2 < points.size(); ++i)
    {
        // Stays at i after an erase, so the next point is measured from the same kept one. In
        // (0,0), (1,0), (2,0), (2,2) the second point goes, while (2,0) lies 1.41 from the new
        // segment and stays.
        while (i + 2 < points.size() && PointNearSegment(points[i + 1], points[i], points[i + 2]))
            points.erase(points.begin() + std::ptrdiff_t(i + 1));
    }
    // The loop does not wrap, so the first and last points are tested here against their
    // neighbours across the seam.
    if (points.size() >= 3 && PointNearSegment(points[0], points.back(), points[1]))
        points.erase(points.begin());
    if (points.size() >= 3 && PointNearSegment(points.back(), points[points.size() - 2], points[0]))
        points.pop_back();
}
} // namespace

bool ClampSpriteRectToTexture(int width, int height, const Rectf& rect, int& x0, int& y0, int& x1, int& y1)
{
    x0 = int(std::floor(rect.x));
    y0 = int(std::floor(rect.y));
    x1 = int(std::ceil(rect.x + rect.width));
    y1 = int(std::ceil(rect.y + rect.height));
    // With a width of 64, an end at 64.5 rounds up to 65 and is cut back to 64, while 65.5 becomes
    // 66 and is refused. The outputs are already written when this returns false.
    if (x0 < 0 || y0 < 0 || x1 > width + 1 || y1 > height + 1)
        return false;
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    return true;
}

void TessellateSpriteOutlines(
    const SpriteOutlineSet& outlines, dynamic_array<Vector2f>& points, dynamic_array<uint16_t>& triangles)
{
    points.clear();
    triangles.clear();
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return;
    TessellationOutput output;
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&TessBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(&TessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&TessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
    // An outer outline counts +1 and a hole inside it, running the other way, -1, so the hole sums
    // to 0 and stays empty. Overlapping outer outlines reach 2 and are filled once.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 0.0);

    // The tessellator keeps pointers to the contour points until it ends.
    std::deque<std::array<double, 3>> contourPoints;
    gluTessBeginPolygon(tess, &output);
    for (const std::unique_ptr<SpriteOutline>& outline : outlines.GetOutlines())
    {
        std::vector<Vector2f> contour;
        for (const OutlinePoint& point : outline->GetPoints())
            contour.emplace_back(point.x, point.y);
        RemoveNearlyCollinearPoints(contour);
        if (contour.empty())
            continue;
        gluTessBeginContour(tess);
        for (const Vector2f& p : contour)
        {
            contourPoints.push_back({double(p.x), double(p.y), 0.0});
            gluTessVertex(tess, contourPoints.back().data(), contourPoints.back().data());
        }
        gluTessEndContour(tess);
    }
    // The triangles are produced during this call, so the contour points and the output must live
    // until it returns.
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);

    const size_t cornerCount = output.corners.size() - output.corners.size() % 3;
    for (size_t i = 0; i < cornerCount; ++i)
    {
        const float x = float(output.corners[i][0]), y = float(output.corners[i][1]);
        // The point count doubles as the "not found" value: it is also the index a newly added
        // point receives. The search is linear, so the cost grows with corners times points.
        size_t found = points.size();
        for (size_t k = 0; k < points.size(); ++k)
        {
            if (std::fabs(points[k].x - x) <= 1e-5f && std::fabs(points[k].y - y) <= 1e-5f)
            {
                found = k;
                break;
            }
        }
        if (found == points.size())
            points.push_back(Vector2f(x, y));
        triangles.push_back(uint16_t(found));
    }
    // Rounding comes after welding, so the indices stay valid, though distinct points may end on
    // the same pixel. Halves go up: 2.5 becomes 3.
    for (Vector2f& p : points)
        p = Vector2f(std::floor(p.x + 0.5f), std::floor(p.y + 0.5f));
}

bool UnionOutlineBounds(const SpriteOutlineSet& outlines, Rectf& bounds)
{
    if (outlines.GetOutlines().empty())
        return false;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool first = true;
    for (const std::unique_ptr<SpriteOutline>& outline : outlines.GetOutlines())
    {
        const float* b = outline->GetBounds();
        // The first outline seeds the range; starting from the zeros would stretch the bounds to
        // the origin.
        minX = first ? b[0] : std::min(minX, b[0]);
        minY = first ? b[1] : std::min(minY, b[1]);
        maxX = first ? b[2] : std::max(maxX, b[2]);
        maxY = first ? b[3] : std::max(maxY, b[3]);
        first = false;
    }
    bounds = Rectf(minX, minY, maxX - minX, maxY - minY);
    return true;
}

void GenerateSpriteOutlineMesh(const Texture2D* texture, const Rectf& rect, const Vector2f& offset, uint32_t extrude,
    float pixelsToUnits, dynamic_array<SpriteVertex>& vertices, dynamic_array<uint16_t>& indices, Rectf& tightRect,
    Vector4f& uvTransform)
{
    if (texture == nullptr)
        return;
    const int imageWidth = texture->GetDataWidth(), imageHeight = texture->GetDataHeight();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!ClampSpriteRectToTexture(imageWidth, imageHeight, rect, x0, y0, x1, y1))
        return;
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
        return;
    const float p = pixelsToUnits;
    // The pivot in block pixels. For a rect (10, 20, 32, 16) and no offset, e is 16 and f is 8, so
    // block point (0, 0) lands at (-16 / p, -8 / p). The UV transform then holds offsets 26 and
    // 28, which lead from a position times p back to texture pixels. It is set before the pixels
    // are read.
    const float e = float(w) * 0.5f + offset.x - (rect.x - float(x0));
    const float f = float(h) * 0.5f + offset.y - (rect.y - float(y0));
    uvTransform = Vector4f(p, e + rect.x, p, f + rect.y);

    dynamic_array<ColorRGBA32> block(kMemTempAlloc);
    {
        dynamic_array<ColorRGBA32> image(kMemTempAlloc);
        image.resize_initialized(size_t(imageWidth) * size_t(imageHeight));
        if (!texture->GetPixels32(0, image.data(), int(image.size())))
        {
            RADIR_LOG_ERROR("Sprite outline generation failed - could not read texture pixel data. Did you forget to "
                            "make the texture readable?");
            return;
        }
        block.resize_initialized(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            std::copy_n(image.data() + size_t(y0 + y) * size_t(imageWidth) + size_t(x0), size_t(w),
                block.data() + size_t(y) * size_t(w));
    }
    SpriteOutlineSet outlines;
    // An extrude of 0 still dilates by 1, and 100 is cut to 32.
    outlines.Build(block.data(), w, h, std::clamp(int(extrude), 1, 32));
    block.clear();

    dynamic_array<Vector2f> points(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    TessellateSpriteOutlines(outlines, points, triangles);
    if (!triangles.empty())
    {
        // Reversed: the tessellator winds the other way round.
        indices.assign(triangles.begin(), triangles.end());
        // Reversing the whole list flips each triangle, because its length is a multiple of three:
        // 0,1,2, 0,2,3 becomes 3,2,0, 2,1,0.
        std::reverse(indices.begin(), indices.end());
        vertices.resize_initialized(points.size());
        for (size_t i = 0; i < points.size(); ++i)
        {
            vertices[i].pos = Vector3f((points[i].x - e) / p, (points[i].y - f) / p, 0.0f);
            vertices[i].uv = Vector2f(0.0f, 0.0f);
        }
    }
    // Runs even when there were no triangles; without outlines the whole block counts as tight.
    if (!UnionOutlineBounds(outlines, tightRect))
        tightRect = Rectf(0.0f, 0.0f, float(w), float(h));
}
