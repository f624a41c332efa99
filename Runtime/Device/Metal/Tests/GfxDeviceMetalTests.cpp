/*
 * Drives the Metal device through whole frames on a fake Metal layer that records command buffers,
 * encoders and their calls, and checks what was recorded. A frame is started, targets are set, a
 * pass is opened by EnsureRenderPass or by a clear, and the frame is ended, presented and
 * committed. Setting targets opens no encoder by itself, so the tests ask for a pass before they
 * look at the last encoder. The device, the host hooks and the state behind GetMetalState are
 * shared by the steps of a test, so their order matters.
 */
#include "Runtime/Device/Metal/Tests/MetalTestDevice.h"

#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

namespace
{
// The comparison is exact, which suits the whole numbers passed in. A failed ASSERT leaves only
// this helper; the calling test goes on.
void ExpectRect(const mtl::EncodedCall& call, double x, double y, double width, double height)
{
    ASSERT_GE(call.values.size(), 4u);
    EXPECT_EQ(call.values[0], x);
    EXPECT_EQ(call.values[1], y);
    EXPECT_EQ(call.values[2], width);
    EXPECT_EQ(call.values[3], height);
}
} // namespace

TEST_F(MetalDeviceTest, CreationPrintsTheScreenAndCapsAndInstallsTheProgramFactory)
{
    EXPECT_NE(m_Console.find("Init: screen size 640x480\n"), std::string::npos) << m_Console;
    EXPECT_NE(m_Console.find("Initializing Metal device caps: Test GPU\n"), std::string::npos) << m_Console;
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_STREQ(caps.vendorName.c_str(), "Apple");
    EXPECT_STREQ(caps.rendererName.c_str(), "Test GPU");
    EXPECT_STREQ(caps.apiVersionText.c_str(), "Metal");
    EXPECT_STREQ(caps.fullVersionText.c_str(), "Metal");
    EXPECT_STREQ(caps.driverVersionText.c_str(), "Metal");
    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_EQ(caps.maxRenderTargets, 4);
    EXPECT_TRUE(caps.gl.hasVertexTextures) << "Metal programs sample textures in the vertex stage";
    // Bit n stands for n samples, so 2 and 4 samples make 4 + 16 = 20.
    EXPECT_EQ(caps.msaaSampleMasks[0], (1 << 2) | (1 << 4)) << "the stand-in supports 2 and 4 samples";
    EXPECT_TRUE(caps.renderLoopFlag) << "opaque objects need no front-to-back sort";
    EXPECT_EQ(m_Device->GetRenderer(), kGfxRendererMetal);
    EXPECT_TRUE(m_Device->IsThreadable());
    EXPECT_EQ(m_Device->GetNativeDevicePointer(), m_Metal.get());
    for (int i = 0; i < 14; ++i)
        EXPECT_NE(GetMetalState().classes[i], nullptr) << i;

    // The factory that CreateGpuProgram calls on this renderer is the Metal one.
    CreateGpuProgramOutput output;
    output.Init();
    const char source[] = "vertex float4 xlatMtlMain() { }";
    // The length leaves out the literal's terminating zero.
    GpuProgram* program = CreateGpuProgram(kGpuProgramMetalVertex, source, sizeof(source) - 1, output);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->implementationKind, 2);
    EXPECT_TRUE(program->IsSupported());
    m_Device->DestroyGpuProgram(program);
    output.Destroy();
}

TEST_F(MetalDeviceTest, CreationWithoutAHostDeviceAnswersNull)
{
    // Only the device hook is taken away, so a null result can come from nothing else.
    MetalHostHooks hooks = Hooks();
    hooks.getMetalDevice = nullptr;
    SetMetalHostHooks(hooks);
    EXPECT_EQ(CreateMetalGfxDevice(kGfxRendererMetal), nullptr);
    // The working hooks go back in before the fixture is torn down.
    SetMetalHostHooks(Hooks());
}

