/*
 * Drives the device's draw path and compares what the Metal fake recorded: pipeline and
 * depth-stencil descriptors, encoder calls and frame statistics. Each test opens a frame and binds
 * the programs before its first draw, then varies a state, a target or a draw argument. State
 * reaches the encoder at draw time and repeated state is left out, so many checks count calls or
 * look at the last call of a name rather than expect one call per draw.
 */
#include "Runtime/Device/Metal/Tests/MetalDrawFixture.h"

TEST_F(MetalDrawTest, TwoTargetFormatsGiveTwoPipelineStatesAndOneFormatOne)
{
    StartFrame();
    SetShaders();
    Draw();
    Draw();
    EXPECT_EQ(m_Metal->pipelineStatesMade, 1);
    EXPECT_EQ(LastEncoder().Count("setRenderPipelineState"), 1) << "an unchanged state is not set again";

    // Only the colour format differs from the first pass, so a second pipeline state shows that
    // the target format is part of the key.
    RenderSurfaceMetal half = ColorTarget(mtl::kPixelFormatRGBA16Float, 64, 64);
    m_Device->SetRenderTargets(TargetsOf(&half, &m_Depth));
    SetShaders();
    Draw();
    EXPECT_EQ(m_Metal->pipelineStatesMade, 2);
    // The cache size matches the number made, so the new state is stored beside the first and does
    // not replace it.
    EXPECT_EQ(m_Device->GetStateCaches().PipelineCount(), 2u);
    EXPECT_EQ(m_Metal->pipelineDescriptors.back().colorAttachments[0].pixelFormat, mtl::kPixelFormatRGBA16Float);
}

TEST_F(MetalDrawTest, ThePassThroughBlendDisablesBlendingAnotherMaskEnablesIt)
{
    BlendStateDesc blend;
    // With factors 1 and 0 the result is source x 1 + destination x 0, the source itself. Together
    // with a full mask of 15 that needs no blending.
    blend.writeMask = 15;
    blend.sourceColor = 1;
    blend.destinationColor = 0;
    blend.sourceAlpha = 1;
    blend.destinationAlpha = 0;
    StartFrame();
    SetShaders();
    m_Device->SetBlendState(m_Device->CreateBlendState(blend));
    Draw();
    EXPECT_FALSE(m_Metal->pipelineDescriptors.back().colorAttachments[0].blendingEnabled);

    // The factors stay as they were; clearing one of the four mask bits is enough to turn blending
    // on.
    blend.writeMask = 7;
    const DeviceBlendState* masked = m_Device->CreateBlendState(blend);
    // The comparison is of pointers, so equal descriptors must give the same stored object and not
    // just equal contents.
    EXPECT_EQ(masked, m_Device->CreateBlendState(blend)) << "one stored copy per descriptor";
    m_Device->SetBlendState(masked);
    Draw();
    const mtl::RenderPipelineColorAttachmentDescriptor& color = m_Metal->pipelineDescriptors.back().colorAttachments[0];
    EXPECT_TRUE(color.blendingEnabled);
    EXPECT_EQ(color.writeMask, 7);
    EXPECT_EQ(color.sourceRGBBlendFactor, mtl::kBlendOne);
}

TEST_F(MetalDrawTest, AMissingChannelReadsOnesFromTheDefaultBufferAtIndexFive)
{
    // Bit 13 is one past the 12 that the fixture passes to Assign for the position, so the
    // programs now ask for an attribute that no stream supplies.
    m_Channels.targetMask |= 1u << 13; // attribute 1 with no channel
    StartFrame();
    SetShaders();
    Draw();
    const mtl::VertexDescriptor& vertex = m_Metal->pipelineDescriptors.back().vertexDescriptor;
    EXPECT_EQ(vertex.attributes[0].bufferIndex, 1);
    EXPECT_EQ(vertex.attributes[0].format, mtl::kVertexFloat3);
    EXPECT_EQ(vertex.attributes[1].bufferIndex, 5);
    EXPECT_EQ(vertex.attributes[1].format, mtl::kVertexFloat4);
    EXPECT_EQ(vertex.layouts[1].stride, 12);
    // One float4 is 16 bytes. The constant step function with rate 0 makes every vertex read those
    // same 16 bytes, so the buffer need not grow with the vertex count.
    EXPECT_EQ(vertex.layouts[5].stride, 16);
    EXPECT_EQ(vertex.layouts[5].stepFunction, mtl::kStepConstant);
    EXPECT_EQ(vertex.layouts[5].stepRate, 0);

    bool bound = false;
    for (const mtl::EncodedCall& call : LastEncoder().CallsNamed("setVertexBuffer"))
    {
        // values[0] of a setVertexBuffer call is the byte offset and values[1] the buffer index;
        // the other indices belong to streams and constants.
        if (call.values[1] != 5)
            continue;
        bound = true;
        EXPECT_EQ(call.object, m_Device->GetDefaultAttributeBuffer().get());
    }
    EXPECT_TRUE(bound);
    const float* ones = static_cast<const float*>(m_Device->GetDefaultAttributeBuffer()->contents());
    EXPECT_EQ(ones[0] + ones[1] + ones[2] + ones[3], 4.0f);
}

