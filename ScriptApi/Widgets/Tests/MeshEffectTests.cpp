/*
 * Checks the mesh effects and the raw image by the vertices they produce. A small quad is filled
 * into a vertex helper, an effect on a live graphic modifies it directly, and positions, colours
 * and coordinates are compared. The graphic is needed because effects mark it dirty when a setting
 * changes. The fixture keeps the current helper and image in members, so tests and tear-down can
 * reach them.
 */
#include "Runtime/Mono/ScriptingAPI.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Widgets/Effects/Outline.h"
#include "ScriptApi/Widgets/Effects/PositionAsUV1.h"
#include "ScriptApi/Widgets/Effects/ShadowEffect.h"
#include "ScriptApi/Widgets/Graphics/RawImage.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using RadirEngine::Color;
using RadirEngine::Color32;
using RadirEngine::Rect;
using RadirEngine::UIVertex;
using RadirEngine::Vector2;
using RadirEngine::UI::Outline;
using RadirEngine::UI::PositionAsUV1;
using RadirEngine::UI::RawImage;
using RadirEngine::UI::ShadowEffect;
using RadirEngine::UI::VertexHelper;

// Lets a rectangle be written inside the case tables, as Rect takes its values through Construct.
Rect MakeRect(float x, float y, float width, float height)
{
    Rect rect;
    rect.Construct(x, y, width, height);
    return rect;
}

class MeshEffects : public WidgetsTests::GraphicTest
{
protected:
    void TearDown() override
    {
        if (m_Helper != nullptr)
            m_Helper->Release();
        GraphicTest::TearDown();
    }
    // A quad (four vertices, six indices) from (0, 0) to (10, 20) with vertex alpha `alpha`.
    VertexHelper* Quad(uint8_t alpha = 255)
    {
        m_Helper = VertexHelper::New();
        // The colour is not black, so originals can be told from the black shadow copies by their
        // red of 200.
        const Color32 colour {200, 100, 50, alpha};
        m_Helper->AddVert({0, 0, 0}, colour, {0, 0});
        m_Helper->AddVert({0, 20, 0}, colour, {0, 1});
        m_Helper->AddVert({10, 20, 0}, colour, {1, 1});
        m_Helper->AddVert({10, 0, 0}, colour, {1, 0});
        m_Helper->AddTriangle(0, 1, 2);
        m_Helper->AddTriangle(2, 3, 0);
        return m_Helper;
    }
    template<class Effect> Effect* NewEffect()
    {
        Radir::GameObject& canvas = NewCanvas();
        m_Image = NewGraphic<RawImage>("Graphic", canvas);
        // The image goes through its first rebuild before the effect is added, so the effect has a
        // graphic that is already set up.
        Update();
        return Add<Effect>(NewDrawnOf(m_Image));
    }
    static Radir::GameObject& NewDrawnOf(RawImage* image)
    {
        return *static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(image->get_gameObject()));
    }
    static UIVertex VertexAt(VertexHelper* helper, int32_t i)
    {
        UIVertex vertex {};
        helper->ReadVertex(vertex, i);
        return vertex;
    }

    VertexHelper* m_Helper = nullptr;
    RawImage* m_Image = nullptr;
};

