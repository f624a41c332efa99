#include "Runtime/Device/Metal/Tests/MetalTestDevice.h"
#include "Runtime/Platform/iOS/HostApi.h"

MetalDeviceTest* MetalDeviceTest::s_Current = nullptr;

namespace
{
using HostApiMetalFrame = MetalDeviceTest;

// A host frame on the Metal device: the start opens the command buffer and the display's
// targets, the end commits what the device hands back.
TEST_F(HostApiMetalFrame, StartOpensTheFrameAndEndCommitsItsCommandBuffer)
{
    HostApiStartFrame(&m_Color, &m_Depth);
    ASSERT_NE(MetalCurrentCommandBuffer(), nullptr);
    const mtl::CommandBufferRef commands = MetalCurrentCommandBuffer();
    EXPECT_EQ(GetMetalState().passState, RenderPassState::Pending);
    EXPECT_EQ(GetMetalState().setup.color[0], &GetMetalState().defaultColor);

    HostApiEndFrame();
    EXPECT_EQ(MetalCurrentCommandBuffer(), nullptr);
    EXPECT_TRUE(commands->committed);
    EXPECT_EQ(GetMetalState().completedFrame.load(), GetMetalState().frameNumber.load());
}
} // namespace
