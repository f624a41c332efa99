/*
 * Checks how viewport clears, procedural draws and surface binding reach the device. The fixture
 * installs a recording device with a 100 by 50 color target and a clear shader hook that notes the
 * pass it was asked for. A clear then shows up either as a recorded device clear or as an
 * immediate-mode quad, and the tests tell the two paths apart by their counters. The previous
 * device and an empty hook are put back after each test.
 */
#include "Runtime/Cameras/Drawing/DrawUtil.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Device/RenderTargetSetup.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

namespace
{
// Counts the immediate-mode quad and the procedural draws the base device would forward.
class DrawUtilDevice : public RecordingGfxDevice
{
public:
    DrawUtilDevice()
        : RecordingGfxDevice(8)
    {
    }
    void ImmediateBegin(int primitiveType, const VertexChannelBinding*) override { beginType = primitiveType; }
    void ImmediateVertex(float x, float y, float z) override { vertices.push_back(Vector3f(x, y, z)); }
    void ImmediateEnd() override
    {
        ++quads;
        // Read while the quad is being drawn, because the clear puts the flag back before it
        // returns. The starting value of -1 cannot be mistaken for a flag that was off.
        drawModeAtQuad = GetDrawModeFlag();
    }
    int drawModeAtQuad = -1;
    void DrawNullGeometry(int, int vertexCount, int instanceCount) override
    {
        ++nullDraws;
        lastCount = vertexCount * instanceCount;
    }
    // Like a threaded device whose surface record has no size: the real surface's size.
    int GetCurrentTargetWidth() override
    {
        // Zero means that no real size is set, and the base device answers instead.
        return realWidth != 0 ? realWidth : RecordingGfxDevice::GetCurrentTargetWidth();
    }
    int GetCurrentTargetHeight() override
    {
        return realHeight != 0 ? realHeight : RecordingGfxDevice::GetCurrentTargetHeight();
    }
    int realWidth = 0;
    int realHeight = 0;
    int beginType = -1;
    std::vector<Vector3f> vertices;
    int quads = 0;
    int nullDraws = 0;
    int lastCount = 0;
};

// The hook is a plain function without a user pointer, so the pass it receives is handed to the
// test through this global. SetUp resets it to -1.
int gClearPass = -1;
// Returning false tells the clear that no shader pass was applied, so no quad may follow.
bool NoClearShader(int, ShaderPassContext&)
{
    return false;
}

bool ApplyEightPassClearShader(int pass, ShaderPassContext&)
{
    gClearPass = pass;
    return true;
}

class DrawUtilTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Device);
        m_Target.width = 100;
        m_Target.height = 50;
        m_Target.isColor = true;
        RenderTargetSetup setup;
        setup.color[0] = &m_Target;
        m_Device.SetRenderTargets(setup);
        SetApplyClearShaderPassFunction(&ApplyEightPassClearShader);
        gClearPass = -1;
    }
    void TearDown() override
    {
        SetApplyClearShaderPassFunction(nullptr);
        // The installed device is a member of the fixture, so the previous one has to be back
        // before the fixture is destroyed.
        SetGfxDevice(m_Previous);
    }
    DrawUtilDevice m_Device;
    RenderSurfaceBase m_Target {};
    GfxDevice* m_Previous = nullptr;
};
} // namespace

