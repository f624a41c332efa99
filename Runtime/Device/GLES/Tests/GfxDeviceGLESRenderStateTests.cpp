/*
 * Sets render state through the device and then asks GL what is in force, or counts the calls that
 * were needed. The fixture puts a call recorder on the device's GL interface; queries go through
 * the recorder's real entry points, and TearDown turns each recorded GL error into a test failure.
 * Capabilities live in one shared object: a derived fixture forces them before the device is made,
 * one test changes them afterwards, and TearDown resets them. Many tests depend on call order,
 * since the device remembers the state it last set.
 */
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"
#include "Runtime/Device/GfxDeviceSetup.h"

#include <gtest/gtest.h>

namespace
{
// Queries the device's entry-point table has no use for.
void GetFloat(GLenum parameter, GLfloat* value)
{
    // The entry point is looked up by name on each call, so the context must already be current.
    reinterpret_cast<PFNGLGETFLOATVPROC>(GetGLLibraryProcAddress("glGetFloatv"))(parameter, value);
}
// GL writes as many values as the parameter has, four for the colour mask and one for the depth
// mask; the caller's array must be that large.
void GetBooleans(GLenum parameter, GLboolean* values)
{
    reinterpret_cast<PFNGLGETBOOLEANVPROC>(GetGLLibraryProcAddress("glGetBooleanv"))(parameter, values);
}

// The render state of a device on the real Mesa context, with every GL call counted.
class GfxDeviceGLESRenderStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUpCaps();
        if (!MakeTestGLContext(2))
            GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        device = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        ASSERT_NE(device, nullptr);
        // Built on the interface of the finished device, so calls made during device creation are
        // not in its counts.
        recorder = new GLCallRecorder(device->GetGLInterface());
        recorder->CheckErrors(true);
    }
    void TearDown() override
    {
        // Errors are reported before the recorder that holds them is deleted, and the recorder
        // goes before the device whose interface it was built on. ADD_FAILURE does not stop the
        // loop, so every recorded error is listed.
        if (recorder != nullptr)
            for (const GLErrorRecordGLES& error : recorder->Errors())
                ADD_FAILURE() << error.call << " gave GL error " << error.error;
        delete recorder;
        DestroyGfxDevice(device);
        SetHostRenderingApi(kHostRenderingApiNone);
        // Also reached after a skip, so capabilities forced by SetUpCaps do not leak into the next
        // test.
        GetGraphicsCaps() = GraphicsCaps {};
    }

    // Capabilities a test forces before the device is made.
    virtual void SetUpCaps() { }

    // Has room for one integer only. The viewport has four, so its test queries into an array of
    // its own.
    GLint Get(GLenum parameter)
    {
        GLint value = 0;
        GLCallRecorder::Real().glGetIntegerv(parameter, &value);
        return value;
    }
    // This member hides the free function of the same name, hence the leading :: on the call
    // inside.
    float GetFloat(GLenum parameter)
    {
        GLfloat value = 0;
        ::GetFloat(parameter, &value);
        return value;
    }
    bool Enabled(GLenum capability) { return GLCallRecorder::Real().glIsEnabled(capability) == GL_TRUE; }
    // Fields not named here keep their defaults. In the tests cull mode 0 turns culling off, 1
    // culls GL_FRONT, and 2 also enables culling.
    const DeviceRasterState* Raster(int cull, int bias, float slope)
    {
        RasterStateDesc desc;
        desc.cullMode = cull;
        desc.depthBias = bias;
        desc.slopeDepthBias = slope;
        return device->CreateRasterState(desc);
    }

    GfxDeviceGLES* device = nullptr;
    GLCallRecorder* recorder = nullptr;
};

TEST_F(GfxDeviceGLESRenderStateTest, EqualDescriptorsGiveOneStateAndSettingItAgainCallsNoGL)
{
    BlendStateDesc blend;
    blend.sourceColor = 5; // source alpha
    blend.destinationColor = 10; // one minus source alpha
    const DeviceBlendState* first = device->CreateBlendState(blend);
    // Equal descriptors must give the same pointer, not just an equal state.
    EXPECT_EQ(device->CreateBlendState(blend), first);
    // The 4 shows up as GL_LEQUAL in the depth function checked below.
    DepthStateDesc depth {1, 4};
    const DeviceDepthState* depthState = device->CreateDepthState(depth);
    EXPECT_EQ(device->CreateDepthState(depth), depthState);
    StencilStateDesc stencil;
    stencil.enabled = 1;
    const DeviceStencilState* stencilState = device->CreateStencilState(stencil);
    EXPECT_EQ(device->CreateStencilState(stencil), stencilState);
    const DeviceRasterState* raster = Raster(1, 0, 0);
    EXPECT_EQ(Raster(1, 0, 0), raster);
    EXPECT_NE(Raster(0, 0, 0), raster);

    device->SetBlendState(first);
    device->SetDepthState(depthState);
    device->SetStencilState(stencilState, 3);
    device->SetRasterState(raster);
    // Shows that the recorder does count these setters. Without it, the zero at the end could also
    // mean that nothing was being recorded.
    EXPECT_GT(recorder->Total(), 0);
    EXPECT_TRUE(Enabled(GL_BLEND));
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(Get(GL_CULL_FACE_MODE), GL_FRONT);

    // From here on, the same states and the same stencil reference are set again, and not one GL
    // call may follow.
    recorder->Reset();
    device->SetBlendState(first);
    device->SetDepthState(depthState);
    device->SetStencilState(stencilState, 3);
    device->SetRasterState(raster);
    EXPECT_EQ(recorder->Total(), 0);
}

