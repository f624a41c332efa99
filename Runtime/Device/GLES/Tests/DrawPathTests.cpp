/*
 * Draws small meshes through DrawBufferRangesGLES and checks the resulting pixels, the GL calls
 * made and the statistics. Each draw test compiles a program, fills buffers, marks the matrices
 * dirty and passes a callback with a MatrixUpload; the draw runs that callback to send the
 * matrices before the primitives go out. Matrices reach the shader either as plain uniforms or
 * through the CPU copy of a constant buffer, which then needs an upload of its own. The device
 * state belongs to the fixture and is attached to the interface for the length of a test.
 */
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/GfxDeviceStats.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/Programs/DrawPathGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/GLES/VertexDeclarationGLES.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"
#include "Platform/GLContext/GLContext.h"

#include <cstring>
#include <memory>

namespace
{
// One string carries both stages, separated by the VERTEX and FRAGMENT defines. The vertex colour
// passes through unchanged, so a pixel read back shows directly whether the triangle covered it.
const char* const kDrawPathProgram = "#version 300 es\n"
                                     "#ifdef VERTEX\n"
                                     "uniform highp mat4 glstate_matrix_mvp;\n"
                                     "in highp vec4 _glesVertex;\n"
                                     "in lowp vec4 _glesColor;\n"
                                     "out lowp vec4 xlv_COLOR;\n"
                                     "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }\n"
                                     "#endif\n"
                                     "#ifdef FRAGMENT\n"
                                     "in lowp vec4 xlv_COLOR;\n"
                                     "out lowp vec4 fragColor;\n"
                                     "void main() { fragColor = xlv_COLOR; }\n"
                                     "#endif\n";

// 16 bytes: three floats, then four colour bytes from offset 12. PositionColorDeclaration repeats
// these offsets by hand, so the two must change together.
struct DrawVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
};

// Channel 0 reads three components at offset 0 and channel 2 reads four at offset 12, both from
// stream 0. The remaining channels stay zeroed.
VertexDeclarationGLES PositionColorDeclaration()
{
    VertexChannelsLayout layout {};
    layout.channels[0] = {0, 0, 0, 3};
    layout.channels[2] = {0, 12, 2, 4};
    return VertexDeclarationGLES(layout);
}

// Everything the callback needs, passed through a single void pointer. The pointers are borrowed,
// so the interface, state and parameters must outlive the draw call.
struct MatrixUpload
{
    GLInterfaceGLES* gl;
    DeviceStateGLES* state;
    const ProgramParameterSet* parameters;
    Matrix4x4f world, view, projection, worldView;
};

// Run by the draw through a function pointer, so the context has to be a MatrixUpload; the cast
// cannot check it. dirtyBits belongs to the device state, which lets the test see afterwards which
// bits were cleared.
void UploadMatricesBeforeDraw(void* context)
{
    MatrixUpload& upload = *static_cast<MatrixUpload*>(context);
    UploadBuiltinMatricesGLES(*upload.gl, upload.state->constantBuffers, upload.parameters, upload.world, upload.view,
        upload.projection, upload.worldView, upload.state->dirtyBits);
}

// Adds a device state and a viewport over the whole back buffer to the level 2 fixture, so tests
// can address pixels as fractions of its width and height.
class DrawPathTest : public GLInterfaceLevel2Test
{
protected:
    void SetUp() override
    {
        GLInterfaceLevel2Test::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before gl is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        gl->SetDeviceState(&m_State);
        m_Width = GetMasterBackBufferWidthGLES();
        m_Height = GetMasterBackBufferHeightGLES();
        gl->gl.glViewport(0, 0, m_Width, m_Height);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when gl may be null. The state is detached
        // before the base class takes the interface down, and before the member it points to is
        // destroyed.
        if (gl != nullptr)
            gl->SetDeviceState(nullptr);
        GLInterfaceLevel2Test::TearDown();
    }