TEST_F(MeshEffects, AShadowDrawsAShiftedFlatCopyUnderEveryTriangle)
{
    ShadowEffect* shadow = NewEffect<ShadowEffect>();
    // Vertex alpha 128 under a shadow alpha of 0.5, which converts (truncating) to 127: 63.
    VertexHelper* helper = Quad(128);
    shadow->ModifyMesh(helper);
    // The effect works on a plain list of triangles: the quad's six indices become six separate
    // vertices, and the copy doubles them to 12.
    ASSERT_EQ(helper->get_currentVertCount(), 12);
    ASSERT_EQ(helper->get_currentIndexCount(), 12);
    // Entry i names the quad corner behind vertex i of the triangle list; corners 0 and 2 appear
    // twice.
    const int32_t corners[6] = {0, 1, 2, 2, 3, 0};
    const float xs[4] = {0, 0, 10, 10};
    const float ys[4] = {0, 20, 20, 0};
    for (int32_t i = 0; i < 6; ++i)
    {
        // The copies occupy the first six places and are therefore drawn beneath the originals.
        // Their shift is the default distance of (1, -1).
        const UIVertex copy = VertexAt(helper, i);
        const UIVertex original = VertexAt(helper, i + 6);
        EXPECT_EQ(copy.position.x, xs[corners[i]] + 1.0f) << i;
        EXPECT_EQ(copy.position.y, ys[corners[i]] - 1.0f) << i;
        // The alphas multiply as 128 * 127 / 255 = 63.75, and the fraction is dropped.
        EXPECT_EQ((std::array<int, 4> {copy.color.r, copy.color.g, copy.color.b, copy.color.a}),
            (std::array<int, 4> {0, 0, 0, 63}))
            << i;
        EXPECT_EQ(original.position.x, xs[corners[i]]) << i;
        EXPECT_EQ(original.color.a, 128) << i;
        EXPECT_EQ(original.color.r, 200) << i;
    }

    // The vertex alpha of 128 is now ignored, and 0.5 * 255 = 127.5 is cut to 127.
    shadow->SetUseGraphicAlpha(false);
    shadow->ModifyMesh(Quad(128));
    EXPECT_EQ(VertexAt(m_Helper, 0).color.a, 127) << "the shadow's own alpha";
}

TEST_F(MeshEffects, ShadowSettersClampTheDistanceAndAskForANewMesh)
{
    ShadowEffect* shadow = NewEffect<ShadowEffect>();
    // Each component is limited to 600 either way. The rows depend on their order: the second sets
    // exactly what the first left stored, so it must not mark the mesh.
    const struct
    {
        Vector2 set, stored;
        bool marks;
    } cases[] = {
        {{1000.0f, -1000.0f}, {600.0f, -600.0f}, true},
        {{600.0f, -600.0f}, {600.0f, -600.0f}, false},
        {{2.0f, 3.0f}, {2.0f, 3.0f}, true},
    };
    for (const auto& c : cases)
    {
        // Cleared by hand, so that a set flag can come from nothing but the setter.
        m_Image->m_VertsDirty = false;
        shadow->SetEffectDistance(c.set);
        EXPECT_EQ(shadow->GetEffectDistance().x, c.stored.x);
        EXPECT_EQ(shadow->GetEffectDistance().y, c.stored.y);
        EXPECT_EQ(m_Image->m_VertsDirty, c.marks) << c.set.x;
    }
    m_Image->m_VertsDirty = false;
    shadow->SetEffectColor(shadow->GetEffectColor());
    EXPECT_TRUE(m_Image->m_VertsDirty) << "the colour is stored without comparison";
}

// Four copies towards the diagonals, each over the originals the previous pass appended, then the
// unshifted quad on top.
TEST_F(MeshEffects, AnOutlineDrawsFourDiagonalCopiesThenTheOriginal)
{
    Outline* outline = NewEffect<Outline>();
    outline->ModifyMesh(Quad());
    // Each of the four passes adds six vertices to the six of the flattened quad: 12, 18, 24 and
    // finally 30.
    ASSERT_EQ(m_Helper->get_currentVertCount(), 30);
    const Vector2 offsets[5] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}, {0, 0}};
    for (int32_t block = 0; block < 5; ++block)
    {
        // The first vertex of a block comes from the corner at (0, 0), so its position is the
        // block's offset itself.
        const UIVertex first = VertexAt(m_Helper, block * 6);
        EXPECT_EQ(first.position.x, offsets[block].x) << block;
        EXPECT_EQ(first.position.y, offsets[block].y) << block;
        EXPECT_EQ(first.color.r, block < 4 ? 0 : 200) << block;
    }
}

