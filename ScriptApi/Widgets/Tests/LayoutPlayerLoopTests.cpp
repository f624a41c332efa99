/*
 * Runs whole player frames over a horizontal layout group on an overlay canvas and checks that a
 * new screen size reaches the children's rects within one frame. The fixture puts its own screen
 * manager in place of the current one, then starts the frame driver, then installs the canvas
 * hooks. Teardown goes the opposite way, from the canvas back to the previous screen.
 */
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Tests/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using RadirEngine::UI::HorizontalLayoutGroup;
using RadirEngine::UI::LayoutElement;

// The size is held in plain fields, so a test resizes the screen by assigning to them between two
// frames.
class ResizableScreen : public ScreenManager
{
public:
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    int width = 400;
    int height = 300;
};

// Real player-loop frames with the native canvas's hooks: the root canvas fits the screen, and
// the will-render event runs the rebuild queue.
class LayoutInFrames : public WidgetsTests::LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
        m_Frames.emplace();
        // The driver starts from empty hooks: the canvas installs its own again.
        UI::InitializeCanvasManager();
    }
    void TearDown() override
    {
        // The canvas goes first, while the frame driver and the test screen still exist. It is
        // null when a test made none.
        if (m_Canvas != nullptr)
            DestroyObjectWithChecks(m_Canvas, true);
        m_Frames.reset();
        // m_Screen is a member of the fixture, so the global pointer must be moved off it before
        // the fixture is destroyed.
        SetScreenManager(m_PreviousScreen);
        LayoutTest::TearDown();
    }

    Radir::GameObject& MakeOverlayCanvas()
    {
        m_Canvas = CreateGameObjectHidden("Canvas", false, 0, "RectTransform", "Canvas", nullptr);
        // The render mode is set before activation, so the canvas is already an overlay when it
        // becomes active.
        static_cast<UI::Canvas*>(m_Canvas->GetComponentExactClass(UI::Canvas::kClassID))->SetRenderMode(UI::Overlay);
        m_Canvas->Activate();
        return *m_Canvas;
    }

    ResizableScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    std::optional<PlayerFrameDriver> m_Frames;
    Radir::GameObject* m_Canvas = nullptr;
};

TEST_F(LayoutInFrames, AScreenResizeRelaysTheCanvasGroupsInTheSameFrame)
{
    Radir::GameObject& canvas = MakeOverlayCanvas();
    auto* row = Add<HorizontalLayoutGroup>(canvas);
    row->SetSpacing(0.0f);
    Radir::GameObject& left = NewRect("Left", &canvas);
    Radir::GameObject& right = NewRect("Right", &canvas);
    Add<LayoutElement>(left)->set_preferredWidth(50.0f);
    Add<LayoutElement>(right)->set_preferredWidth(50.0f);
    m_Frames->Frame();
    ASSERT_FLOAT_EQ(Size(canvas, 0), 400.0f);
    // The preferred widths take 50 + 50 of the 400, and the 300 left over is split evenly: 50 +
    // 150 = 200 each, so the right child starts at 200.
    EXPECT_FLOAT_EQ(Size(left, 0), 200.0f);
    EXPECT_FLOAT_EQ(Inset(right, 0), 200.0f);
    EXPECT_FLOAT_EQ(Size(right, 1), 300.0f);

    m_Screen.width = 600;
    m_Screen.height = 200;
    m_Frames->Frame();
    EXPECT_FLOAT_EQ(Size(canvas, 0), 600.0f);
    // The same sum for 600: 50 + 500 / 2 = 300.
    EXPECT_FLOAT_EQ(Size(left, 0), 300.0f);
    EXPECT_FLOAT_EQ(Inset(right, 0), 300.0f);
    EXPECT_FLOAT_EQ(Size(right, 1), 200.0f);
    EXPECT_EQ(QueuedLayoutCount(), 0);
}
} // namespace
