/*
 * Checks the vertices an image builds in each draw mode, for ordinary sprites and for ones with
 * unusable sizes or borders. Each test sizes an image and its sprite, sets the mode, and has the
 * image fill the fixture's one vertex helper directly, without a frame or a rebuild. The results
 * are compared as quads of four vertices, with positions relative to the pivot. As the helper is
 * reused from build to build, an image that draws nothing must still clear it.
 */
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace
{
using RadirEngine::Vector2;
using RadirEngine::Vector4;
using RadirEngine::UI::Image;
using RadirEngine::UI::ImageDrawMode;
using RadirEngine::UI::ImageFillShape;
using RadirEngine::UI::VertexHelper;

// Images of sprites at 1 pixel per unit (sprite and canvas at 100), meshes built into a helper of
// the test.
class ImageMeshes : public WidgetsTests::GraphicTest
{
protected:
    // The base comes first because the canvas has to be built on the test's screen. TearDown runs
    // the other way and gives the helper back before the base cleans up.
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_Helper = VertexHelper::New();
        m_Canvas = &NewCanvas();
    }
    void TearDown() override
    {
        m_Helper->Release();
        GraphicTest::TearDown();
    }
    Image* NewImage(float width, float height, float spriteWidth, float spriteHeight, Vector4 border = {})
    {
        Image* image = NewGraphic<Image>("Image", *m_Canvas, width, height);
        // The texture is exactly as large as the sprite, so the sprite's texture coordinates run
        // from 0 to 1 and a border of 16 in 64 pixels falls at 0.25.
        auto* texture = NewTexture(int32_t(spriteWidth), int32_t(spriteHeight));
        image->SetSprite(NewSprite(texture, {0, 0, spriteWidth, spriteHeight}, 100.0f, border));
        return image;
    }
    std::vector<Vertex> Build(Image* image)
    {
        image->OnPopulateMesh(m_Helper);
        return VerticesOf(m_Helper);
    }
    // The corners of quad q: lower-left and upper-right position and texture coordinates.
    static std::vector<float> Quad(const std::vector<Vertex>& vertices, size_t q)
    {
        // A quad's vertices go round its outline from the lower left, so the first and the third
        // are opposite corners and describe the whole rectangle.
        const Vertex& low = vertices[q * 4];
        const Vertex& high = vertices[q * 4 + 2];
        return {low.x, low.y, high.x, high.y, low.u, low.v, high.u, high.v};
    }
    // Rounds to thousandths so that small float errors do not split a point in two, and drops
    // repeats. A quad folded into a triangle thus comes out as three points.
    static std::set<std::pair<float, float>> Positions(const std::vector<Vertex>& vertices)
    {
        std::set<std::pair<float, float>> positions;
        for (const Vertex& vertex : vertices)
            positions.insert({std::round(vertex.x * 1000) / 1000, std::round(vertex.y * 1000) / 1000});
        return positions;
    }

    VertexHelper* m_Helper = nullptr;
    Radir::GameObject* m_Canvas = nullptr;
};

TEST_F(ImageMeshes, KeepingTheAspectShrinksOneAxisTowardThePivot)
{
    Image* image = NewImage(128, 64, 64, 64);
    image->SetKeepAspect(true);
    // The square sprite is limited by the height of 64, so the width shrinks from 128 to 64. With
    // the pivot in the middle that is -32 to 32; with the pivot on the left edge it is 0 to 64.
    EXPECT_EQ(Quad(Build(image), 0), (std::vector<float> {-32, -32, 32, 32, 0, 0, 1, 1}));
    image->GetRectTransform()->set_pivot({0.0f, 0.5f});
    EXPECT_EQ(Quad(Build(image), 0), (std::vector<float> {0, -32, 64, 32, 0, 0, 1, 1}));
}

TEST_F(ImageMeshes, SlicedBordersFitTheRectAndQuadsRunColumnByColumn)
{
    // The side borders need 16 + 16 = 32 but the rect is 24 wide, so both shrink by 24/32 to 12.
    // The height of 200 has room for its borders, which stay at 16. The middle column is left with
    // no width, yet its quads are still built: nine cells make 36 vertices.
    Image* image = NewImage(24, 200, 64, 64, {16, 16, 16, 16});
    image->SetDrawMode(ImageDrawMode::Sliced);
    std::vector<Vertex> vertices = Build(image);
    ASSERT_EQ(vertices.size(), 36u);
    // Column 0, rows 0 and 1: the left border is fitted to 12, the bottom one keeps 16.
    EXPECT_EQ(Quad(vertices, 0), (std::vector<float> {-12, -100, 0, -84, 0, 0, 0.25f, 0.25f}));
    EXPECT_EQ(Quad(vertices, 1), (std::vector<float> {-12, -84, 0, 84, 0, 0.25f, 0.25f, 0.75f}));
    EXPECT_EQ(Quad(vertices, 8), (std::vector<float> {0, 84, 12, 100, 0.75f, 0.75f, 1, 1}));

    image->SetDrawCentre(false);
    vertices = Build(image);
    ASSERT_EQ(vertices.size(), 32u);
    // With the centre gone the later cells move up by one, so index 4 is now the top cell of the
    // middle column.
    EXPECT_EQ(Quad(vertices, 4), (std::vector<float> {0, 84, 0, 100, 0.25f, 0.75f, 0.75f, 1}))
        << "the centre cell is skipped";
}

