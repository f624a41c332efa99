#include "Classes/DisplayManager.h"
#include "Classes/HostState.h"
#include "Classes/MetalHelper.h"
#include "Classes/UI/RadirRenderingView.h"
#include "Platform/AppKit/UI/Screen.h"
#include "Platform/AppKit/UI/Window.h"
#include "Platform/MetalFake/MetalLayer.h"
#include "Runtime/Device/Metal/Tests/MetalTestDevice.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

namespace
{
// The Metal stand-in as the host's device with Metal selected, and a display surface over a
// 64 x 48 layer of that device, as the display connection allocates it.
class MetalHelperTest : public MetalDeviceTest
{
public:
    // The callback and hook lambdas capture nothing, so they find the running fixture through this
    // pointer. It has to be set before any of them can be called, and is cleared only after the
    // saved callbacks are back.
    static inline MetalHelperTest* s_Helper = nullptr;

protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        s_Helper = this;
        m_SavedCallbacks = GetHostCallbacks();
        // Starting from a copy of the saved callbacks keeps every entry but the two replaced
        // below.
        HostCallbacks callbacks = m_SavedCallbacks;
        callbacks.selectedRenderingApi = [] { return int(apiMetal); };
        callbacks.getMetalDevice = []() -> void* { return s_Helper->m_Metal.get(); };
        SetHostCallbacks(callbacks);
        // Taken before InitRenderingMTL, so that restoring it in TearDown also undoes whatever the
        // initialisation or a test body writes to the host state.
        m_SavedState = GetHostState();
        // Runs after the callbacks are installed, so that any question about the rendering API or
        // the device gets the fixture's answer.
        InitRenderingMTL();
        // The device's frame start refreshes its default surfaces from the display's buffers.
        MetalHostHooks hooks = Hooks();
        // The lambda reads m_Surface when it is called, not when it is installed, so engine
        // buffers built later, or rebuilt within a test, are the ones the device gets.
        hooks.getMainDisplaySurfaces = [](RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
        {
            color = s_Helper->m_Surface.engineColorBuffer;
            depth = s_Helper->m_Surface.engineDepthBuffer;
        };
        SetMetalHostHooks(hooks);
        // Layer, system and target sizes all agree, which is the case where no separate target is
        // made. Tests that want one shrink the target, for example to 32 x 24, before building.
        m_Layer.drawableWidth = 64;
        m_Layer.drawableHeight = 48;
        m_Surface.layer = &m_Layer;
        m_Surface.device = m_Metal.get();
        m_Surface.commandQueue = m_Queue;
        m_Surface.api = apiMetal;
        m_Surface.systemWidth = 64;
        m_Surface.systemHeight = 48;
        m_Surface.targetWidth = 64;
        m_Surface.targetHeight = 48;
    }

    void TearDown() override
    {
        // The releases run whatever the test built; one test builds only depth, and the display
        // tests leave this surface unbuilt. They come first, while the callbacks, s_Helper and the
        // device are still in place.
        ReleaseSystemSurfaceMTL(&m_Surface);
        ReleaseTargetSurfaceMTL(&m_Surface);
        ReleaseDepthSurfaceMTL(&m_Surface);
        ReleaseEngineBuffersMTL(&m_Surface);
        // Drops a drawable that is still held when a failed ASSERT leaves a test between frame
        // start and frame end.
        EndFrameRenderingMTL(&m_Surface);
        GetHostState() = m_SavedState;
        SetHostCallbacks(m_SavedCallbacks);
        s_Helper = nullptr;
        MetalDeviceTest::TearDown();
    }

    // The engine buffers come last because they wrap textures made by the steps before: the target
    // or multisampled texture for color, the depth and stencil textures for depth. A test that
    // changes the target size must repeat both the target and the engine buffer step.
    void BuildAll()
    {
        BuildSystemSurfaceMTL(&m_Surface);
        BuildTargetSurfaceMTL(&m_Surface);
        BuildDepthSurfaceMTL(&m_Surface);
        BuildEngineBuffersMTL(&m_Surface);
    }

