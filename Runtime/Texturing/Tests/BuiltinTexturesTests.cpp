/*
 * Checks the textures the engine generates for itself, by reading them back from the device's
 * builtin slots, the accessors and the CPU pixels. The fixture fixes the device capabilities first
 * and then initialises the built-ins, since the expected defaults and formats depend on them. One
 * test covers names, settings and slot assignments; the other recomputes properties of the
 * generated pixels. Both find textures by following an id through the texture id registry.
 */
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/TextureIdRegistry.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <cstring>

namespace
{
// The built-ins are made once per process, on a device without 3D textures and with R16.
class BuiltinTexturesTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        // Capabilities are set after the base SetUp and before the built-ins are made; otherwise
        // the missing 3D default and the R16 attenuation texture expected below would not be
        // certain.
        GetGraphicsCaps().supports3DTextures = false;
        GetGraphicsCaps().supportsTextureFormat[kTexFormatR16] = true;
        InitializeBuiltinTextures();
    }
};

Texture2D* TextureBehindSlot(int slot)
{
    const int32_t id = GetGfxDevice()->GetBuiltinParams().textures[slot].textureID;
    // Gives null both for an id the registry does not know and for a texture of another class,
    // such as a cubemap.
    return dynamic_cast<Texture2D*>(GetTextureIdRegistry().Find(id));
}

int SetPixelsOfDitherTile(const Texture2D& mask, int tile)
{
    // Tiles lie one after another in memory, 16 one-byte pixels each, so tile 3 starts at byte 48.
    const uint8_t* pixels = mask.GetTextureData()->GetPixels() + tile * 16;
    int set = 0;
    for (int i = 0; i < 16; ++i)
        set += pixels[i] == 255 ? 1 : 0;
    return set;
}
} // namespace

TEST_F(BuiltinTexturesTest, SlotsDefaultsAndAccessors)
{
    ASSERT_NE(GetWhiteTexture(), nullptr);
    EXPECT_STREQ(GetWhiteTexture()->GetName(), "RadirWhite");
    EXPECT_EQ(GetWhiteTexture()->GetHideFlags(), 61);
    EXPECT_EQ(GetWhiteTexture()->GetStoredColorSpace(), 1);
    EXPECT_EQ(GetWhiteTexture()->GetSettings().m_Aniso, 0);
    EXPECT_EQ(GetBlackTextureID(), GetBlackTexture()->GetTextureID());
    EXPECT_EQ(GetBlackCubeTexture()->GetSettings().m_WrapMode, 1);

    const int32_t default2D = GetDefaultTextureID(2);
    ASSERT_NE(default2D, 0);
    EXPECT_STREQ(GetTextureIdRegistry().Find(default2D)->GetName(), "RadirDefault2D");
    // Dimension 5 is answered with the 2D default's id, while its TexEnv two checks below keeps
    // texture id 0.
    EXPECT_EQ(GetDefaultTextureID(5), default2D);
    EXPECT_EQ(GetDefaultTexEnv(5).textureID, 0); // built before the "any" entry
    EXPECT_EQ(GetDefaultTexEnv(2).textureID, default2D);
    EXPECT_EQ(GetDefaultTextureID(3), 0); // no 3D textures on this device
    EXPECT_EQ(GetDefaultTextureID(0), 0);
    EXPECT_STREQ(GetTextureIdRegistry().Find(GetDefaultTextureID(4))->GetName(), "RadirDefaultCube");

    struct Slot
    {
        int slot;
        const char* name;
    };
    // Slots 1 and 14 share the black texture, and 8 and 19 the black cube.
    const Slot slots[] = {{0, "RadirWhite"}, {1, "RadirBlack"}, {2, "RadirRed"}, {4, "RadirGrey"},
        {6, "RadirGrayscaleRamp"}, {7, "RadirNormalMap"}, {8, "RadirBlackCube"}, {14, "RadirBlack"},
        {16, "RadirDitherMask2D"}, {17, "RadirRandomRotation"}, {18, "RadirNHxRoughness"}, {19, "RadirBlackCube"}};
    for (const Slot& s : slots)
    {
        SCOPED_TRACE(s.name);
        Texture* texture = GetTextureIdRegistry().Find(GetGfxDevice()->GetBuiltinParams().textures[s.slot].textureID);
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->GetName(), s.name);
        // The device keeps its own copy of the dimension beside the id, and the two have to agree.
        EXPECT_EQ(GetGfxDevice()->GetBuiltinParams().textures[s.slot].dimension, texture->GetDimension());
    }
    EXPECT_EQ(GetGfxDevice()->GetBuiltinParams().textures[15].textureID, 0);
}

TEST_F(BuiltinTexturesTest, GeneratedPixels)
{
    Texture2D* mask = TextureBehindSlot(16);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetSettings().m_FilterMode, 0);
    // The counts skip 8: tile 7 has 7 pixels set and tile 8 has 9, so that 16 tiles reach from
    // none to all 16 pixels.
    const int expectedSet[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int tile = 0; tile < 16; ++tile)
        EXPECT_EQ(SetPixelsOfDitherTile(*mask, tile), expectedSet[tile]) << "tile " << tile;

    const uint8_t* halo = GetHaloTexture()->GetTextureData()->GetPixels();
    EXPECT_EQ(halo[0], 0);
    // Row 31, column 31 of a 64-pixel-wide image, byte 2015, where the halo is at full brightness.
    EXPECT_EQ(halo[31 * 64 + 31], 255);

    Texture2D* attenuation = GetAttenuationTexture();
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatR16);
    uint16_t first, last;
    // memcpy reads the 16-bit texels without assuming anything about the alignment of the byte
    // array; the last one, texel 1023, starts at byte 2046.
    std::memcpy(&first, attenuation->GetTextureData()->GetPixels(), 2);
    std::memcpy(&last, attenuation->GetTextureData()->GetPixels() + 2 * 1023, 2);
    EXPECT_EQ(first, 65535);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(attenuation->GetSettings().m_WrapMode, 1);

    // The rotation texture is the same on every start: unit vectors from a fixed seed.
    const uint8_t* rotation = TextureBehindSlot(17)->GetTextureData()->GetPixels();
    for (int i = 0; i < 256; ++i)
    {
        // Maps a byte from 0..255 to -1..1. One step is about 0.008, so a stored unit vector
        // misses length 1 slightly, which the 0.03 tolerance allows for.
        const float c = rotation[i * 4] / 127.5f - 1.0f;
        const float s = rotation[i * 4 + 2] / 127.5f - 1.0f;
        EXPECT_NEAR(c * c + s * s, 1.0f, 0.03f);
        EXPECT_EQ(rotation[i * 4], rotation[i * 4 + 3]);
        // The four bytes hold c, -s, s, c. Negating a value mirrors its byte around 127.5, hence
        // 255 minus byte 2, give or take one for rounding.
        EXPECT_NEAR(int(rotation[i * 4 + 1]), 255 - int(rotation[i * 4 + 2]), 1);
    }
}
