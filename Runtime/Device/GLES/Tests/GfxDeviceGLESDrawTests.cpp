/*
 * Draws through a GL ES device on a test context and reads single pixels back, so each test proves
 * what reached the back buffer and not just which calls were made. The fixture owns one program,
 * its creation output, a value stream and the buffers. A draw test builds the program first,
 * because binding reads the parameters that building left in the output, then uploads the
 * triangle, binds a property sheet, sets the matrices and draws. The last two tests draw nothing
 * and check upload statistics and the allocator behind buffer records.
 */
#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
const char* const kDeviceDrawProgram = kGLESTestColorProgram;

// The id comes back through Init's first argument; -1 is only its starting value.
int32_t DeviceDrawId(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

// A GL device made as graphics start-up makes it, installed as the main device, with one program
// built through it and a triangle's vertices.
class GfxDeviceGLESDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp at once, but googletest still runs TearDown. The device is
        // then null, which is why TearDown guards its clean-up.
        if (!MakeTestGLContext(2))
            GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        // The downcast is unchecked and rests on the renderer asked for here, so the two must be
        // changed together.
        device = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        ASSERT_NE(device, nullptr);
        SetGfxDevice(device);
        width = GetMasterBackBufferWidthGLES();
        height = GetMasterBackBufferHeightGLES();
        // With the viewport over the whole back buffer, clip space -1 to 1 spans its full width
        // and height. The tests can then name pixels as fractions: width / 10 lies near clip x =
        // -0.8 whatever the buffer's size.
        device->SetViewport(RectInt {0, 0, width, height});
    }
    void TearDown() override
    {
        // Everything made through the device goes before the device itself. The lines after this
        // block also run when SetUp skipped, because they undo process-wide settings.
        if (device != nullptr)
        {
            // Deleting null does nothing, so this suits tests that built no program. A test that
            // destroys the program itself has to null the member first.
            delete program;
            program = nullptr;
            output.Destroy();
            if (vertices != nullptr)
                device->DeleteBuffer(vertices);
            if (indices != nullptr)
                device->DeleteBuffer(indices);
            // The main-device pointer is cleared before the device dies, so it never refers to a
            // destroyed one.
            SetGfxDevice(nullptr);
            DestroyGfxDevice(device);
            device = nullptr;
        }
        SetHostRenderingApi(kHostRenderingApiNone);
        // The capabilities are one shared object; assigning a fresh value keeps this device's
        // findings out of the next test.
        GetGraphicsCaps() = GraphicsCaps {};
        MakeMasterContextCurrentGLES();
    }

    // Fills both program and output, which the draws need together. Call it once per test: a
    // second call would overwrite the only pointer TearDown has to the first program.
    void BuildProgram(const char* text)
    {
        output.Init();
        program = device->CreateGpuProgram(kGpuProgramGlslEs30, text, std::strlen(text), output);
    }

    // Binds the program with a value stream of the sheet, as pass set-up does.
    void BindProgram(const ShaderPropertySheet& sheet)
    {
        // The stream is a member, so the bytes handed to the device outlive this call. Clearing it
        // keeps values of an earlier binding out of this one.
        stream.clear();
        ProgramParameterSet* parameters = output.parameters;
        if (parameters != nullptr)
            parameters->PrepareValues(&sheet, nullptr, stream, 0, nullptr, nullptr);
        // Six slots, of which only slot 1 is filled; the initialisers leave the others null. The
        // single GLSL program carries both stages, and a later test expects vertex and fragment to
        // be active after this call.
        GpuProgram* programs[6] = {nullptr, program};
        const ProgramParameterSet* sets[6] = {nullptr, parameters};
        // A program without parameters gets a null value pointer, in step with the null parameter
        // set beside it.
        const uint8_t* values[6] = {nullptr, parameters != nullptr ? stream.data() : nullptr};
        device->SetShadersThreadable(programs, sets, values);
    }

    void UploadTriangle()
    {
        // Clockwise, the engine's front face: the right angle at the origin, legs of length 1.
        const float positions[9] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
        vertices = device->CreateVertexBuffer();
        // Nine floats are 36 bytes, three vertices of 12 bytes each. The tests pass that same 12
        // beside the buffer when they draw, so a change to the vertex layout has to reach them
        // too.
        device->UpdateBuffer(vertices, kGfxBufferUsageStatic, 0, sizeof(positions), positions, 0);
        // Only channel 0 is described, the three position floats; the braces leave the rest of the
        // layout zeroed.
        VertexChannelsLayout layout {};
        layout.channels[0] = {0, 0, 0, 3};
        declaration = device->GetVertexDeclaration(layout);
    }

    // Reads one pixel and packs it with red in the top byte, so opaque red is 0xFF0000FF and
    // opaque blue 0x0000FFFF. GL counts rows from the bottom, so a small y is low in the picture.
    // The casts come before the shifts because a uint8_t promotes to int, where 255 << 24 does not
    // fit.
    uint32_t Pixel(int x, int y)
    {
        uint8_t rgba[4] = {};
        device->GetGLInterface().gl.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return uint32_t(rgba[0]) << 24 | uint32_t(rgba[1]) << 16 | uint32_t(rgba[2]) << 8 | rgba[3];
    }

    GfxDeviceGLES* device = nullptr;
    GpuProgram* program = nullptr;
    // Holds the parameter set that BindProgram reads and the channel binding that the draws pass
    // on.
    CreateGpuProgramOutput output;
    dynamic_array<uint8_t> stream = dynamic_array<uint8_t>(kMemTempAlloc);
    VertexBuffer* vertices = nullptr;
    // Stays null in the draw tests, which use vertices alone; only the buffer tests create one.
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    int width = 0;
    int height = 0;
};
} // namespace