    // One host frame: drawable, device frame, a clear, prepare-present and present, commit.
    mtl::CommandBufferRef RunFrame()
    {
        // Has to precede MetalFrameStart: when the engine renders straight to the screen, this
        // call is what points engineColorBuffer at the new drawable's texture.
        StartFrameRenderingMTL(&m_Surface);
        MetalFrameStart(m_Surface.engineColorBuffer, m_Surface.engineDepthBuffer);
        m_Device->BeginFrame();
        m_Device->Clear(1, ColorRGBAf {1, 0, 0, 1}, 1.0f, 0, m_PassContext);
        // Nothing is drawn in this frame, so the pass is requested explicitly; the tests count on
        // finding one encoder for the engine's own rendering.
        m_Device->EnsureRenderPass();
        // Metal allows one open encoder per command buffer, so the engine's pass must be closed
        // before PreparePresentMTL can encode its copy.
        m_Device->EndRenderPass();
        PreparePresentMTL(&m_Surface);
        PresentMTL(&m_Surface);
        // Clears the surface's drawable. Tests look at the presented one through the command
        // buffer's own list instead.
        EndFrameRenderingMTL(&m_Surface);
        mtl::CommandBufferRef commands = MetalFrameEnd();
        // A null command buffer is handed back uncommitted, and callers assert on it before
        // looking inside.
        if (commands != nullptr)
            commands->commit();
        return commands;
    }

    // Gives tests the two textures of a surface. For color, secondTexture is where a multisampled
    // texture resolves to; for depth, it is the stencil texture.
    static RenderSurfaceMetal* Metal(RenderSurfaceBase* surface) { return AsMetalSurface(surface); }

    mtl::MetalLayer m_Layer;
    // Holds the address of m_Layer, so it is declared after it and destroyed before it.
    RadirDisplaySurfaceMTL m_Surface {};
    HostCallbacks m_SavedCallbacks;
    HostState m_SavedState {};
};

} // namespace

TEST_F(MetalHelperTest, WithoutTargetOrMSAATheEngineRendersIntoEachFramesDrawable)
{
    BuildAll();
    EXPECT_EQ(m_Surface.targetColorRT, nullptr);
    EXPECT_EQ(m_Surface.systemColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.systemDepthBuffer, nullptr);
    // Two rounds show that every frame start points the engine's color buffer at that frame's
    // drawable, and that every frame end lets go of it.
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        StartFrameRenderingMTL(&m_Surface);
        ASSERT_NE(m_Surface.drawable, nullptr);
        const mtl::TextureRef drawableTexture = m_Surface.drawable->texture();
        EXPECT_EQ(Metal(m_Surface.engineColorBuffer)->texture, drawableTexture);
        EndFrameRenderingMTL(&m_Surface);
        EXPECT_EQ(m_Surface.drawable, nullptr);
        EXPECT_EQ(m_Surface.systemColorTexture, nullptr);
    }

    const mtl::CommandBufferRef commands = RunFrame();
    ASSERT_NE(commands, nullptr);
    // The frame's one pass drew into the drawable itself; there is no copy at present.
    ASSERT_EQ(commands->renderEncoders.size(), 1u);
    ASSERT_EQ(commands->presented.size(), 1u);
    // Comparing the pass's attachment with the presented texture proves the direct path: one
    // encoder, whose output is what reaches the screen.
    EXPECT_EQ(commands->renderEncoders[0]->pass.colorAttachments[0].texture, commands->presented[0]->texture());
    EXPECT_TRUE(commands->committed);
}