// Setting the same surfaces again with other actions must not split the pass, since a new encoder
// would mean another store and load of the attachments. A different surface must split it.
TEST_F(MetalDeviceTest, OtherLoadActionsKeepThePassAndNewSurfacesEndIt)
{
    StartFrame();
    RenderSurfaceMetal target = ColorTarget(mtl::kPixelFormatRGBA8Unorm, 256, 128);
    RenderTargetSetup setup = TargetsOf(&target, &m_Depth);
    m_Device->SetRenderTargets(setup);
    m_Device->EnsureRenderPass();
    ASSERT_EQ(Commands().renderEncoders.size(), 1u);

    setup.colorLoadAction[0] = kSurfaceLoadDontCare;
    setup.depthStoreAction = kSurfaceStoreDontCare;
    setup.flags = kRenderTargetColorDontCare;
    // Same colour and depth surfaces as the open pass; only load action, store action and flags
    // differ.
    m_Device->SetRenderTargets(setup);
    EXPECT_EQ(GetMetalState().passState, RenderPassState::Encoding);
    EXPECT_FALSE(LastEncoder().ended);

    // The depth surface stays the same, so a new colour surface alone is enough. The state is then
    // Pending, not Encoding: the next encoder waits until a pass is asked for.
    m_Device->SetRenderTargets(TargetsOf(&m_Color, &m_Depth));
    EXPECT_TRUE(LastEncoder().ended) << "a surface change ends the pass";
    EXPECT_EQ(GetMetalState().passState, RenderPassState::Pending);
}

TEST_F(MetalDeviceTest, AClearAfterATargetChangeFoldsIntoTheLoadActionsAndASecondDrawsAQuad)
{
    StartFrame();
    // No pass is open yet, so the clear can become the load actions of the one it opens. The
    // colour and depth values are exact in binary, which lets them be compared with plain
    // equality.
    m_Device->Clear(1 | 2 | 4, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 0.5f, 7, m_PassContext);
    ASSERT_EQ(Commands().renderEncoders.size(), 1u);
    const mtl::RenderPassDescriptor& pass = LastEncoder().pass;
    EXPECT_EQ(pass.colorAttachments[0].loadAction, mtl::kLoadClear);
    EXPECT_EQ(pass.colorAttachments[0].clearColor[2], 0.75);
    EXPECT_EQ(pass.depthAttachment.loadAction, mtl::kLoadClear);
    EXPECT_EQ(pass.depthAttachment.clearDepth, 0.5);
    EXPECT_EQ(pass.stencilAttachment.loadAction, mtl::kLoadClear);
    EXPECT_EQ(pass.stencilAttachment.clearStencil, 7u);
    EXPECT_TRUE(m_ClearQuads.empty());

    // Load actions are fixed once an encoder exists, so a clear inside the open pass has to be
    // drawn. The recorded quad carries the clear mask, here 1 for colour only.
    m_Device->Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, m_PassContext);
    EXPECT_EQ(Commands().renderEncoders.size(), 1u) << "no second pass";
    ASSERT_EQ(m_ClearQuads.size(), 1u);
    EXPECT_EQ(m_ClearQuads[0], 1u);
}

// Checks how one multisampled surface is attached for several cube faces, with load and store both
// set to "don't care".
TEST_F(MetalDeviceTest, PassAttachmentsFollowSamplesFacesAndActions)
{
    StartFrame();
    RenderSurfaceMetal msaa = ColorTarget(mtl::kPixelFormatRGBA8Unorm, 64, 64, 4);
    msaa.dimension = 4;
    msaa.secondTexture = NewTexture(mtl::kPixelFormatRGBA8Unorm, 64, 64);
    struct Case
    {
        int cubeFace;
        int slice;
    };
    // The requested face is held to the range 0 to 5: -1 gives slice 0, 3 stays 3 and 9 gives
    // slice 5.
    for (const Case c : {Case {-1, 0}, Case {3, 3}, Case {9, 5}})
    {
        RenderTargetSetup setup = TargetsOf(&msaa, &m_Depth);
        setup.cubeFace = c.cubeFace;
        setup.colorStoreAction[0] = kSurfaceStoreDontCare;
        setup.colorLoadAction[0] = kSurfaceLoadDontCare;
        m_Device->SetRenderTargets(setup);
        m_Device->EnsureRenderPass();
        const mtl::RenderPassColorAttachmentDescriptor& color = LastEncoder().pass.colorAttachments[0];
        EXPECT_EQ(color.slice, c.slice) << c.cubeFace;
        // Depth follows the colour slice, so both attachments address the same face.
        EXPECT_EQ(LastEncoder().pass.depthAttachment.slice, c.slice);
        EXPECT_EQ(color.loadAction, mtl::kLoadDontCare);
        // The samples are resolved into the second texture, so dropping the store here would lose
        // the picture that later reads need.
        EXPECT_EQ(color.storeAction, mtl::kStoreMultisampleResolve) << "resolves even when not needed";
        EXPECT_EQ(color.resolveTexture, msaa.secondTexture);
        // Going back to the default targets ends this pass, so the next case gets an encoder of
        // its own.
        m_Device->SetRenderTargets(TargetsOf(&m_Color, &m_Depth));
    }
}

