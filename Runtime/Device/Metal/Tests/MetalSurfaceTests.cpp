/*
 * Creates render surfaces on the Metal device and follows their pixels through readbacks, grabs
 * and screenshots. FillRows gives rows recognisable bytes, so a single byte tells which row was
 * read; Metal counts rows from the top while images and captures start at the bottom, hence the
 * flipped row numbers. Reading on the CPU ends the encoder, commits the command buffer and waits,
 * so a later draw must open a new pass that loads the earlier contents. The last tests take a
 * screenshot through to a PNG file and exercise the host helpers.
 */
#include "Runtime/Device/Metal/Tests/MetalDrawFixture.h"
#include "Runtime/Device/ScreenshotDeviceServices.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Every texel of Metal row r (from the top) holds the bytes {r, r + 100, r + 200, 255}.
void FillRows(mtl::Texture& texture, int base = 0)
{
    std::vector<uint8_t>& texels = texture.Level(0);
    const int pixel = mtl::BytesPerPixelOf(texture.pixelFormat());
    for (int y = 0; y < texture.height(); ++y)
    {
        for (int x = 0; x < texture.width(); ++x)
        {
            uint8_t* p = texels.data() + (size_t(y) * texture.width() + x) * pixel;
            // Values wrap at 256, so row 479 holds 223 in its first byte, and rows 256 apart look
            // alike.
            const uint8_t values[4] = {uint8_t(base + y), uint8_t(base + y + 100), uint8_t(base + y + 200), 255};
            // At most four bytes are written per texel: narrower formats are not overrun, and
            // wider ones keep their remaining bytes.
            std::copy(values, values + std::min(pixel, 4), p);
        }
    }
}

RenderTargetSetup DiscardingTargets(RenderSurfaceBase* color)
{
    RenderTargetSetup setup = TargetsOf(color, nullptr);
    setup.colorCount = 1;
    // The first pass discards its contents, so a later pass on the same target that loads them
    // shows that the device overrode this action.
    setup.colorLoadAction[0] = kSurfaceLoadDontCare;
    return setup;
}
} // namespace

// Adds surfaces to the draw fixture and releases them after each test, whether or not its checks
// passed.
class MetalSurfaceTest : public MetalDrawTest
{
protected:
    RenderSurfaceMetal* NewColorSurface(int format, int width, int height, int samples = 1, uint32_t flags = 0)
    {
        RenderSurfaceMetal* surface = AsMetalSurface(m_Device->AllocRenderSurface(true));
        surface->width = width;
        surface->height = height;
        surface->samples = samples;
        surface->dimension = 2;
        surface->flags = flags;
        // The id has to exist before the platform call, which makes the new texture findable under
        // it.
        surface->textureID = m_Device->CreateTextureID();
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // pointer.
        EXPECT_TRUE(m_Device->CreateColorSurfacePlatform(surface, format));
        m_Surfaces.push_back(surface);
        return surface;
    }

    void TearDown() override
    {
        for (RenderSurfaceBase* surface : m_Surfaces)
        {
            // A test may have destroyed a surface already, as the first one does with its plain
            // surface, so this can be the second call for it. Platform resources go first because
            // the next call gives up the surface object.
            m_Device->DestroyRenderSurfacePlatform(surface, 0);
            m_Device->DeallocRenderSurface(surface);
        }
        MetalDrawTest::TearDown();
    }

    // Every surface listed here is deallocated in TearDown, so a test must not deallocate one
    // itself.
    std::vector<RenderSurfaceBase*> m_Surfaces;
};