TEST_F(GfxDeviceGLESDrawTest, ATriangleDrawnWithWorldViewAndProjectionLandsOnItsPixels)
{
    BuildProgram(kDeviceDrawProgram);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    UploadTriangle();
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetVector(DeviceDrawId("_Color"), Vector4f(1, 0, 0, 1), false);

    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    BindProgram(sheet);
    Matrix4x4f world;
    // Translation first, then scale, gives x' = 3x - 2. The corners (0, 0), (0, 1) and (1, 0) go
    // to (-2, -2), (-2, 1) and (1, -2), and after view and projection to (-1, -1), (-1, 0.5) and
    // (0.5, -1).
    world.SetTranslate(Vector3f(-2, -2, 0));
    world.Scale(Vector3f(3, 3, 1));
    Matrix4x4f view;
    view.SetIdentity();
    view.Scale(Vector3f(0.5f, 1, 1));
    Matrix4x4f projection;
    projection.SetIdentity();
    projection.Scale(Vector3f(1, 0.5f, 1));
    // The view goes before the world, because setting a view resets the world matrix to identity.
    // In the other order the translation and scale would be lost.
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    device->SetProjectionMatrix(projection);

    const VertexStreamSource stream0 {vertices, 12};
    const DeviceDrawRange range {kPrimitiveTriangles, 0, 0, 0, 0, 3, 1};
    // Reset after the clear and the set-up, so that the counts of 1 checked below belong to the
    // single DrawBuffers call.
    device->GetFrameStats().Reset();
    device->DrawBuffers(nullptr, &stream0, 1, &range, 1, declaration, *output.channelBinding);

    // The world puts the triangle at (-2, -2) with legs of 3; view and projection halve x and y.
    const uint32_t red = 0xFF0000FFu;
    // In fractions of the buffer the legs end at 0.75 and the hypotenuse is where x + y = 0.75.
    // The point (0.6, 0.1) sums to 0.7 and is red; (0.6, 0.6) sums to 1.2 and stays blue.
    const uint32_t blue = 0x0000FFFFu;
    EXPECT_EQ(Pixel(width / 10, height / 10), red);
    EXPECT_EQ(Pixel(width * 6 / 10, height / 10), red);
    // This point depends on the view: without its halving of x, the hypotenuse at this height
    // would lie at clip x = -1.4, left of the buffer, and the pixel would be blue. The point
    // before it does the same for the projection.
    EXPECT_EQ(Pixel(width / 10, height * 6 / 10), red);
    EXPECT_EQ(Pixel(width * 9 / 10, height / 10), blue) << "beyond the leg";
    EXPECT_EQ(Pixel(width * 6 / 10, height * 6 / 10), blue) << "beyond the hypotenuse";
    EXPECT_EQ(Pixel(width * 9 / 10, height * 9 / 10), blue);
    EXPECT_EQ(device->GetFrameStats().batches, 1);
    EXPECT_EQ(device->GetFrameStats().drawCalls, 1);
    EXPECT_EQ(device->GetFrameStats().triangles, 1);
}