TEST_F(MetalHelperTest, ASeparateTargetIsCopiedIntoTheDrawableBeforeItIsPresented)
{
    // 32 x 24 differs from the 64 x 48 system size, so the engine gets its own texture and the
    // result has to be copied at present.
    m_Surface.targetWidth = 32;
    m_Surface.targetHeight = 24;
    BuildAll();
    ASSERT_NE(m_Surface.targetColorRT, nullptr);
    EXPECT_EQ(m_Surface.targetColorRT->label, "targetColorRT");
    EXPECT_EQ(m_Surface.targetColorRT->width(), 32);
    EXPECT_EQ(Metal(m_Surface.engineColorBuffer)->texture, m_Surface.targetColorRT);
    // The system buffers, null in the direct case, exist here because the drawable is now a second
    // destination beside the engine's target.
    ASSERT_NE(m_Surface.systemColorBuffer, nullptr);
    ASSERT_NE(m_Surface.systemDepthBuffer, nullptr);

    const mtl::CommandBufferRef commands = RunFrame();
    ASSERT_NE(commands, nullptr);
    // The order matters: encoder 0 is the engine's pass into the target, encoder 1 the copy into
    // the drawable. The copy binds the target as its single fragment texture and issues one
    // indexed draw.
    ASSERT_EQ(commands->renderEncoders.size(), 2u);
    ASSERT_EQ(commands->presented.size(), 1u);
    const mtl::TextureRef drawableTexture = commands->presented[0]->texture();
    EXPECT_EQ(commands->renderEncoders[0]->pass.colorAttachments[0].texture, m_Surface.targetColorRT);
    const mtl::RenderCommandEncoder& blit = *commands->renderEncoders[1];
    EXPECT_EQ(blit.pass.colorAttachments[0].texture, drawableTexture);
    ASSERT_EQ(blit.Count("setFragmentTexture"), 1);
    EXPECT_EQ(blit.CallsNamed("setFragmentTexture")[0].object, m_Surface.targetColorRT.get());
    EXPECT_EQ(blit.Count("drawIndexedPrimitives"), 1);
}

TEST_F(MetalHelperTest, MultisampledRenderingResolvesIntoTheTargetOrTheDrawable)
{
    // The target still has the system's size, so there is no intermediate resolve texture: the
    // 4-sample texture resolves directly into the drawable's.
    m_Surface.sampleCount = 4;
    BuildAll();
    ASSERT_NE(m_Surface.targetAAColorRT, nullptr);
    EXPECT_EQ(m_Surface.targetAAColorRT->desc.textureType, mtl::kTextureType2DMultisample);
    EXPECT_EQ(m_Surface.targetAAColorRT->sampleCount(), 4);
    EXPECT_EQ(m_Surface.targetAAColorRT->label, "targetAAColorRT");
    // The resolve destination is known only once a drawable has been taken, so the check sits
    // between frame start and frame end.
    StartFrameRenderingMTL(&m_Surface);
    ASSERT_NE(m_Surface.systemColorTexture, nullptr);
    EXPECT_EQ(Metal(m_Surface.engineColorBuffer)->texture, m_Surface.targetAAColorRT);
    EXPECT_EQ(Metal(m_Surface.engineColorBuffer)->secondTexture, m_Surface.systemColorTexture);
    EndFrameRenderingMTL(&m_Surface);

    m_Surface.targetWidth = 32;
    m_Surface.targetHeight = 24;
    // Only these two steps are repeated, in this order, because the engine buffers wrap the
    // target's textures. Rendering stays in the multisampled texture, while the resolve
    // destination moves from the drawable to targetColorRT.
    BuildTargetSurfaceMTL(&m_Surface);
    BuildEngineBuffersMTL(&m_Surface);
    EXPECT_EQ(Metal(m_Surface.engineColorBuffer)->texture, m_Surface.targetAAColorRT);
    EXPECT_EQ(Metal(m_Surface.engineColorBuffer)->secondTexture, m_Surface.targetColorRT);
    // The copy at present samples the resolved target, never the multisampled texture.
    const mtl::CommandBufferRef commands = RunFrame();
    ASSERT_NE(commands, nullptr);
    // The copy is encoded after the engine's pass, so it is the last encoder.
    const mtl::RenderCommandEncoder& blit = *commands->renderEncoders.back();
    ASSERT_EQ(blit.Count("setFragmentTexture"), 1);
    EXPECT_EQ(blit.CallsNamed("setFragmentTexture")[0].object, m_Surface.targetColorRT.get());
}

