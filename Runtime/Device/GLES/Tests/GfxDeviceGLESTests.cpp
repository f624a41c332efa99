/*
 * Drives a real GL ES device through creation, context switching, frames, clears, context loss and
 * program labels, and judges it by pixels read back, captured console text and recorded GL calls.
 * The fixture makes the GL context, and a test then picks a host API and creates the device
 * through the general device set-up. The device, the capabilities, the host API and the
 * context-lost hook outlive a test body, so tear-down resets them. Pixel checks need a live
 * device, because they read through its GL interface.
 */
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Device/ContextTableGLES.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Device/RenderTargetSetup.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// A GL device made the way graphics start-up makes it, for a host API; destroyed after each test.
class GfxDeviceGLESTest : public ::testing::Test
{
protected:
    // A skip here bypasses the test body but not TearDown, so tear-down must cope with a device
    // that was never created.
    void SetUp() override
    {
        if (!MakeTestGLContext(2))
            GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
        RegisterGfxDeviceGLES();
    }
    void TearDown() override
    {
        // The device goes first, while the host API and capabilities it was created with are still
        // in place.
        DestroyDevice();
        SetHostRenderingApi(kHostRenderingApiNone);
        SetGraphicsContextLostHook(nullptr);
        GetGraphicsCaps() = GraphicsCaps {};
        // A test may end with another context selected, so the master is made current for whatever
        // runs next.
        MakeMasterContextCurrentGLES();
    }

    // The host API is set before creation because the device takes its level from it. The result
    // is also kept in the fixture, so a second call within one test needs DestroyDevice first. A
    // null result passes through the cast unchanged, which is why callers assert on it.
    GfxDeviceGLES* CreateDevice(int hostApi, int renderer = kGfxRendererOpenGLES3x)
    {
        SetHostRenderingApi(hostApi);
        device = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(renderer, false));
        return device;
    }
    void DestroyDevice()
    {
        DestroyGfxDevice(device);
        // TearDown calls this again after a test that destroyed its own device; the reset makes
        // that second call pass null instead of a dead pointer.
        device = nullptr;
    }
    // Reads one RGBA pixel at half the width and half the height of the master back buffer. The
    // scissor test depends on this point lying outside its 8 by 8 corner rectangle.
    std::array<uint8_t, 4> ReadCenterPixel()
    {
        std::array<uint8_t, 4> pixel {};
        device->GetGLInterface().gl.glReadPixels(GetMasterBackBufferWidthGLES() / 2,
            GetMasterBackBufferHeightGLES() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }
    // Colour and depth are cleared together, without stencil. The frame test relies on this
    // counting as a whole-target clear that can stand in for the load-time clear.
    void ClearColor(const ColorRGBAf& color)
    {
        device->Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0, ShaderPassContext {});
    }

    GfxDeviceGLES* device = nullptr;
};

using Pixel = std::array<uint8_t, 4>;