TEST_F(MetalSurfaceTest, ColorAndDepthSurfacesGetTheirTextures)
{
    RenderSurfaceMetal* plain = NewColorSurface(7, 64, 32, 1, kSurfaceMipMapped | kSurfaceSRGB);
    ASSERT_NE(plain->texture, nullptr);
    EXPECT_EQ(plain->texture->pixelFormat(), mtl::kPixelFormatRGBA8Unorm_sRGB);
    // The larger side decides: 64, 32, 16, 8, 4, 2 and 1 make 7 levels.
    EXPECT_EQ(plain->texture->desc.mipmapLevelCount, 7);
    EXPECT_EQ(plain->secondTexture, nullptr);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(plain->textureID), plain->texture.get());

    RenderSurfaceMetal* multisampled = NewColorSurface(0, 16, 16, 8);
    EXPECT_EQ(multisampled->texture->desc.textureType, mtl::kTextureType2DMultisample);
    // Eight samples were asked for and four are given. The second texture is the single-sample one
    // that the multisampled texture resolves into.
    EXPECT_EQ(multisampled->texture->sampleCount(), 4);
    ASSERT_NE(multisampled->secondTexture, nullptr);
    EXPECT_EQ(multisampled->secondTexture->sampleCount(), 1);
    EXPECT_EQ(multisampled->secondTexture->desc.textureType, mtl::kTextureType2D);

    RenderSurfaceMetal* hosted = NewColorSurface(0, 16, 16, 1, kSurfaceNoStorage);
    EXPECT_EQ(hosted->texture, nullptr);
    // Naming a surface that has no texture must be harmless.
    m_Device->SetRenderSurfaceName(hosted, "Drawable");

    RenderSurfaceMetal* depth = AsMetalSurface(m_Device->AllocRenderSurface(false));
    depth->width = 16;
    depth->height = 16;
    depth->samples = 1;
    depth->dimension = 2;
    m_Surfaces.push_back(depth);
    ASSERT_TRUE(m_Device->CreateDepthSurfacePlatform(depth, 2));
    EXPECT_EQ(depth->texture->pixelFormat(), mtl::kPixelFormatDepth32Float);
    // On a depth surface the second texture holds the stencil, not a resolve target, and it has to
    // receive the name too.
    ASSERT_NE(depth->secondTexture, nullptr);
    EXPECT_EQ(depth->secondTexture->pixelFormat(), mtl::kPixelFormatStencil8);
    m_Device->SetRenderSurfaceName(depth, "Shadow");
    EXPECT_EQ(depth->secondTexture->label, "Shadow");

    // Resolving hands the destination the resolve texture; destroying forgets the id.
    m_Device->ResolveColorSurface(multisampled, plain);
    // The destination takes over the texture itself instead of a copy, and its id must lead to the
    // new texture.
    EXPECT_EQ(plain->texture, multisampled->secondTexture);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(plain->textureID), plain->texture.get());
    // Kept aside so that the lookup after the destruction uses the id the surface had before.
    const int32_t id = plain->textureID;
    m_Device->DestroyRenderSurfacePlatform(plain, 0);
    EXPECT_EQ(plain->texture, nullptr);
    EXPECT_EQ(FindMetalTextureEntry(id), nullptr);
}

TEST_F(MetalSurfaceTest, AReadbackReadsTheTopRowsBottomUpAndThePassThenLoads)
{
    RenderSurfaceMetal* target = NewColorSurface(7, 2, 4); // RGBA8Unorm, H = 4
    FillRows(*target->texture);
    StartFrame();
    SetShaders();
    m_Device->SetRenderTargets(DiscardingTargets(target));
    Draw();
    // Held by reference, because the readback replaces the current command buffer and this one is
    // inspected afterwards.
    mtl::CommandBufferRef before = MetalCurrentCommandBuffer();
    EXPECT_EQ(LastEncoder().pass.colorAttachments[0].loadAction, mtl::kLoadDontCare);

    Image image(2, 2, kTexFormatRGBA32);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, 2, 2, 0, 0));
    EXPECT_TRUE(before->committed);
    EXPECT_EQ(before->waits, 1);
    EXPECT_TRUE(before->renderEncoders.back()->ended);
    EXPECT_EQ(image.GetRowPtr(0)[0], 3) << "the bottom row is Metal's last";
    EXPECT_EQ(image.GetRowPtr(1)[0], 2);
    // Byte 6 is the third byte of the second texel: 2 + 200 = 202 for Metal row 2.
    EXPECT_EQ(image.GetRowPtr(1)[6], 202);

    ASSERT_NE(MetalCurrentCommandBuffer(), before) << "the frame goes on in a new command buffer";
    Draw();
    ASSERT_EQ(Commands().renderEncoders.size(), 1u);
    EXPECT_EQ(LastEncoder().pass.colorAttachments[0].loadAction, mtl::kLoadLoad) << "kept, not discarded";
    // A new encoder starts without state, so the pipeline state must be set again although the
    // device used it just before.
    EXPECT_EQ(LastEncoder().Count("setRenderPipelineState"), 1);

    // A rectangle placed inside a larger image.
    Image larger(4, 4, kTexFormatRGBA32);
    larger.ClearImage(ColorRGBA32(0, 0, 0, 0));
    // Reads one texel at x 1, y 3 and puts it at x 2, y 1. Counted from the bottom of four rows, y
    // 3 is Metal row 4 - 1 - 3 = 0. The texel lands at bytes 8 to 11; as its first byte is 0 like
    // the cleared image, the alpha of 255 is what proves the write, and byte 7 shows the neighbour
    // untouched.
    m_Device->ReadbackImage(larger, 1, 3, 1, 1, 2, 1);
    EXPECT_EQ(larger.GetRowPtr(1)[8], 0) << "Metal row 0";
    EXPECT_EQ(larger.GetRowPtr(1)[11], 255);
    EXPECT_EQ(larger.GetRowPtr(1)[7], 0);
}

