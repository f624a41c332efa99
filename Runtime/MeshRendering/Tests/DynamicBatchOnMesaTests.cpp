/*
 * Draws three quads twice on an OpenGL ES device, first as separate indexed draws and then through
 * dynamic batching, and compares the two frames pixel by pixel. The fixture owns the device swap,
 * the program and the buffers. BindProgram must succeed before the first draw, because its channel
 * binding and parameter values serve both passes. Each pass clears, draws and reads back in that
 * order, so the first frame has to be copied out before the second clear wipes it.
 */
#include "Platform/GLContext/DriverLeakScope.h"
#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/Drawing/MeshVertexTransform.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Dynamic batching on Mesa through the OpenGL ES device and the dynamic vertex buffer the mesh
// library installs: what the CPU transform and the quad conversion write must draw the frame the
// same quads give when drawn one by one from device buffers.
namespace
{
// The recording device of the other tests steps aside for an OpenGL ES device on a Mesa context
// while a test runs.
class DynamicBatchOnMesa : public testing::Test
{
protected:
    // A skip leaves this method before m_Device is set, and googletest still calls TearDown
    // afterwards. A null m_Device is therefore how TearDown knows that there is nothing to
    // release.
    void SetUp() override
    {
        if (!m_Swap.Install())
            GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
        m_Device = m_Swap.Get();
        ASSERT_NE(m_Device, nullptr);
        m_Width = GetMasterBackBufferWidthGLES();
        m_Height = GetMasterBackBufferHeightGLES();
        m_Device->SetViewport(RectInt {0, 0, m_Width, m_Height});
    }
    void TearDown() override
    {
        const bool made = m_Device != nullptr;
        if (made)
        {
            // The program and the buffers go while the device is still installed; removing the
            // swap and destroying the master context come after. Deleting a null m_Program does
            // nothing, which covers a test that never reached BindProgram.
            delete m_Program;
            m_Output.Destroy();
            for (GfxBuffer* buffer : m_Buffers)
                m_Device->DeleteBuffer(buffer);
        }
        m_Swap.Remove();
        if (made)
            DestroyMasterGraphicsContext();
    }

    bool BindProgram()
    {
        m_Output.Init();
        m_Program = m_Device->CreateGpuProgram(kGpuProgramGlslEs30, kGLESTestColorProgram, std::strlen(kGLESTestColorProgram), m_Output);
        if (m_Program == nullptr || !m_Program->IsSupported() || m_Output.parameters == nullptr)
            return false;
        ShaderPropertySheet sheet(kMemShader);
        int32_t color = FastPropertyName::kInvalid;
        FastPropertyName::Init(color, "_Color");
        sheet.SetVector(color, Vector4f(1.0f, 0.5f, 0.25f, 1.0f), false);
        m_Output.parameters->PrepareValues(&sheet, nullptr, m_Stream, 0, nullptr, nullptr);
        // Slot 0 of the six stays null and slot 1 takes the program, its parameters and its
        // values. The value pointer is taken after PrepareValues has filled m_Stream, since growth
        // of the array could move its memory.
        GpuProgram* programs[6] = {nullptr, m_Program};
        const ProgramParameterSet* sets[6] = {nullptr, m_Output.parameters};
        const uint8_t* values[6] = {nullptr, m_Stream.data()};
        m_Device->SetShadersThreadable(programs, sets, values);
        return true;
    }

    std::vector<uint32_t> ReadFrame()
    {
        // One uint32_t holds the four bytes of an RGBA pixel, so two pixels compare as two
        // integers. Element 0 is the lower left corner of the frame.
        std::vector<uint32_t> pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height));
        m_Device->GetGLInterface().gl.glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Declared first, so it is constructed before the swap and the other members and destroyed
    // after them.
    DriverLeakScope m_Driver;
    GLESTestDeviceSwap m_Swap;
    GfxDeviceGLES* m_Device = nullptr;
    GpuProgram* m_Program = nullptr;
    CreateGpuProgramOutput m_Output;
    dynamic_array<uint8_t> m_Stream = dynamic_array<uint8_t>(kMemTempAlloc);
    std::vector<GfxBuffer*> m_Buffers;
    int m_Width = 0;
    int m_Height = 0;
};
} // namespace