TEST_F(MetalHelperTest, PixelFormatsFollowSRGBButACacheTargetStaysPlain)
{
    struct Case
    {
        int32_t srgb;
        int32_t useTextureCache;
        uint64_t layerFormat;
        uint64_t targetFormat;
    };
    // The layer format follows srgb alone, while the target also depends on the cache. In the last
    // row the layer is BGRA8Unorm_sRGB and the target plain BGRA8Unorm.
    const Case cases[] = {
        {0, 0, mtl::kPixelFormatBGRA8Unorm, mtl::kPixelFormatBGRA8Unorm},
        {1, 0, mtl::kPixelFormatBGRA8Unorm_sRGB, mtl::kPixelFormatBGRA8Unorm_sRGB},
        {1, 1, mtl::kPixelFormatBGRA8Unorm_sRGB, mtl::kPixelFormatBGRA8Unorm},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "srgb " << c.srgb << " cache " << c.useTextureCache);
        m_Surface.srgb = c.srgb;
        m_Surface.useTextureCache = c.useTextureCache;
        // A separate target without the cache; the cache always makes one.
        m_Surface.targetWidth = c.useTextureCache != 0 ? 64 : 32;
        // The same surface serves all rows without a release in between, so the second and third
        // rows also check that a rebuild picks up changed settings.
        BuildSystemSurfaceMTL(&m_Surface);
        BuildTargetSurfaceMTL(&m_Surface);
        EXPECT_EQ(m_Layer.pixelFormat, c.layerFormat);
        EXPECT_EQ(m_Surface.colorFormat, c.layerFormat);
        ASSERT_NE(m_Surface.targetColorRT, nullptr);
        EXPECT_EQ(m_Surface.targetColorRT->pixelFormat(), c.targetFormat);
        EXPECT_EQ(m_Surface.cvTextureCache != nullptr, c.useTextureCache != 0);
    }
    // With framebufferOnly off, a drawable's texture may be used for more than a render
    // attachment; with presentsWithTransaction off, presenting does not wait for a Core Animation
    // transaction.
    EXPECT_FALSE(m_Layer.framebufferOnly);
    EXPECT_FALSE(m_Layer.presentsWithTransaction);
    EXPECT_TRUE(m_Layer.drawsAsynchronously);
    EXPECT_EQ(m_Layer.device, m_Metal.get());
    EXPECT_EQ(m_Layer.backgroundColor[3], 1.0f);
}

TEST_F(MetalHelperTest, DepthAndStencilTexturesAreBuiltEvenWithoutDepthAndStencil)
{
    m_Surface.noDepthAndStencil = 1;
    // A count of 0 means no multisampling and must give an ordinary 2D texture with one sample; 4
    // must give a multisample texture with four. The second round builds over the first round's
    // textures.
    for (int32_t samples : {0, 4})
    {
        SCOPED_TRACE(samples);
        m_Surface.sampleCount = samples;
        BuildDepthSurfaceMTL(&m_Surface);
        ASSERT_NE(m_Surface.depthTexture, nullptr);
        ASSERT_NE(m_Surface.stencilTexture, nullptr);
        EXPECT_EQ(m_Surface.depthTexture->pixelFormat(), uint64_t(mtl::kPixelFormatDepth32Float));
        EXPECT_EQ(m_Surface.stencilTexture->pixelFormat(), uint64_t(mtl::kPixelFormatStencil8));
        EXPECT_EQ(m_Surface.depthTexture->sampleCount(), samples > 1 ? samples : 1);
        EXPECT_EQ(m_Surface.depthTexture->desc.textureType,
            samples > 1 ? mtl::kTextureType2DMultisample : mtl::kTextureType2D);
    }
    // No color surface was built here, so this also covers engine buffers made from the depth
    // textures alone. Those are the 4-sample ones left by the last round.
    BuildEngineBuffersMTL(&m_Surface);
    EXPECT_EQ(Metal(m_Surface.engineDepthBuffer)->texture, m_Surface.depthTexture);
    EXPECT_EQ(Metal(m_Surface.engineDepthBuffer)->secondTexture, m_Surface.stencilTexture);
}