// The engine counts a viewport's y from the bottom and Metal from the top, so on the back buffer y
// is turned round: 480 - 20 - 50 = 410. A render texture gets the rectangle as given.
TEST_F(MetalDeviceTest, TheBackBufferViewportIsFlippedARenderTexturesIsNot)
{
    StartFrame();
    m_Device->EnsureRenderPass();
    m_Device->SetViewport(RectInt {10, 20, 100, 50});
    ExpectRect(LastEncoder().CallsNamed("setViewport").back(), 10, 480 - 20 - 50, 100, 50);
    // The getter answers in engine coordinates; the flipped value goes only to the encoder.
    EXPECT_EQ(m_Device->GetViewport().y, 20) << "kept as given";

    RenderSurfaceMetal target = ColorTarget(mtl::kPixelFormatRGBA8Unorm, 256, 128);
    m_Device->SetRenderTargets(TargetsOf(&target, &m_Depth));
    m_Device->EnsureRenderPass();
    // The first viewport of the new encoder covers the whole target, without a SetViewport call
    // after the target change.
    ExpectRect(LastEncoder().CallsNamed("setViewport").front(), 0, 0, 256, 128);
    m_Device->SetViewport(RectInt {10, 20, 100, 50});
    ExpectRect(LastEncoder().CallsNamed("setViewport").back(), 10, 20, 100, 50);
}

// Mended: the scissor flag was never set, so callers saw no scissor after setting one.
TEST_F(MetalDeviceTest, IsScissorEnabledFollowsSetAndDisable)
{
    // No pass is asked for here, so the flag has to follow the calls themselves and can't depend
    // on an encoder.
    StartFrame();
    EXPECT_FALSE(m_Device->IsScissorEnabled());
    m_Device->SetScissorRect(RectInt {1, 2, 3, 4});
    EXPECT_TRUE(m_Device->IsScissorEnabled());
    m_Device->DisableScissor();
    EXPECT_FALSE(m_Device->IsScissorEnabled());
}

