/*
 * Checks that a property sheet survives its binary stream and that merging leaves existing entries
 * alone. The put helpers build streams by hand, so the layout is pinned byte for byte and not just
 * compared with what the same code reads back. The maps are keyed by numeric ids while the stream
 * holds name texts, so tests get ids from PropertyId and look results up by them. The last tests
 * fill a saved sheet from a runtime sheet and from another saved one.
 */
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Materials/RadirPropertySheet.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Tests call this again with the same text to find entries they stored or read, so equal texts
// must give equal ids.
int32_t PropertyId(const char* name)
{
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, name);
    return id;
}

std::vector<uint8_t> SheetBytes(RadirPropertySheet& sheet)
{
    return StreamBytesOf(sheet);
}

// Also checks that the read stops exactly at the end of the bytes, so a field read too short or
// too long fails even if the maps look right.
void ReadSheet(RadirPropertySheet& sheet, const std::vector<uint8_t>& bytes)
{
    SettingsImage image(bytes);
    StreamReadTransfer transfer(0);
    transfer.SetReader(image.Reader(), 0, bytes.size());
    sheet.Transfer(transfer);
    EXPECT_EQ(transfer.End(), bytes.size());
}

void PutInt(std::vector<uint8_t>& bytes, int32_t value)
{
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&value), reinterpret_cast<uint8_t*>(&value) + 4);
}

void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&value), reinterpret_cast<uint8_t*>(&value) + 4);
}

// Stores the length without terminator or padding, then the characters, then zeros up to a
// multiple of four of the whole buffer. The 11 characters of "_SheetApple" thus take 4 + 11 + 1 =
// 16 bytes.
void PutName(std::vector<uint8_t>& bytes, const char* name)
{
    PutInt(bytes, int32_t(std::strlen(name)));
    bytes.insert(bytes.end(), name, name + std::strlen(name));
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}
} // namespace

TEST(RadirPropertySheetTests, WritesEachMapInNameOrderAndReadsBackTheSameMaps)
{
    // Registered so that the ids order the names differently from their texts.
    const int32_t zebra = PropertyId("_SheetZebra");
    const int32_t apple = PropertyId("_SheetApple");
    const int32_t mango = PropertyId("_SheetMango");
    // If apple had the lower id, sorting by id and by text would give the same order and the byte
    // comparison could not tell them apart.
    ASSERT_LT(zebra, apple);

    RadirPropertySheet sheet;
    sheet.m_Floats[zebra] = 1.5f;
    sheet.m_Floats[apple] = -2.0f;
    sheet.m_Colors[mango] = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    RadirTexEnv texture;
    texture.m_Scale = Vector2f(2, 3);
    texture.m_Offset = Vector2f(0.5f, 0.25f);
    sheet.m_TexEnvs[zebra] = texture;
    sheet.m_TexEnvs[apple] = RadirTexEnv {};
    const std::vector<uint8_t> bytes = SheetBytes(sheet);

    std::vector<uint8_t> expected;
    // Texture slots come first, then floats, then colours, and each map starts with its entry
    // count.
    PutInt(expected, 2);
    for (const auto& [name, env] : {std::pair {"_SheetApple", RadirTexEnv {}}, std::pair {"_SheetZebra", texture}})
    {
        PutName(expected, name);
        PutInt(expected, 0); // file id
        PutInt(expected, 0); // path id, 8 bytes
        PutInt(expected, 0);
        for (float value : {env.m_Scale.x, env.m_Scale.y, env.m_Offset.x, env.m_Offset.y})
            PutFloat(expected, value);
    }
    PutInt(expected, 2);
    PutName(expected, "_SheetApple");
    PutFloat(expected, -2.0f);
    PutName(expected, "_SheetZebra");
    PutFloat(expected, 1.5f);
    PutInt(expected, 1);
    PutName(expected, "_SheetMango");
    for (float value : {0.1f, 0.2f, 0.3f, 0.4f})
        PutFloat(expected, value);
    EXPECT_EQ(bytes, expected);

    RadirPropertySheet read;
    ReadSheet(read, bytes);
    EXPECT_EQ(read.m_Floats, sheet.m_Floats);
    ASSERT_EQ(read.m_Colors.count(mango), 1u);
    EXPECT_EQ(read.m_Colors[mango].b, 0.3f);
    ASSERT_EQ(read.m_TexEnvs.size(), 2u);
    EXPECT_EQ(read.m_TexEnvs[zebra].m_Scale.y, 3.0f);
    EXPECT_EQ(read.m_TexEnvs[zebra].m_Offset.x, 0.5f);
    EXPECT_EQ(read.m_TexEnvs[apple].m_Scale.x, 1.0f);
    // Writing the sheet again must give the same bytes, which covers the fields not compared one
    // by one above.
    EXPECT_EQ(SheetBytes(read), bytes);
}