TEST_F(MetalSurfaceTest, AMultisampledSurfaceReadsAndGrabsFromItsResolveTexture)
{
    RenderSurfaceMetal* target = NewColorSurface(7, 2, 2, 4);
    // Different bases tell the textures apart: the bottom row reads 11 from the resolve texture
    // and would read 51 from the multisampled one.
    FillRows(*target->texture, 50);
    FillRows(*target->secondTexture, 10);
    StartFrame();
    SetShaders();
    m_Device->SetRenderTargets(DiscardingTargets(target));
    Draw();
    Image image(2, 2, kTexFormatRGBA32);
    m_Device->ReadbackImage(image, 0, 0, 2, 2, 0, 0);
    EXPECT_EQ(image.GetRowPtr(0)[0], 11);

    RenderSurfaceMetal* copy = NewColorSurface(7, 2, 2);
    // The readback ended the encoder, and a grab takes nothing unless one is open.
    Draw();
    m_Device->GrabIntoRenderTexture(copy, nullptr, 0, 0, 2, 2);
    ASSERT_EQ(Commands().blitEncoders.size(), 1u);
    EXPECT_EQ(Commands().blitEncoders[0]->copies[0].source, target->secondTexture);
    EXPECT_EQ(copy->texture->Level(0)[0], 10);
}

TEST_F(MetalSurfaceTest, AGrabBetweenEqualFormatsCopiesOnTheGpuOthersWaitAndConvert)
{
    RenderSurfaceMetal* target = NewColorSurface(7, 4, 4);
    FillRows(*target->texture);
    RenderSurfaceMetal* same = NewColorSurface(7, 2, 2);
    RenderSurfaceMetal* half = NewColorSurface(2, 2, 2); // RGBA16Float
    StartFrame();
    SetShaders();
    m_Device->GrabIntoRenderTexture(same, nullptr, 0, 0, 2, 2);
    EXPECT_TRUE(Commands().blitEncoders.empty()) << "no encoder open: nothing to grab";
    m_Device->SetRenderTargets(DiscardingTargets(target));
    Draw();
    mtl::CommandBufferRef frame = MetalCurrentCommandBuffer();
    m_Device->GrabIntoRenderTexture(same, nullptr, 1, 2, 2, 2);
    // Equal formats need no CPU access, so the copy joins the running command buffer without a
    // commit or a wait.
    EXPECT_EQ(frame->waits, 0);
    EXPECT_FALSE(frame->committed);
    ASSERT_EQ(frame->blitEncoders.size(), 1u);
    const mtl::BlitCommandEncoder::Copy& copy = frame->blitEncoders[0]->copies[0];
    EXPECT_EQ(copy.sourceRegion.x, 1);
    // The region starts at the given y in Metal rows, so the first byte copied is the 2 of row 2.
    EXPECT_EQ(copy.sourceRegion.y, 2);
    EXPECT_EQ(same->texture->Level(0)[0], 2);

    Draw();
    // The blit had to end the render encoder, so this draw opens a second one in the same command
    // buffer and loads what the first one drew.
    EXPECT_EQ(frame->renderEncoders.size(), 2u);
    EXPECT_EQ(frame->renderEncoders[1]->pass.colorAttachments[0].loadAction, mtl::kLoadLoad);
    m_Device->GrabIntoRenderTexture(half, nullptr, 0, 0, 2, 2);
    EXPECT_EQ(frame->waits, 1);
    EXPECT_NE(MetalCurrentCommandBuffer(), frame);
    ASSERT_EQ(half->texture->replaces.size(), 1u);
    // RGBA16Float takes 8 bytes per texel: 2 x 8 = 16 per row and 2 x 16 = 32 for the image.
    EXPECT_EQ(half->texture->replaces[0].bytesPerRow, 16u);
    EXPECT_EQ(half->texture->replaces[0].bytesPerImage, 32u);
    // Metal row 2 (the bottom row of a 2-high grab at y 0 is Metal row 3): 3/255 as a half.
    EXPECT_NE(half->texture->Level(0)[0] | half->texture->Level(0)[1], 0);
}

// Fault mended: the screenshot ends the encoder, so what follows must open a pass of its own.
TEST_F(MetalSurfaceTest, ADrawAfterAScreenshotOpensANewPass)
{
    FillRows(*m_Color.texture);
    StartFrame();
    SetShaders();
    Draw();
    std::vector<uint8_t> rgba(4 * 2 * 4);
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, 4, 2, rgba.data()));
    // BGRA texels {r, r + 100, r + 200, 255} come out as RGBA, bottom row (Metal row 479) first.
    EXPECT_EQ(rgba[0], uint8_t(479 + 200));
    // Byte 2 is blue, which BGRA stores first: 479 wraps to 223. A row is 4 x 4 = 16 bytes, so
    // index 16 + 2 is the blue of the next row up.
    EXPECT_EQ(rgba[2], uint8_t(479));
    EXPECT_EQ(rgba[16 + 2], uint8_t(478));
    Draw();
    // The draw made before the capture is not in this command buffer; the only pass here holds the
    // later draw.
    ASSERT_EQ(Commands().renderEncoders.size(), 1u);
    EXPECT_EQ(LastEncoder().Count("drawPrimitives"), 1);
}