// Disabled, the shadow family leaves the mesh alone while the position copy still runs; an empty
// mesh stays empty for all.
TEST_F(MeshEffects, DisabledAndEmptyMeshes)
{
    ShadowEffect* shadow = NewEffect<ShadowEffect>();
    Outline* outline = Add<Outline>(NewDrawnOf(m_Image));
    PositionAsUV1* copy = Add<PositionAsUV1>(NewDrawnOf(m_Image));
    SetEnabled(shadow, false);
    SetEnabled(outline, false);
    SetEnabled(copy, false);
    VertexHelper* helper = Quad();
    shadow->ModifyMesh(helper);
    outline->ModifyMesh(helper);
    copy->ModifyMesh(helper);
    // Four vertices prove that neither disabled effect ran, as even one pass would have flattened
    // the quad into a triangle list.
    ASSERT_EQ(helper->get_currentVertCount(), 4);
    // Corner 2 lies at (10, 20), and that position is what the second coordinate set receives.
    EXPECT_EQ(VertexAt(helper, 2).uv1.x, 10.0f);
    EXPECT_EQ(VertexAt(helper, 2).uv1.y, 20.0f);

    // Enabled again, so that the empty mesh and not the disabled state is what keeps the count at
    // 0.
    SetEnabled(shadow, true);
    SetEnabled(outline, true);
    helper->Clear();
    shadow->ModifyMesh(helper);
    outline->ModifyMesh(helper);
    copy->ModifyMesh(helper);
    EXPECT_EQ(helper->get_currentVertCount(), 0);
}

TEST_F(MeshEffects, ARawImageSizesToTheShownTexelsRoundingHalvesToEven)
{
    Radir::GameObject& canvas = NewCanvas();
    RawImage* image = NewGraphic<RawImage>("Raw", canvas);
    // The size is the texture's size times the shown part: 100 * 0.5 = 50. The halves show the
    // rounding: 5 * 0.5 = 2.5 goes down to 2, while 7 * 0.5 = 3.5 goes up to 4.
    const struct
    {
        int32_t width, height;
        Rect uv;
        Vector2 size;
    } cases[] = {
        {100, 50, MakeRect(0, 0, 0.5f, 1), {50, 50}},
        {5, 4, MakeRect(0, 0, 0.5f, 1), {2, 4}},
        {7, 4, MakeRect(0, 0, 0.5f, 1), {4, 4}},
    };
    for (const auto& c : cases)
    {
        image->SetTexture(NewTexture(c.width, c.height));
        image->SetUvRect(c.uv);
        image->SetNativeSize();
        RadirEngine::RectTransform* rect = image->GetRectTransform();
        EXPECT_EQ(rect->get_sizeDelta().x, c.size.x) << c.width;
        EXPECT_EQ(rect->get_sizeDelta().y, c.size.y) << c.width;
        // With both anchors at the same point the size delta is the size itself, independent of
        // the parent.
        EXPECT_EQ(rect->get_anchorMax().x, rect->get_anchorMin().x);
    }
}

TEST_F(MeshEffects, ARawImageIsOneQuadOverItsRectWithTheChosenTexels)
{
    Radir::GameObject& canvas = NewCanvas();
    RawImage* image = NewGraphic<RawImage>("Raw", canvas, 40.0f, 20.0f);
    RadirEngine::Texture2D* texture = NewTexture(4, 4);
    image->SetTexture(texture);
    Update();
    EXPECT_EQ(RadirEngine::UI::Graphic::MainTextureOf(image), texture);
    // A negative width mirrors the texture: u runs from 0.25 to 0.25 - 0.5 = -0.25. The height of
    // 2 makes v run from 0 to 2.
    image->SetUvRect(MakeRect(0.25f, 0.0f, -0.5f, 2.0f));
    VertexHelper* helper = m_Helper = VertexHelper::New();
    // Called directly on a fresh helper, so the vertices are the image's own. The rect of 40 by 20
    // around its centre gives corners at 20 and 10 either way.
    image->OnPopulateMesh(helper);
    const std::vector<Vertex> expected
        = {{-20, -10, 0.25f, 0}, {-20, 10, 0.25f, 2}, {20, 10, -0.25f, 2}, {20, -10, -0.25f, 0}};
    const std::vector<Vertex> got = VerticesOf(helper);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(got[i].x == expected[i].x && got[i].y == expected[i].y && got[i].u == expected[i].u
            && got[i].v == expected[i].v)
            << i;
    EXPECT_EQ(IndicesOf(helper), (std::vector<int32_t> {0, 1, 2, 2, 3, 0}));

    // This update clears the marks left by the new uv rectangle; otherwise the check below would
    // see those.
    Update();
    image->SetTexture(texture);
    image->SetUvRect(MakeRect(0.25f, 0.0f, -0.5f, 2.0f));
    EXPECT_FALSE(image->m_VertsDirty || image->m_MaterialDirty) << "the same values mark nothing";
}
} // namespace