TEST(RadirPropertySheetTests, ReadingReplacesMapsAndKeepsTheFirstOfEqualNames)
{
    std::vector<uint8_t> bytes;
    PutInt(bytes, 0);
    PutInt(bytes, 3);
    PutName(bytes, "_SheetShininess");
    PutFloat(bytes, 0.7f);
    PutName(bytes, "_SheetCutoff");
    PutFloat(bytes, 0.5f);
    PutName(bytes, "_SheetShininess");
    PutFloat(bytes, 0.9f);
    PutInt(bytes, 0);

    RadirPropertySheet sheet;
    // Entries that are not in the stream must be gone afterwards, even from the colour map, for
    // which the stream holds only a zero count.
    sheet.m_Floats[PropertyId("_SheetStale")] = 4.0f;
    sheet.m_Colors[PropertyId("_SheetStaleColor")] = ColorRGBAf(1, 1, 1, 1);
    ReadSheet(sheet, bytes);
    ASSERT_EQ(sheet.m_Floats.size(), 2u);
    // 0.7 comes first in the stream, so the later 0.9 is dropped.
    EXPECT_EQ(sheet.m_Floats[PropertyId("_SheetShininess")], 0.7f);
    EXPECT_EQ(sheet.m_Floats[PropertyId("_SheetCutoff")], 0.5f);
    EXPECT_TRUE(sheet.m_Colors.empty());
}

TEST(RadirPropertySheetTests, SortedEntriesFollowNameTextsNotIds)
{
    // Stored in the order B, A, AB. A name that is a prefix of another sorts before it, so AB
    // lands between A and B.
    RadirPropertySheet sheet;
    sheet.m_Floats[PropertyId("_SortB")] = 2;
    sheet.m_Floats[PropertyId("_SortA")] = 1;
    sheet.m_Floats[PropertyId("_SortAB")] = 3;
    const auto entries = RadirPropertySheet::GetSortedEntries(sheet.m_Floats);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "_SortA");
    EXPECT_EQ(entries[1].first, "_SortAB");
    EXPECT_EQ(entries[2].first, "_SortB");
}

TEST(RadirPropertySheetTests, AddMissingFromSheetAddsOnlyWhatIsMissing)
{
    const int32_t glossiness = PropertyId("_FillGlossiness");
    const int32_t tint = PropertyId("_FillTint");
    const int32_t mainTex = PropertyId("_FillMainTex");
    const int32_t kept = PropertyId("_FillKept");
    ShaderPropertySheet runtime(kMemMaterial);
    runtime.SetFloat(glossiness, false, 0.25f);
    runtime.SetFloat(kept, false, 9.0f);
    runtime.SetVector(tint, Vector4f(1, 0.5f, 0.25f, 1), false);
    // No texture is bound, yet the property must still produce a slot that carries its scale and
    // offset.
    runtime.AddTextureProperty(mainTex, nullptr);
    runtime.SetTextureScaleOffset(mainTex, 2, 4, 0.5f, 0.75f);

    RadirPropertySheet saved;
    saved.m_Floats[kept] = 3.0f;
    // The first call reports that it added something; the second finds everything present and
    // reports false.
    EXPECT_TRUE(saved.AddMissingFromSheet(runtime));
    EXPECT_FALSE(saved.AddMissingFromSheet(runtime));

    EXPECT_EQ(saved.m_Floats.size(), 2u);
    EXPECT_EQ(saved.m_Floats[glossiness], 0.25f);
    EXPECT_EQ(saved.m_Floats[kept], 3.0f); // existing entries stay
    // The texture's companion vectors come back as its slot, never as colours.
    ASSERT_EQ(saved.m_Colors.size(), 1u);
    EXPECT_EQ(saved.m_Colors[tint].g, 0.5f);
    ASSERT_EQ(saved.m_TexEnvs.size(), 1u);
    const RadirTexEnv& env = saved.m_TexEnvs[mainTex];
    EXPECT_EQ(env.m_Scale.x, 2.0f);
    EXPECT_EQ(env.m_Scale.y, 4.0f);
    EXPECT_EQ(env.m_Offset.x, 0.5f);
    EXPECT_EQ(env.m_Offset.y, 0.75f);
    EXPECT_TRUE(env.m_Texture.IsNull());
}

// Each map is filled on its own: "_CopyShared" is already a float in the target and keeps its 5,
// but it is no colour there, so the colour is still copied.
TEST(RadirPropertySheetTests, AddMissingFromKeepsExistingEntries)
{
    const int32_t shared = PropertyId("_CopyShared");
    const int32_t only = PropertyId("_CopyOnly");
    RadirPropertySheet source;
    source.m_Floats[shared] = 1.0f;
    source.m_Floats[only] = 2.0f;
    source.m_Colors[shared] = ColorRGBAf(1, 0, 0, 1);
    source.m_TexEnvs[only].m_Scale = Vector2f(3, 3);
    RadirPropertySheet target;
    target.m_Floats[shared] = 5.0f;
    target.AddMissingFrom(source);
    EXPECT_EQ(target.m_Floats[shared], 5.0f);
    EXPECT_EQ(target.m_Floats[only], 2.0f);
    EXPECT_EQ(target.m_Colors[shared].r, 1.0f);
    EXPECT_EQ(target.m_TexEnvs[only].m_Scale.x, 3.0f);
}
