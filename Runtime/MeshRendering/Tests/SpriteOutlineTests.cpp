/*
 * Checks the path from pixels to a sprite's outline mesh, one stage at a time. Small blocks of
 * white and transparent pixels go into the distance transform, the corner mask, the outline set,
 * the simplifier and the tessellator, and the results are compared with values worked out by hand
 * or stored in a table. The last stages are also run together, through GenerateSpriteOutlineMesh
 * and through a Sprite. The tests that need real objects use a fixture that keeps every created
 * object in a list and destroys them before the base teardown.
 */
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/MeshRendering/AlphaCornerMask.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteOutline.h"
#include "Runtime/MeshRendering/SpriteOutlineMesh.h"
#include "Runtime/MeshRendering/SpriteOutlineSet.h"
#include "Runtime/MeshRendering/Tests/DistanceTransformCases.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{
using Pixels = std::vector<ColorRGBA32>;

// Pixels are stored row by row, x + y * w, the order in which the mask and the outline set are
// given them. A pixel is either opaque white or zero in all four channels, so no test here depends
// on partial alpha.
Pixels Block(int w, int h, const std::function<bool(int, int)>& opaque)
{
    Pixels pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
            pixels[size_t(x + y * w)] = opaque(x, y) ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(0, 0, 0, 0);
    }
    return pixels;
}

// Twice the signed area of the triangles' union as the sum of their areas (they do not overlap).
float TriangleArea(const dynamic_array<Vector2f>& points, const dynamic_array<uint16_t>& triangles)
{
    float total = 0.0f;
    // Comparing i + 2 with the size, not i with size - 2, keeps the unsigned arithmetic from
    // wrapping on an empty list; an incomplete last triple is ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const Vector2f& a = points[triangles[i]];
        const Vector2f& b = points[triangles[i + 1]];
        const Vector2f& c = points[triangles[i + 2]];
        // The cross product is twice the signed area, and fabs drops the sign so that winding does
        // not matter. For (0, 0), (64, 0), (0, 64) it is 4096, which adds 2048; two such halves
        // make up a 64 x 64 block.
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return total;
}

dynamic_array<OutlinePoint> Points(std::initializer_list<std::pair<float, float>> xy)
{
    dynamic_array<OutlinePoint> points(kMemTempAlloc);
    for (const auto& [x, y] : xy)
    {
        OutlinePoint point;
        point.x = x;
        point.y = y;
        points.push_back(point);
    }
    return points;
}

class SpriteOutlineTest : public MeshRenderingTest
{
protected:
    // The objects go first, while whatever the base fixture set up is still in place.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        MeshRenderingTest::TearDown();
    }
    Texture2D& MakeTexture(const Pixels& pixels, int width, int height)
    {
        Texture2D* texture
            = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Listed before the first expectation, so a texture whose InitTexture fails is still
        // destroyed in TearDown.
        m_Objects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
        texture->SetPixels32(0, pixels.data(), int(pixels.size()));
        return *texture;
    }
    std::vector<Object*> m_Objects;
};
} // namespace

TEST(CityBlockDistance, ForwardAndBackwardPassesGiveTheTaxicabDistance)
{
    // One set pixel at (1, 1) and one at (4, 2) of a 6 x 3 block; every distance counted by hand.
    const uint8_t set[18] = {
        0, 0, 0, 0, 0, 0, //
        0, 1, 0, 0, 0, 0, //
        0, 0, 0, 0, 1, 0, //
    };
    // The pixel at (5, 0) shows how the nearer set pixel wins: 1 + 2 = 3 steps to (4, 2) against 4
    // + 1 = 5 to (1, 1). Set pixels themselves are 0.
    const int32_t expected[18] = {
        2, 1, 2, 3, 2, 3, //
        1, 0, 1, 2, 1, 2, //
        2, 1, 2, 1, 0, 1, //
    };
    dynamic_array<int32_t> distances(kMemTempAlloc);
    CityBlockDistanceTransform(set, 6, 3, distances);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(distances[size_t(i)], expected[i]) << "pixel " << i;

    const uint8_t none[4] = {};
    // The array still holds the 18 distances from above, so this also shows that earlier output is
    // overwritten. With w = h = 2 the expected value is 4, more than the 2 steps that any two
    // pixels of the block can be apart.
    CityBlockDistanceTransform(none, 2, 2, distances);
    EXPECT_EQ(distances[0], 4) << "nothing set: w + h";
}

