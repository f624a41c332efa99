/*
 * Checks the last step of a frame, where the back buffer texture is drawn onto the drawable as an
 * indexed quad. MetalPrepareFinalBlit fills a MetalFinalBlitState with the program, quad buffers,
 * pipeline state and target; MetalFinalBlit then finds the source texture by its id and encodes
 * one pass from that state. Prepare therefore has to come first, and a blit that lacks a pipeline
 * state or a texture must encode nothing.
 */
#include "Platform/MetalFake/MetalLayer.h"
#include "Runtime/Device/Metal/MetalFinalBlit.h"
#include "Runtime/Device/Metal/Tests/MetalTestDevice.h"

#include <cstring>
#include <string>

class MetalFinalBlitTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        m_Source = m_Device->CreateTextureID();
        m_Back = NewTexture(mtl::kPixelFormatBGRA8Unorm, 640, 480);
        // The blit takes an id and not a texture, so the back buffer must be registered under one.
        SetTextureForId(m_Source, m_Back);
        m_Drawable = ColorTarget(mtl::kPixelFormatBGRA8Unorm, 640, 480);
        m_Drawable.flags = kSurfaceNoStorage;
    }

    void TearDown() override
    {
        // The registration was made through a free function and is not undone by m_Back going
        // away, so it is removed here.
        RemoveTextureId(m_Source);
        MetalDeviceTest::TearDown();
    }

    int32_t m_Source = 0;
    mtl::TextureRef m_Back;
    RenderSurfaceMetal m_Drawable;
    // GoogleTest builds a new fixture object per test, so each test starts with an unprepared
    // state, which then carries over between the prepare calls within that test.
    MetalFinalBlitState m_Blit;
};

TEST_F(MetalFinalBlitTest, TheBackBufferIsDrawnOverTheWholeDrawableTopLeftFirst)
{
    StartFrame();
    ASSERT_TRUE(MetalPrepareFinalBlit(m_Blit, *m_Metal, &m_Drawable));
    MetalFinalBlit(m_Blit, *m_Metal, m_Source);
    MetalCurrentCommandBuffer()->presentDrawable(std::make_shared<mtl::Drawable>(m_Drawable.texture));

    mtl::RenderCommandEncoder& encoder = LastEncoder();
    EXPECT_EQ(encoder.pass.colorAttachments[0].texture, m_Drawable.texture);
    // The quad covers the whole target, so the old contents need not be loaded, but the result
    // must be stored to be presented.
    EXPECT_EQ(encoder.pass.colorAttachments[0].loadAction, mtl::kLoadDontCare);
    EXPECT_EQ(encoder.pass.colorAttachments[0].storeAction, mtl::kStoreStore);
    ASSERT_EQ(encoder.Count("drawIndexedPrimitives"), 1);
    const mtl::EncodedCall draw = encoder.CallsNamed("drawIndexedPrimitives")[0];
    EXPECT_EQ(draw.values[0], mtl::kPrimitiveTriangle);
    EXPECT_EQ(draw.values[1], 6);
    EXPECT_EQ(draw.values[2], mtl::kIndexUInt16);
    EXPECT_EQ(encoder.CallsNamed("setFragmentTexture")[0].object, m_Back.get());
    EXPECT_EQ(encoder.CallsNamed("setCullMode")[0].values[0], mtl::kCullNone);
    EXPECT_TRUE(encoder.ended);

    // The vertex holding texture (0, 0) is the clip-space top-left; (1, 1) the bottom-right.
    const float* quad = static_cast<const float*>(m_Blit.quadVertices->contents());
    // 4 vertices x 4 floats x 4 bytes = 64 bytes; the 16-byte stride checked below is one such
    // vertex.
    ASSERT_EQ(m_Blit.quadVertices->length(), 64u);
    const uint16_t* indices = static_cast<const uint16_t*>(m_Blit.quadIndices->contents());
    bool sawTopLeft = false;
    bool sawBottomRight = false;
    for (int i = 0; i < 6; ++i)
    {
        // Each vertex is clip x, clip y, texture u, texture v. Texture v grows downwards and clip
        // y upwards, so (0, 0) belongs at (-1, 1).
        const float* v = quad + 4 * indices[i];
        // A corner shared by both triangles is met twice with the same result; a corner that is
        // absent leaves its flag false and fails the test.
        if (v[2] == 0 && v[3] == 0)
            sawTopLeft = v[0] == -1 && v[1] == 1;
        if (v[2] == 1 && v[3] == 1)
            sawBottomRight = v[0] == 1 && v[1] == -1;
    }
    EXPECT_TRUE(sawTopLeft);
    EXPECT_TRUE(sawBottomRight);

    const mtl::RenderPipelineDescriptor& pipeline = m_Metal->pipelineDescriptors.back();
    EXPECT_EQ(pipeline.label, "Final Blit");
    EXPECT_EQ(pipeline.colorAttachments[0].pixelFormat, mtl::kPixelFormatBGRA8Unorm);
    EXPECT_FALSE(pipeline.colorAttachments[0].blendingEnabled);
    EXPECT_EQ(pipeline.vertexDescriptor.layouts[0].stride, 16);
    EXPECT_EQ(pipeline.vertexDescriptor.attributes[0].format, mtl::kVertexFloat4);
    // The vertex function reads the quad through that descriptor, as a stage input at attribute 0.
    const std::string source = GetMetalFinalBlitSource();
    EXPECT_NE(source.find("[[attribute(0)]]"), std::string::npos) << source;
    EXPECT_NE(source.find("vprog(BlitVertexIn in [[stage_in]])"), std::string::npos) << source;
    ASSERT_EQ(Commands().presented.size(), 1u);
}