TEST_F(MetalDrawTest, RangesAreDrawnWithTheirTopologyAndCounted)
{
    struct Case
    {
        int topology;
        int count;
        int primitiveType;
        int primitives;
    };
    // Expected primitives: 8 quad vertices are 2 quads of 2 triangles, so 4; 7 / 3 gives 2
    // triangles with one index left over; a strip of 6 gives 6 - 2 = 4; 8 / 2 gives 4 lines; a
    // line strip of 5 gives 5 - 1 = 4; points count one each.
    const Case cases[] = {
        {kPrimitiveQuads, 8, mtl::kPrimitiveTriangle, 4},
        {kPrimitiveTriangles, 7, mtl::kPrimitiveTriangle, 2},
        {kPrimitiveTriangleStrip, 6, mtl::kPrimitiveTriangleStrip, 4},
        {kPrimitiveLines, 8, mtl::kPrimitiveLine, 4},
        {kPrimitiveLineStrip, 5, mtl::kPrimitiveLineStrip, 4},
        {kPrimitivePoints, 3, mtl::kPrimitivePoint, 3},
    };
    StartFrame();
    SetShaders();
    for (const Case& c : cases)
    {
        // The counter adds up over draws, so it is cleared to leave only this case's primitives.
        m_Device->GetFrameStats().triangles = 0;
        Draw(c.topology, c.count, 0, true);
        // The encoder keeps the draws of earlier cases too; the last one belongs to this case.
        const mtl::EncodedCall draw = LastEncoder().CallsNamed("drawIndexedPrimitives").back();
        EXPECT_EQ(draw.values[0], c.primitiveType) << c.topology;
        EXPECT_EQ(draw.values[1], c.count);
        EXPECT_EQ(draw.values[2], mtl::kIndexUInt16);
        EXPECT_EQ(m_Device->GetFrameStats().triangles, c.primitives) << c.topology;
    }
}

TEST_F(MetalDrawTest, EqualBaseVerticesDoNotRebindTheStreams)
{
    StartFrame();
    SetShaders();
    DeviceDrawRange ranges[3];
    ranges[0].vertexCount = ranges[1].vertexCount = ranges[2].vertexCount = 3;
    // Ranges 0 and 1 share base vertex 0 and one binding; range 2 needs a new offset, so three
    // draws cause two binds.
    ranges[2].baseVertex = 4;
    m_Device->DrawBuffers(nullptr, &m_Stream, 1, ranges, 3, m_Declaration, m_Channels);
    std::vector<mtl::EncodedCall> streams;
    for (const mtl::EncodedCall& call : LastEncoder().CallsNamed("setVertexBuffer"))
    {
        // Index 1 is the vertex stream. Constant buffers go through the same call and must not be
        // counted.
        if (call.values[1] == 1)
            streams.push_back(call);
    }
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].values[0], 0);
    EXPECT_EQ(streams[1].values[0], 4 * 12) << "base vertex x stride";
    EXPECT_EQ(LastEncoder().Count("drawPrimitives"), 3);

    // The stream is still bound at offset 48 from the last range, so the count over the whole
    // encoder stays at 2.
    m_Device->DrawBuffers(nullptr, &m_Stream, 1, &ranges[2], 1, m_Declaration, m_Channels);
    int streamBinds = 0;
    for (const mtl::EncodedCall& call : LastEncoder().CallsNamed("setVertexBuffer"))
        streamBinds += call.values[1] == 1 ? 1 : 0;
    EXPECT_EQ(streamBinds, 2) << "the stream at the same buffer and offset stays bound across draws";
}

// Mended: a draw whose pipeline state failed was encoded with a null state.
TEST_F(MetalDrawTest, ADrawWhosePipelineFailedIsSkippedAndReportedOnce)
{
    // Set ahead of the first draw, because that is when the pipeline state is created.
    m_Metal->failPipelineStates = true;
    StartFrame();
    SetShaders();
    Draw();
    Draw();
    EXPECT_EQ(LastEncoder().Count("drawPrimitives"), 0);
    EXPECT_EQ(LastEncoder().Count("setRenderPipelineState"), 0);
    const std::string message = "Metal: Error creating pipeline state: Render pipeline state creation failed\n"
                                "the device refused it\n";
    const size_t first = m_Console.find(message);
    EXPECT_NE(first, std::string::npos) << m_Console;
    // Searching from one past the first hit finds any second copy. Had the first search failed,
    // npos + 1 would wrap to 0 and search the whole text again.
    EXPECT_EQ(m_Console.find(message, first + 1), std::string::npos) << "the failed key is cached";
}

