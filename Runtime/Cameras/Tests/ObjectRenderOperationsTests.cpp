/*
 * Checks how lightmap indices and the lightmaps mode turn into shader keywords, texture slots and
 * decode values, and which sub-shader a replacement shader yields. The fixture makes a
 * LightmapSettings for each test; a test configures it, passes it to the function under test, then
 * reads back the keyword set, the property sheet or the device's built-in texture slots. Those
 * slots belong to the graphics device rather than to the fixture, so what a test writes there is
 * not undone by TearDown.
 */
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/ShaderSystem/ShaderTags.h"
#include "Runtime/ShaderSystem/TexEnvData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ObjectRenderOperationsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings = static_cast<LightmapSettings*>(
            Object::CreateByClassID(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
    }
    void TearDown() override { DestroyObjectNow(m_Settings); }

    // The lightmap keywords that are on, by name.
    std::vector<std::string> KeywordsOn(const ShaderKeywordSet& keywords) const
    {
        // The result follows the order of the list below, not the order of enabling, so expected
        // lists must name the LIGHTMAP keyword first, then DIRLIGHTMAP, then DYNAMICLIGHTMAP.
        std::vector<std::string> on;
        for (const char* name : {"LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED",
                 "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON"})
        {
            if (keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(name)))
                on.push_back(name);
        }
        return on;
    }
    // Returns a reference into the device's own parameters, so writing through it changes what the
    // code under test sees. An unknown name fails the expectation but does not stop the test.
    static TextureBinding& Slot(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTexture(name, index)) << name;
        return GetGfxDevice()->GetBuiltinParams().textures[index];
    }

    LightmapSettings* m_Settings = nullptr;
};
} // namespace

TEST_F(ObjectRenderOperationsTest, LightmapKeywordsFollowTheIndicesAndTheMode)
{
    using Names = std::vector<std::string>;
    // Index 65535 means no lightmap for both kinds, but 65534 turns off only the static one: the
    // first row has it off as a static index, the last row has it on as a dynamic index. Modes 1
    // and 2 pick COMBINED and SEPARATE, while 0 and the out-of-range 7 give DIRLIGHTMAP_OFF.
    // Without any lightmap the directional keyword stays off whatever the mode, as in the first
    // two rows.
    const struct
    {
        uint16_t staticIndex, dynamicIndex;
        int mode;
        Names expected;
    } cases[] = {
        {65534, 65535, 2, {"LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF"}},
        {65535, 65535, 1, {"LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF"}},
        {0, 65535, 1, {"LIGHTMAP_ON", "DIRLIGHTMAP_COMBINED", "DYNAMICLIGHTMAP_OFF"}},
        {0, 65535, 2, {"LIGHTMAP_ON", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF"}},
        {65535, 0, 0, {"LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON"}},
        {3, 65534, 7, {"LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON"}},
    };
    for (const auto& c : cases)
    {
        ShaderKeywordSet keywords;
        // Stale keywords of a previous object are replaced, not added to.
        for (const char* stale : {"LIGHTMAP_ON", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_ON"})
            keywords.Enable(ShaderKeywordRegistry::GetOrCreate(stale));
        m_Settings->SetLightmapsMode(c.mode);
        SetLightmapTexturesAndKeywords(*m_Settings, c.staticIndex, c.dynamicIndex, keywords);
        EXPECT_EQ(KeywordsOn(keywords), c.expected) << c.staticIndex << " " << c.dynamicIndex << " mode " << c.mode;
    }
}

TEST_F(ObjectRenderOperationsTest, IndicesPastTheTablesBindTheFallbacksAndStayOn)
{
    dynamic_array<LightmapSettings::TextureTriple> triples(kMemTempAlloc);
    // One entry, so dynamic index 0 is within the table. The three ids differ to show which slot
    // each one reaches: 11 the lightmap and 13 the normal.
    triples.push_back({{11, 12, 13}});
    m_Settings->SetRealtimeLightmapTextureIDs(triples);
    m_Settings->SetLightmapsMode(2);
    // A value left over from earlier, so that the 0 expected below proves the slot was written and
    // not merely skipped.
    Slot("radir_Lightmap").textureID = 99;
    ShaderKeywordSet keywords;
    // No static lightmaps were appended, so index 40 is past the end of that table. The keyword
    // still follows the index, not the presence of a texture.
    SetLightmapTexturesAndKeywords(*m_Settings, 40, 0, keywords);
    EXPECT_TRUE(keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("LIGHTMAP_ON")));
    EXPECT_EQ(Slot("radir_Lightmap").textureID, 0) << "the fallback id";
    EXPECT_EQ(Slot("radir_DynamicLightmap").textureID, 11);
    EXPECT_EQ(Slot("radir_DynamicNormal").textureID, 13);
    EXPECT_EQ(Slot("radir_DynamicLightmap").dimension, kTexDim2D);
}

TEST_F(ObjectRenderOperationsTest, ASlotDeclaredForAnotherDimensionReportsAndStillAssigns)
{
    TextureBinding& slot = Slot("radir_LightmapInd");
    // The function binds a 2D texture here, so a cube declaration forces the mismatch.
    slot.declaredDimension = kTexDimCube;
    TransferLogCapture log;
    ShaderKeywordSet keywords;
    dynamic_array<LightmapData> lightmaps(kMemTempAlloc);
    // One default entry is enough to make static index 0 valid.
    lightmaps.resize_initialized(1);
    m_Settings->AppendLightmaps(1, lightmaps);
    SetLightmapTexturesAndKeywords(*m_Settings, 0, 0xFFFF, keywords);
    EXPECT_TRUE(TransferLogCapture::Contains(
        "Error assigning 2D texture to cubemap texture property 'radir_LightmapInd': Dimensions must match"));
    EXPECT_EQ(slot.dimension, kTexDim2D);
    // The slot outlives this test, so the declaration is put back for those that run later.
    slot.declaredDimension = kTexDimAny;
}

TEST_F(ObjectRenderOperationsTest, DecodeValuesGoIntoThePassSheet)
{
    ShaderPropertySheet sheet(kMemTempAlloc);
    SetLightmapDecodeValues(*m_Settings, sheet);
    int32_t realtime = FastPropertyName::kInvalid;
    FastPropertyName::Init(realtime, "radir_DynamicLightmap_HDR");
    const int offset = sheet.FindVector(realtime);
    // Has to be an assertion that stops the test: a negative offset means the vector is not in the
    // sheet, and the next line would read with it.
    ASSERT_GE(offset, 0);
    EXPECT_EQ(sheet.GetVector(offset).x, 5.0f);
}

TEST_F(ObjectRenderOperationsTest, ReplacementWithoutTagNameTakesTheFirstSubShader)
{
    Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Shader* replacement
        = static_cast<Shader*>(Object::CreateByClassID(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A tag id of -1 stands for no tag name, and then no tag is compared.
    EXPECT_EQ(GetReplacementSubShaderIndex(*shader, replacement, -1, -1), 0);
    const int32_t renderType = ShaderDef::GetShaderTagID("RenderType");
    EXPECT_EQ(GetReplacementSubShaderIndex(*shader, replacement, renderType, -1), -1)
        << "a shader without the tag is not drawn by the replacement";
    DestroyObjectNow(shader);
    DestroyObjectNow(replacement);
}