TEST_F(GfxDeviceGLESRenderStateTest, GlobalDepthBiasIsAddedAndTruncatedAndZeroTurnsOffsetsOff)
{
    struct Case
    {
        float globalBias;
        int stateBias;
        float expectedUnits;
    };
    // The sums are 1 + 2 = 3, then -0.5 + 2 = 1.5 cut to 1, then 0 + 2 = 2. The middle case tells
    // truncation from rounding, which would give 2.
    const Case cases[] = {{1.0f, 2, 3.0f}, {-0.5f, 2, 1.0f}, {0.0f, 2, 2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.globalBias);
        device->SetGlobalDepthBias(c.globalBias, 0.0f);
        // Each case passes the same descriptor and so gets the same state object. The units must
        // still follow the global bias, so the device cannot treat this as a repeated state.
        device->SetRasterState(Raster(2, c.stateBias, 0.5f));
        EXPECT_TRUE(Enabled(GL_POLYGON_OFFSET_FILL));
        EXPECT_FLOAT_EQ(GetFloat(GL_POLYGON_OFFSET_UNITS), c.expectedUnits);
        EXPECT_FLOAT_EQ(GetFloat(GL_POLYGON_OFFSET_FACTOR), 0.5f);
    }
    device->SetGlobalDepthBias(0.0f, 0.0f);
    // Global bias, state bias and slope are all zero here, and only then is the offset expected to
    // be off. In the last case above the global bias was zero too, but the state's own bias kept
    // it on.
    device->SetRasterState(Raster(2, 0, 0.0f));
    EXPECT_FALSE(Enabled(GL_POLYGON_OFFSET_FILL));
}

TEST_F(GfxDeviceGLESRenderStateTest, ForcedCullModeOverridesEveryStateUntilReleased)
{
    device->SetRasterState(Raster(2, 0, 0));
    EXPECT_TRUE(Enabled(GL_CULL_FACE));
    // Takes effect at once, with no raster state set in between.
    device->SetForceCullMode(0);
    EXPECT_FALSE(Enabled(GL_CULL_FACE));
    // This state asks for culling but must not get it yet. The device still has to remember it for
    // the release below.
    device->SetRasterState(Raster(1, 0, 0));
    EXPECT_FALSE(Enabled(GL_CULL_FACE));
    // Releasing the override brings back the culling of the state last set.
    device->SetForceCullMode(-1);
    EXPECT_TRUE(Enabled(GL_CULL_FACE));
    // GL_FRONT belongs to the state set while the override was active; the one set before it had
    // cull mode 2.
    EXPECT_EQ(Get(GL_CULL_FACE_MODE), GL_FRONT);
}

TEST_F(GfxDeviceGLESRenderStateTest, ZeroWriteMaskAndMissingSurfacesFallBackToTheNeutralStates)
{
    BlendStateDesc noWrite;
    noWrite.writeMask = 0;
    noWrite.sourceColor = 5;
    device->SetBlendState(device->CreateBlendState(noWrite));
    // Starts as all ones, so zeros can only have come from the query.
    GLboolean mask[4] = {1, 1, 1, 1};
    GetBooleans(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0] || mask[1] || mask[2] || mask[3]);
    // The no-colour-write state does not blend: the factors of the given state are dropped.
    EXPECT_FALSE(Enabled(GL_BLEND));

    // A target whose colour surface has no API object writes no colour; without a depth surface
    // no depth test runs.
    RenderSurfaceGLES color = {};
    color.width = color.height = 16;
    color.isColor = true;
    // Marks the surface as having no storage, so the target can be set without creating a GL
    // texture.
    color.flags = kSurfaceNoStorage;
    RenderTargetSetup setup;
    setup.color[0] = &color;
    setup.depthSurface = nullptr;
    // The targets are set before the states here, so each state is matched to the new target when
    // it is set.
    device->SetRenderTargets(setup);
    BlendStateDesc writeAll;
    device->SetBlendState(device->CreateBlendState(writeAll));
    GetBooleans(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0] || mask[1] || mask[2] || mask[3]);
    // The same descriptor that switches the depth test on in the first test; only the missing
    // depth surface makes the difference.
    device->SetDepthState(device->CreateDepthState(DepthStateDesc {1, 4}));
    EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
    GLboolean depthWrite = GL_TRUE;
    GetBooleans(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_FALSE(depthWrite);
}