    // Packs the pixel with red in the top byte and alpha in the lowest, so opaque red is
    // 0xFF0000FF and opaque blue 0x0000FFFF. GL counts y from the bottom row.
    uint32_t Pixel(int x, int y)
    {
        uint8_t rgba[4] = {};
        gl->gl.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return uint32_t(rgba[0]) << 24 | uint32_t(rgba[1]) << 16 | uint32_t(rgba[2]) << 8 | rgba[3];
    }

    DeviceStateGLES m_State;
    int m_Width = 0;
    int m_Height = 0;
};
} // namespace

TEST(DrawPathPrimitives, CountedByTopology)
{
    struct Case
    {
        int topology;
        int count;
        int primitives;
    };
    const Case cases[] = {{0, 9, 3}, {0, 10, 3}, {1, 10, 8}, {2, 8, 4}, {3, 7, 3}, {4, 7, 6}, {5, 7, 7}, {6, 9, 0}, {1, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CountPrimitivesGLES(c.topology, c.count), c.primitives) << c.topology << " " << c.count;
}

TEST_F(DrawPathTest, ATriangleLandsWhereItsMatricesPutIt)
{
    TestGlslProgram subject(kDrawPathProgram);
    ASSERT_TRUE(subject.program->IsSupported());
    // Clockwise, the engine's front face.
    const DrawVertex vertices[3] = {{0, 0, 0, 255, 0, 0, 255}, {0, 1, 0, 255, 0, 0, 255}, {1, 0, 0, 255, 0, 0, 255}};
    VertexBufferGLES buffer;
    buffer.Update(0, 0, sizeof(vertices), vertices);
    const VertexStreamSource stream {&buffer, sizeof(DrawVertex)};
    const VertexDeclarationGLES declaration = PositionColorDeclaration();

    const float blue[4] = {0, 0, 1, 1};
    gl->ClearTargets(GL_COLOR_BUFFER_BIT, blue, 0, 1.0f);
    MatrixUpload upload {gl, &m_State, subject.parameters.get(), {}, {}, {}, {}};
    // The right angle at the lower left corner, the legs reaching 3/4 of the way across.
    upload.world.SetTranslate(Vector3f(-2, -2, 0));
    // The scale applies before the translation: 0 goes to -2 and 1 to 3 - 2 = 1. The view then
    // halves these to -1 and 0.5, so a leg covers 1.5 of the 2 units across clip space. Swapping
    // the two world steps would scale the offset as well.
    upload.world.Scale(Vector3f(3, 3, 1));
    upload.view.SetIdentity();
    upload.view.Scale(Vector3f(0.5f, 0.5f, 1));
    upload.projection.SetIdentity();
    // Marks the matrices as changed. The upload during the draw clears these bits again except for
    // the projection bit, which the last check expects to remain.
    m_State.dirtyBits |= kDeviceDirtyMatrices;
    gl->UseProgram(subject.program->GetProgram());

    // There is no index buffer, so the index count in the third field stays 0 and the three
    // vertices are given in the sixth.
    const DeviceDrawRange range {kPrimitiveTriangles, 0, 0, 0, 0, 3, 1};
    GfxDeviceStats stats;
    DrawBufferRangesGLES(*gl, nullptr, stats, subject.program.get(), *subject.binding, declaration, nullptr, &stream, 1,
        &range, 1, &UploadMatricesBeforeDraw, &upload);

    const uint32_t red = 0xFF0000FFu;
    // In fractions of the target the hypotenuse runs where x + y = 0.75. The samples give 0.2 and
    // 0.7, which are inside, then 1.0 and 1.2, which are outside and keep the blue of the clear.
    EXPECT_EQ(Pixel(m_Width / 10, m_Height / 10), red) << "inside, near the right angle";
    EXPECT_EQ(Pixel(m_Width * 6 / 10, m_Height / 10), red) << "inside, along the lower leg";
    EXPECT_EQ(Pixel(m_Width * 9 / 10, m_Height / 10), 0x0000FFFFu) << "beyond the leg's end";
    EXPECT_EQ(Pixel(m_Width * 6 / 10, m_Height * 6 / 10), 0x0000FFFFu) << "beyond the hypotenuse";
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.primitives, 1);
    EXPECT_EQ(m_State.dirtyBits & kDeviceDirtyMatrices, uint32_t(kDeviceDirtyProjectionMatrix))
        << "only the projection bit survives";
}