TEST_F(GfxDeviceGLESTest, StartUpPrintsTheDeviceLineAndTheRendererTakesTheHostLevel)
{
    struct Case
    {
        int hostApi;
        int renderer;
        int expectedLevel;
        int expectedRenderer;
    };
    // One renderer, kGfxRendererOpenGLES3x, ends at level 2, 3 or 4 depending on the host API
    // alone, while the GLES20 renderer ends at level 1.
    const Case cases[] = {
        {kHostRenderingApiOpenGLES3, kGfxRendererOpenGLES3x, 2, kGfxRendererOpenGLES3x},
        {kHostRenderingApiMetal, kGfxRendererOpenGLES3x, 3, kGfxRendererOpenGLES3x},
        {9, kGfxRendererOpenGLES3x, 4, kGfxRendererOpenGLES3x},
        {kHostRenderingApiOpenGLES2, kGfxRendererOpenGLES20, 1, kGfxRendererOpenGLES20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hostApi);
        // The capture has to exist before the device does, since the lines it looks for are
        // printed during creation.
        ConsoleCapture console;
        ASSERT_NE(CreateDevice(c.hostApi, c.renderer), nullptr);
        EXPECT_EQ(device->GetApiLevel(), c.expectedLevel);
        EXPECT_EQ(device->GetRenderer(), c.expectedRenderer);
        EXPECT_TRUE(device->IsThreadable());
        const GraphicsCaps& caps = GetGraphicsCaps();
        // The version comes from the detected capabilities, so the check fits whichever GL ES the
        // machine offers: major 3 and minor 2 expect "Creating OpenGL ES 3.2 graphics device".
        const std::string line = "OPENGL LOG: Creating OpenGL ES " + std::to_string(caps.gl.glMajorVersion) + "."
            + std::to_string(caps.gl.glMinorVersion) + " graphics device\n";
        EXPECT_NE(console.Text().find(line), std::string::npos) << console.Text().substr(0, 400);
        EXPECT_NE(console.Text().find("Renderer: "), std::string::npos);
        EXPECT_EQ(GetRealGfxDeviceGLES(), device);
        EXPECT_EQ(GetCurrentDeviceStateGLES(), &device->GetState());
        DestroyDevice();
        EXPECT_EQ(GetRealGfxDeviceGLES(), nullptr);
        // Clears what this device detected, so the next case cannot pass on leftover values.
        GetGraphicsCaps() = GraphicsCaps {};
    }
}

TEST_F(GfxDeviceGLESTest, TheCreatorServesTheThreeGLRenderersOnly)
{
    // These devices bypass the fixture's pointer, so the loop destroys each one itself before
    // making the next.
    for (int renderer : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x, kGfxRendererOpenGLCore})
    {
        GfxThreadableDevice* made = CreateGfxDeviceGLES(renderer);
        EXPECT_NE(made, nullptr) << renderer;
        DestroyGfxDevice(made);
    }
    EXPECT_EQ(CreateGfxDeviceGLES(kGfxRendererMetal), nullptr);
    EXPECT_EQ(CreateGfxDeviceGLES(kGfxRendererNull), nullptr);
}

TEST_F(GfxDeviceGLESTest, TheFirstContextIsTheMasterAndKeyOneSelectsItAgain)
{
    ASSERT_NE(CreateDevice(kHostRenderingApiOpenGLES3), nullptr);
    ContextTableGLES& table = device->GetContextTable();
    // Init registered key 1 on the empty table as the master.
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.MasterKey(), ContextTableGLES::kMasterKey);
    // Kept across the insertion of a second context, so the comparison below also shows that the
    // master's record stays at the same address.
    ContextResourcesGLES* master = table.Master();

    // Only the address of this variable serves as the key; its value plays no part.
    int secondKey = 0;
    device->SetActiveContext(&secondKey);
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Master(), master);
    EXPECT_NE(table.Current(), master);
    EXPECT_EQ(device->GetBackBufferColorSurface(), &table.Current()->framebuffers.DefaultColor());

    // The key is the number itself cast to a pointer, not the address of anything. It finds the
    // existing entry, so the size stays at 2.
    device->SetActiveContext(reinterpret_cast<void*>(ContextTableGLES::kMasterKey));
    EXPECT_EQ(table.Current(), master);
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(device->GetBackBufferColorSurface(), &master->framebuffers.DefaultColor());
}