TEST_F(GfxDeviceGLESDrawTest, AFailedProgramDrawsNothing)
{
    // A working program draws first, so that GL has a program bound when the failed one comes.
    BuildProgram(kDeviceDrawProgram);
    ASSERT_TRUE(program->IsSupported());
    UploadTriangle();
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetVector(DeviceDrawId("_Color"), Vector4f(1, 0, 0, 1), false);
    BindProgram(sheet);
    Matrix4x4f world;
    // Moves the corners to (-1, -1), (-1, 0) and (0, -1) in clip space. The pixel tested, near
    // (-0.8, -0.8), is well inside.
    world.SetTranslate(Vector3f(-1, -1, 0));
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetProjectionMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(world);
    const VertexStreamSource stream0 {vertices, 12};
    const DeviceDrawRange range {kPrimitiveTriangles, 0, 0, 0, 0, 3, 1};
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    device->DrawBuffers(nullptr, &stream0, 1, &range, 1, declaration, *output.channelBinding);
    ASSERT_EQ(Pixel(width / 10, height / 10), 0xFF0000FFu);

    // Starts capturing before the program is created, since the note looked for below is written
    // during creation.
    ConsoleCapture console;
    // The vertex stage uses an undeclared name and cannot compile, while the fragment stage is
    // valid. One bad stage must be enough to fail the whole program.
    const char* const broken = "#version 300 es\n#ifdef VERTEX\nvoid main() { gl_Position = nope; }\n#endif\n"
                               "#ifdef FRAGMENT\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n";
    CreateGpuProgramOutput failedOutput;
    failedOutput.Init();
    GpuProgram* failed = device->CreateGpuProgram(kGpuProgramGlslEs30, broken, std::strlen(broken), failedOutput);
    // A failed build still returns an object, marked unsupported, so a null check alone does not
    // detect the failure.
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->IsSupported());
    EXPECT_NE(console.Text().find("Note: Creation of internal variant of shader '<unknown>' failed.\n"),
        std::string::npos);
    GpuProgram* programs[6] = {nullptr, failed};
    const ProgramParameterSet* sets[6] = {nullptr, failedOutput.parameters};
    const uint8_t* values[6] = {};
    device->SetShadersThreadable(programs, sets, values);
    EXPECT_FALSE(device->IsShaderActive(kShaderStageVertex));
    // Wipes the red triangle of the first draw. Any red found afterwards could only come from the
    // second one.
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    // Vertices, declaration, range and channel binding are those of the draw that worked, so the
    // program is the one thing that differs.
    device->DrawBuffers(nullptr, &stream0, 1, &range, 1, declaration, *output.channelBinding);
    EXPECT_EQ(Pixel(width / 10, height / 10), 0x0000FFFFu) << "not with the program bound before";
    // The failed program and its output are locals unknown to TearDown, so the test releases them
    // itself.
    device->DestroyGpuProgram(failed);
    failedOutput.Destroy();
}

