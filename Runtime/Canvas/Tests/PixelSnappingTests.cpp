/*
 * Checks how points, rects and ancestor offsets snap to whole pixels on an overlay canvas, and
 * that a world canvas leaves its input alone. The fixture builds the overlay canvas anew for each
 * test; the tests hang elements under it and call the snapping functions directly.
 */
#include "Runtime/Canvas/PixelSnapping.h"
#include "Runtime/Canvas/Tests/CanvasTestSupport.h"

namespace
{
using UI::Canvas;

// An overlay canvas of 1024 x 768 at scale 1: its rect's origin is (-512, -384), and the canvas
// itself sits at the screen centre, so element space equals canvas space up to that origin.
class PixelSnappingTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        m_Screen.width = 1024;
        m_Screen.height = 768;
        m_Canvas = &MakeCanvas("Canvas", UI::Overlay);
        m_Canvas->UpdateBatches(true);
        TransformOf(*m_Canvas)->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    }
    Canvas* m_Canvas = nullptr;
};

TEST_F(PixelSnappingTest, APointSnapsToTheCanvasGridAndAnExactHalfGoesUp)
{
    ASSERT_EQ(RectOf(*m_Canvas).GetRect().x, -512.0f);
    Radir::GameObject& element = MakeElement("Element", TransformOf(*m_Canvas));
    // Counted from the rect's origin, 10.3 is 522.3, which rounds to 522 and so back to 10; 7.5 is
    // 391.5, which goes up to 392 and so back to 8.
    EXPECT_EQ(UI::PixelAdjustPoint(Vector2f(10.3f, 7.5f), element.GetTransform(), m_Canvas), Vector2f(10.0f, 8.0f));
}

TEST_F(PixelSnappingTest, AncestorsShiftBySubPixelRoundingWithFloorOfVPlus04999)
{
    // The offset is floor(v + 0.4999) - v: 10.5 gives 10, so -0.5, and 10.6 gives 11, so 0.4. An
    // exact half goes down here, unlike in PixelAdjustPoint.
    const struct
    {
        float ancestorX;
        float expectedOffset;
    } cases[] = {{10.5f, -0.5f}, {10.6f, 0.4f}, {10.0f, 0.0f}, {-0.5f, -0.5f}};
    for (const auto& c : cases)
    {
        Radir::GameObject& ancestor = MakeElement("Ancestor", TransformOf(*m_Canvas));
        ancestor.GetTransform()->SetLocalPosition(Vector3f(c.ancestorX, 0.0f, 0.0f));
        Radir::GameObject& element = MakeElement("Element", ancestor.GetTransform());
        const Vector3f offset = UI::AncestorSnapOffset(*element.GetTransform(), TransformOf(*m_Canvas), 1.0f);
        EXPECT_NEAR(offset.x, c.expectedOffset, 1e-5f) << c.ancestorX;
        EXPECT_EQ(offset.y, 0.0f);
    }
}

TEST_F(PixelSnappingTest, ARectSnapsItsEdgesAndNullsGiveTheirRules)
{
    Radir::GameObject& element = MakeElement("Element", TransformOf(*m_Canvas));
    auto& rect = *static_cast<UI::RectTransform*>(element.GetComponentExactClass(UI::RectTransform::kClassID));
    rect.SetSizeDelta(Vector2f(10.6f, 20.2f));
    const Rectf snapped = UI::PixelAdjustRect(&rect, m_Canvas);
    // Raw rect: x -5.3, y -10.1, width 10.6, height 20.2.
    EXPECT_FLOAT_EQ(snapped.x, -5.0f);
    EXPECT_FLOAT_EQ(snapped.y, -10.0f);
    // The edges are rounded, not the size: -5.3 to -5 and 5.3 to 5 leave a width of 10, where
    // rounding 10.6 itself would give 11.
    EXPECT_FLOAT_EQ(snapped.width, 10.0f);
    EXPECT_FLOAT_EQ(snapped.height, 20.0f);

    EXPECT_EQ(UI::PixelAdjustRect(nullptr, m_Canvas), Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(UI::PixelAdjustRect(&rect, nullptr), rect.GetRect());
    EXPECT_EQ(UI::PixelAdjustPoint(Vector2f(1.3f, 2.7f), nullptr, m_Canvas), Vector2f(1.3f, 2.7f));
}

TEST_F(PixelSnappingTest, AWorldCanvasGivesItsInputBack)
{
    Canvas& world = MakeCanvas("World", UI::World);
    Radir::GameObject& element = MakeElement("Element", TransformOf(world));
    auto& rect = *static_cast<UI::RectTransform*>(element.GetComponentExactClass(UI::RectTransform::kClassID));
    rect.SetSizeDelta(Vector2f(10.6f, 20.2f));
    // On the overlay canvas this same point becomes (10, 8), so the equality cannot come from
    // input that was already whole.
    EXPECT_EQ(UI::PixelAdjustPoint(Vector2f(10.3f, 7.5f), element.GetTransform(), &world), Vector2f(10.3f, 7.5f));
    EXPECT_EQ(UI::PixelAdjustRect(&rect, &world), rect.GetRect());
}
} // namespace
