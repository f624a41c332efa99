/*
 * Follows screens from connection to release: connecting registers a display, activating it builds
 * its window, view and OpenGL ES surface, and later changes of size or samples rebuild just the
 * parts they touch. To see whether a builder ran, the tests take the surface's GL names before a
 * step and compare them afterwards. The display manager is shared between tests, so the fixture
 * shuts it down on both sides of a test and brings its own second screen. The last test uses
 * another fixture and checks the wiring done when the app creates its window.
 */
#include "Classes/DisplayManager.h"
#include "Classes/Tests/GlesHostTest.h"
#include "Classes/Tests/HostViewFixture.h"
#include "Classes/UI/RadirView.h"
#include "Classes/UI/RadirRenderingView.h"
#include "Platform/AppKit/UI/Screen.h"
#include "Platform/AppKit/UI/Window.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostEvents.h"
#include "Runtime/Player/PlayerLoopServices.h"

namespace
{
// The GL names a rebuild replaces, to tell which builders ran.
struct BuiltNames
{
    uint32_t system, target, depth;
    // Compares member by member, so two snapshots are equal only when none of the three names was
    // replaced.
    bool operator==(const BuiltNames&) const = default;
};

// Copies the names out: a recreation changes the surface behind the same pointer, and the copy
// keeps the earlier state.
BuiltNames NamesOf(const RadirDisplaySurfaceGLES* surface)
{
    return BuiltNames {surface->systemFramebuffer, surface->targetFramebuffer, surface->depthRenderbuffer};
}

RenderingSurfaceParams Params(int32_t width, int32_t height, int32_t samples = 0)
{
    // Zeroed first, so a flag such as noDepthAndStencil is off unless a test sets it.
    RenderingSurfaceParams params = {};
    params.sampleCount = samples;
    params.renderWidth = width;
    params.renderHeight = height;
    return params;
}

// A second screen of 80 x 60 points at 2x, connected for one test.
class DisplayManagerTest : public GlesHostTest
{
protected:
    void SetUp() override
    {
        GlesHostTest::SetUp();
        // Without a device m_Screen stays null and TearDown skips the same part by the same
        // question.
        if (!HasDevice())
            return;
        // Shut down before the screen connects, so the tests start with two displays: the main
        // screen's and this one's.
        DisplayManager::Shutdown();
        m_Screen = Screen::Connect(80, 60, 2.0);
    }

    void TearDown() override
    {
        if (HasDevice())
        {
            // A test that disconnects the screen itself sets m_Screen to null, which prevents a
            // second disconnect here.
            if (m_Screen != nullptr)
                Screen::Disconnect(m_Screen);
            DisplayManager::Shutdown();
        }
        GlesHostTest::TearDown();
    }

    // Gives a test its starting point with a built surface. Use the returned pointer only while
    // the screen stays connected.
    DisplayConnection* Activated()
    {
        DisplayConnection* display = DisplayManager::Instance().Display(m_Screen);
        ActivateDisplay(display);
        return display;
    }

    Screen* m_Screen = nullptr;
};
} // namespace

TEST_F(DisplayManagerTest, ScreensConnectingAreRegisteredWithoutASurface)
{
    DisplayManager& manager = DisplayManager::Instance();
    EXPECT_EQ(manager.DisplayCount(), 2);
    EXPECT_EQ(GetDisplayCount(), 2);
    EXPECT_NE(manager.MainDisplay(), nullptr);
    EXPECT_EQ(manager.MainDisplay()->GetScreen(), Screen::MainScreen());
    EXPECT_TRUE(IsDisplayAvailable(m_Screen));
    DisplayConnection* display = manager.Display(m_Screen);
    EXPECT_EQ(display->GetView(), nullptr);
    // 80 points at scale 2 make 160 pixels.
    EXPECT_EQ(display->ScreenWidth(), 160.0);
    EXPECT_EQ(m_Screen->OverscanCompensation(), 2);
    // Reads -1 as long as no rendering size was requested.
    EXPECT_EQ(display->RequestedRenderingWidth(), -1.0);

    Screen* third = Screen::Connect(40, 30, 1.0);
    EXPECT_EQ(manager.DisplayCount(), 3);
    EXPECT_TRUE(IsHostEventPending(kHostEventDisplayListChanged));
    int visited = 0;
    // The enumeration passes over displays that are registered but not activated, so it can visit
    // none while DisplayCount is 3.
    manager.EnumerateDisplaysWithBlock([&](DisplayConnection&) { ++visited; });
    EXPECT_EQ(visited, 0); // no display was activated

    // Never activated: the connection goes and nothing else happens.
    Screen::Disconnect(third);
    EXPECT_EQ(manager.DisplayCount(), 2);
}

