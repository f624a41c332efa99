/*
 * Covers the sheet that stores a material's floats, vectors, matrices and textures, and the pass
 * context that holds such a sheet together with keywords. Properties are grouped by kind in index
 * order, while their values sit at separate offsets; Find methods return offsets, and the ByIndex,
 * name and flag accessors take positions. Setting a texture also maintains companion vectors for
 * scale, texel size and HDR decoding. Colour conversion depends on a global colour space, and
 * flattened sheets are read in place, so the lifetime of guards and blocks matters in these tests.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
int32_t PropertyID(const char* name)
{
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, name);
    return id;
}

// Runs a test body in linear colour space and restores gamma afterwards.
class LinearColorSpace
{
public:
    // The setting is global, so it is undone in the destructor, which also runs when a failed
    // ASSERT leaves the test early.
    LinearColorSpace() { SetShaderColorSpace(1); }
    ~LinearColorSpace() { SetShaderColorSpace(0); }
};

void ExpectVector(const Vector4f& actual, const Vector4f& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
    EXPECT_FLOAT_EQ(actual.w, expected.w) << what;
}
} // namespace

TEST(ShaderPropertySheet, AddingAFloatAfterVectorsKeepsEveryValueOffset)
{
    ShaderPropertySheet sheet(kMemShader);
    const int32_t color = PropertyID("_Color");
    const int32_t tint = PropertyID("_Tint");
    const int32_t glossiness = PropertyID("_Glossiness");
    sheet.SetVector(color, Vector4f(1, 2, 3, 4), false);
    sheet.SetVector(tint, Vector4f(5, 6, 7, 8), false);
    sheet.SetMatrix(PropertyID("_Matrix"), Matrix4x4f());
    // Taken before the float is added: the float range comes first, so the insertion moves both
    // vectors up one position, yet their offsets must not change.
    const int colorOffset = sheet.FindVector(color);
    const int tintOffset = sheet.FindVector(tint);

    sheet.SetFloat(glossiness, false, 0.25f);
    // Neighbouring bounds enclose one kind: floats are [0, 1), vectors [1, 3) and matrices [3, 4),
    // and the remaining ranges are empty.
    const int expectedBounds[] = {0, 1, 3, 4, 4, 4};
    for (int bound = 0; bound < 6; ++bound)
        EXPECT_EQ(sheet.GetRangeBound(bound), expectedBounds[bound]) << bound;
    EXPECT_EQ(sheet.GetPropertyName(0), glossiness) << "inserted at the end of the float range";
    EXPECT_EQ(sheet.FindVector(color), colorOffset);
    EXPECT_EQ(sheet.FindVector(tint), tintOffset);
    ExpectVector(sheet.GetVector(tintOffset), Vector4f(5, 6, 7, 8), "tint");
    EXPECT_FLOAT_EQ(sheet.GetFloat(sheet.FindFloat(glossiness)), 0.25f);
    EXPECT_EQ(sheet.FindFloat(color), -1) << "lookups search one kind";
    EXPECT_TRUE(sheet.HasProperty(color));
}

TEST(ShaderPropertySheet, ColoursAreStoredInTheActiveSpaceAndTheColourBitSticks)
{
    const int32_t id = PropertyID("_Cutoff");
    const int32_t vectorID = PropertyID("_EmissionColor");
    {
        // The inner block ends the guard's life before the gamma sheet below is filled.
        LinearColorSpace linear;
        ShaderPropertySheet sheet(kMemShader);
        sheet.SetFloat(id, true, 0.5f);
        // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
        EXPECT_NEAR(sheet.GetFloat(sheet.FindFloat(id)), 0.214f, 0.001f);
        sheet.SetFloat(id, false, 0.5f);
        EXPECT_NEAR(sheet.GetFloat(sheet.FindFloat(id)), 0.214f, 0.001f) << "the colour bit is never cleared";
        // Reading by index converts back to gamma, whereas reading by offset returns the stored
        // linear number.
        EXPECT_NEAR(sheet.GetFloatByIndex(0), 0.5f, 1e-5f);

        sheet.SetVector(vectorID, Vector4f(0.5f, 1.0f, 2.0f, 0.5f), true);
        const Vector4f stored = sheet.GetVector(sheet.FindVector(vectorID));
        EXPECT_NEAR(stored.x, 0.214f, 0.001f);
        EXPECT_FLOAT_EQ(stored.y, 1.0f);
        // Above 1 the expected conversion is a plain power, 2^2.2 = 4.595; the sRGB curve would
        // give about 4.95.
        EXPECT_NEAR(stored.z, 4.595f, 0.001f);
        EXPECT_FLOAT_EQ(stored.w, 0.5f) << "alpha is never converted";
        // Position 1, because the single float occupies position 0.
        const Vector4f back = sheet.GetVectorByIndex(1);
        EXPECT_NEAR(back.x, 0.5f, 1e-5f);
        EXPECT_NEAR(back.z, 2.0f, 1e-4f);

        sheet.SetVectorComponent(vectorID, 3, Vector4f(), false, 0.5f);
        EXPECT_FLOAT_EQ(sheet.GetVector(sheet.FindVector(vectorID)).w, 0.5f);
        // The colour argument is false, but the property was marked as a colour earlier, so x is
        // converted. Component 3, set just above, is alpha and stays as given.
        sheet.SetVectorComponent(vectorID, 0, Vector4f(), false, 0.5f);
        EXPECT_NEAR(sheet.GetVector(sheet.FindVector(vectorID)).x, 0.214f, 0.001f);
    }
    ShaderPropertySheet gamma(kMemShader);
    gamma.SetFloat(id, true, 0.5f);
    EXPECT_FLOAT_EQ(gamma.GetFloat(gamma.FindFloat(id)), 0.5f);
}

TEST(ShaderPropertySheet, ScaleOffsetSnapsNearIdentityValues)
{
    struct Case
    {
        Vector4f given; // scale x, y, offset x, y
        Vector4f stored;
    };
    // Scale and offset are judged as separate pairs, and a pair snaps only if both its numbers are
    // close. In the second row the 2 keeps 1.0000005 and the 3 keeps 0.0000004; in the third the
    // offset snaps although the scale does not.
    const Case cases[] = {
        {{1.0000005f, 1, 0.0000004f, -0.0000009f}, {1, 1, 0, 0}},
        {{1.0000005f, 2, 0.0000004f, 3}, {1.0000005f, 2, 0.0000004f, 3}},
        {{2, 3, 0.0000004f, -0.0000009f}, {2, 3, 0, 0}},
    };
    const int32_t id = PropertyID("_DetailTex");
    for (const Case& c : cases)
    {
        ShaderPropertySheet sheet(kMemShader);
        sheet.SetTextureScaleOffset(id, c.given.x, c.given.y, c.given.z, c.given.w);
        const TexEnvData slot = sheet.GetTexEnvData(sheet.FindTexture(id));
        // The slot stores the value offset of its companion vector, so GetVector takes it
        // directly.
        ExpectVector(sheet.GetVector(slot.scaleOffsetIndex), c.stored, "_ST");
    }
    ShaderPropertySheet sheet(kMemShader);
    // On an empty sheet the other components come from the identity (1, 1, 0, 0); component 2 is
    // the x offset.
    sheet.SetTextureScaleOffsetComponent(id, 2, 0.5f);
    ExpectVector(sheet.GetVector(sheet.FindVector(PropertyID("_DetailTex_ST"))), Vector4f(1, 1, 0.5f, 0), "component");
}

TEST(ShaderPropertySheet, TexturesGetDerivedCompanions)
{
    ShaderPropertySheet sheet(kMemShader);
    const int32_t id = PropertyID("_MainTex");
    // A null texture still creates the slot and its companions, which then hold neutral values.
    sheet.SetTexture(id, nullptr);
    const struct
    {
        const char* name;
        Vector4f value;
    } companions[] = {
        {"_MainTex_ST", {1, 1, 0, 0}},
        {"_MainTex_TexelSize", {1, 1, 1, 1}},
        {"_MainTex_HDR", {1, 0.01f, 0, 0}},
    };
    for (const auto& companion : companions)
    {
        const int32_t companionID = PropertyID(companion.name);
        int index = -1;
        // Flags are read by position and FindVector returns an offset, so the vector range is
        // searched by name.
        for (int i = sheet.GetRangeBound(1); i < sheet.GetRangeBound(2); ++i)
            index = sheet.GetPropertyName(i) == companionID ? i : index;
        ASSERT_GE(index, 0) << companion.name;
        EXPECT_EQ(sheet.GetPropertyFlags(index), kShaderPropFlagDerived) << companion.name;
        ExpectVector(sheet.GetVector(sheet.GetValueOffset(index)), companion.value, companion.name);
    }

    ShaderTextureInfo texture;
    texture.textureID = 42;
    texture.dimension = kTexDim2D;
    // The layout is 1 / width, 1 / height, width, height.
    texture.texelSize = Vector4f(1.0f / 64, 1.0f / 32, 64, 32);
    texture.hdrDecode = Vector4f(2, 1, 0, 0);
    sheet.SetTextureWithScaleOffset(id, &texture, 2, 2, 0.5f, 0);
    // This is a copy: its textureID goes stale with the next assignment, so later checks fetch the
    // slot again. Its companion offsets can be reused, because the following calls only overwrite
    // existing properties.
    const TexEnvData slot = sheet.GetTexEnvData(sheet.FindTexture(id));
    EXPECT_EQ(slot.textureID, 42);
    EXPECT_EQ(slot.dimension, kTexDim2D);
    ExpectVector(sheet.GetVector(slot.texelSizeIndex), texture.texelSize, "texel size");
    ExpectVector(sheet.GetVector(slot.hdrIndex), texture.hdrDecode, "hdr");
    ExpectVector(sheet.GetVector(slot.scaleOffsetIndex), Vector4f(2, 2, 0.5f, 0), "scale offset");

    // The unscaled form draws the copy kept at the data's size: 50x30 padded to 64x32.
    texture.unscaledTextureID = 43;
    texture.unscaledTexelSize = Vector4f(1.0f / 50, 1.0f / 30, 50, 30);
    sheet.SetTextureWithScaleOffsetUnscaled(id, &texture, 1, 1, 0, 0);
    EXPECT_EQ(sheet.GetTexEnvData(sheet.FindTexture(id)).textureID, 43);
    ExpectVector(sheet.GetVector(slot.texelSizeIndex), texture.unscaledTexelSize, "unscaled texel size");
    ExpectVector(sheet.GetVector(slot.hdrIndex), texture.hdrDecode, "unscaled hdr");
    ExpectVector(sheet.GetVector(slot.scaleOffsetIndex), Vector4f(1, 1, 0, 0), "unscaled scale offset");

    sheet.SetTextureWithSize(id, 0, 8, 8, 0.125f, 0.125f);
    EXPECT_EQ(sheet.GetTexEnvData(sheet.FindTexture(id)).textureID, 0);
    // With texture 0 the 8 by 8 size passed in is ignored and the neutral texel size returns.
    ExpectVector(sheet.GetVector(slot.texelSizeIndex), Vector4f(1, 1, 1, 1), "cleared texel size");
}

TEST(ShaderPropertySheet, AWrongDimensionIsReportedAndStillAssigned)
{
    ShaderPropertySheet sheet(kMemShader);
    const int32_t id = PropertyID("_BumpMap");
    ShaderTexturePropertyDecl declaration;
    declaration.declaredDimension = kTexDim2D;
    declaration.defaultTextureName = PropertyID("bump");
    // The declaration has to be in place before the assignment, since it supplies the dimension to
    // compare with.
    sheet.AddTextureProperty(id, &declaration);

    LogMessageCapture log;
    ShaderTextureInfo cube;
    cube.textureID = 77;
    cube.dimension = kTexDimCube;
    sheet.SetTexture(id, &cube);
    EXPECT_EQ(log.Count("Error assigning cubemap texture to 2D texture property '_BumpMap': Dimensions must match"), 1);
    const TexEnvData slot = sheet.GetTexEnvData(sheet.FindTexture(id));
    EXPECT_EQ(slot.textureID, 77);
    EXPECT_EQ(slot.dimension, kTexDimCube);
    // Assigning a texture keeps the declared default, here the tagged id of the built-in bump
    // texture.
    EXPECT_EQ(uint32_t(slot.defaultTextureName), 0xC0000007u);

    sheet.SetTexture(id, nullptr);
    sheet.SetTextureID(id, 78, kTexDim2D);
    EXPECT_EQ(log.Messages().size(), 1u) << "clearing and a matching dimension are silent";
}

TEST(ShaderPropertySheet, HashFollowsContents)
{
    ShaderPropertySheet a(kMemShader);
    ShaderPropertySheet b(kMemShader);
    // An empty sheet hashes to 0, which is why the filled one is compared with 0 below.
    EXPECT_EQ(a.ComputeHash(), 0);
    const int32_t first = PropertyID("_First");
    const int32_t second = PropertyID("_Second");
    a.SetFloat(first, false, 1);
    a.SetVector(second, Vector4f(1, 2, 3, 4), false);
    b.SetFloat(first, false, 1);
    b.SetVector(second, Vector4f(1, 2, 3, 4), false);
    EXPECT_NE(a.ComputeHash(), 0);
    EXPECT_EQ(a.ComputeHash(), b.ComputeHash());
    b.SetFloat(first, false, 2);
    EXPECT_NE(a.ComputeHash(), b.ComputeHash());

    ShaderPropertySheet copy(a, kMemTempAlloc);
    // GetHash returns the stored value, so this shows that the copy takes over the hash along with
    // the offsets without computing it again.
    EXPECT_EQ(copy.GetHash(), a.GetHash());
    EXPECT_EQ(copy.FindVector(second), a.FindVector(second));
}

TEST(ShaderPropertySheet, FlattenedSheetReadsBackWithTheSameLookupsAndHash)
{
    ShaderPropertySheet sheet(kMemShader);
    const int32_t f = PropertyID("_FlatFloat");
    const int32_t v = PropertyID("_FlatVector");
    const int32_t m = PropertyID("_FlatMatrix");
    sheet.SetFloat(f, false, 3.5f);
    sheet.SetVector(v, Vector4f(1, 2, 3, 4), false);
    Matrix4x4f matrix;
    matrix[13] = 9;
    sheet.SetMatrix(m, matrix);
    const int32_t hash = sheet.ComputeHash();

    // Three properties: flags padded from 3 to 4 bytes.
    ASSERT_EQ(sheet.GetFlatSize(), size_t(28 + 8 * 3 + 4 + 4 + 16 + 64));
    // Words keep the block aligned to 4 bytes, and the fill pattern keeps the result from leaning
    // on memory that happened to be zero.
    std::vector<uint32_t> block(sheet.GetFlatSize() / 4, 0xAAAAAAAAu);
    sheet.WriteFlat(block.data());

    ShaderPropertySheet read(kMemTempAlloc);
    ASSERT_TRUE(read.ReadFlat(block.data(), block.size() * 4));
    EXPECT_EQ(read.GetHash(), hash);
    EXPECT_EQ(read.ComputeHash(), hash);
    EXPECT_EQ(read.FindFloat(f), sheet.FindFloat(f));
    EXPECT_EQ(read.FindVector(v), sheet.FindVector(v));
    EXPECT_FLOAT_EQ(read.GetFloat(read.FindFloat(f)), 3.5f);
    EXPECT_FLOAT_EQ(read.GetMatrix(read.FindMatrix(m))[13], 9.0f);
    // The values start after 24 bytes of bounds, 24 of names and offsets and 4 of flags, at byte
    // 52. The sheet points into the block, so the block must outlive it.
    EXPECT_EQ(read.GetValueData(), reinterpret_cast<const uint8_t*>(block.data()) + 24 + 24 + 4)
        << "the block is borrowed, not copied";
}

TEST(ShaderPropertySheet, DamagedFlatBlocksAreRefused)
{
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetFloat(PropertyID("_A"), false, 1);
    sheet.SetVector(PropertyID("_B"), Vector4f(), false);
    std::vector<uint32_t> good(sheet.GetFlatSize() / 4);
    sheet.WriteFlat(good.data());
    const size_t size = good.size() * 4;

    struct Damage
    {
        const char* what;
        size_t word; // index of the 32-bit word to overwrite
        uint32_t value;
        size_t size;
    };
    // Words 0 to 5 are the range bounds, the last being the property count. With two properties
    // the names are words 6 and 7 and the offsets words 8 and 9. Good bounds begin 0, 1, 2, so a 0
    // in word 2 puts them out of order.
    const Damage damages[] = {
        {"count beyond the block", 5, 1000000, size},
        {"negative count", 5, 0xFFFFFFFFu, size},
        {"bounds out of order", 2, 0, size},
        {"first bound not 0", 0, 1, size},
        {"value offset past the values", 6 + 2 + 1, 100, size},
        {"negative value offset", 6 + 2, 0xFFFFFFF0u, size},
        {"block shorter than its counts", 0, 0, size - 8},
        {"block shorter than its header", 0, 0, 20},
    };
    for (const Damage& damage : damages)
    {
        std::vector<uint32_t> block = good;
        // Rows with word 0 and value 0 leave the data intact and only shorten the size passed to
        // ReadFlat.
        if (damage.word != 0 || damage.value != 0)
            block[damage.word] = damage.value;
        ShaderPropertySheet read(kMemTempAlloc);
        EXPECT_FALSE(read.ReadFlat(block.data(), damage.size)) << damage.what;
        EXPECT_EQ(read.GetPropertyCount(), 0) << damage.what;
    }
}

TEST(ShaderPassContext, GlobalContextExistsFromStartup)
{
    ShaderPassContext& global = GetDefaultPassContext();
    EXPECT_EQ(&global, &GetDefaultPassContext());
    global.keywords.Enable(28);
    global.properties.SetFloat(PropertyID("_GlobalFloat"), false, 1.5f);
    ShaderPassContext copy;
    copy.CopyFrom(global);
    EXPECT_TRUE(copy.keywords.IsEnabled(28));
    EXPECT_FLOAT_EQ(copy.properties.GetFloat(copy.properties.FindFloat(PropertyID("_GlobalFloat"))), 1.5f);
    // The global context outlives the test, so the keyword and the property are removed again for
    // the tests that follow.
    global.keywords.Disable(28);
    global.properties.Clear(true);
}
