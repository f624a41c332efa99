#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Device/Metal/MetalTextureEntryPool.h"
#include "Runtime/Device/Metal/Tests/MetalDrawFixture.h"
#include "Runtime/Image/TextureFormat.h"

#include <vector>

namespace
{
// Gives null both when the id has no entry and when its entry holds no texture. The pointer is
// borrowed from the entry, so look it up again after an upload that may replace the texture.
mtl::Texture* TextureOf(int32_t id)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    return entry != nullptr ? entry->texture.get() : nullptr;
}

// As the tests below show, filter 0 is nearest and 2 is linear with linear mips; wrap 0 repeats
// and 1 clamps to the edge.
GfxSamplerSettings Sampler(int filter, int wrap, int aniso)
{
    GfxSamplerSettings settings;
    settings.filterMode = filter;
    settings.wrapMode = wrap;
    settings.anisoLevel = aniso;
    return settings;
}
} // namespace

TEST_F(MetalDeviceTest, RGB24IsStoredAsRGBA8AndConvertedBeforeUpload)
{
    const int32_t id = m_Device->CreateTextureID();
    // Twelve distinct bytes, so a swapped channel or a shifted texel would show in the comparison.
    const uint8_t texels[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    m_Device->UploadTexture2D(id, 2, texels, sizeof(texels), 2, 2, kTexFormatRGB24, 1, 0, 0);
    mtl::Texture* texture = TextureOf(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelFormat(), mtl::kPixelFormatRGBA8Unorm);
    ASSERT_EQ(texture->replaces.size(), 1u);
    // Two texels of four bytes make a row of 8 bytes, although the source row has only 6.
    EXPECT_EQ(texture->replaces[0].bytesPerRow, 8u);
    // The conversion inserts an alpha of 255 after every third byte, which turns 12 bytes into 16.
    const std::vector<uint8_t> expected = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
    EXPECT_EQ(texture->Level(0), expected);

    // Comparing pointers shows that a second upload of the same size and format writes into the
    // existing texture.
    m_Device->UploadTexture2D(id, 2, texels, sizeof(texels), 2, 2, kTexFormatRGB24, 1, 0, 0);
    EXPECT_EQ(TextureOf(id), texture) << "the same shape keeps its texture";
    const int32_t srgb = m_Device->CreateTextureID();
    // The last argument alone differs from the uploads above, and it selects the sRGB variant of
    // the same pixel format.
    m_Device->UploadTexture2D(srgb, 2, texels, sizeof(texels), 2, 2, kTexFormatRGB24, 1, 0, 1);
    EXPECT_EQ(TextureOf(srgb)->pixelFormat(), mtl::kPixelFormatRGBA8Unorm_sRGB);
    m_Device->DeleteTexture(id);
    m_Device->DeleteTexture(srgb);
    // Deleting the texture removes its entry as well, so a later lookup by the id finds nothing.
    EXPECT_EQ(FindMetalTextureEntry(id), nullptr);
}

TEST_F(MetalDeviceTest, PVRTCUploadsPassNoRowSizesAndStopAtTheirBlockSize)
{
    const int32_t id = m_Device->CreateTextureID();
    // 32, 16, 8, 4, 2 and 1 texels square: only the levels of at least 8 texels are stored.
    const size_t bytes = size_t(CalculateMipChainSize(32, 32, kTexFormatPVRTC_RGB_4BPP, 6));
    // The data covers the full six-level chain, so the stop at three levels comes from the block
    // size and not from missing bytes.
    const std::vector<uint8_t> data(bytes, 0x5A);
    m_Device->UploadTexture2D(id, 2, data.data(), data.size(), 32, 32, kTexFormatPVRTC_RGB_4BPP, 6, 0, 0);
    mtl::Texture* texture = TextureOf(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelFormat(), mtl::kPixelFormatPVRTC_RGB_4BPP);
    EXPECT_EQ(texture->desc.mipmapLevelCount, 3);
    ASSERT_EQ(texture->replaces.size(), 3u);
    for (const mtl::Texture::Replace& replace : texture->replaces)
    {
        // Metal expects zero for both sizes with PVRTC data, because its blocks are not laid out
        // in rows.
        EXPECT_EQ(replace.bytesPerRow, 0u);
        EXPECT_EQ(replace.bytesPerImage, 0u);
    }
    // Uploads run from the largest level down: 32, 16, then 8 as the third and last.
    EXPECT_EQ(texture->replaces[2].region.width, 8);
    m_Device->DeleteTexture(id);
}

TEST_F(MetalDeviceTest, AFormatTheGpuLacksIsDecompressedIntoRGBA8)
{
    const int32_t id = m_Device->CreateTextureID();
    const std::vector<uint8_t> block(8, 0); // one ETC1 block of 4 x 4 texels
    m_Device->UploadTexture2D(id, 2, block.data(), block.size(), 4, 4, kTexFormatETC1_RGB, 1, 0, 0);
    ASSERT_NE(TextureOf(id), nullptr);
    EXPECT_EQ(TextureOf(id)->pixelFormat(), mtl::kPixelFormatRGBA8Unorm);
    // The size follows the decompressed form: 4 texels of 4 bytes give 16 bytes a row, while the
    // source block is only 8 bytes in total.
    EXPECT_EQ(TextureOf(id)->replaces[0].bytesPerRow, 16u);
    // The fallback also leaves a message, which arrives here through the fixture's console
    // handler.
    EXPECT_NE(m_Console.find("ETC texture format is not supported"), std::string::npos) << m_Console;
    m_Device->DeleteTexture(id);
}

TEST_F(MetalDeviceTest, CubesUploadSixFacesAsSlices)
{
    const int32_t id = m_Device->CreateTextureID();
    // Six faces of 4 x 4 texels at 4 bytes are 384 bytes, 64 for each face.
    std::vector<uint8_t> faces(6 * 4 * 4 * 4);
    // Face n is filled with the value n + 1, so a byte read back tells which face it came from.
    for (int face = 0; face < 6; ++face)
        std::fill(faces.begin() + face * 64, faces.begin() + (face + 1) * 64, uint8_t(face + 1));
    m_Device->UploadTextureCube(id, faces.data(), faces.size(), 64, 4, kTexFormatRGBA32, 1, 0, 0);
    mtl::Texture* texture = TextureOf(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->desc.textureType, mtl::kTextureTypeCube);
    ASSERT_EQ(texture->replaces.size(), 6u);
    EXPECT_EQ(texture->replaces[5].slice, 5);
    // Slice 5 must begin with 6; another value would mean the faces were sliced at the wrong
    // offset or in the wrong order.
    EXPECT_EQ(texture->Level(0, 5)[0], 6);
    m_Device->DeleteTexture(id);
}

// Faults mended: data shorter than the texture is refused; a new shape gets a new texture.
TEST_F(MetalDeviceTest, ShortDataIsRefusedAndAnotherShapeMakesANewTexture)
{
    const int32_t id = m_Device->CreateTextureID();
    const std::vector<uint8_t> small(4 * 4 * 4, 9);
    // 63 bytes are offered where 4 x 4 texels of 4 bytes need 64. The upload is refused before an
    // entry exists, so the id can still be used by the next call.
    m_Device->UploadTexture2D(id, 2, small.data(), small.size() - 1, 4, 4, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(FindMetalTextureEntry(id), nullptr);
    m_Device->UploadTexture2D(id, 2, small.data(), small.size(), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    mtl::Texture* first = TextureOf(id);
    ASSERT_NE(first, nullptr);
    const std::vector<uint8_t> large(8 * 8 * 4, 3);
    m_Device->UploadTexture2D(id, 2, large.data(), large.size(), 8, 8, kTexFormatRGBA32, 1, 0, 0);
    ASSERT_NE(TextureOf(id), nullptr);
    // The texture is looked up again after the change of shape, because the pointer taken before
    // it may no longer be the entry's texture.
    EXPECT_EQ(TextureOf(id)->width(), 8);
    EXPECT_EQ(TextureOf(id)->Level(0).size(), large.size());

    // Sub-images: written at their place, refused when short or outside.
    const uint8_t texel[4] = {1, 2, 3, 4};
    // The last texel of the 8 x 8 level is the furthest place still inside it. Its fourth byte is
    // at (7 * 8 + 7) * 4 + 3 = 255, the end of the 256 bytes.
    m_Device->UploadTextureSubData2D(id, texel, 4, 0, 7, 7, 1, 1, kTexFormatRGBA32, 0);
    EXPECT_EQ(TextureOf(id)->Level(0)[(7 * 8 + 7) * 4 + 3], 4);
    // The count is taken after the accepted write, so either refused call below would raise it if
    // it reached the texture.
    const size_t replaces = TextureOf(id)->replaces.size();
    // Three bytes are too few for one 4-byte texel.
    m_Device->UploadTextureSubData2D(id, texel, 3, 0, 0, 0, 1, 1, kTexFormatRGBA32, 0);
    // Column 8 is one past the last column, 7, of the 8-texel row.
    m_Device->UploadTextureSubData2D(id, texel, 4, 0, 8, 0, 1, 1, kTexFormatRGBA32, 0);
    EXPECT_EQ(TextureOf(id)->replaces.size(), replaces);
    m_Device->DeleteTexture(id);
}

TEST_F(MetalDeviceTest, SamplersAreTranslatedCachedAndLabelled)
{
    const int32_t id = m_Device->CreateTextureID();
    const std::vector<uint8_t> data(4 * 4 * 4);
    m_Device->UploadTexture2D(id, 2, data.data(), data.size(), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    m_Device->SetTextureParams(id, 2, Sampler(2, 0, 32));
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    ASSERT_NE(entry, nullptr);
    const mtl::SamplerStateRef& sampler = m_Device->GetSamplerState(entry->SamplerKey());
    EXPECT_EQ(sampler->desc.mipFilter, mtl::kSamplerMipFilterLinear);
    EXPECT_EQ(sampler->desc.minFilter, mtl::kSamplerFilterLinear);
    // The requested 32 is lowered to 16, the highest anisotropy Metal accepts.
    EXPECT_EQ(sampler->desc.maxAnisotropy, 16);
    EXPECT_EQ(sampler->desc.sAddressMode, mtl::kAddressRepeat);
    // The label is built from the filter and wrap values; the anisotropy does not appear in it.
    EXPECT_EQ(sampler->desc.label, "Sampler_flt2_wrap0");
    // Asking again with an unchanged key must return the same object and leave the device's
    // creation count where it was.
    const int made = m_Metal->samplerStatesMade;
    EXPECT_EQ(m_Device->GetSamplerState(entry->SamplerKey()).get(), sampler.get());
    EXPECT_EQ(m_Metal->samplerStatesMade, made);

    m_Device->SetTextureParams(id, 2, Sampler(0, 1, 0));
    // The key is read from the entry again, since it follows the parameters that were just
    // changed.
    const mtl::SamplerStateRef& point = m_Device->GetSamplerState(entry->SamplerKey());
    EXPECT_EQ(point->desc.minFilter, mtl::kSamplerFilterNearest);
    EXPECT_EQ(point->desc.mipFilter, mtl::kSamplerMipFilterNearest);
    EXPECT_EQ(point->desc.tAddressMode, mtl::kAddressClampToEdge);
    // The requested 0 is raised to 1, the lowest value Metal accepts.
    EXPECT_EQ(point->desc.maxAnisotropy, 1);
    EXPECT_EQ(point->desc.label, "Sampler_flt0_wrap1");
    m_Device->DeleteTexture(id);
}

TEST(MetalTextureEntryPool, The256thEntryOpensASecondBlockAndFreedSlotsAreReused)
{
    MetalTextureEntryPool pool;
    std::vector<MetalTextureEntry*> entries;
    // One block hands out 255 entries, so this loop fills the first block exactly and the next
    // allocation has to open another.
    for (int i = 0; i < 255; ++i)
        entries.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetBlockCount(), 1);
    entries.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetBlockCount(), 2);
    MetalTextureEntry* freed = entries[17];
    // The entry gets a texture so that the last checks can show that a reused slot comes back
    // without its old contents.
    freed->texture = std::make_shared<mtl::Texture>(mtl::TextureDescriptor());
    pool.Free(freed);
    // The second block has handed out 1 of its 255 entries, so 254 allocations are served from it
    // before the pool turns back to the first block.
    for (int i = 0; i < 254; ++i) // the rest of the second block, which it allocated from last
        EXPECT_NE(pool.Allocate(), freed);
    EXPECT_EQ(pool.Allocate(), freed) << "the first block's free slot before a third block";
    EXPECT_EQ(freed->texture, nullptr);
    EXPECT_EQ(pool.GetBlockCount(), 2);
}

TEST_F(MetalDrawTest, TexturesBindWithTheirSamplersAndAWrapChangeWaitsForARebind)
{
    const int32_t id = m_Device->CreateTextureID();
    const std::vector<uint8_t> data(4 * 4 * 4);
    m_Device->UploadTexture2D(id, 2, data.data(), data.size(), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    m_Device->SetTextureParams(id, 2, Sampler(1, 0, 1));
    StartFrame();
    SetShaders();
    // The draw comes before the binding so that an encoder is open. The bindings below are then
    // recorded at once, without another draw.
    Draw();
    GfxTextureBinding binding {3, 3, id};
    m_Device->SetTextures(kShaderStageFragment, 1, &binding);
    mtl::RenderCommandEncoder& encoder = LastEncoder();
    ASSERT_EQ(encoder.Count("setFragmentTexture"), 1);
    EXPECT_EQ(encoder.CallsNamed("setFragmentTexture")[0].object, TextureOf(id));
    EXPECT_EQ(encoder.CallsNamed("setFragmentTexture")[0].values[0], 3);
    const auto samplers = encoder.CallsNamed("setFragmentSamplerState");
    ASSERT_EQ(samplers.size(), 1u);
    const mtl::SamplerState* repeat = static_cast<const mtl::SamplerState*>(samplers[0].object);
    EXPECT_EQ(repeat->desc.sAddressMode, mtl::kAddressRepeat);

    // Still bound at the same unit: the new wrap mode waits.
    m_Device->SetTextureParams(id, 2, Sampler(1, 1, 1));
    m_Device->SetTextures(kShaderStageFragment, 1, &binding);
    Draw();
    EXPECT_EQ(encoder.Count("setFragmentSamplerState"), 1);
    // Forgetting the tracked state makes the next draw bind the texture again, and that is when
    // the clamping sampler is picked up.
    m_Device->InvalidateState();
    Draw();
    ASSERT_EQ(encoder.Count("setFragmentSamplerState"), 2);
    const mtl::SamplerState* clamp
        = static_cast<const mtl::SamplerState*>(encoder.CallsNamed("setFragmentSamplerState")[1].object);
    EXPECT_EQ(clamp->desc.sAddressMode, mtl::kAddressClampToEdge);

    // The first two numbers differ here, so the check below shows that the sampler index comes
    // from the second one.
    GfxTextureBinding vertex {0, 1, id};
    m_Device->SetTextures(kShaderStageVertex, 1, &vertex);
    EXPECT_EQ(encoder.Count("setVertexTexture"), 1);
    EXPECT_EQ(encoder.CallsNamed("setVertexSamplerState")[0].values[0], 1);
    m_Device->DeleteTexture(id);
}

TEST_F(MetalDrawTest, ATextureMetalCannotMakeLeavesNoEntryAndBindsNothing)
{
    const int32_t id = m_Device->CreateTextureID();
    const std::vector<uint8_t> data(4 * 4 * 4);
    // Creation fails only during this one upload; the flag is cleared before the frame starts so
    // that nothing else is affected.
    m_Metal->failTextures = true;
    m_Device->UploadTexture2D(id, 2, data.data(), data.size(), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    m_Metal->failTextures = false;
    EXPECT_EQ(FindMetalTextureEntry(id), nullptr);
    StartFrame();
    SetShaders();
    Draw();
    GfxTextureBinding binding {0, 0, id};
    m_Device->SetTextures(kShaderStageFragment, 1, &binding);
    // The direct bind reports the missing entry by returning false, and the encoder has no texture
    // call recorded afterwards.
    EXPECT_FALSE(MetalBindTexture(kShaderStageFragment, 0, 0, id));
    EXPECT_EQ(LastEncoder().Count("setFragmentTexture"), 0);
    // Unknown ids are ignored everywhere.
    m_Device->SetTextureParams(id, 2, Sampler(2, 1, 4));
    m_Device->SetTextureName(id, "none");
    m_Device->UploadTextureSubData2D(id, data.data(), data.size(), 0, 0, 0, 1, 1, kTexFormatRGBA32, 0);
    m_Device->DeleteTexture(id);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(id), nullptr);
}

TEST_F(MetalDeviceTest, NativeTexturesAreRegisteredNamedAndForgotten)
{
    const int32_t id = m_Device->CreateTextureID();
    mtl::TextureRef native = NewTexture(mtl::kPixelFormatBGRA8Unorm, 16, 16);
    m_Device->RegisterNativeTexture(id, native.get());
    EXPECT_EQ(m_Device->GetNativeTexturePointer(id), native.get());
    // The count goes from 1 to 2 although registration was given a raw pointer, so the texture
    // would outlive the caller's own reference.
    EXPECT_EQ(native.use_count(), 2) << "the entry holds a strong reference";
    m_Device->SetTextureName(id, "Plugin");
    // Naming the id sets the label on the caller's texture object itself, not on a copy.
    EXPECT_EQ(native->label, "Plugin");
    m_Device->UnregisterNativeTexture(id);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(id), nullptr);
    // Unregistering drops the entry's reference and leaves the caller as the sole owner.
    EXPECT_EQ(native.use_count(), 1);
}