TEST_F(DisplayManagerTest, ActivatingTwiceRebuildsNothingTheSecondTime)
{
    DisplayConnection* display = Activated();
    ASSERT_NE(display->GetView(), nullptr);
    // Establishes the view's real type, which a later test relies on when it uses static_cast.
    EXPECT_NE(dynamic_cast<RadirRenderingView*>(display->GetView()), nullptr);
    EXPECT_TRUE(display->GetWindow()->IsKeyAndVisible());
    RadirDisplaySurfaceGLES* surface = display->SurfaceGLES();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->systemWidth, 160u);
    // The render target starts at the screen's own pixel size, 60 points x 2 = 120 rows.
    EXPECT_EQ(surface->targetHeight, 120u);
    EXPECT_NE(surface->systemFramebuffer, 0u);
    const BuiltNames built = NamesOf(surface);
    // The engine's buffer is not among the GL names, so its pointer is kept separately to show
    // that the object survives too.
    RenderSurfaceBase* engineColor = surface->engineColorBuffer;

    int width = 0, height = 0;
    // The second activation goes through the call that takes a screen and reports the size in
    // pixels through its two pointers.
    ActivateScreenDisplay(m_Screen, &width, &height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    EXPECT_EQ(NamesOf(display->SurfaceGLES()), built);
    EXPECT_EQ(display->SurfaceGLES()->engineColorBuffer, engineColor);
    int visited = 0;
    DisplayManager::Instance().EnumerateDisplaysWithBlock([&](DisplayConnection&) { ++visited; });
    // The main display is registered too but was not activated here, so one visit is right.
    EXPECT_EQ(visited, 1);
}

// The host's main-display surface queries answer with OpenGL ES too, not only with Metal.
TEST_F(DisplayManagerTest, TheMainDisplaysEngineSurfacesAnswerWithOpenGLES)
{
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    ASSERT_NE(main, nullptr);
    const Rect bounds = Screen::MainScreen()->Bounds();
    Window window(bounds);
    RadirRenderingView view(bounds);
    main->CreateWithWindowAndView(&window, &view);
    // Before activation the query answers null, so a caller must be ready for that.
    EXPECT_EQ(GetMainDisplayColorSurface(), nullptr) << "no surface yet";
    ActivateDisplay(main);
    ASSERT_NE(main->SurfaceGLES(), nullptr);
    EXPECT_EQ(GetMainDisplayColorSurface(), main->SurfaceGLES()->engineColorBuffer);
    EXPECT_EQ(GetMainDisplayDepthSurface(), main->SurfaceGLES()->engineDepthBuffer);
    // Without these two checks the equalities above would also pass with null on both sides.
    EXPECT_NE(GetMainDisplayColorSurface(), nullptr);
    EXPECT_NE(GetMainDisplayDepthSurface(), nullptr);
}

TEST_F(DisplayManagerTest, RecreationRebuildsOnlyWhatTheNewValuesChange)
{
    DisplayConnection* display = Activated();
    RadirDisplaySurfaceGLES* surface = display->SurfaceGLES();
    const BuiltNames first = NamesOf(surface);

    // The size it already has: nothing is rebuilt.
    display->RecreateSurface(Params(160, 120));
    EXPECT_EQ(NamesOf(surface), first);

    // Sample count 4 where multisampling is missing: stored as 0, no rebuild.
    GetHostState().msaaSupported = false;
    // The size of -1 x -1 leaves the current size alone, so the sample count is the only change
    // asked for.
    display->RecreateSurface(Params(-1, -1, 4));
    EXPECT_EQ(surface->sampleCount, 0);
    EXPECT_EQ(NamesOf(surface), first);
    // Set back because the remaining steps and later tests read the same host state.
    GetHostState().msaaSupported = true;

    // A width of 0 keeps the layer's width; the height is judged on its own.
    display->RecreateSurface(Params(0, 50));
    EXPECT_EQ(surface->targetWidth, 160u);
    EXPECT_EQ(surface->targetHeight, 50u);
    EXPECT_EQ(surface->systemFramebuffer, first.system); // the system size did not change
    // The target is now 160 x 50 and the system size still 160 x 120, so the surface needs a
    // target framebuffer besides the system one.
    EXPECT_NE(surface->targetFramebuffer, 0u);
    EXPECT_NE(surface->systemColorBuffer, nullptr);

    // The depth flag alone rebuilds only the depth buffer.
    RenderingSurfaceParams noDepth = Params(0, 50);
    // The size repeats the one in force, which leaves the flag as the only difference.
    noDepth.noDepthAndStencil = 1;
    // Taken again here, because the resize above may have replaced the name held in first.
    const uint32_t target = surface->targetFramebuffer;
    display->RecreateSurface(noDepth);
    EXPECT_EQ(surface->depthRenderbuffer, 0u);
    EXPECT_EQ(surface->targetFramebuffer, target);
}

