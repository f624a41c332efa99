/*
 * Covers what textures share below the concrete types: picking the mip level to upload, sampler
 * settings, shader decode values and the global quality limit. The upload tests call
 * UploadTextureToDevice directly with hand-made pixels, while the settings tests go through a
 * minimal Texture subclass and read the parameters recorded by the device. Anisotropy mode and
 * quality limit are static and outlive a test, so they have to be put back afterwards. The last
 * test joins the parts by changing the limit while a texture is live.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/TextureDecodeValues.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <algorithm>
#include <vector>

namespace
{
class UploadTextureToDeviceTest : public TextureDeviceTest
{
};

// A full RGBA32 chain whose every level is filled with its level number, so the start of the
// upload tells which level came first.
std::vector<uint8_t> MakeLevelTaggedChain(int width, int height, int levels)
{
    std::vector<uint8_t> bytes;
    // A side that reaches 1 stays there while the other still shrinks: 32x8 goes on as 16x4, 8x2,
    // 4x1, 2x1 and 1x1. The levels lie back to back with no spare pixel, so the end of the vector
    // is the end of the last level.
    for (int level = 0; level < levels; ++level)
    {
        const int size = CalculateImageSize(std::max(1, width >> level), std::max(1, height >> level), kTexFormatRGBA32);
        bytes.insert(bytes.end(), size_t(size), uint8_t(level));
    }
    return bytes;
}
} // namespace

TEST_F(UploadTextureToDeviceTest, QualityAndDeviceLimitsSkipTopLevels)
{
    struct Case
    {
        int width, height, levels, limit, maxSize;
        int expectWidth, expectHeight, expectLevels, expectFirstLevel;
    };
    // The limit counts levels to skip, but stops where a side would fall below 8. For 64x64 with
    // limit 5 that leaves three skips, 64 to 32 to 16 to 8, and four of seven levels. The device
    // maximum is applied even with limit 0: 64 has to drop to 16, two levels down.
    const Case cases[] = {
        {32, 32, 6, 2, 4096, 8, 8, 4, 2}, // two levels skipped
        {16, 16, 5, 2, 4096, 8, 8, 4, 1}, // never below 8 pixels: only one
        {32, 8, 6, 2, 4096, 32, 8, 6, 0}, // already 8 high: nothing
        {32, 32, 1, 3, 4096, 32, 32, 1, 0}, // no mips: nothing to skip
        {64, 64, 7, 0, 16, 16, 16, 5, 2}, // the device's maximum skips on
        {64, 64, 7, 5, 4096, 8, 8, 4, 3}, // limit above what 8 pixels allow
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " limit " << c.limit);
        GetGraphicsCaps().maxTextureSize = c.maxSize;
        device().Clear();
        const std::vector<uint8_t> chain = MakeLevelTaggedChain(c.width, c.height, c.levels);
        EXPECT_TRUE(UploadTextureToDevice(7, chain.data(), chain.size(), c.width, c.height, c.levels,
            kTexFormatRGBA32, 3, 0, 0, c.limit, device()));
        ASSERT_EQ(device().uploads.size(), 1u);
        const auto& upload = device().uploads[0];
        EXPECT_EQ(upload.width, c.expectWidth);
        EXPECT_EQ(upload.height, c.expectHeight);
        EXPECT_EQ(upload.mipCount, c.expectLevels);
        ASSERT_FALSE(upload.bytes.empty());
        // The first byte is the number of the level the upload starts with, so it tells whether
        // the data pointer moved along with the size.
        EXPECT_EQ(upload.bytes.front(), c.expectFirstLevel);
        // Skipping moves the start and shortens the size by the same amount, so the end stays
        // where it was.
        EXPECT_EQ(upload.data + upload.size, chain.data() + chain.size()); // to the end, never past
    }
}

TEST_F(UploadTextureToDeviceTest, TooLargeEvenAtItsLastLevelBecomesOneTexel)
{
    GetGraphicsCaps().maxTextureSize = 2048;
    // A single level of 4096x4096 is twice the maximum on each side, and there is no smaller level
    // to fall back on.
    std::vector<uint8_t> pixels(size_t(4096) * 4096 * 4);
    EXPECT_TRUE(UploadTextureToDevice(
        9, pixels.data(), pixels.size(), 4096, 4096, 1, kTexFormatRGBA32, 19, 0, 1, 0, device()));
    ASSERT_EQ(device().uploads.size(), 1u);
    const auto& upload = device().uploads[0];
    // The id, flags and colour space of the request are kept; size, format and pixels are replaced
    // by those of the one-texel substitute. The call still returns true.
    EXPECT_EQ(upload.textureID, 9);
    EXPECT_EQ(upload.width, 1);
    EXPECT_EQ(upload.height, 1);
    EXPECT_EQ(upload.format, kTexFormatARGB32);
    EXPECT_EQ(upload.flags, 19u);
    EXPECT_EQ(upload.colorSpace, 1);
    EXPECT_EQ(upload.bytes, (std::vector<uint8_t> {255, 128, 128, 255}));
}

namespace
{
// A concrete texture for the base class's own behaviour.
class PlainTexture : public Texture
{
public:
    PlainTexture()
        : Texture(kMemBaseObject, kCreateObjectDefault)
    {
    }
    int GetDimension() const override { return 2; }
    int GetDataWidth() const override { return 4; }
    int GetDataHeight() const override { return 4; }
    void UnloadFromGfxDevice(bool) override { }
    void UploadToGfxDevice() override { }
    bool ExtractImage(ImageReference&, int) const override { return false; }
};

class TextureSettingsTest : public TextureDeviceTest
{
protected:
    // The mode is static in Texture, so without this the last row of a test would change the
    // sampling in those that follow.
    void TearDown() override
    {
        Texture::SetAnisotropicFilteringMode(1, true);
        TextureDeviceTest::TearDown();
    }
};
} // namespace

TEST_F(TextureSettingsTest, EffectiveAnisotropyFollowsFilterAndGlobalMode)
{
    struct Case
    {
        int mode, filter, aniso, expected;
    };
    // The columns are global mode, filter mode, the texture's own level and the result. The order
    // of the rules shows in the third row: a level of 0 wins over forcing, which would otherwise
    // give 9 as in the row above.
    const Case cases[] = {
        {1, 0, 4, 1}, // point filtering never goes anisotropic
        {2, 1, 1, 9}, // forced mode lifts every filtered texture
        {2, 1, 0, 1}, // 0 switches it off even then
        {1, 2, 32, 16}, // capped by the mode's maximum
        {0, 1, 8, 1}, // disabled mode
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " filter " << c.filter << " aniso " << c.aniso);
        Texture::SetAnisotropicFilteringMode(c.mode, false);
        GLTextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_Aniso = c.aniso;
        EXPECT_EQ(settings.GetEffectiveAniso(), c.expected);
    }
}

TEST_F(TextureSettingsTest, OutOfRangeGlobalLimitsAreLoggedAndKept)
{
    LogMessageCapture messages;
    // Both limits are out of range, and each one is reported separately.
    Texture::SetGlobalAnisoLimits(0, 32);
    EXPECT_EQ(messages.Count("gUserMinAniso < 1"), 1);
    EXPECT_EQ(messages.Count("gUserMaxAniso > 16"), 1);
    GLTextureSettings settings;
    settings.m_Aniso = 20;
    // With the maximum held at 16 this would give 16. Getting 20 back shows that 32 was really
    // stored.
    EXPECT_EQ(settings.GetEffectiveAniso(), 20);
}

TEST_F(TextureSettingsTest, SettersApplyOnlyChangedValuesAndConsistencyClamps)
{
    PlainTexture texture;
    texture.SetFilterMode(2);
    texture.SetFilterMode(2);
    texture.SetWrapMode(0); // the default: nothing to apply
    // Three setter calls leave one record: the first changes the filter mode, the second repeats
    // it and the third sets the value already there.
    ASSERT_EQ(device().params.size(), 1u);
    EXPECT_EQ(device().params[0].textureID, texture.GetTextureID());
    EXPECT_EQ(device().params[0].settings.filterMode, 2);
    EXPECT_EQ(device().params[0].settings.compareMode, 2);

    // Written straight into the settings, past the setters, as loaded data could be.
    // CheckConsistency brings each value to the nearest end of its range, 7 down to 2 and -3 up to
    // 0.
    texture.GetSettings().m_FilterMode = 7;
    texture.GetSettings().m_WrapMode = -3;
    texture.CheckConsistency();
    EXPECT_EQ(texture.GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture.GetSettings().m_WrapMode, 0);
}

TEST_F(TextureSettingsTest, NativePointerIsTheDevicesHandleOfTheTexturesId)
{
    PlainTexture texture;
    EXPECT_EQ(texture.GetNativeTexturePtr(), device().GetNativeTexturePointer(texture.GetTextureID()));
    EXPECT_NE(texture.GetNativeTexturePtr(), nullptr);
}

// A plain TEST without the device fixture, since these functions only compute from their
// arguments.
TEST(TextureDecodeValues, ByUsageModeAndColorSpace)
{
    struct Case
    {
        int mode, linear;
        Vector4f expected;
    };
    // Where linear changes the multiplier, it is raised to the power 2.2: 5 becomes 5^2.2 = 34.493
    // in modes 2 and 5, and mode 7 has 2^2.2 = 4.595. Mode 4 is the one with a z other than 0.
    const Case cases[] = {
        {0, 0, {1, 0.01f, 0, 0}},
        {0, 1, {1, 0.01f, 0, 0}},
        {1, 0, {2, 0.01f, 0, 0}},
        {7, 1, {4.5947938f, 0.01f, 0, 0}},
        {2, 0, {5, 1, 0, 0}},
        {2, 1, {34.493244f, 2.2f, 0, 0}},
        {5, 1, {34.493244f, 2.2f, 0, 0}},
        {4, 1, {2, 0.01f, -1, 0}},
        {3, 0, {1, 0.01f, 0, 0}},
        {6, 1, {1, 0.01f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " linear " << c.linear);
        const Vector4f value = GetTextureDecodeValues(c.mode, c.linear);
        EXPECT_FLOAT_EQ(value.x, c.expected.x);
        EXPECT_FLOAT_EQ(value.y, c.expected.y);
        EXPECT_FLOAT_EQ(value.z, c.expected.z);
        EXPECT_EQ(value.w, 0.0f);
        // Intensity 1 changes nothing.
        const Vector4f scaled = GetTextureDecodeValuesScaled(c.mode, c.linear, 1.0f);
        // Compared with a tolerance, because the scaled multiplier may pass through a colour curve
        // that does not return exactly 1 for 1.
        EXPECT_NEAR(scaled.x, value.x, 1e-4f);
        EXPECT_FLOAT_EQ(scaled.y, value.y);
    }
    // Half intensity takes a different path in each mode. In mode 7 it is raised to 2.2 too, so (2
    // * 0.5)^2.2 = 1; in mode 2 without linear it is a plain product, 5 * 0.5 = 2.5; in mode 0
    // with linear, 0.5 goes through the sRGB curve to about 0.214.
    EXPECT_FLOAT_EQ(GetTextureDecodeValuesScaled(7, 1, 0.5f).x, 1.0f);
    EXPECT_FLOAT_EQ(GetTextureDecodeValuesScaled(2, 0, 0.5f).x, 2.5f);
    EXPECT_NEAR(GetTextureDecodeValuesScaled(0, 1, 0.5f).x, 0.21404f, 1e-4f);
}

namespace
{
// Counts one id alone, so deletions of other textures do not disturb the check, and a double
// deletion would show as 2.
int CountFor(const std::vector<int32_t>& ids, int32_t id)
{
    return int(std::count(ids.begin(), ids.end(), id));
}
} // namespace

TEST_F(TextureSettingsTest, QualityLevelLimitReloadsLiveTextures)
{
    // Created through the object system rather than on the stack, so it has to be ended with
    // DestroyObjectNow at the bottom.
    auto* texture = static_cast<Texture2D*>(Object::CreateByClassID(28, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, -1, nullptr));
    texture->UploadTexture(false);
    const int32_t id = texture->GetTextureID();

    // The quality level reaches textures through the hook the registration installed.
    ASSERT_NE(GetQualitySettingsAppliers().setTextureQualityLimit, nullptr);
    // Forgets the first upload, so that whatever is found below comes from the reload.
    device().Clear();
    GetQualitySettingsAppliers().setTextureQualityLimit(1);
    EXPECT_EQ(CountFor(device().deleted, id), 1);
    // Looks up the upload by id, because a reload may involve other textures as well. The pointer
    // leads into the device's list and is valid only until that list changes, so it is fetched
    // anew for each check.
    auto uploadOf = [&]() -> const TextureRecordingDevice::Upload* {
        for (const auto& upload : device().uploads)
            if (upload.textureID == id)
                return &upload;
        return nullptr;
    };
    ASSERT_NE(uploadOf(), nullptr);
    // Limit 1 skips the 64x64 level and starts at 32x32.
    EXPECT_EQ(uploadOf()->width, 32);
    // The mask leaves out further bits such as the one for readable. Since the old device texture
    // was deleted, the upload has to count as new.
    EXPECT_EQ(uploadOf()->flags & 3u, 3u); // a full upload

    // Without reload the limit is only stored; the same limit again does nothing.
    device().Clear();
    Texture::SetTextureQualityLimit(2, false);
    // Asks for a reload, but 2 is already stored from the line before, so there is no change to
    // act on.
    Texture::SetTextureQualityLimit(2, true);
    EXPECT_TRUE(device().uploads.empty());
    EXPECT_EQ(Texture::GetTextureQualityLimit(), 2);
    // Puts the static limit back to 0, so that later tests upload from their top level.
    Texture::SetTextureQualityLimit(0, false);
    DestroyObjectNow(texture);
}