// A camera with a partial viewport binds the back buffer again (which moves the surfaces' load
// actions into its set-up) and clears its own rectangle under a scissor; the frame's load-time
// clear still covers the whole back buffer, so nothing stale shows outside the camera.
TEST_F(GfxDeviceGLESTest, TheFrameClearSurvivesRebindingTheBackBufferAndAScissoredFirstDraw)
{
    ASSERT_NE(CreateDevice(kHostRenderingApiOpenGLES3), nullptr);
    ASSERT_TRUE(GetGraphicsCaps().gl.clearAtLoad);
    GLInterfaceGLES& gl = device->GetGLInterface();
    // Opaque green, so a clear that misses the centre reads back as 0, 255, 0 instead of black.
    const float stale[4] = {0, 1, 0, 1};
    gl.ClearTargets(GL_COLOR_BUFFER_BIT, stale, 0, 1.0f);

    device->BeginFrame();
    RenderSurfaceBase* color = device->GetBackBufferColorSurface();
    RenderSurfaceBase* depth = device->GetBackBufferDepthSurface();
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.depthSurface = depth;
    // The load actions are copied before the surfaces are set to keep; in the other order the
    // set-up would carry no clear request.
    setup.colorLoadAction[0] = color->loadAction;
    setup.depthLoadAction = depth->loadAction;
    color->loadAction = depth->loadAction = kSurfaceLoadKeep;
    device->SetRenderTargets(setup);
    // The centre pixel is outside this rectangle. A load-time clear limited by the scissor would
    // leave it green.
    device->SetScissorRect(RectInt {0, 0, 8, 8});
    device->BeforeDrawCall();
    device->DisableScissor();
    EXPECT_EQ(ReadCenterPixel(), (Pixel {0, 0, 0, 255}));
    device->EndFrame();
}

TEST_F(GfxDeviceGLESTest, TheBackBufferRecordFollowsTheSRGBBackBufferAndTheDrawModeFlagReadsZero)
{
    ASSERT_NE(CreateDevice(kHostRenderingApiOpenGLES3), nullptr);
    device->SetDrawModeFlag(3);
    EXPECT_EQ(device->GetDrawModeFlag(), 0) << "GL ES ignores the draw-mode flag";
    device->SetRenderStateOverride(1);
    EXPECT_EQ(device->GetRenderStateOverride(), 0) << "the same flag under its other name";
    EXPECT_EQ(device->GetBackBufferColorSurface()->flags & kSurfaceSRGB, 0u);
    // The host switches the back buffer's encoding after start-up; the next frame sees it.
    if (!SetMasterBackBufferSRGBGLES(true))
        GTEST_SKIP() << "EGL cannot make an sRGB back buffer here";
    device->BeginFrame();
    EXPECT_NE(device->GetBackBufferColorSurface()->flags & kSurfaceSRGB, 0u);
    EXPECT_EQ(device->GetBackBufferDepthSurface()->flags & kSurfaceSRGB, 0u);
    device->EndFrame();
    // TearDown does not restore the encoding, so the test switches it back itself and checks that
    // the next frame follows.
    ASSERT_TRUE(SetMasterBackBufferSRGBGLES(false));
    device->BeginFrame();
    EXPECT_EQ(device->GetBackBufferColorSurface()->flags & kSurfaceSRGB, 0u);
    device->EndFrame();
}

