#include "Platform/MetalFake/MetalDevice.h"
#include "Platform/MetalFake/MetalLayer.h"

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
    // The same error variable is reused: it was null after the good compile and must now point at
    // the device's error.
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

TEST(MetalFake, TexturesKeepTheirTexelsAndCopiesMoveThem)
{
    mtl::Device device;
    mtl::TextureDescriptor desc;
    desc.pixelFormat = mtl::kPixelFormatRGBA8Unorm;
    desc.width = 4;
    desc.height = 2;
    mtl::TextureRef texture = device.newTextureWithDescriptor(desc);
    ASSERT_NE(texture, nullptr);
    const uint32_t texels[2] = {0x11223344u, 0x55667788u};
    // The region is x 1, y 1, z 0 and 2x1x1 texels, so a source row is 2 * 4 = 8 bytes.
    texture->replaceRegion(mtl::Region {1, 1, 0, 2, 1, 1}, 0, texels, 8);
    uint32_t read[2] = {};
    texture->getBytes(read, 8, mtl::Region {1, 1, 0, 2, 1, 1}, 0);
    EXPECT_EQ(read[0], texels[0]);
    EXPECT_EQ(read[1], texels[1]);

    mtl::TextureRef copy = device.newTextureWithDescriptor(desc);
    mtl::CommandQueueRef queue = device.newCommandQueue();
    mtl::BlitEncoderRef blit = queue->commandBuffer()->blitCommandEncoder();
    blit->copyFromTexture(texture, 0, 0, 1, 1, 0, 2, 1, 1, copy, 0, 0, 0, 0, 0);
    // Nothing ends the encoder or commits the buffer before this read, so the copy has to take
    // effect in the call itself.
    copy->getBytes(read, 8, mtl::Region {0, 0, 0, 2, 1, 1}, 0);
    EXPECT_EQ(read[1], texels[1]);
    // Just the getBytes above counts; the blit out of this texture must leave reads alone.
    EXPECT_EQ(texture->reads, 1);

    desc.pixelFormat = mtl::kPixelFormatInvalid;
    EXPECT_EQ(device.newTextureWithDescriptor(desc), nullptr);
}

TEST(MetalFake, LayerHandsOutDrawablesOfItsSizeAndFormatUntilStarved)
{
    mtl::Device device;
    mtl::MetalLayer layer;
    layer.drawableWidth = 8;
    layer.drawableHeight = 4;
    EXPECT_EQ(layer.nextDrawable(), nullptr) << "no device set";
    // The layer keeps a raw pointer, so the device must outlive it; being declared first, it is
    // destroyed last.
    layer.device = &device;
    layer.pixelFormat = mtl::kPixelFormatBGRA8Unorm_sRGB;
    layer.drawablesLeft = 1;
    const mtl::DrawableRef first = layer.nextDrawable();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->texture(), nullptr);
    EXPECT_EQ(first->texture()->width(), 8);
    EXPECT_EQ(first->texture()->height(), 4);
    EXPECT_EQ(first->texture()->pixelFormat(), uint64_t(mtl::kPixelFormatBGRA8Unorm_sRGB));
    EXPECT_EQ(layer.nextDrawable(), nullptr) << "the one drawable allowed is out";
    // The limit is used up at this point, and a negative count lifts it so the next call tests the
    // missing texture alone.
    layer.drawablesLeft = -1;
    layer.drawablesHaveTextures = false;
    const mtl::DrawableRef bare = layer.nextDrawable();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->texture(), nullptr);
    // Counts first and bare; the two null answers are not drawables given.
    EXPECT_EQ(layer.drawablesGiven, 2);

    mtl::CommandBufferRef commands = device.newCommandQueue()->commandBuffer();
    commands->presentDrawable(first);
    ASSERT_EQ(commands->presented.size(), 1u);
    EXPECT_EQ(commands->presented[0], first);
}