TEST_F(GfxDeviceGLESDrawTest, OverridingPropertiesReachTheBoundProgram)
{
    BuildProgram(kDeviceDrawProgram);
    ASSERT_TRUE(program->IsSupported());
    UploadTriangle();
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetVector(DeviceDrawId("_Color"), Vector4f(1, 0, 0, 1), false);
    BindProgram(sheet);
    EXPECT_TRUE(device->IsShaderActive(kShaderStageVertex));
    EXPECT_TRUE(device->IsShaderActive(kShaderStageFragment));
    EXPECT_FALSE(device->IsShaderActive(kShaderStageGeometry));

    ShaderPropertySheet overriding(kMemShader);
    overriding.SetVector(DeviceDrawId("_Color"), Vector4f(0, 1, 0, 1), false);
    // Applied after the program was bound with red, and without binding again. The pixel must come
    // out green, so the override has to replace a value the program already has.
    device->SetShaderPropertiesCopied(overriding);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    Matrix4x4f world;
    world.SetTranslate(Vector3f(-1, -1, 0));
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetProjectionMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(world);
    const VertexStreamSource stream0 {vertices, 12};
    const DeviceDrawRange range {kPrimitiveTriangles, 0, 0, 0, 0, 3, 1};
    device->DrawBuffers(nullptr, &stream0, 1, &range, 1, declaration, *output.channelBinding);
    EXPECT_EQ(Pixel(width / 10, height / 10), 0x00FF00FFu);

    // A destroyed program is forgotten: nothing draws with it afterwards.
    device->DestroyGpuProgram(program);
    // Nulled so that TearDown does not delete the program a second time.
    program = nullptr;
    EXPECT_FALSE(device->IsShaderActive(kShaderStageVertex));
    // Removes the green triangle, so a blue pixel shows that the following draw added nothing.
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    device->DrawBuffers(nullptr, &stream0, 1, &range, 1, declaration, *output.channelBinding);
    EXPECT_EQ(Pixel(width / 10, height / 10), 0x0000FFFFu);
}

TEST_F(GfxDeviceGLESDrawTest, AskingForTheWorldViewMatrixLeavesItsUploadToTheNextDraw)
{
    // This program reads the model-view matrix and no other uniform: no colour, no projection. The
    // picture therefore depends on that one upload.
    const char* const modelViewOnly = "#version 300 es\n"
                                      "#ifdef VERTEX\n"
                                      "uniform highp mat4 glstate_matrix_modelview0;\n"
                                      "in highp vec4 _glesVertex;\n"
                                      "void main() { gl_Position = glstate_matrix_modelview0 * _glesVertex; }\n"
                                      "#endif\n"
                                      "#ifdef FRAGMENT\n"
                                      "out lowp vec4 fragColor;\n"
                                      "void main() { fragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n"
                                      "#endif\n";
    BuildProgram(modelViewOnly);
    ASSERT_TRUE(program->IsSupported());
    UploadTriangle();
    ShaderPropertySheet sheet(kMemShader);
    BindProgram(sheet);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    Matrix4x4f world;
    world.SetTranslate(Vector3f(-1, -1, 0));
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(world);
    // Element 12 is the x translation of the column-major matrix. This getter computes the product
    // before the draw; had it also marked the matrices as sent, the program would keep an old
    // model-view. With identity, for instance, the triangle would lie in the upper right quarter
    // and miss the pixel tested.
    EXPECT_EQ(device->GetWorldViewMatrix()[12], -1.0f);
    const VertexStreamSource stream0 {vertices, 12};
    const DeviceDrawRange range {kPrimitiveTriangles, 0, 0, 0, 0, 3, 1};
    device->DrawBuffers(nullptr, &stream0, 1, &range, 1, declaration, *output.channelBinding);
    EXPECT_EQ(Pixel(width / 10, height / 10), 0xFF0000FFu) << "the model-view reached the program";
}