TEST_F(GfxDeviceGLESRenderStateTest, MatricesKeepTheirDirtyBitsAndTheViewResetsTheWorld)
{
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));
    Matrix4x4f projection;
    projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10);
    DeviceStateGLES& state = device->GetState();

    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(view);
    // Kept as a copy, because the device's own matrix is compared with it after later changes.
    const Matrix4x4f viewProjection = device->GetBuiltinParams().matrices[kBuiltinMatrixViewProjection];
    device->SetWorldMatrix(world);
    // Compares against the whole mask, so every matrix bit has to be set, not just one of them.
    EXPECT_EQ(state.dirtyBits & kDeviceDirtyMatrices, uint32_t(kDeviceDirtyMatrices));
    const Matrix4x4f& worldView = device->GetWorldViewMatrix();
    // Element 14 is the z translation: 3 from the world and -5 from the view give -2.
    EXPECT_FLOAT_EQ(worldView[14], -2.0f);
    // Asking for the world-view keeps every bit for the next draw's matrix upload.
    EXPECT_EQ(state.dirtyBits & kDeviceDirtyMatrices, uint32_t(kDeviceDirtyMatrices));

    // A new view leaves the world at identity.
    device->SetViewMatrix(view);
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(device->GetWorldMatrix()[i], identity[i]) << i;

    // A new projection does not recompute the view-projection until the next view.
    Matrix4x4f other;
    other.SetOrtho(-2, 2, -2, 2, 0.1f, 10);
    device->SetProjectionMatrix(other);
    // Element 0 of an orthographic matrix is 2 / (right - left): 1 for the first projection, 0.5
    // for this one. The projection itself changes at once, while the stored view-projection keeps
    // its 1.
    EXPECT_EQ(device->GetProjectionMatrix()[0], other[0]);
    EXPECT_EQ(device->GetBuiltinParams().matrices[kBuiltinMatrixViewProjection][0], viewProjection[0]);
}

TEST_F(GfxDeviceGLESRenderStateTest, ScissorIsEnabledAgainAfterInvalidateAndViewportsApplyAtFlush)
{
    device->SetScissorRect(RectInt {1, 2, 30, 40});
    EXPECT_TRUE(device->IsScissorEnabled());
    EXPECT_TRUE(Enabled(GL_SCISSOR_TEST));
    device->InvalidateState();
    // Invalidating switches the scissor off in the device's record and in GL alike. Setting the
    // same rectangle again must therefore enable it, not be skipped as unchanged.
    EXPECT_FALSE(device->IsScissorEnabled());
    EXPECT_FALSE(Enabled(GL_SCISSOR_TEST));
    device->SetScissorRect(RectInt {1, 2, 30, 40});
    EXPECT_TRUE(Enabled(GL_SCISSOR_TEST));
    device->DisableScissor();
    EXPECT_FALSE(Enabled(GL_SCISSOR_TEST));

    // A viewport requested while a target change is pending reaches GL at the flush, once.
    device->BeginFrame();
    device->SetViewport(RectInt {8, 4, 100, 50});
    GLint viewport[4] = {};
    GLCallRecorder::Real().glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_NE(viewport[0], 8);
    // This is the flush: the viewport reaches GL here, ahead of any draw.
    device->BeforeDrawCall();
    GLCallRecorder::Real().glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 8);
    EXPECT_EQ(viewport[2], 100);
    recorder->Reset();
    // The same rectangle again, with nothing pending now, must cost no GL call.
    device->SetViewport(RectInt {8, 4, 100, 50});
    EXPECT_EQ(recorder->Counts().glViewport, 0);
    device->EndFrame();
}

TEST_F(GfxDeviceGLESRenderStateTest, FrontFaceFollowsInvertedCullingAndNegativeScale)
{
    // The two flags cancel each other. Neither gives GL_CW, inverted culling alone GL_CCW, both
    // GL_CW again, and negative scale alone GL_CCW.
    EXPECT_EQ(Get(GL_FRONT_FACE), GL_CW);
    device->SetInvertCulling(true);
    EXPECT_EQ(Get(GL_FRONT_FACE), GL_CCW);
    device->SetNegativeScaleFrontFace(true);
    EXPECT_EQ(Get(GL_FRONT_FACE), GL_CW);
    device->SetInvertCulling(false);
    EXPECT_EQ(Get(GL_FRONT_FACE), GL_CCW);
    recorder->Reset();
    // The flag already has this value, so no glFrontFace call may follow.
    device->SetNegativeScaleFrontFace(true);
    EXPECT_EQ(recorder->Counts().glFrontFace, 0);
}
} // namespace

