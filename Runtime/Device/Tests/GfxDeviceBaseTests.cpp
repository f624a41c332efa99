/*
 * Drives the shared graphics device code through RecordingGfxDevice, which counts named operations
 * and keeps the bytes of the last buffer upload, so results can be checked afterwards. The fixture
 * tests call an operation on a fresh device, then read back builtin shader parameters, surfaces,
 * buffer links or recorded counts. Matrix tests start from sixteen distinct numbers, so a wrong
 * sign or a swapped element shows. The lifetime test builds its own device, because it reads a
 * static count after that device has gone.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/PixelRect.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
// Element i holds i + 1, and the tests index by column, so element 4 * column + row is 6 for row 1
// of column 1. No element is zero, so a negation can be seen anywhere.
Matrix4x4f Sequence()
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i + 1);
    return matrix;
}

class GfxDeviceBase : public testing::Test
{
protected:
    RecordingGfxDevice m_Device {kGfxRendererOpenGLES3x};
};
} // namespace

TEST(GfxDeviceIds, TextureIdsStartAfterTenComputeBufferIdsAfterZero)
{
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    EXPECT_EQ(device.CreateTextureID(), 11);
    EXPECT_EQ(device.CreateTextureID(), 12);
    device.FreeTextureID(12);
    EXPECT_EQ(device.CreateTextureID(), 13) << "ids are never reused";
    EXPECT_EQ(device.CreateComputeBufferID(), 1);
    EXPECT_EQ(device.CreateComputeBufferID(), 2);
}

TEST_F(GfxDeviceBase, DefaultVertexStreamsGrowInPowersOfTwo)
{
    struct Step
    {
        int vertices;
        int64_t size;
        int uploads;
    };
    // The steps share one buffer, so their order matters and uploads is a running total. A vertex
    // takes 8 bytes: 5 vertices need 40, rounded up to 64, and 9 need 72, rounded up to 128. Zero
    // vertices still get room for one. The steps with 3 and 8 vertices fit into the 64 bytes
    // already there, so nothing shrinks and no upload is added.
    const Step steps[] = {{0, 8, 1}, {1, 8, 1}, {5, 64, 2}, {3, 64, 2}, {8, 64, 2}, {9, 128, 3}};
    VertexBuffer* first = nullptr;
    for (const Step& step : steps)
    {
        int stride = 0;
        VertexBuffer* buffer = m_Device.GetDefaultVertexBuffer(0, step.vertices, stride);
        ASSERT_NE(buffer, nullptr);
        first = first == nullptr ? buffer : first;
        EXPECT_EQ(buffer, first) << "one buffer per kind";
        EXPECT_EQ(stride, 8);
        EXPECT_EQ(buffer->size, step.size) << step.vertices;
        EXPECT_EQ(m_Device.Count("UpdateBuffer"), step.uploads) << step.vertices;
    }
    // The last growth uploaded 128 bytes, or 16 vertices, so offset 120 is the final one. The
    // whole capacity must be filled, not just the 9 vertices asked for, because later requests
    // that fit upload nothing.
    const uint8_t kind0[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(m_Device.m_LastUpload.data() + 120, kind0, 8), 0);

    int stride = 0;
    VertexBuffer* normals = m_Device.GetDefaultVertexBuffer(1, 2, stride);
    EXPECT_NE(normals, first);
    const uint8_t kind1[8] = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
    ASSERT_EQ(m_Device.m_LastUpload.size(), 16u);
    EXPECT_EQ(std::memcmp(m_Device.m_LastUpload.data() + 8, kind1, 8), 0);
}

TEST_F(GfxDeviceBase, DeviceProjectionMatrix)
{
    struct Case
    {
        bool nativeClipSpace;
        bool invert;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, false}, {false, true}};
    for (const Case& c : cases)
    {
        Matrix4x4f matrix = Sequence();
        m_Device.CalculateDeviceProjectionMatrix(matrix, c.nativeClipSpace, c.invert);
        for (int column = 0; column < 4; ++column)
        {
            for (int row = 0; row < 4; ++row)
            {
                const int e = 4 * column + row;
                float expected = float(e + 1);
                // With nativeClipSpace set, the matrix comes back unchanged even if invert is set.
                // Otherwise row 1 is negated on request and row 2 becomes the average of rows 2
                // and 3, which turns a depth range of -w..w into 0..w. In column 0 that is 0.5 * 3
                // + 0.5 * 4 = 3.5.
                if (!c.nativeClipSpace && row == 1 && c.invert)
                    expected = -expected;
                if (!c.nativeClipSpace && row == 2)
                    expected = 0.5f * float(e + 1) + 0.5f * float(e + 2);
                EXPECT_FLOAT_EQ(matrix[e], expected)
                    << "native " << c.nativeClipSpace << " invert " << c.invert << " e" << e;
            }
        }
    }
}

TEST_F(GfxDeviceBase, InvertingTheProjectionFlipsTheBuiltinsOncePerChange)
{
    BuiltinShaderParams& params = m_Device.GetBuiltinParams();
    params.matrices[kBuiltinMatrixProjection] = Sequence();
    m_Device.SetInvertProjectionMatrix(false);
    EXPECT_FLOAT_EQ(params.matrices[kBuiltinMatrixProjection][5], 6.0f) << "an unchanged flag negates nothing";
    m_Device.SetInvertProjectionMatrix(true);
    // Repeating the same value must do nothing: a second negation would bring element 5 back to 6.
    m_Device.SetInvertProjectionMatrix(true);
    EXPECT_FLOAT_EQ(params.matrices[kBuiltinMatrixProjection][5], -6.0f);
    EXPECT_FLOAT_EQ(params.matrices[kBuiltinMatrixProjection][13], -14.0f);
    EXPECT_FLOAT_EQ(params.matrices[kBuiltinMatrixProjection][1], 2.0f);
    EXPECT_FLOAT_EQ(params.vectors[kBuiltinVectorProjectionParams].x, -1.0f);
    m_Device.SetInvertProjectionMatrix(false);
    EXPECT_FLOAT_EQ(params.matrices[kBuiltinMatrixProjection][5], 6.0f);
    EXPECT_FLOAT_EQ(params.vectors[kBuiltinVectorProjectionParams].x, 1.0f);
}

TEST_F(GfxDeviceBase, RenderSurfacesAndTheBackBuffer)
{
    RenderSurfaceBase* color = m_Device.CreateRenderColorSurface(11, 64, 32, 4, 3, 2, 0, kSurfaceSRGB);
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(color->isColor);
    EXPECT_EQ(color->depth, 3);
    EXPECT_EQ(color->samples, 4);
    EXPECT_EQ(color->flags, uint32_t(kSurfaceSRGB));

    // From here surface storage fails, yet the caller still gets a surface that it has to destroy;
    // kSurfaceNoStorage marks the failure.
    m_Device.m_SurfacesSucceed = false;
    RenderSurfaceBase* depth = m_Device.CreateRenderDepthSurface(12, 64, 32, 4, 2, 1, 0);
    ASSERT_NE(depth, nullptr) << "a surface without storage is still a surface";
    EXPECT_FALSE(depth->isColor);
    EXPECT_EQ(depth->depth, 1);
    EXPECT_EQ(depth->flags, uint32_t(kSurfaceNoStorage));

    // The screen's records belong to the device.
    RenderSurfaceBase* screenColor = m_Device.AllocRenderSurface(true);
    RenderSurfaceBase* screenDepth = m_Device.AllocRenderSurface(false);
    // The records must be in place first, since the next call copies the descriptions of color and
    // depth into them. A record keeps its own isBackBuffer mark through the copy, and color does
    // not gain one.
    m_Device.SetBackBufferRecords(screenColor, screenDepth);
    m_Device.SetBackBufferColorDepthSurface(color, depth);
    EXPECT_TRUE(screenColor->isBackBuffer);
    EXPECT_EQ(screenColor->width, 64);
    EXPECT_FALSE(color->isBackBuffer);

    // DestroyRenderSurface clears the caller's pointer once the surface is destroyed, as color and
    // depth show below. For a back-buffer surface it leaves the pointer alone and makes no
    // platform call.
    RenderSurfaceBase* backBuffer = m_Device.GetBackBufferColorSurface();
    m_Device.DestroyRenderSurface(backBuffer, 0);
    EXPECT_EQ(backBuffer, screenColor) << "back-buffer surfaces survive";
    EXPECT_EQ(m_Device.Count("DestroyRenderSurfacePlatform"), 0);

    m_Device.DestroyRenderSurface(color, 0);
    m_Device.DestroyRenderSurface(depth, 0);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(depth, nullptr);
    EXPECT_EQ(m_Device.Count("DestroyRenderSurfacePlatform"), 2);
    // DestroyRenderSurface spares back-buffer records, so the test hands back the two it
    // allocated.
    m_Device.DeallocRenderSurface(screenColor);
    m_Device.DeallocRenderSurface(screenDepth);
}

TEST_F(GfxDeviceBase, CurrentTargetSizeAndSizeLimits)
{
    RenderSurfaceBase* color = m_Device.CreateRenderColorSurface(11, 40, 30, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    setup.color[0] = color;
    m_Device.SetRenderTargets(setup);
    EXPECT_EQ(m_Device.GetCurrentTargetWidth(), 40);
    EXPECT_EQ(m_Device.GetCurrentTargetHeight(), 30);
    m_Device.DestroyRenderSurface(color, 0);

    const int limit = GetGraphicsCaps().maxRenderTextureSize;
    EXPECT_TRUE(m_Device.IsRenderTargetSizeSupported(limit, limit));
    EXPECT_FALSE(m_Device.IsRenderTargetSizeSupported(limit + 1, 1));
}

TEST_F(GfxDeviceBase, LODFadeVector)
{
    struct Case
    {
        float fade;
        Vector4f expected;
    };
    // x is the fade as given; y is the fade cut down to sixteenths and held at 15/16. 0.99 * 16 =
    // 15.84 gives 15, so 0.9375, and 0.03 * 16 = 0.48 gives 0. A fade of 1 would reach 16/16 and
    // is held at 0.9375.
    const Case cases[] = {
        {0.5f, {0.5f, 0.5f, 0, 0}},
        {1.0f, {1.0f, 0.9375f, 0, 0}},
        {0.03f, {0.03f, 0, 0, 0}},
        {0.99f, {0.99f, 0.9375f, 0, 0}},
        {0.0625f, {0.0625f, 0.0625f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        m_Device.SetLODFadeParameter(c.fade);
        const Vector4f& v = m_Device.GetBuiltinParams().vectors[kBuiltinVectorLODFade];
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.fade;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.fade;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.w, 0.0f);
    }
}

TEST(BuiltinShaderParams, ResetAndPerDrawMatrixBindings)
{
    BuiltinShaderParams params;
    // Dirties one entry with a value that is neither of the two expected after Reset, so a Reset
    // that skipped it would be noticed.
    params.vectors[kBuiltinVectorLightPosition0 + 3].x = 5;
    params.Reset();
    for (int i = 0; i < kBuiltinVectorCount; ++i)
        EXPECT_EQ(params.vectors[i].x, i >= 8 && i <= 15 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(params.textures[23].declaredDimension, 5);
    EXPECT_EQ(params.textures[23].texelSizeIndex, -1);

    BuiltinMatrixBinding bindings[kBuiltinPerDrawMatrixCount];
    EXPECT_FALSE(SetBuiltinMatrixBinding(bindings, "radir_MatrixV", 3, 4, 4, 0)) << "a block matrix, not per draw";
    EXPECT_EQ(bindings[0].parameterIndex, -1);
    EXPECT_TRUE(SetBuiltinMatrixBinding(bindings, "_World2Object", 7, 4, 4, 99));
    EXPECT_EQ(bindings[3].parameterIndex, 7);
    EXPECT_EQ(bindings[3].constantBufferKey, 99);
}

TEST_F(GfxDeviceBase, ProgrammingErrorsAreReported)
{
    LogMessageCapture log;
    m_Device.SetShadersMainThread(nullptr, nullptr, nullptr);
    EXPECT_EQ(log.Count("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"), 1);
    ReloadGfxResources(7);
    EXPECT_EQ(log.Count("Cannot reload shaders on this platform"), 1);
    // 5 and 7 differ only in bit 1. With that bit clear nothing is logged, so the total stays at
    // 2.
    ReloadGfxResources(5);
    EXPECT_EQ(log.Messages().size(), 2u);
}

TEST_F(GfxDeviceBase, BuffersAreListedByKindUntilUnlinked)
{
    VertexBuffer* vertices = m_Device.CreateVertexBuffer();
    IndexBuffer* indices = m_Device.CreateIndexBuffer();
    VertexBuffer* more = m_Device.CreateVertexBuffer();
    EXPECT_EQ(m_Device.FirstLinkedBuffer(kGfxBufferVertex), more) << "newest first";
    EXPECT_EQ(m_Device.NextLinkedBuffer(more), vertices);
    EXPECT_EQ(m_Device.NextLinkedBuffer(vertices), nullptr);
    EXPECT_EQ(m_Device.FirstLinkedBuffer(kGfxBufferIndex), indices);
    // The buffer is already linked, so it is moved rather than added twice, and the chain becomes
    // vertices, more.
    m_Device.LinkBuffer(vertices);
    EXPECT_EQ(m_Device.FirstLinkedBuffer(kGfxBufferVertex), vertices) << "linking again moves it to the front";
    m_Device.DeleteBuffer(vertices);
    EXPECT_EQ(m_Device.FirstLinkedBuffer(kGfxBufferVertex), more);
    EXPECT_EQ(m_Device.NextLinkedBuffer(more), nullptr);
    m_Device.DeleteBuffer(more);
    m_Device.DeleteBuffer(indices);
    EXPECT_EQ(m_Device.FirstLinkedBuffer(kGfxBufferVertex), nullptr);
}

TEST(GfxDeviceLifetime, TheDeviceReleasesWhatItCreatedOnUse)
{
    {
        RecordingGfxDevice device(kGfxRendererMetal);
        EXPECT_EQ(device.GetRenderer(), kGfxRendererMetal);
        DynamicVBO& vbo = device.GetDynamicVBO();
        EXPECT_EQ(&device.GetDynamicVBO(), &vbo) << "created once";
        EXPECT_EQ(RecordingGfxDevice::s_DynamicVBOCount, 1);
        int stride = 0;
        device.GetDefaultVertexBuffer(0, 4, stride);
        device.GetDefaultVertexBuffer(1, 4, stride);
    }
    EXPECT_EQ(RecordingGfxDevice::s_DynamicVBOCount, 0);
}

TEST_F(GfxDeviceBase, StateForwarders)
{
    m_Device.SetInvertCulling(true);
    m_Device.InvalidateState();
    EXPECT_FALSE(m_Device.GetInvertCulling());
    EXPECT_EQ(m_Device.GetForcedCullMode(), -1);

    Matrix4x4f world = Sequence();
    m_Device.SetWorldMatrixAndType(world, 4);
    EXPECT_EQ(m_Device.GetWorldMatrix()[7], 8.0f);
    EXPECT_TRUE(m_Device.GetNegativeScale()) << "bit 2 of the transform type";
    m_Device.SetWorldMatrixAndType(world, 3);
    EXPECT_FALSE(m_Device.GetNegativeScale());

    int ran = 0;
    // The count is read right after the call, so this device must run the callback before
    // ExecuteAsync returns.
    m_Device.ExecuteAsync([](void* data) { ++*static_cast<int*>(data); }, &ran, nullptr);
    EXPECT_EQ(ran, 1);
}

TEST(GfxDevicePixelRect, FlipRectVerticallyMovesTheOriginToTheTopAndClamps)
{
    struct Case
    {
        RectInt rect;
        int height;
        RectInt flipped;
    };
    // The new y is height - y - rect height: 100 - 0 - 20 = 80 in the first case. The second gives
    // 100 - 90 - 20 = -10, so y is held at 0 and the 10 rows outside come off the height.
    const Case cases[] = {
        {{0, 0, 10, 20}, 100, {0, 80, 10, 20}}, {{5, 90, 10, 20}, 100, {5, 0, 10, 10}}, // sticks out at the top
        {{0, 150, 10, 20}, 100, {0, 0, 10, 0}}, // wholly above the target
        {{0, -10, 10, 30}, 100, {0, 80, 10, 30}}, // below the target is not clamped: the far edge is H - y
    };
    for (const Case& c : cases)
    {
        RectInt rect = c.rect;
        FlipRectVertically(rect, c.height);
        EXPECT_EQ(rect, c.flipped) << c.rect.y << " " << c.rect.height;
    }
}