// Three quads merged into one dynamic batch read back exactly as the same quads drawn one by one
// as triangle lists, with back faces culled: same coverage, same winding.
TEST_F(DynamicBatchOnMesa, ABatchOfQuadsReadsBackAsTheQuadsDrawnOneByOne)
{
    ASSERT_TRUE(BindProgram());
    m_Device->SetViewMatrix(Matrix4x4f::identity);
    m_Device->SetProjectionMatrix(Matrix4x4f::identity);
    RasterStateDesc cullBack;
    cullBack.cullMode = kCullBack;
    m_Device->SetRasterState(m_Device->CreateRasterState(cullBack));

    // A unit square wound clockwise, the engine's front face; each quad its own place and size.
    const float corners[12] = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    const uint16_t quad[4] = {0, 1, 2, 3};
    // With identity view and projection these are clip coordinates: the quads span x from -0.9 to
    // -0.4, -0.2 to 0.1 and 0.35 to 0.9. They do not overlap, so draw order cannot affect the
    // result, and none reaches the corner (-1, -1) that serves as background below.
    const float places[3][3] = {{-0.9f, -0.8f, 0.5f}, {-0.2f, 0.1f, 0.3f}, {0.35f, -0.6f, 0.55f}};
    Matrix4x4f matrices[3];
    for (int i = 0; i < 3; ++i)
    {
        matrices[i].SetTranslate(Vector3f(places[i][0], places[i][1], 0));
        matrices[i].Scale(Vector3f(places[i][2], places[i][2] * 1.5f, 1));
    }
    VertexChannelsLayout layout {};
    layout.channels[0] = {0, 0, 0, 3};
    VertexDeclaration* declaration = m_Device->GetVertexDeclaration(layout);

    m_Device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    VertexBuffer* vertices = m_Device->CreateVertexBuffer();
    // Recorded at once, so that TearDown deletes the buffer even if a later assertion leaves the
    // test early.
    m_Buffers.push_back(vertices);
    m_Device->UpdateBuffer(vertices, kGfxBufferUsageStatic, 0, sizeof(corners), corners, 0);
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    IndexBuffer* indices = m_Device->CreateIndexBuffer();
    m_Buffers.push_back(indices);
    m_Device->UpdateBuffer(indices, kGfxBufferUsageStatic, 0, sizeof(triangles), triangles, 0);
    const VertexStreamSource stream0 {vertices, 12};
    const DeviceDrawRange range {kPrimitiveTriangles, 0, 6, 0, 0, 4, 1};
    for (const Matrix4x4f& matrix : matrices)
    {
        m_Device->SetWorldMatrix(matrix);
        m_Device->DrawBuffers(indices, &stream0, 1, &range, 1, declaration, *m_Output.channelBinding);
    }
    const std::vector<uint32_t> oneByOne = ReadFrame();

    m_Device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    BatchVertexSource source;
    source.streams[0] = reinterpret_cast<const uint8_t*>(corners);
    source.strides[0] = 12;
    source.channels = layout;
    m_Device->GetFrameStats().Reset();
    // Room for exactly three quads: 3 x 4 = 12 vertices of 12 bytes, and 3 x 4 = 12 indices,
    // counted as quad corners before any conversion to triangles.
    m_Device->BeginDynamicBatching(*m_Output.channelBinding, 1u, 12, declaration, 12, 12, kPrimitiveQuads);
    ASSERT_TRUE(m_Device->GetDynamicBatch().valid) << "a chunk of the installed dynamic vertex buffer";
    for (const Matrix4x4f& matrix : matrices)
        m_Device->DynamicBatchMesh(matrix, source, 0, 4, quad, 4, 0);
    m_Device->EndDynamicBatching(0);
    const std::vector<uint32_t> batched = ReadFrame();
    EXPECT_EQ(m_Device->GetFrameStats().drawCalls, 1) << "one draw for the three quads";

    size_t lit = 0, differing = 0;
    for (size_t i = 0; i < oneByOne.size(); ++i)
    {
        // Pixel 0 shows the clear colour, so a pixel that differs from it was covered by a quad.
        // The three cover about 24% of the frame, well over the tenth asked for below. Without
        // that check two blank frames would compare equal and pass.
        lit += oneByOne[i] != oneByOne[0] ? 1 : 0;
        differing += batched[i] != oneByOne[i] ? 1 : 0;
    }
    EXPECT_GT(lit, oneByOne.size() / 10) << "the quads cover part of the frame";
    EXPECT_EQ(differing, 0u) << "pixels where the batch differs from the quads drawn one by one";
}
