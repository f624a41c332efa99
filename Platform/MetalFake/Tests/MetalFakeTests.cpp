#include "Platform/MetalFake/MetalDevice.h"

#include <gtest/gtest.h>

TEST(MetalFake, AnswersTheDescriptorClassesByNameOnly)
{
    EXPECT_NE(mtl::ClassNamed("MTLRenderPassDescriptor"), nullptr);
    EXPECT_NE(mtl::ClassNamed("MTLTextureDescriptor"), nullptr);
    EXPECT_EQ(mtl::ClassNamed("MTLDevice"), nullptr);
    EXPECT_EQ(mtl::ClassNamed(nullptr), nullptr);
}

TEST(MetalFake, CompilesSourceAndFindsNamedFunctions)
{
    mtl::Device device;
    mtl::Error* error = nullptr;
    mtl::LibraryRef library = device.newLibraryWithSource("fragment half4 entryA() {}", &error);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_NE(library->newFunctionWithName("entryA"), nullptr);
    EXPECT_EQ(library->newFunctionWithName("entryB"), nullptr);
    EXPECT_EQ(device.newLibraryWithSource("#error broken", &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->localizedDescription.empty());
}

TEST(MetalFake, CommitRunsCompletedHandlersOnce)
{
    mtl::Device device;
    mtl::CommandQueueRef queue = device.newCommandQueue();
    mtl::CommandBufferRef buffer = queue->commandBuffer();
    int runs = 0;
    buffer->addCompletedHandler([&runs]() { ++runs; });
    buffer->commit();
    buffer->commit();
    EXPECT_EQ(runs, 1);
}