TEST_F(MetalDeviceTest, AQueuedScreenshotWritesThePngTheBackBufferHeld)
{
    // The process id keeps runs that happen at the same time out of each other's folder.
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("radir-metal-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The player loop and screenshot services are global, so the current ones are saved here and
    // put back below.
    const PlayerLoopServices saved = GetPlayerLoopServices();
    PlayerLoopServices loop = saved;
    // The reported screen size sets the size of the shot, which is why the decoded file is 3 by 2.
    loop.screenWidth = [] { return 3.0f; };
    loop.screenHeight = [] { return 2.0f; };
    SetPlayerLoopServices(loop);
    const ScreenshotServices savedShots = GetScreenshotServices();
    InstallScreenshotDeviceServices();
    SetScreenshotFolder(folder.string());
    SetGfxDevice(m_Device);
    // A file system that already exists is used as it is and left in place; only one created here
    // is destroyed.
    const bool createdFileSystem = GetFileSystem() == nullptr;
    if (createdFileSystem)
        CreateFileSystem();
    FillRows(*m_Color.texture);
    StartFrame();
    QueueScreenshot("metal.png", 0);
    CaptureScreenshotIfRequested();
    // The file is complete only once the writer has finished, so it must not be opened earlier.
    WaitForScreenshotWriter();

    std::ifstream file(folder / "metal.png", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    // Global state is restored and the folder removed before the first ASSERT, since a failing
    // ASSERT leaves the test at once and would skip the clean-up.
    SetGfxDevice(nullptr);
    if (createdFileSystem)
        DestroyFileSystem();
    SetScreenshotFolder("");
    SetScreenshotServices(savedShots);
    SetPlayerLoopServices(saved);
    std::filesystem::remove_all(folder);

    PngDecoder decoder;
    decoder.SetMemorySource(bytes.data(), bytes.size());
    ASSERT_EQ(decoder.GetWidth(), 3) << m_Console;
    ASSERT_EQ(decoder.GetHeight(), 2);
    Image image(3, 2, kTexFormatRGBA32);
    decoder.Decode(image.GetImageData(), image.GetRowBytes(), false, kTexFormatRGBA32);
    ASSERT_FALSE(decoder.HasFailed());
    // The file's first row is the top of the screen: Metal row 478 of the 480-row back buffer.
    const uint8_t* top = image.GetRowPtr(0);
    // Red comes from the third BGRA byte: 478 + 200 = 678, which wraps to 166.
    EXPECT_EQ(top[0], uint8_t(478 + 200));
    EXPECT_EQ(top[1], uint8_t(478 + 100));
    EXPECT_EQ(top[2], uint8_t(478));
    EXPECT_EQ(image.GetRowPtr(1)[2], uint8_t(479));
}

TEST_F(MetalDeviceTest, HostHelpersWrapTheHostsTextures)
{
    MetalSurfaceSize size;
    size.width = 320;
    size.height = 240;
    // Nine samples are out of range on purpose: the drawable surface comes out with 1 and the
    // colour surface with 4.
    size.samples = 9;
    size.backBuffer = true;
    RenderSurfaceBase* drawable = MetalCreateBackBufferSurface(true, size);
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->flags, uint32_t(kSurfaceNoStorage));
    EXPECT_EQ(drawable->samples, 1);
    EXPECT_TRUE(drawable->isBackBuffer);
    RenderSurfaceBase* color = MetalInitSurface(nullptr, true, 2, 0, 0, size);
    EXPECT_EQ(color->samples, 4);
    EXPECT_EQ(color->width, 320);
    mtl::TextureRef texture = NewTexture(mtl::kPixelFormatBGRA8Unorm, 320, 240);
    // The new id belongs to the caller, who has to delete it; the surface keeps its id of 0.
    const int32_t id = MetalSetSurfaceTexture(color, texture);
    EXPECT_NE(id, 0);
    EXPECT_EQ(color->textureID, 0) << "the surface is not changed";
    EXPECT_EQ(m_Device->GetNativeTexturePointer(id), texture.get());
    EXPECT_EQ(MetalSetSurfaceTexture(nullptr, nullptr), 0);
    // This test runs on the base fixture, which keeps no list of surfaces, so the id and both
    // surfaces are released by hand.
    m_Device->DeleteTexture(id);
    m_Device->DeallocRenderSurface(drawable);
    m_Device->DeallocRenderSurface(color);
}