TEST_F(DisplayManagerTest, ARequestedSizeTakesEffectAfterThePresent)
{
    DisplayConnection* display = Activated();
    RadirDisplaySurfaceGLES* surface = display->SurfaceGLES();
    // The request is only noted: the flag goes up, while the target keeps its width of 160 until a
    // frame has been presented.
    display->RequestRenderingResolution(40, 30);
    EXPECT_TRUE(display->NeedsRecreateSurface());
    EXPECT_EQ(surface->targetWidth, 160u);
    DisplayManager::Instance().StartFrameRendering();
    DisplayManager::Instance().Present();
    DisplayManager::Instance().EndFrameRendering();
    // The waiting resize does not cost the frame, which still reaches the layer once.
    EXPECT_EQ(static_cast<RadirRenderingView*>(display->GetView())->Layer()->PresentCount(), 1);
    EXPECT_FALSE(display->NeedsRecreateSurface());
    EXPECT_EQ(surface->targetWidth, 40u);
    EXPECT_EQ(surface->targetHeight, 30u);
    EXPECT_NE(surface->targetColorTexture, 0u);
    // The requested size stays readable after it has been applied.
    EXPECT_EQ(display->RequestedRenderingWidth(), 40.0);
}

TEST_F(DisplayManagerTest, DisconnectingAnActiveScreenReleasesItsSurface)
{
    DisplayConnection* display = Activated();
    ASSERT_NE(display->Surface(), nullptr);
    Screen::Disconnect(m_Screen);
    m_Screen = nullptr;
    EXPECT_EQ(DisplayManager::Instance().DisplayCount(), 1);
    // Asking about a null screen is allowed and answers no.
    EXPECT_FALSE(IsDisplayAvailable(nullptr));
}

TEST(ScreenScale, NativeScaleWhenTheScreenKnowsIt)
{
    const Screen plain(10, 10, 3.0, false);
    EXPECT_EQ(ScreenScaleForScreen(&plain), 3.0f);
    EXPECT_EQ(ScreenScaleForScreen(Screen::MainScreen()), float(Screen::MainScreen()->NativeScale()));
}

TEST_F(HostViewFixture, TheDelegateGivesTheMainDisplayItsWindowAndViewAndTheLoopItsDisplayCount)
{
    // Has to come first: it gives the main display its window and view and fills the player loop's
    // services.
    CreateWindowAndUI();
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetView(), GetAppRadirView());
    EXPECT_NE(main->GetWindow(), nullptr);
    // 375 x 667 points at scale 2.
    EXPECT_EQ(main->ScreenWidth(), 750.0);
    ASSERT_NE(GetPlayerLoopServices().displayCount, nullptr);
    EXPECT_EQ(GetPlayerLoopServices().displayCount(), 1);
    // The engine's display list: the screens with a connection, in screen order.
    Screen* second = Screen::Connect(100, 100, 1.0);
    // Cleared, so that a slot the call leaves alone can be recognised by its null.
    void* screens[3] = {};
    // With room for one screen and two connected, the call returns 2 but fills only slot 0. The
    // result is the full count, not the number written, so a caller must not read that many slots
    // from a smaller array.
    ASSERT_EQ(GetDisplayScreens(screens, 1), 2);
    EXPECT_EQ(screens[0], Screen::MainScreen());
    EXPECT_EQ(screens[1], nullptr);
    ASSERT_EQ(GetDisplayScreens(screens, 3), 2);
    EXPECT_EQ(screens[1], second);
    // This fixture does not know the second screen, so the test takes it away itself.
    Screen::Disconnect(second);
    EXPECT_EQ(GetDisplayScreens(screens, 3), 1);
}