TEST_F(ImageMeshes, TiledQuadsCutTheLastColumnAndRowShort)
{
    Image* image = NewImage(100, 40, 32, 32);
    image->SetDrawMode(ImageDrawMode::Tiled);
    const std::vector<Vertex> vertices = Build(image);
    // 100 / 32 needs four columns and 40 / 32 two rows. Three full tiles end at -50 + 96 = 46 and
    // one full row at -20 + 32 = 12, which leaves a column 4 wide and a row 8 high.
    ASSERT_EQ(vertices.size(), 4u * 8u) << "4 columns by 2 rows";
    // Row by row from the bottom; the last column is 4 wide and shows u over 4/32 of the tile.
    EXPECT_EQ(Quad(vertices, 0), (std::vector<float> {-50, -20, -18, 12, 0, 0, 1, 1}));
    EXPECT_EQ(Quad(vertices, 3), (std::vector<float> {46, -20, 50, 12, 0, 0, 4.0f / 32.0f, 1}));
    EXPECT_EQ(Quad(vertices, 7), (std::vector<float> {46, 12, 50, 20, 0, 0, 4.0f / 32.0f, 8.0f / 32.0f}));
}

// Borders wider than the sprite leave a negative tile, which never reached the rect's far edge.
TEST_F(ImageMeshes, TiledImagesWithBordersWiderThanTheSpriteStillEnd)
{
    // The borders take 20 + 20 = 40 of 32 pixels, so the tile between them would measure -8. The
    // rect itself is large enough for its corners.
    Image* image = NewImage(100, 100, 32, 32, {20, 20, 20, 20});
    image->SetDrawMode(ImageDrawMode::Tiled);
    const std::vector<Vertex> vertices = Build(image);
    EXPECT_EQ(vertices.size(), 16u) << "only the four corners";
    for (const Vertex& vertex : vertices)
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.u));
}

// One-pixel tiles over a large rect would need more vertices than a mesh takes.
TEST_F(ImageMeshes, TinyTilesInALargeRectStayBelowTheMeshLimit)
{
    // One quad per tile would mean 4000 x 4000 x 4 = 64 million vertices.
    Image* image = NewImage(4000, 4000, 1, 1);
    image->SetDrawMode(ImageDrawMode::Tiled);
    const std::vector<Vertex> vertices = Build(image);
    EXPECT_LT(vertices.size(), size_t(VertexHelper::kMaxVertices));
    // Both start far below any real position, so the largest vertex found decides. The rect
    // reaches 4000 / 2 = 2000 on each axis.
    float right = -1e9f;
    float top = -1e9f;
    for (const Vertex& vertex : vertices)
    {
        right = std::max(right, vertex.x);
        top = std::max(top, vertex.y);
    }
    EXPECT_EQ(right, 2000.0f) << "the tiles still cover the rect";
    EXPECT_EQ(top, 2000.0f);
}

TEST_F(ImageMeshes, RadialFillsCutTheQuarterTheyReach)
{
    Image* image = NewImage(100, 100, 64, 64);
    image->SetDrawMode(ImageDrawMode::Filled);
    image->SetFillShape(ImageFillShape::FullCircle);
    image->SetFillFraction(0.25f);
    std::vector<Vertex> vertices = Build(image);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(Quad(vertices, 0), (std::vector<float> {-50, -50, 0, 0, 0, 0, 0.5f, 0.5f})) << "the lower-left quarter";

    // An eighth of the circle is 45 degrees, half of that quarter. The mesh is still one quad of
    // four vertices, but two of them coincide, so only three positions remain.
    image->SetFillFraction(0.125f);
    vertices = Build(image);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(Positions(vertices), (std::set<std::pair<float, float>> {{-50, -50}, {0, -50}, {0, 0}}))
        << "the half of the quarter from the bottom edge to the corner";

    image->SetFillShape(ImageFillShape::HalfCircle);
    // Half of the half circle is the left half of the rect, drawn as one quad over the full height
    // and the lower half of the u range.
    image->SetFillFraction(0.5f);
    vertices = Build(image);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(Quad(vertices, 0), (std::vector<float> {-50, -50, 0, 50, 0, 0, 0.5f, 1}));
    image->SetFillFraction(1.0f);
    vertices = Build(image);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(Quad(vertices, 0), (std::vector<float> {-50, -50, 50, 50, 0, 0, 1, 1}));
}