// An immediate-mode quad through the device's matrices covers exactly its rectangle: the pixels
// just inside each edge are drawn, the ones just outside keep the clear colour.
TEST_F(GfxDeviceGLESDrawTest, AnImmediateModeQuadLandsOnItsPixels)
{
    BuildProgram(kDeviceDrawProgram);
    ASSERT_TRUE(program->IsSupported());
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetVector(DeviceDrawId("_Color"), Vector4f(1, 0, 0, 1), false);
    BindProgram(sheet);
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(Matrix4x4f::identity);
    // Pixel coordinates to clip space, as a screen-space overlay sets it up.
    Matrix4x4f projection;
    projection.SetIdentity();
    // Translation, then scale, maps a pixel coordinate p to 2p / width - 1: 0 goes to -1, width /
    // 2 to 0 and width to 1.
    projection.SetTranslate(Vector3f(-1, -1, 0));
    projection.Scale(Vector3f(2.0f / float(width), 2.0f / float(height), 1));
    device->SetProjectionMatrix(projection);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});

    // The margins below and above differ on purpose for the check. With a height of 120 the quad
    // spans 40 to 90; upside down it would span 30 to 80 and colour the row at bottom - 1.
    const int left = width / 4, right = width / 2, bottom = height / 3, top = height * 3 / 4;
    device->ImmediateBegin(kPrimitiveQuads, output.channelBinding);
    // The corners run clockwise from the lower left, the front-face order that the triangle uses
    // too.
    device->ImmediateVertex(float(left), float(bottom), 0);
    device->ImmediateVertex(float(left), float(top), 0);
    device->ImmediateVertex(float(right), float(top), 0);
    device->ImmediateVertex(float(right), float(bottom), 0);
    device->ImmediateEnd();

    const uint32_t red = 0xFF0000FFu, blue = 0x0000FFFFu;
    // Each edge is tested at its middle, away from the corners. GL fills a pixel when its centre
    // is inside: for a width of 100 the edges are 25 and 50, and columns 25 to 49 are drawn.
    const int midX = (left + right) / 2, midY = (bottom + top) / 2;
    EXPECT_EQ(Pixel(midX, midY), red);
    EXPECT_EQ(Pixel(left, midY), red) << "first column";
    EXPECT_EQ(Pixel(left - 1, midY), blue);
    EXPECT_EQ(Pixel(right - 1, midY), red) << "last column";
    EXPECT_EQ(Pixel(right, midY), blue);
    EXPECT_EQ(Pixel(midX, bottom), red) << "first row";
    EXPECT_EQ(Pixel(midX, bottom - 1), blue);
    EXPECT_EQ(Pixel(midX, top - 1), red) << "last row";
    EXPECT_EQ(Pixel(midX, top), blue);
}

// Each upload, whole or through a write, counts once in the frame's statistics with its bytes,
// under the kind of the buffer; a storage-only update sends nothing.
TEST_F(GfxDeviceGLESDrawTest, BufferUploadsAreCountedByKind)
{
    vertices = device->CreateVertexBuffer();
    indices = device->CreateIndexBuffer();
    // A reference, so the checks at the end see what the uploads below add.
    GfxDeviceStats& stats = device->GetFrameStats();
    stats.Reset();
    const uint8_t bytes[48] = {};
    // Vertex uploads: 48 bytes here and 16 through the write below, so 2 uploads and 64 bytes.
    // Index uploads: only the 12 bytes of the next call, because the 24-byte update after it
    // passes no data.
    device->UpdateBuffer(vertices, kGfxBufferUsageDynamic, 0, sizeof(bytes), bytes, 0);
    device->UpdateBuffer(indices, kGfxBufferUsageStatic, 0, 12, bytes, 0);
    device->UpdateBuffer(indices, kGfxBufferUsageDynamic, 0, 24, nullptr, 0);
    // Nothing is stored in the returned memory. The 16 bytes count because the range was opened
    // and ended, not because its contents changed.
    void* written = device->BeginBufferWrite(vertices, 0, 16);
    ASSERT_NE(written, nullptr);
    device->EndBufferWrite(vertices, 16);
    EXPECT_EQ(stats.vertexBufferUploads, 2);
    EXPECT_EQ(stats.vertexBufferUploadBytes, 48 + 16);
    EXPECT_EQ(stats.indexBufferUploads, 1);
    EXPECT_EQ(stats.indexBufferUploadBytes, 12);
}

// Buffer records are the device's memory, not the global new's.
TEST_F(GfxDeviceGLESDrawTest, BufferRecordsAreCountedUnderTheDeviceLabel)
{
    EnsureMemoryManagerReady();
    const MemoryManager& memory = GetMemoryManager();
    // If both labels shared one allocator, the checks below would hold for any allocation and
    // prove nothing.
    ASSERT_NE(memory.GetAllocator(kMemGfxDevice), memory.GetAllocator(kMemNewDelete));
    vertices = device->CreateVertexBuffer();
    indices = device->CreateIndexBuffer();
    EXPECT_EQ(memory.GetAllocatorContainingPtr(vertices), memory.GetAllocator(kMemGfxDevice));
    EXPECT_EQ(memory.GetAllocatorContainingPtr(indices), memory.GetAllocator(kMemGfxDevice));
}