// Checked against the world: SciPy's taxicab distance transform of seeded random masks.
TEST(CityBlockDistance, MatchesSciPysTaxicabTransform)
{
    for (const DistanceTransformCases::Case& test : DistanceTransformCases::kCases)
    {
        const size_t count = size_t(test.width) * size_t(test.height);
        std::vector<uint8_t> set(count);
        // The transform reads one byte per pixel, so each table entry is converted first.
        for (size_t i = 0; i < count; ++i)
            set[i] = uint8_t(test.set[i]);
        dynamic_array<int32_t> distances(kMemTempAlloc);
        CityBlockDistanceTransform(set.data(), test.width, test.height, distances);
        // An assertion, because the loop below indexes distances up to count.
        ASSERT_EQ(distances.size(), count);
        // Mismatches are counted and reported once per case, which keeps a broken transform from
        // printing a failure for every pixel.
        size_t differing = 0;
        for (size_t i = 0; i < count; ++i)
            differing += distances[i] != test.distances[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << test.width << " x " << test.height;
    }
}

TEST(SpriteOutlineSet, ALonePixelDilatesIntoAPlusOfFivePixels)
{
    const Pixels pixels = Block(5, 5, [](int x, int y) { return x == 2 && y == 2; });
    const AlphaCornerMask mask = AlphaCornerMask::FromPixels(pixels.data(), 5, 5, 0, 1);
    int set = 0;
    // Corners are counted, not pixels: 5 x 5 pixels have a lattice of 6 x 6 corner points.
    for (int y = 0; y < 6; ++y)
    {
        for (int x = 0; x < 6; ++x)
            set += mask.Get(x, y) ? 1 : 0;
    }
    // The middle pixel has four corners and each of the four arms adds the two at its far end: 4 +
    // 4 * 2 = 12.
    EXPECT_EQ(set, 12) << "the corners of five pixels in a plus";

    SpriteOutlineSet outlines;
    // Build starts again from the pixels and does not use the mask above, so the two halves of the
    // test check separate entry points.
    outlines.Build(pixels.data(), 5, 5, 1);
    ASSERT_EQ(outlines.GetOutlines().size(), 1u);
    EXPECT_EQ(outlines.GetOutlines()[0]->GetKind(), '+');
    // Traced through its twelve corner points the plus is an octagon: 3 x 3 less four half corners.
    EXPECT_FLOAT_EQ(outlines.GetOutlines()[0]->GetArea(), 7.0f);
}

TEST(SpriteOutlineSet, ARingKeepsALargeHoleAndFillsASmallOne)
{
    struct Case
    {
        // Side 40 leaves 1600 transparent pixels, above the quarter of the block (1024) asserted
        // below for a hole that is kept. Side 10 leaves 100, well under it.
        int hole; // side of the transparent square in the middle of a 64 x 64 block
        size_t outlines;
    };
    for (const Case& c : {Case {40, 2}, Case {10, 1}})
    {
        SCOPED_TRACE(c.hole);
        // The hole is half open, [low, high): side 40 gives 12 to 52 and side 10 gives 27 to 37,
        // both centred on 32.
        const int low = 32 - c.hole / 2, high = low + c.hole;
        const Pixels pixels
            = Block(64, 64, [&](int x, int y) { return !(x >= low && x < high && y >= low && y < high); });
        SpriteOutlineSet outlines;
        outlines.Build(pixels.data(), 64, 64, 1);
        // Must stop the test on a wrong count, since the outlines are indexed next: the outer one
        // at 0 and, when kept, the hole at 1.
        ASSERT_EQ(outlines.GetOutlines().size(), c.outlines);
        EXPECT_EQ(outlines.GetOutlines()[0]->GetKind(), '+');
        if (c.outlines == 2)
        {
            const SpriteOutline& hole = *outlines.GetOutlines()[1];
            EXPECT_EQ(hole.GetKind(), '-');
            EXPECT_GE(hole.GetArea(), 64.0f * 64.0f * 0.25f);
        }
        // The triangles cover the block less what the hole keeps, and never less than the opaque pixels.
        dynamic_array<Vector2f> points(kMemTempAlloc);
        dynamic_array<uint16_t> triangles(kMemTempAlloc);
        TessellateSpriteOutlines(outlines, points, triangles);
        ASSERT_EQ(triangles.size() % 3, 0u);
        const float area = TriangleArea(points, triangles);
        // For side 40 the lower bound is 4096 - 1600 = 2496. For side 10 it is 3996, and the exact
        // check below then asks for the full 4096.
        EXPECT_GE(area, 64.0f * 64.0f - float(c.hole * c.hole));
        EXPECT_LE(area, 64.0f * 64.0f);
        if (c.outlines == 1)
        {
            EXPECT_FLOAT_EQ(area, 64.0f * 64.0f) << "the small hole is filled";
        }
    }
}

TEST(SpriteOutline, FourPointsAreNotReducedAndDetailZeroRemovesOnePoint)
{
    // A square slightly larger than its 10 x 10 block: only clipped, to exactly the bounds.
    SpriteOutline square(Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 10, 10, '+', 100.0f);
    square.Simplify(0.5f);
    ASSERT_EQ(square.GetPoints().size(), 4u);
    // Simplify may start the square at any corner: each coordinate is only required to lie on the
    // bounds.
    for (const OutlinePoint& p : square.GetPoints())
    {
        EXPECT_TRUE(p.x == 0.0f || p.x == 10.0f) << p.x;
        EXPECT_TRUE(p.y == 0.0f || p.y == 10.0f) << p.y;
    }

    // A staircase of many points: detail 0 sets the target to the point count, so the loop stops
    // after one removal.
    dynamic_array<OutlinePoint> stairs(kMemTempAlloc);
    // Each step adds two points, (4i, 3i) and (4i + 4, 3i), so the run goes from (0, 0) to (32,
    // 21). With the closing point at (0, 40) that makes 17.
    for (int i = 0; i < 8; ++i)
    {
        OutlinePoint a, b;
        a.x = float(i * 4);
        a.y = float(i * 3);
        b.x = float(i * 4 + 4);
        b.y = float(i * 3);
        stairs.push_back(a);
        stairs.push_back(b);
    }
    OutlinePoint top;
    top.x = 0.0f;
    top.y = 40.0f;
    stairs.push_back(top);
    SpriteOutline outline(stairs, 40, 40, '-', 100.0f);
    // Read back from the outline and not taken as 17, so the test holds even if construction
    // already drops points.
    const size_t reduced = outline.GetPoints().size();
    // At least six points here leave five after one removal, clear of the four-point case checked
    // above.
    ASSERT_GT(reduced, 5u);
    outline.Simplify(0.0f);
    EXPECT_EQ(outline.GetPoints().size(), reduced - 1);
}

TEST_F(SpriteOutlineTest, AnOpaqueBlockGivesTwoTrianglesOverTheWholeBlock)
{
    const Pixels pixels = Block(64, 64, [](int, int) { return true; });
    Texture2D& texture = MakeTexture(pixels, 64, 64);
    dynamic_array<SpriteVertex> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    Rectf tight;
    Vector4f uvTransform;
    GenerateSpriteOutlineMesh(&texture, Rectf(0, 0, 64, 64), Vector2f(0, 0), 0, 100.0f, vertices, indices, tight, uvTransform);
    EXPECT_EQ(indices.size(), 6u);
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(tight, Rectf(0, 0, 64, 64));
    // Scale and offset for x, then for y: position * 100 + 32 leads back to pixels, so -0.32
    // becomes 0 and 0.32 becomes 64.
    EXPECT_EQ(uvTransform, Vector4f(100.0f, 32.0f, 100.0f, 32.0f));
    for (const SpriteVertex& vertex : vertices)
        EXPECT_EQ(std::fabs(vertex.pos.x), 0.32f) << "corners of the block around its centre";

    // Through the sprite: the tight type over a readable texture takes the traced mesh.
    Sprite* sprite = static_cast<Sprite*>(Object::CreateByClassID(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Handing the sprite to the list leaves its destruction to TearDown, as with the texture.
    m_Objects.push_back(sprite);
    sprite->CreateFromTexture(&texture, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 0, 1, Vector4f(), 100.0f);
    EXPECT_EQ(sprite->GetRenderData().GetSharedData().indices.size(), 6u);
    EXPECT_NE(sprite->GetRenderData().settingsRaw & kSpriteMeshTight, 0u);
}

TEST_F(SpriteOutlineTest, RectanglesOutsideTheTextureAndUnreadablePixelsWriteNothing)
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A rectangle that starts even half a pixel left of the texture is refused, while the right
    // edge has some tolerance: 32 + 32.8 = 64.8 is accepted and cut to 64, but 32 + 34 = 66 is
    // refused.
    EXPECT_FALSE(ClampSpriteRectToTexture(64, 64, Rectf(-0.5f, 0, 32, 32), x0, y0, x1, y1));
    EXPECT_TRUE(ClampSpriteRectToTexture(64, 64, Rectf(32, 0, 32.8f, 32), x0, y0, x1, y1));
    EXPECT_EQ(x1, 64) << "0.8 pixel past the edge is cut off";
    EXPECT_FALSE(ClampSpriteRectToTexture(64, 64, Rectf(32, 0, 34, 32), x0, y0, x1, y1));

    const Pixels pixels = Block(64, 64, [](int, int) { return true; });
    Texture2D& texture = MakeTexture(pixels, 64, 64);
    dynamic_array<SpriteVertex> vertices(kMemTempAlloc);
    // The outputs start with recognisable contents, so a call that gives up early can be told from
    // one that clears or partly fills them.
    vertices.resize_initialized(3);
    dynamic_array<uint16_t> indices {0, 1, 2};
    Rectf tight(1, 2, 3, 4);
    Vector4f uvTransform(1, 0, 1, 0);
    // The same rectangle that the clamp refused above; the outputs must keep their starting
    // values.
    GenerateSpriteOutlineMesh(&texture, Rectf(-0.5f, 0, 32, 32), Vector2f(0, 0), 0, 100.0f, vertices, indices, tight, uvTransform);
    EXPECT_EQ(indices.size(), 3u);
    EXPECT_EQ(tight, Rectf(1, 2, 3, 4));
    EXPECT_EQ(uvTransform, Vector4f(1, 0, 1, 0));

    // From here on the pixels cannot be read. The next call passes the full, valid rectangle,
    // which leaves the missing pixel data as the only reason to stop.
    texture.Apply(false, true);
    GenerateSpriteOutlineMesh(&texture, Rectf(0, 0, 64, 64), Vector2f(0, 0), 0, 100.0f, vertices, indices, tight, uvTransform);
    EXPECT_TRUE(Logged("Sprite outline generation failed - could not read texture pixel data. Did you forget to make "
                       "the texture readable?"));
    EXPECT_EQ(indices.size(), 3u);
    EXPECT_EQ(tight, Rectf(1, 2, 3, 4));
}

TEST(AlphaCornerMask, KeepsOneBitPerPointAndFindsTheFirstSetPointPastAnyWord)
{
    BaseAllocator* temp = GetMemoryManager().GetAllocator(kMemTempAlloc);
    const size_t before = temp->GetAllocatedMemorySize();
    // Created after the first reading, so the difference is the mask's own memory. One bit per
    // point is 1025 * 1025 / 8 = 131328 bytes, with 64 more allowed; a byte per point would need
    // 1050625.
    AlphaCornerMask mask(1025, 1025);
    EXPECT_LE(temp->GetAllocatedMemorySize() - before, size_t(1025 * 1025 / 8 + 64)) << "the lattice of a 1024-pixel block";

    int x = -1, y = -1;
    EXPECT_FALSE(mask.FindFirstSet(x, y));
    // Every new point comes earlier in row order than those already set, so the search must return
    // the newest one each time. Row counts before column: (7, 600) precedes (1024, 1024), and (33,
    // 0) precedes (7, 600).
    for (const auto& [px, py] : {std::pair {1024, 1024}, std::pair {7, 600}, std::pair {33, 0}, std::pair {0, 0}})
    {
        mask.Set(px, py, true);
        ASSERT_TRUE(mask.FindFirstSet(x, y));
        EXPECT_EQ(x, px);
        EXPECT_EQ(y, py);
    }
    // Flipping a set point clears it. With row 0 empty again, the search has to run on to row 600.
    mask.Flip(0, 0);
    mask.Flip(33, 0);
    ASSERT_TRUE(mask.FindFirstSet(x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 600);
}