TEST_F(DrawUtilTest, AWholeTargetViewportClearsThroughTheDeviceAndAnInsetOneWithTheQuad)
{
    m_Device.SetViewport(RectInt {0, 0, 100, 50});
    ClearViewport(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0, 0, 1), 1.0f, 0, GetDefaultPassContext());
    EXPECT_EQ(m_Device.Count("Clear"), 1);
    EXPECT_EQ(m_Device.quads, 0);

    m_Device.SetViewport(RectInt {1, 1, 98, 48});
    // The flag is switched on first, so that both turning it off for the quad and restoring it
    // afterwards can be seen.
    m_Device.SetDrawModeFlag(1);
    ClearViewport(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0, 0, 1), 1.0f, 0, GetDefaultPassContext());
    EXPECT_EQ(m_Device.Count("Clear"), 1);
    EXPECT_EQ(m_Device.quads, 1);
    EXPECT_EQ(gClearPass, 3) << "the pass is the clear flags' low three bits";
    EXPECT_EQ(m_Device.beginType, int(kPrimitiveQuads));
    ASSERT_EQ(m_Device.vertices.size(), 4u);
    // The third corner is the (1, 1) end of the unit square, and the clear depth 1.0 comes out as
    // z = -100.
    EXPECT_EQ(m_Device.vertices[2], Vector3f(1, 1, -100));
    EXPECT_EQ(m_Device.drawModeAtQuad, 0) << "the quad draws with the draw-mode flag off";
    EXPECT_EQ(m_Device.GetDrawModeFlag(), 1) << "and restores it";

    // Without a clear shader the inset clear is skipped silently.
    SetApplyClearShaderPassFunction(&NoClearShader);
    ClearViewport(kGfxClearColor, ColorRGBAf(), 1.0f, 0, GetDefaultPassContext());
    EXPECT_EQ(m_Device.quads, 1);
}

TEST_F(DrawUtilTest, TheWholeTargetIsTheSizeTheDeviceAnswers)
{
    // The surface claims 0 by 0 while the device answers 100 by 50. Comparing the viewport with
    // the surface's own size would find no match and take the quad path.
    m_Target.width = 0;
    m_Target.height = 0;
    m_Device.realWidth = 100;
    m_Device.realHeight = 50;
    m_Device.SetViewport(RectInt {0, 0, 100, 50});
    ClearViewport(kGfxClearColor, ColorRGBAf(), 1.0f, 0, GetDefaultPassContext());
    EXPECT_EQ(m_Device.Count("Clear"), 1);
    EXPECT_EQ(m_Device.quads, 0);
}

TEST_F(DrawUtilTest, ProceduralDrawsNeedInstancingForSeveralInstances)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The caps are shared with other tests, so the old value is kept and put back at the end. The
    // EXPECT checks do not return on failure, so that line is still reached.
    const bool instancing = caps.supportsInstancing;
    caps.supportsInstancing = false;
    LogMessageCapture messages;
    DrawProcedural(kPrimitiveTriangles, 6, 1);
    EXPECT_EQ(m_Device.nullDraws, 1);
    EXPECT_EQ(m_Device.GetFrameStats().vertices, 6);
    DrawProcedural(kPrimitiveTriangles, 6, 2);
    EXPECT_EQ(messages.Count("Can't do instanced Graphics.DrawProcedural"), 1);
    EXPECT_EQ(m_Device.nullDraws, 1);
    caps.supportsInstancing = true;
    DrawProcedural(kPrimitiveTriangles, 6, 2);
    EXPECT_EQ(m_Device.nullDraws, 2);
    EXPECT_EQ(m_Device.GetFrameStats().drawCalls, 2);
    // The refused draw adds nothing to the statistics: 6 vertices from the first draw and 6 * 2 =
    // 12 from the instanced one make 18.
    EXPECT_EQ(m_Device.GetFrameStats().vertices, 18);
    caps.supportsInstancing = instancing;
}

TEST_F(DrawUtilTest, SurfacesHandTheirPendingActionsToTheSetup)
{
    RenderSurfaceBase color {};
    color.loadAction = kSurfaceLoadDontCare;
    color.storeAction = kSurfaceStoreDontCare;
    RenderSurfaceBase* colors[1] = {&color};
    SetRenderTargetsFromSurfaces(m_Device, 1, colors, nullptr, 0, -1, 0);
    // The actions hold for one binding only. Left on the surface, they would apply again the next
    // time it is bound.
    EXPECT_EQ(color.loadAction, 0);
    EXPECT_EQ(color.storeAction, 0);
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), &color);
}