TEST_F(GfxDeviceGLESTest, FrameClearsAtLoadThenAnExplicitClearIsReadBack)
{
    ASSERT_NE(CreateDevice(kHostRenderingApiOpenGLES3), nullptr);
    ASSERT_TRUE(GetGraphicsCaps().gl.clearAtLoad);
    GLInterfaceGLES& gl = device->GetGLInterface();
    GLCallRecorder recorder(gl);
    // Errors are collected while the test runs and reported together at the end, each with the
    // call that raised it.
    recorder.CheckErrors(true);

    // Something stale in the back buffer: the frame's first flush must clear it to black.
    const float stale[4] = {0, 1, 0, 1};
    gl.ClearTargets(GL_COLOR_BUFFER_BIT, stale, 0, 1.0f);
    device->BeginFrame();
    EXPECT_TRUE(device->IsInsideFrame());
    // Stands in for a draw: it flushes the pending load-time clear without needing a program or
    // geometry.
    device->BeforeDrawCall();
    EXPECT_EQ(ReadCenterPixel(), (Pixel {0, 0, 0, 255}));

    ClearColor(ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(ReadCenterPixel(), (Pixel {255, 0, 0, 255}));
    device->EndFrame();
    device->PresentFrame();
    EXPECT_FALSE(device->IsInsideFrame());

    // A whole-target clear in the next frame replaces the load-time clear: one clear, its colour.
    device->BeginFrame();
    // No draw comes before this clear, so the load-time clear is still pending when it arrives.
    ClearColor(ColorRGBAf(0, 0, 1, 1));
    EXPECT_EQ(ReadCenterPixel(), (Pixel {0, 0, 255, 255}));
    device->EndFrame();
    for (const GLErrorRecordGLES& error : recorder.Errors())
        ADD_FAILURE() << error.call << " gave GL error " << error.error;
}

// The hook is a plain function pointer and cannot capture state, so the test steers it through
// this flag.
bool s_ContextLostForTest = false;
bool ReportContextLostForTest()
{
    return s_ContextLostForTest;
}

TEST_F(GfxDeviceGLESTest, LostContextReloadsResourcesAndTheNextFrameRenders)
{
    ASSERT_NE(CreateDevice(kHostRenderingApiOpenGLES3), nullptr);
    ContextTableGLES& table = device->GetContextTable();
    int secondKey = 0;
    // Leaves a non-master context selected, so that returning to the master afterwards is the work
    // of the recovery.
    device->SetActiveContext(&secondKey);
    EXPECT_TRUE(device->HandleInvalidState()); // not lost: only the state is invalidated

    SetGraphicsContextLostHook(&ReportContextLostForTest);
    s_ContextLostForTest = true;
    ConsoleCapture console;
    EXPECT_TRUE(device->HandleInvalidState());
    // Lowered before the next frame, which must find a context that is no longer reported as lost.
    s_ContextLostForTest = false;
    EXPECT_NE(console.Text().find("Cannot reload shaders on this platform"), std::string::npos) << console.Text();
    // The master is selected again, so render-target work has a framebuffer manager.
    EXPECT_EQ(table.Current(), table.Master());
    EXPECT_EQ(table.Current()->framebuffers.CachedFramebufferCount(), 1u);

    device->BeginFrame();
    ClearColor(ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(ReadCenterPixel(), (Pixel {0, 255, 0, 255}));
    device->EndFrame();
}
TEST_F(GfxDeviceGLESTest, ProgramLabelsGoOnlyToProgramsThatBuilt)
{
    ASSERT_NE(CreateDevice(kHostRenderingApiOpenGLES3), nullptr);
    if (!GetGraphicsCaps().gl.hasDebugLabels)
        GTEST_SKIP() << "no debug labels on this GL";
    TestGlslProgram built("#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
                          "void main() { gl_Position = _glesVertex; }\n#endif\n"
                          "#ifdef FRAGMENT\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n",
        "Labelled");
    ASSERT_TRUE(built.program->IsSupported());
    device->SetGpuProgramName(built.program.get(), "Sprites/Default pass 0");
    // Zero-filled, so a query that writes nothing compares as an empty label and fails the check.
    char label[64] = {};
    GLsizei length = 0;
    device->GetGLInterface().GetObjectLabel(
        kGLObjectProgram, built.program->GetProgram(), sizeof(label), &length, label);
    EXPECT_STREQ(label, "Sprites/Default pass 0");

    // A failed build is unsupported: labelling it must not reach GL at all.
    ConsoleCapture console;
    TestGlslProgram broken("", "Broken");
    ASSERT_FALSE(broken.program->IsSupported());
    // Starts after both builds, so the expected total of 0 covers just the two labelling calls,
    // including the one with a null program.
    GLCallRecorder recorder(device->GetGLInterface());
    device->SetGpuProgramName(broken.program.get(), "Broken");
    device->SetGpuProgramName(nullptr, "Nothing");
    EXPECT_EQ(recorder.Total(), 0);
}
} // namespace