TEST_F(MetalDrawTest, RasterStateSetsCullWindingBiasAndFill)
{
    RasterStateDesc desc;
    desc.cullMode = kCullBack;
    desc.depthBias = 2;
    desc.slopeDepthBias = 1.5f;
    struct Case
    {
        bool negativeScale, invertCulling, invertProjection;
        int winding;
    };
    // In these cases an odd number of set flags gives counter-clockwise winding and an even number
    // clockwise, so negative scale and inverted culling cancel out.
    const Case cases[] = {
        {false, false, false, mtl::kWindingClockwise},
        {false, false, true, mtl::kWindingCounterClockwise},
        {true, false, false, mtl::kWindingCounterClockwise},
        {true, true, false, mtl::kWindingClockwise},
    };
    StartFrame();
    SetShaders();
    m_Device->SetRasterState(m_Device->CreateRasterState(desc));
    m_Device->SetGlobalDepthBias(1.0f, 0.5f);
    m_Device->SetWireframe(true);
    for (const Case& c : cases)
    {
        m_Device->SetNegativeScaleFrontFace(c.negativeScale);
        m_Device->SetInvertCulling(c.invertCulling);
        m_Device->SetInvertProjectionMatrix(c.invertProjection);
        // Setting the same global bias again must replace it, not add to it: the last depth bias
        // is still 2 + 1 = 3 and the slope bias 1.5 + 0.5 = 2.
        m_Device->SetGlobalDepthBias(1.0f, 0.5f);
        Draw();
        // Cases two and three share a winding, so no new call may be needed; the last one recorded
        // is still the state in force.
        EXPECT_EQ(LastEncoder().CallsNamed("setFrontFacingWinding").back().values[0], c.winding)
            << c.negativeScale << c.invertCulling << c.invertProjection;
    }
    EXPECT_EQ(LastEncoder().CallsNamed("setCullMode").back().values[0], mtl::kCullBack);
    EXPECT_EQ(LastEncoder().CallsNamed("setDepthBias").back().values[0], 3.0);
    EXPECT_EQ(LastEncoder().CallsNamed("setDepthBias").back().values[1], 2.0);
    EXPECT_EQ(LastEncoder().CallsNamed("setTriangleFillMode").back().values[0], mtl::kFillLines);
}

TEST_F(MetalDrawTest, StencilFacesFollowTheirCompareFunctionsAndSwapBefore81)
{
    StencilStateDesc stencil;
    stencil.enabled = 1;
    // Only the back face gets a test: compare 3 becomes Equal and pass operation 2 becomes
    // Replace, while compare 0 leaves the front without a stencil descriptor.
    stencil.frontCompare = 0;
    stencil.backCompare = 3;
    stencil.backPass = 2;
    DepthStateDesc depth;
    depth.depthWrite = 1;
    depth.depthFunction = 4;
    StartFrame();
    SetShaders();
    m_Device->SetDepthState(m_Device->CreateDepthState(depth));
    m_Device->SetStencilState(m_Device->CreateStencilState(stencil), 3);
    Draw();
    // Checked before the second draw, which adds a descriptor of its own.
    const mtl::DepthStencilDescriptor& made = m_Metal->depthStencilDescriptors.back();
    EXPECT_FALSE(made.hasFrontStencil) << "compare function 0: no stencil test on the front";
    ASSERT_TRUE(made.hasBackStencil);
    EXPECT_EQ(made.backFaceStencil.stencilCompareFunction, mtl::kCompareEqual);
    EXPECT_EQ(made.backFaceStencil.depthStencilPassOperation, mtl::kStencilReplace);
    EXPECT_EQ(made.depthCompareFunction, mtl::kCompareLessEqual);
    EXPECT_TRUE(made.depthWriteEnabled);
    EXPECT_EQ(made.label, "DepthState_#0");
    EXPECT_EQ(LastEncoder().CallsNamed("setStencilReferenceValue").back().values[0], 3.0);

    m_IOS81 = false;
    // No state object changes here. With the 8.1 switch off and the projection inverted, the same
    // stencil state must yield a new descriptor with the back face's Equal test on the front.
    m_Device->SetInvertProjectionMatrix(true);
    Draw();
    const mtl::DepthStencilDescriptor& swapped = m_Metal->depthStencilDescriptors.back();
    EXPECT_TRUE(swapped.hasFrontStencil);
    EXPECT_FALSE(swapped.hasBackStencil);
    EXPECT_EQ(swapped.frontFaceStencil.stencilCompareFunction, mtl::kCompareEqual);
}

TEST_F(MetalDrawTest, ADrawWithoutADeclarationDrawsAndCountsNothing)
{
    StartFrame();
    SetShaders();
    DeviceDrawRange range;
    // Frame, programs and a non-empty range are in place, so the null declaration alone stops the
    // draw. The batch count must stay 0 as well, or the statistics would include work that was
    // never encoded.
    range.vertexCount = 3;
    m_Device->DrawBuffers(nullptr, &m_Stream, 1, &range, 1, nullptr, m_Channels);
    EXPECT_EQ(LastEncoder().Count("drawPrimitives"), 0);
    EXPECT_EQ(m_Device->GetFrameStats().batches, 0);
}