TEST_F(MetalFinalBlitTest, APipelineStateIsMadePerDrawablePixelFormat)
{
    StartFrame();
    ASSERT_TRUE(MetalPrepareFinalBlit(m_Blit, *m_Metal, &m_Drawable));
    // Counted after the first prepare, so the later checks see only what the following calls add.
    const int made = m_Metal->pipelineStatesMade;
    const int buffers = m_Metal->buffersMade;
    RenderSurfaceMetal next = ColorTarget(mtl::kPixelFormatBGRA8Unorm, 640, 480);
    ASSERT_TRUE(MetalPrepareFinalBlit(m_Blit, *m_Metal, &next));
    EXPECT_EQ(m_Metal->pipelineStatesMade, made) << "a new drawable of the same format";
    // The state holds the surface's address, so a prepared surface must stay alive until its blit
    // is encoded.
    EXPECT_EQ(m_Blit.target, &next);
    RenderSurfaceMetal other = ColorTarget(mtl::kPixelFormatRGBA16Float, 640, 480);
    ASSERT_TRUE(MetalPrepareFinalBlit(m_Blit, *m_Metal, &other));
    EXPECT_EQ(m_Metal->pipelineStatesMade, made + 1);
    EXPECT_EQ(m_Metal->buffersMade, buffers) << "the program and its buffers are made once";
}

TEST_F(MetalFinalBlitTest, ABrokenProgramOrMissingTextureDrawsNothing)
{
    StartFrame();
    // This marker makes the program fail to compile; the marker set further down lets the same
    // source through.
    m_Metal->compileErrorMarker = "fshader";
    EXPECT_FALSE(MetalPrepareFinalBlit(m_Blit, *m_Metal, &m_Drawable));
    EXPECT_NE(m_Console.find("program_source: error"), std::string::npos);
    EXPECT_NE(m_Console.find("vertex BlitVertexOut vprog"), std::string::npos) << "the source is printed";
    MetalFinalBlit(m_Blit, *m_Metal, m_Source);
    EXPECT_TRUE(Commands().renderEncoders.empty());

    m_Metal->compileErrorMarker = "#error";
    m_Metal->failPipelineStates = true;
    // The earlier compile failure does not stick to the state. True here means that the program is
    // ready, not that a pipeline state exists, so MetalFinalBlit has to check for one itself.
    EXPECT_TRUE(MetalPrepareFinalBlit(m_Blit, *m_Metal, &m_Drawable));
    EXPECT_NE(m_Console.find("Metal: Error creating pipeline state: "), std::string::npos);
    MetalFinalBlit(m_Blit, *m_Metal, m_Source);
    EXPECT_TRUE(Commands().renderEncoders.empty());

    m_Metal->failPipelineStates = false;
    // Another pixel format asks for its own pipeline state, so the failure above plays no part and
    // only the missing texture can stop the blit.
    RenderSurfaceMetal other = ColorTarget(mtl::kPixelFormatRGBA16Float, 640, 480);
    ASSERT_TRUE(MetalPrepareFinalBlit(m_Blit, *m_Metal, &other));
    MetalFinalBlit(m_Blit, *m_Metal, m_Device->CreateTextureID());
    EXPECT_TRUE(Commands().renderEncoders.empty()) << "an id without a texture";
}