TEST_F(ImageMeshes, EdgeFillsKeepTheirShareOfRectAndTexture)
{
    Image* image = NewImage(100, 100, 64, 64);
    image->SetDrawMode(ImageDrawMode::Filled);
    image->SetFillShape(ImageFillShape::Horizontal);
    // This start fills from the right edge. A fraction of 0.3 keeps 30 of 100 units, from 20 to
    // 50, and the texture from 0.7 to 1. The cut edge is compared with a tolerance as 0.3 has no
    // exact float, while the outer edge is untouched and must match exactly.
    image->SetFillStart(1);
    image->SetFillFraction(0.3f);
    std::vector<Vertex> vertices = Build(image);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_NEAR(vertices[0].x, 20.0f, 1e-4f);
    EXPECT_NEAR(vertices[0].u, 0.7f, 1e-6f);
    EXPECT_EQ(vertices[2].x, 50.0f);
    EXPECT_EQ(vertices[2].u, 1.0f);

    // The fraction is above zero but would show a strip only 0.05 units wide; such a sliver builds
    // no quad at all.
    image->SetFillFraction(0.0005f);
    EXPECT_TRUE(Build(image).empty());
}

TEST_F(ImageMeshes, ADrawModeOutsideTheFourLeavesNothingOfAnEarlierBuild)
{
    Image* image = NewImage(100, 100, 64, 64);
    ASSERT_EQ(Build(image).size(), 4u);
    // No draw mode has this value, so no mesh code adds anything. The four vertices of the first
    // build are still in the helper and must be cleared all the same.
    image->SetDrawMode(static_cast<ImageDrawMode>(7));
    EXPECT_TRUE(Build(image).empty());
}

TEST_F(ImageMeshes, WithoutASpriteTheImageDrawsThePlainQuad)
{
    Image* image = NewGraphic<Image>("Image", *m_Canvas, 60, 40);
    // Tiling needs a sprite to take its tile from, so without one the mode is passed over and the
    // quad covers the rect once.
    image->SetDrawMode(ImageDrawMode::Tiled);
    const std::vector<Vertex> vertices = Build(image);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(Quad(vertices, 0), (std::vector<float> {-30, -20, 30, 20, 0, 0, 1, 1}));
}

// A broken sprite (NaN borders, a side of zero) or a NaN fill gives no vertex that is not finite,
// in every draw mode.
TEST_F(ImageMeshes, BrokenSpritesAndFillsGiveOnlyFiniteVertices)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        float spriteWidth;
        Vector4 border;
    } sprites[] = {
        {"NaN borders", 32, {nan, nan, nan, nan}},
        {"one NaN border", 32, {8, nan, 8, 8}},
        {"zero width", 0, {}},
    };
    for (const auto& sprite : sprites)
        for (const ImageDrawMode mode :
            {ImageDrawMode::Simple, ImageDrawMode::Sliced, ImageDrawMode::Tiled, ImageDrawMode::Filled})
        {
            Image* image = NewImage(100, 100, 32, 32, sprite.border);
            // NewImage sizes the texture from the sprite's width, so the zero-width sprite is cut
            // from a 32 x 32 texture here instead.
            if (sprite.spriteWidth != 32)
                image->SetSprite(NewSprite(NewTexture(32, 32), {0, 0, sprite.spriteWidth, 32}, 100.0f));
            image->SetDrawMode(mode);
            image->SetFillFraction(0.6f);
            // An empty mesh passes too: a broken sprite may draw nothing, but whatever it draws
            // must be finite.
            for (const Vertex& vertex : Build(image))
                ASSERT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.u)
                    && std::isfinite(vertex.v))
                    << sprite.name << ", mode " << int(mode);
        }

    Image* image = NewImage(100, 100, 32, 32);
    image->SetDrawMode(ImageDrawMode::Filled);
    image->SetFillFraction(nan);
    // The setter stores a NaN fraction as 0, so the fill builds nothing and NaN never reaches the
    // mesh code.
    EXPECT_EQ(image->GetFillFraction(), 0.0f);
    EXPECT_TRUE(Build(image).empty());
}
} // namespace
