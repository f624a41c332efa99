/*
 * Checks how CanvasScaler turns the size or dpi of the screen into the scale factor and pixels per
 * unit of a root canvas. The fixture sets a 1136 by 640 screen and puts one scaler on a new root
 * canvas. The tests change settings on the scaler, call Update to apply them and read the result
 * back from the canvas.
 */
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Widgets/Scaling/CanvasScaler.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using RadirEngine::UI::CanvasScaleMode;
using RadirEngine::UI::CanvasScaler;
using RadirEngine::UI::ScreenMatchRule;

class CanvasScalers : public WidgetsTests::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_Screen.width = 1136;
        m_Screen.height = 640;
        m_Root = &NewCanvas();
        m_Scaler = Add<CanvasScaler>(*m_Root);
    }
    RadirEngine::Canvas* Root() { return CanvasOf(*m_Root); }

    Radir::GameObject* m_Root = nullptr;
    CanvasScaler* m_Scaler = nullptr;
};

TEST_F(CanvasScalers, ScalingWithTheScreenBlendsWidthAndHeightInLogSpace)
{
    m_Scaler->set_uiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    // The expected factors imply a reference of 800 by 600: 1136 / 800 = 1.42 and 640 / 600 =
    // 1.066667. A match of 0.5 gives their geometric mean, sqrt(1.42 * 1.066667) = 1.230718, where
    // a linear blend would give 1.243333. A match of 7 acts as 1, Expand takes the smaller ratio
    // and Shrink the larger.
    const struct
    {
        ScreenMatchRule rule;
        float match;
        float factor;
    } cases[] = {{ScreenMatchRule::MatchWidthOrHeight, 0.0f, 1.42f},
        {ScreenMatchRule::MatchWidthOrHeight, 0.5f, 1.230718f}, {ScreenMatchRule::MatchWidthOrHeight, 1.0f, 1.066667f},
        {ScreenMatchRule::MatchWidthOrHeight, 7.0f, 1.066667f}, {ScreenMatchRule::Expand, 0.0f, 1.066667f},
        {ScreenMatchRule::Shrink, 0.0f, 1.42f}};
    for (const auto& c : cases)
    {
        m_Scaler->set_screenMatchMode(c.rule);
        m_Scaler->set_matchWidthOrHeight(c.match);
        m_Scaler->Update();
        EXPECT_NEAR(Root()->get_scaleFactor(), c.factor, 1e-5f) << int(c.rule) << " " << c.match;
        EXPECT_EQ(Root()->get_referencePixelsPerUnit(), 100.0f);
    }
}

TEST_F(CanvasScalers, ConstantPhysicalSizeFallsBackToTheDefaultDpi)
{
    m_Scaler->set_uiScaleMode(CanvasScaleMode::ConstantPhysicalSize);
    m_Scaler->Update();
    EXPECT_NEAR(Root()->get_scaleFactor(), 96.0f / 72.0f, 1e-5f);
    // Pixels per unit shrink as the scale grows: 100 * 72 / 96 = 75.
    EXPECT_NEAR(Root()->get_referencePixelsPerUnit(), 75.0f, 1e-4f);
    m_Screen.dpi = 144.0f;
    m_Scaler->Update();
    EXPECT_NEAR(Root()->get_scaleFactor(), 2.0f, 1e-5f);
}

TEST_F(CanvasScalers, SettersKeepTheScaleAndResolutionAwayFromZero)
{
    m_Scaler->set_scaleFactor(0.0f);
    EXPECT_EQ(m_Scaler->get_scaleFactor(), 0.01f);
    m_Scaler->set_referenceResolution({0.0f, 600.0f});
    EXPECT_EQ(m_Scaler->get_referenceResolution().x, 0.00001f);
    EXPECT_EQ(m_Scaler->get_referenceResolution().y, 600.0f);
    // The sign survives the push away from zero: -0.000001 becomes -0.00001.
    m_Scaler->set_referenceResolution({-0.000001f, 5.0f});
    EXPECT_EQ(m_Scaler->get_referenceResolution().x, -0.00001f);
}

TEST_F(CanvasScalers, DisablingRestoresTheCanvasAndUnchangedValuesAreNotWritten)
{
    m_Scaler->set_scaleFactor(2.0f);
    m_Scaler->set_referencePixelsPerUnit(50.0f);
    m_Scaler->Update();
    EXPECT_EQ(Root()->get_scaleFactor(), 2.0f);
    // The scaler writes only what changed since its last write.
    Root()->set_scaleFactor(3.0f);
    // The scaler last wrote 2 and still wants 2, so this Update leaves the outside 3 alone.
    m_Scaler->Update();
    EXPECT_EQ(Root()->get_scaleFactor(), 3.0f);

    SetEnabled(m_Scaler, false);
    EXPECT_EQ(Root()->get_scaleFactor(), 1.0f);
    EXPECT_EQ(Root()->get_referencePixelsPerUnit(), 100.0f);
}

TEST_F(CanvasScalers, AScalerOnANestedCanvasChangesNothing)
{
    Radir::GameObject& nested = NewRect("Nested", m_Root);
    CoreString error;
    ASSERT_NE(AddComponentByName(nested, "Canvas", &error), nullptr) << error.c_str();
    auto* scaler = Add<CanvasScaler>(nested);
    scaler->set_scaleFactor(4.0f);
    scaler->Update();
    // The scaler asks for 4, but its canvas is not a root, so both canvases stay at 1.
    EXPECT_EQ(Root()->get_scaleFactor(), 1.0f);
    EXPECT_EQ(CanvasOf(nested)->get_scaleFactor(), 1.0f);
}
} // namespace