// Drivers that mishandle a zero colour mask get "no colour write" as blending that keeps the target.
class AvoidZeroColorMaskTest : public GfxDeviceGLESRenderStateTest
{
protected:
    void SetUpCaps() override { GetGraphicsCaps().avoidZeroColorMask = true; }
};

TEST_F(AvoidZeroColorMaskTest, NoColourWriteBlendsZeroWithOneInsteadOfMaskingEverything)
{
    BlendStateDesc noWrite;
    noWrite.writeMask = 0;
    device->SetBlendState(device->CreateBlendState(noWrite));
    // Starts as zeros, the opposite of what is expected, so the ones must come from GL.
    GLboolean mask[4] = {0, 0, 0, 0};
    GetBooleans(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    EXPECT_TRUE(Enabled(GL_BLEND));
    // Source times zero plus target times one leaves the target as it was, for colour and alpha,
    // although the mask lets every channel through.
    EXPECT_EQ(Get(GL_BLEND_SRC_RGB), GL_ZERO);
    EXPECT_EQ(Get(GL_BLEND_DST_RGB), GL_ONE);
    EXPECT_EQ(Get(GL_BLEND_SRC_ALPHA), GL_ZERO);
    EXPECT_EQ(Get(GL_BLEND_DST_ALPHA), GL_ONE);
}

TEST_F(GfxDeviceGLESRenderStateTest, MesaNeedsNoneOfTheDriverWorkarounds)
{
    // The base SetUpCaps forces nothing, so these values are what making the device on this
    // context left behind.
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_FALSE(caps.finishBeforeTextureUpload);
    EXPECT_FALSE(caps.avoidZeroColorMask);
    EXPECT_FALSE(caps.linearTargetsSkipSRGBWrite);
}

// Where linear targets must not convert, sRGB write follows the bound target as well as the request.
TEST_F(GfxDeviceGLESRenderStateTest, SRGBWriteStaysOffWhileALinearTargetIsBound)
{
    // Changed after the device was made, so the sRGB decision has to read the capabilities when it
    // is taken.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasSRGBBlitControl = true;
    caps.linearTargetsSkipSRGBWrite = true;
    caps.gl.hasSRGBWriteControl = false; // the decision only: no GL switch to flip on every driver
    const DeviceStateGLES& state = *GetCurrentDeviceStateGLES();
    auto surface = [](uint32_t flags, bool backBuffer)
    {
        RenderSurfaceGLES surface = {};
        surface.width = surface.height = 16;
        surface.isColor = true;
        surface.isBackBuffer = backBuffer;
        // Without storage no GL texture is needed; only the flags and the back-buffer mark matter
        // to the decision.
        surface.flags = flags | kSurfaceNoStorage;
        return surface;
    };
    RenderSurfaceGLES linear = surface(0, false);
    RenderSurfaceGLES srgb = surface(kSurfaceSRGB, false);
    RenderSurfaceGLES screen = surface(0, true);
    // One sRGB surface among the colours is enough to turn the write on, and the screen counts
    // although it has no sRGB flag. Only targets made up entirely of linear surfaces keep it off.
    struct Case
    {
        const char* name;
        RenderSurfaceGLES* color[2];
        int colorCount;
        int applied;
    } cases[] = {
        {"linear render texture", {&linear}, 1, 0},
        {"sRGB render texture", {&srgb}, 1, 1},
        {"the screen", {&screen}, 1, 1},
        {"an sRGB surface among linear ones", {&linear, &srgb}, 2, 1},
        {"two linear surfaces", {&linear, &linear}, 2, 0},
    };
    // Requested once, before the loop. Each result below must then follow from the change of
    // target alone.
    device->SetSRGBWrite(true);
    for (const Case& test : cases)
    {
        RenderTargetSetup setup;
        setup.color[0] = test.color[0];
        // Null in the cases with one colour, where the count leaves this slot out.
        setup.color[1] = test.color[1];
        setup.colorCount = test.colorCount;
        setup.depthSurface = nullptr;
        setup.flags = kRenderTargetForceSet;
        device->SetRenderTargets(setup);
        EXPECT_EQ(state.appliedSRGBWrite, test.applied) << test.name;
    }
    // Off when asked, whatever the target.
    device->SetSRGBWrite(false);
    EXPECT_EQ(state.appliedSRGBWrite, 0);
}