TEST_F(MetalHelperTest, AFrameWithoutADrawableRendersNowhereAndTheNextAsksAgain)
{
    // A different width is enough for a separate target. With one, the engine's pass still has
    // somewhere to draw when no drawable arrives, so one encoder is expected rather than none.
    m_Surface.targetWidth = 32;
    BuildAll();
    m_Layer.drawablesLeft = 0;
    mtl::CommandBufferRef commands = RunFrame();
    ASSERT_NE(commands, nullptr);
    EXPECT_TRUE(commands->presented.empty());
    // Only the engine's own pass: no copy into a drawable that is not there.
    EXPECT_EQ(commands->renderEncoders.size(), 1u);

    // -1 lifts the limit that 0 imposed. The layer now gives a drawable, but one without a
    // texture, and the copy has to be left out in that case too.
    m_Layer.drawablesLeft = -1;
    m_Layer.drawablesHaveTextures = false;
    commands = RunFrame();
    ASSERT_NE(commands, nullptr);
    EXPECT_EQ(commands->renderEncoders.size(), 1u);

    m_Layer.drawablesHaveTextures = true;
    commands = RunFrame();
    ASSERT_NE(commands, nullptr);
    EXPECT_EQ(commands->presented.size(), 1u);
    // The three frames received 0, 1 and 1 drawables. The total of 2 shows that a frame without
    // one does not stop later frames from asking, and that no frame takes two.
    EXPECT_EQ(m_Layer.drawablesGiven, 2);
}

TEST_F(MetalHelperTest, WithoutADrawableTheEngineNeverDrawsIntoTheLastOne)
{
    // There is no separate target here, so the engine's color buffer points at the drawable itself
    // and could keep the previous frame's texture if a new one fails to arrive.
    BuildAll();
    mtl::CommandBufferRef commands = RunFrame();
    ASSERT_NE(commands, nullptr);
    ASSERT_EQ(commands->presented.size(), 1u);
    const mtl::TextureRef shown = commands->presented[0]->texture();
    // In this loop true selects a drawable that comes without a texture, and false selects no
    // drawable at all.
    for (bool withTexture : {false, true})
    {
        SCOPED_TRACE(withTexture ? "drawable without texture" : "no drawable");
        m_Layer.drawablesLeft = withTexture ? -1 : 0;
        m_Layer.drawablesHaveTextures = false;
        commands = RunFrame();
        ASSERT_NE(commands, nullptr);
        // Both outcomes are accepted: nothing presented, or a drawable presented that has no
        // texture.
        EXPECT_TRUE(commands->presented.empty() || commands->presented[0]->texture() == nullptr);
        for (const mtl::RenderEncoderRef& encoder : commands->renderEncoders)
            EXPECT_NE(encoder->pass.colorAttachments[0].texture, shown);
        // The color buffer must end up empty, not merely different: null shows that the last
        // drawable's texture was taken out of it.
        EXPECT_EQ(Metal(m_Surface.engineColorBuffer)->texture, nullptr);
    }
    m_Layer.drawablesLeft = -1;
    m_Layer.drawablesHaveTextures = true;
    commands = RunFrame();
    ASSERT_EQ(commands->presented.size(), 1u);
    EXPECT_EQ(Metal(m_Surface.engineColorBuffer)->texture, commands->presented[0]->texture());
}