TEST_F(MetalDeviceTest, AFrameEndsWithPresentAndHandsBackItsCommandBuffer)
{
    RenderSurfaceMetal mips = ColorTarget(mtl::kPixelFormatRGBA8Unorm, 32, 32);
    // Mips are regenerated for this surface once its pass is over, which needs a blit encoder
    // because a render encoder can't do it.
    mips.flags = kSurfaceMipMapped | kSurfaceGenerateMips;
    StartFrame();
    m_Device->SetRenderTargets(TargetsOf(&mips, &m_Depth));
    m_Device->EnsureRenderPass();
    m_Device->EndFrame();
    // The counters are changed after EndFrame and still show up in the record, so the statistics
    // are read when the frame is presented.
    m_Device->GetFrameStats().dynamicBatchStats[2] = 12;
    m_Device->GetFrameStats().staticBatchStats[0] = 3;
    m_Device->GetFrameStats().furtherCounter0 = 7;
    m_Device->PresentFrame();
    ASSERT_EQ(Commands().blitEncoders.size(), 1u);
    EXPECT_EQ(Commands().blitEncoders[0]->mipmapped.front(), mips.texture.get()) << "mips regenerate after the pass";
    ASSERT_EQ(m_Presented.size(), 1u);
    EXPECT_EQ(m_Presented[0].dynamicBatchStats[2], 12) << "the whole frame report, as on OpenGL ES";
    EXPECT_EQ(m_Presented[0].staticBatchStats[0], 3);
    EXPECT_EQ(m_Presented[0].firstFurtherCounter, 7u);
    // Presenting also puts the default colour surface back as the target.
    EXPECT_EQ(GetMetalState().setup.color[0], &GetMetalState().defaultColor);

    // Read before the frame is ended, so it is the number of the frame that the buffer belongs to.
    const int32_t frame = GetMetalState().frameNumber.load();
    // The caller gets the command buffer and has to commit it; the device no longer has a current
    // one.
    mtl::CommandBufferRef buffer = MetalFrameEnd();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(MetalCurrentCommandBuffer(), nullptr);
    // The fake buffer completes as soon as it is committed, so the completed frame can be checked
    // without waiting.
    buffer->commit();
    EXPECT_EQ(GetMetalState().completedFrame.load(), frame);
}

TEST_F(MetalDeviceTest, ThePresentRecordCarriesThePlayerLoopsPhaseTimes)
{
    StartFrame();
    PlayerLoop(false, false, nullptr);
    // A copy taken before presenting, so the record is compared with the times as they stood after
    // the loop.
    const FrameTimingStats timing = GetFrameTimingStats();
    // Without one phase known to be non-zero, a record full of zeros could pass the comparison
    // below.
    ASSERT_GT(timing.coroutineTicks, 0u) << "a loop without scripts still times its passes";
    m_Device->PresentFrame();
    ASSERT_EQ(m_Presented.size(), 1u);
    const RadirFrameStats& stats = m_Presented[0];
    // The order is that of `phaseTimes`: index 0 is the fixed behaviour phase and index 6
    // rendering.
    const uint64_t expected[7] = {timing.fixedBehaviourTicks, timing.physicsTicks, timing.behaviourTicks,
        timing.coroutineTicks, timing.skinningTicks, timing.animationTicks, timing.renderTicks};
    for (int phase = 0; phase < 7; ++phase)
        EXPECT_EQ(stats.phaseTimes[phase], expected[phase]) << phase;
    EXPECT_EQ(stats.timingValue, timing.fixedStepCount);
}

TEST_F(MetalDeviceTest, NoPassStartsWithoutACommandBuffer)
{
    MetalHostHooks hooks = Hooks();
    hooks.getCommandQueue = nullptr;
    SetMetalHostHooks(hooks);
    // The state keeps its own reference to the queue, so removing the hook alone would still leave
    // one to make command buffers from.
    GetMetalState().queue = nullptr;
    MetalFrameStart(&m_Color, &m_Depth);
    // The request must be dropped quietly: no encoder, and no Encoding state that would make later
    // calls believe there is one.
    m_Device->EnsureRenderPass();
    EXPECT_EQ(GetMetalState().encoder, nullptr);
    EXPECT_NE(GetMetalState().passState, RenderPassState::Encoding);
}

TEST_F(MetalDeviceTest, EveryFramesFirstClearFoldsIntoItsPass)
{
    // The second round is the point: both frames draw to the same default surfaces, so a pass
    // wrongly taken as still open would turn its clear into a quad.
    for (int frame = 0; frame < 2; ++frame)
    {
        StartFrame();
        m_Device->Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, m_PassContext);
        ASSERT_EQ(Commands().renderEncoders.size(), 1u) << "frame " << frame << " opened no pass";
        EXPECT_EQ(LastEncoder().pass.colorAttachments[0].loadAction, mtl::kLoadClear) << frame;
        m_Device->EndFrame();
        m_Device->PresentFrame();
        MetalFrameEnd()->commit();
    }
    // Looked at once after the loop, this covers the clears of both frames.
    EXPECT_TRUE(m_ClearQuads.empty());
}