TEST_F(DrawPathTest, RangesAreCountedAndOnlyUsedMatricesAreSent)
{
    // Declares no uniforms at all, so even with all matrices marked dirty there is no location to
    // send one to.
    const char* const noMatrices = "#version 300 es\n"
                                   "#ifdef VERTEX\n"
                                   "in highp vec4 _glesVertex;\n"
                                   "void main() { gl_Position = _glesVertex; }\n"
                                   "#endif\n"
                                   "#ifdef FRAGMENT\n"
                                   "out lowp vec4 fragColor;\n"
                                   "void main() { fragColor = vec4(1.0); }\n"
                                   "#endif\n";
    TestGlslProgram subject(noMatrices);
    ASSERT_TRUE(subject.program->IsSupported());
    // All vertices sit at the origin. The triangles cover nothing, which is enough here because
    // calls and statistics are checked and not pixels.
    DrawVertex vertices[12] = {};
    VertexBufferGLES buffer;
    buffer.Update(0, 0, sizeof(vertices), vertices);
    uint16_t indices[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    IndexBufferGLES indexBuffer;
    indexBuffer.Update(0, 0, sizeof(indices), indices);
    const VertexStreamSource stream {&buffer, sizeof(DrawVertex)};
    const VertexDeclarationGLES declaration = PositionColorDeclaration();
    gl->UseProgram(subject.program->GetProgram());

    MatrixUpload upload {gl, &m_State, subject.parameters.get(), {}, {}, {}, {}};
    m_State.dirtyBits |= kDeviceDirtyMatrices;
    const DeviceDrawRange ranges[] = {
        {kPrimitiveTriangles, 0, 6, 0, 0, 6, 1},
        {kPrimitiveTriangleStrip, 0, 10, 0, 0, 10, 1},
        {kPrimitiveQuads, 0, 8, 0, 0, 8, 1},
        {7, 0, 9, 0, 0, 9, 1},
    };
    // Created after the buffers and the program are set up, so the counts cover the draw alone.
    GLCallRecorder recorder(*gl);
    recorder.CheckErrors(true);
    GfxDeviceStats stats;
    DrawBufferRangesGLES(*gl, nullptr, stats, subject.program.get(), *subject.binding, declaration, &indexBuffer,
        &stream, 1, ranges, 4, &UploadMatricesBeforeDraw, &upload);
    EXPECT_EQ(recorder.Counts().glUniformMatrix4fv, 0) << "the program uses none of the six matrices";
    EXPECT_EQ(recorder.Counts().glDrawElements, 2) << "quads and unknown topologies never reach GL";
    EXPECT_TRUE(recorder.Errors().empty());
    EXPECT_EQ(stats.batches, 1);
    // Statistics follow the ranges asked for, not the GL calls: all four are counted as draw calls
    // although two of them reach glDrawElements.
    EXPECT_EQ(stats.drawCalls, 4);
    // Six vertices as triangles give 2, ten as a strip 8, eight as quads 4, and the unknown
    // topology adds none, though its nine vertices still count below.
    EXPECT_EQ(stats.primitives, 2 + 8 + 4 + 0);
    EXPECT_EQ(stats.vertices, 6 + 10 + 8 + 9);
}

namespace
{
// The order matters: the first step writes the matrix into the CPU copy of the constant buffer and
// the second sends that copy to GL. The other way round, the draw would use the bytes from before
// the matrix was written.
void UploadMatricesAndBuffersBeforeDraw(void* context)
{
    UploadMatricesBeforeDraw(context);
    MatrixUpload& upload = *static_cast<MatrixUpload*>(context);
    upload.state->constantBuffers.UploadDirty(*upload.gl);
}
} // namespace

TEST_F(DrawPathTest, AMatrixInAUniformBlockGoesThroughTheBufferCopy)
{
    // _Pad pushes the matrix away from the start of the block, so an offset wrongly left at 0
    // would show. Nothing in the test writes _Pad, and as it is added to the position, the pixel
    // checks count on it being zero.
    const char* const blockProgram = "#version 300 es\n"
                                     "#ifdef VERTEX\n"
                                     "uniform PerDraw { highp vec4 _Pad; highp mat4 glstate_matrix_mvp; };\n"
                                     "in highp vec4 _glesVertex;\n"
                                     "in lowp vec4 _glesColor;\n"
                                     "out lowp vec4 xlv_COLOR;\n"
                                     "void main() { gl_Position = glstate_matrix_mvp * _glesVertex + _Pad; xlv_COLOR = _glesColor; }\n"
                                     "#endif\n"
                                     "#ifdef FRAGMENT\n"
                                     "in lowp vec4 xlv_COLOR;\n"
                                     "out lowp vec4 fragColor;\n"
                                     "void main() { fragColor = xlv_COLOR; }\n"
                                     "#endif\n";
    TestGlslProgram subject(blockProgram);
    ASSERT_TRUE(subject.program->IsSupported());
    const BuiltinMatrixBinding& mvp = subject.parameters->GetBuiltinMatrices()[kBuiltinSlotModelViewProjection];
    ASSERT_EQ(subject.parameters->GetConstantBuffers().size(), 1u);
    const ConstantBufferParameter& block = subject.parameters->GetConstantBuffers()[0];
    EXPECT_EQ(mvp.parameterIndex, 16) << "the byte offset inside the block";
    // The key holds the name id in its low 16 bits and the block size above them. A name id of 5
    // and a size of 80 would give 5 + 80 * 65536 = 5242885.
    EXPECT_EQ(mvp.constantBufferKey, int32_t(uint32_t(block.nameId) | (uint32_t(block.size) << 16)));
    // What the device does when the program registers its buffers.
    m_State.constantBuffers.Add(block.nameId, block.size);

    const DrawVertex vertices[3] = {{0, 0, 0, 0, 255, 0, 255}, {0, 1, 0, 0, 255, 0, 255}, {1, 0, 0, 0, 255, 0, 255}};
    VertexBufferGLES buffer;
    buffer.Update(0, 0, sizeof(vertices), vertices);
    const VertexStreamSource stream {&buffer, sizeof(DrawVertex)};
    const VertexDeclarationGLES declaration = PositionColorDeclaration();
    const float black[4] = {0, 0, 0, 1};
    gl->ClearTargets(GL_COLOR_BUFFER_BIT, black, 0, 1.0f);
    MatrixUpload upload {gl, &m_State, subject.parameters.get(), {}, {}, {}, {}};
    // The right angle moves to the lower left corner and the legs, one unit long, reach the middle
    // of the target. The edge runs where x + y = 0.5 in fractions, so the sample at 0.1, 0.1 is
    // green and the one at 0.6, 0.6 stays black.
    upload.world.SetTranslate(Vector3f(-1, -1, 0));
    upload.view.SetIdentity();
    upload.projection.SetIdentity();
    m_State.dirtyBits |= kDeviceDirtyMatrices;
    gl->UseProgram(subject.program->GetProgram());
    const DeviceDrawRange range {kPrimitiveTriangles, 0, 0, 0, 0, 3, 1};
    GfxDeviceStats stats;
    GLCallRecorder recorder(*gl);
    DrawBufferRangesGLES(*gl, nullptr, stats, subject.program.get(), *subject.binding, declaration, nullptr, &stream, 1,
        &range, 1, &UploadMatricesAndBuffersBeforeDraw, &upload);
    // The matrix must arrive through the buffer alone; a uniform call here would mean the block
    // member was treated as a plain uniform.
    EXPECT_EQ(recorder.Counts().glUniformMatrix4fv, 0);
    EXPECT_EQ(Pixel(m_Width / 10, m_Height / 10), 0x00FF00FFu);
    EXPECT_EQ(Pixel(m_Width * 6 / 10, m_Height * 6 / 10), 0x000000FFu);
    // Done while the interface still exists: m_State is a fixture member and is destroyed after
    // TearDown has run.
    m_State.constantBuffers.RemoveAll();
}