namespace
{
// The display manager under Metal: the main screen's connection over a rendering view of its
// own, and a second screen of 80 x 60 points at 2x.
class MetalDisplayTest : public MetalHelperTest
{
protected:
    void SetUp() override
    {
        MetalHelperTest::SetUp();
        // Any manager state from before is dropped once the base fixture has selected Metal, so
        // the displays used below are set up under the Metal callbacks.
        DisplayManager::Shutdown();
        m_Screen = Screen::Connect(80, 60, 2.0);
        const Rect bounds = Screen::MainScreen()->Bounds();
        m_Window = std::make_unique<Window>(bounds);
        m_View = std::make_unique<RadirRenderingView>(bounds);
        m_View->SetContentScaleFactor(ScreenScaleForScreen(Screen::MainScreen()));
        // The connection gets plain pointers while the fixture keeps ownership, so the manager has
        // to be shut down before m_Window and m_View are destroyed, as TearDown does.
        DisplayManager::Instance().MainDisplay()->CreateWithWindowAndView(m_Window.get(), m_View.get());
        MetalHostHooks hooks = Hooks();
        hooks.getCommandQueue = [] { return GetMainDisplayCommandQueue(); };
        hooks.getScreenSize = [](uint32_t& width, uint32_t& height) { HostScreenSize(width, height); };
        hooks.startFrameRendering = [] { StartFrameRenderingOnDisplays(); };
        // Replaces the base fixture's hook, so the device's default surfaces come from the main
        // display instead of m_Surface.
        hooks.getMainDisplaySurfaces = [](RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
        {
            color = GetMainDisplayColorSurface();
            depth = GetMainDisplayDepthSurface();
        };
        hooks.present = [](const RadirFrameStats&) { DisplayManager::Instance().Present(); };
        SetMetalHostHooks(hooks);
    }

    void TearDown() override
    {
        Screen::Disconnect(m_Screen);
        // Comes before the base TearDown, so that the displays go while the Metal device and the
        // host callbacks are still there.
        DisplayManager::Shutdown();
        MetalHelperTest::TearDown();
    }

    DisplayConnection& Main() { return *DisplayManager::Instance().MainDisplay(); }

    Screen* m_Screen = nullptr;
    std::unique_ptr<Window> m_Window;
    std::unique_ptr<RadirRenderingView> m_View;
};
} // namespace

TEST_F(MetalDisplayTest, ASecondScreenGetsAMetalSurfaceOnceAndActivatingAgainRebuildsNothing)
{
    DisplayConnection* display = DisplayManager::Instance().Display(m_Screen);
    ActivateDisplay(display);
    ASSERT_NE(display->Surface(), nullptr);
    RadirDisplaySurfaceMTL* surface = display->SurfaceMTL();
    EXPECT_EQ(surface->api, apiMetal);
    EXPECT_EQ(surface->device, m_Metal.get());
    ASSERT_NE(surface->commandQueue, nullptr);
    ASSERT_NE(surface->layer, nullptr);
    EXPECT_EQ(surface->layer->device, m_Metal.get());
    // Sizes are in pixels: 80 x 60 points at a scale of 2 give 160 x 120.
    EXPECT_EQ(surface->systemWidth, 160u);
    EXPECT_EQ(surface->targetHeight, 120u);
    EXPECT_EQ(surface->depthTexture->width(), 160);
    EXPECT_TRUE(display->IsSurfaceBuilt());

    // The addresses are kept only to compare identity. If they and the drawable count are
    // unchanged after the second activation, nothing was rebuilt and no frame was started.
    const mtl::Texture* depth = surface->depthTexture.get();
    const RenderSurfaceBase* engineColor = surface->engineColorBuffer;
    const int drawables = surface->layer->drawablesGiven;
    ActivateDisplay(display);
    EXPECT_EQ(surface->depthTexture.get(), depth);
    EXPECT_EQ(surface->engineColorBuffer, engineColor);
    EXPECT_EQ(surface->layer->drawablesGiven, drawables) << "the main display's frame is not restarted";
}

TEST_F(MetalDisplayTest, TheDeviceReachesTheMainDisplaysQueueScreenAndSurfacesThroughTheHost)
{
    uint32_t width = 0;
    uint32_t height = 0;
    HostScreenSize(width, height);
    EXPECT_EQ(width, uint32_t(Main().ScreenWidth()));
    EXPECT_EQ(height, uint32_t(Main().ScreenHeight()));
    EXPECT_GT(width, 0u);
    // The screen size is available before any surface exists, but the queue is not, so a caller of
    // the queue getter has to expect null until the surface is made.
    EXPECT_EQ(GetMainDisplayCommandQueue(), nullptr) << "no surface yet";

    RenderingSurfaceParams params = {};
    params.renderWidth = -1;
    params.renderHeight = -1;
    // Serves as first creation as well: the queue was null just before, and surface, queue and
    // engine buffers exist afterwards.
    Main().RecreateSurface(params);
    RadirDisplaySurfaceMTL* surface = Main().SurfaceMTL();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(GetMainDisplayCommandQueue(), surface->commandQueue.get());
    EXPECT_EQ(GetMainDisplayColorSurface(), surface->engineColorBuffer);
    EXPECT_EQ(GetMainDisplayDepthSurface(), surface->engineDepthBuffer);
    ASSERT_NE(GetMainDisplayColorSurface(), nullptr);
}

TEST_F(MetalDisplayTest, AHostFrameRendersIntoTheMainDrawableAndPresentsItOnTheFramesCommandBuffer)
{
    RenderingSurfaceParams params = {};
    params.renderWidth = 100; // a separate target: the drawable gets the final copy
    params.renderHeight = -1;
    Main().RecreateSurface(params);
    RadirDisplaySurfaceMTL* surface = Main().SurfaceMTL();
    ASSERT_NE(surface->targetColorRT, nullptr);

    // The host's frame order: the device starts the displays' frame from its own frame start.
    MetalFrameStart(surface->engineColorBuffer, surface->engineDepthBuffer);
    // Takes the drawable through the startFrameRendering hook. Calling the surface's frame start
    // by hand as well, as RunFrame does, would ask for a second one.
    m_Device->BeginFrame();
    ASSERT_NE(surface->drawable, nullptr);
    // Kept in a reference of its own, because EndFrameRendering clears the surface's before the
    // presented list is checked.
    const mtl::DrawableRef drawable = surface->drawable;
    EXPECT_EQ(surface->layer->drawablesGiven, 1) << "one drawable per frame";
    m_Device->Clear(1, ColorRGBAf {0, 1, 0, 1}, 1.0f, 0, m_PassContext);
    m_Device->EnsureRenderPass();
    // Reaches DisplayManager::Present through the present hook, which encodes the copy and the
    // presentation into the frame's command buffer. That buffer must therefore still be open, so
    // MetalFrameEnd comes later.
    m_Device->PresentFrame();
    DisplayManager::Instance().EndFrameRendering();
    EXPECT_EQ(surface->drawable, nullptr);
    const mtl::CommandBufferRef commands = MetalFrameEnd();
    ASSERT_NE(commands, nullptr);
    commands->commit();

    // The queue records the command buffers it made. The frame's buffer is searched for in the
    // whole list, so the check does not depend on its position.
    const std::vector<mtl::CommandBufferRef>& made = surface->commandQueue->made;
    EXPECT_NE(std::find(made.begin(), made.end(), commands), made.end()) << "from the main display's queue";
    ASSERT_EQ(commands->presented.size(), 1u);
    EXPECT_EQ(commands->presented[0], drawable);
    ASSERT_EQ(commands->renderEncoders.size(), 2u);
    EXPECT_EQ(commands->renderEncoders[0]->pass.colorAttachments[0].texture, surface->targetColorRT);
    EXPECT_EQ(commands->renderEncoders[1]->pass.colorAttachments[0].texture, drawable->texture());
}
