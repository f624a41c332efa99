/*
 * Checks how shader property names become integer ids and how ids lead back to names. Two static
 * requests made while the program is still loading are examined once the tests run, and the other
 * cases intern names through a helper. The top two bits of a built-in id select a table
 * (0x40000000 vectors, 0x80000000 matrices, 0xC0000000 textures) and the low bits index it; user
 * names count up from below. The name registry is shared by the whole process, so tests compare
 * against a count read beforehand rather than a fixed id.
 */
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Asked for before start-up, as a static of the code that uses the name would.
int32_t s_EarlyID = FastPropertyName::kInvalid;
// The comma operator makes the call part of a bool's initialiser, so it runs during static
// initialisation. s_EarlyID must stay defined above it, so that it already holds kInvalid when
// Init gets it.
[[maybe_unused]] const bool s_EarlyRequest = (FastPropertyName::Init(s_EarlyID, "_EarlyColor"), true);
int32_t s_EarlyBuiltinID = FastPropertyName::kInvalid;
[[maybe_unused]] const bool s_EarlyBuiltinRequest = (FastPropertyName::Init(s_EarlyBuiltinID, "_Time"), true);

int32_t Intern(const char* name)
{
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, name);
    return id;
}
} // namespace

TEST(FastPropertyName, QueuedRequestsGetTheirIdAtStartupAfterTheBuiltinTablesExist)
{
    ASSERT_NE(s_EarlyID, FastPropertyName::kInvalid);
    EXPECT_STREQ(FastPropertyName::GetName(s_EarlyID), "_EarlyColor");
    // 0x46 is 70, the place of _Time in the vector table, under the vector tag 0x40000000.
    EXPECT_EQ(uint32_t(s_EarlyBuiltinID), 0x40000046u) << "a queued built-in name still gets its tagged id";
}

TEST(FastPropertyName, SameTextSameIdNewTextNextId)
{
    std::string text = "_MainTex";
    const int32_t first = Intern(text.c_str());
    const size_t count = FastPropertyName::GetUserNameCount();
    const std::string copy = text; // another buffer with the same text
    EXPECT_EQ(Intern(copy.c_str()), first);
    EXPECT_EQ(FastPropertyName::GetUserNameCount(), count);
    // The next user id equals the current count, so this text must not have been interned earlier
    // in the process.
    EXPECT_EQ(Intern("_maintex"), int32_t(count)) << "case matters; user ids are consecutive";
    EXPECT_STREQ(FastPropertyName::GetName(first), "_MainTex");
}

TEST(FastPropertyName, BuiltinNamesGetTaggedIdsAndTheirPrimaryName)
{
    struct Case
    {
        const char* name;
        uint32_t id;
        const char* primary;
    };
    const Case cases[] = {
        {"_Time", 0x40000046u, "_Time"},
        {"radir_LightColor0", 0x40000000u, "radir_LightColor0"},
        {"radir_BillboardCameraParams", 0x40000075u, "radir_BillboardCameraParams"},
        {"glstate_light2_position", 0x4000000Au, "radir_LightPosition2"},
        {"glstate_light3_spotDirection", 0x40000013u, "radir_SpotDirection3"},
        {"radir_MatrixVP", 0x80000002u, "radir_MatrixVP"},
        {"radir_World2Shadow0", 0x80000005u, "_World2Shadow"},
        {"radir_World2Shadow3", 0x80000008u, "_World2Shadow3"},
        {"radir_CameraInvProjection", 0x80000010u, "radir_CameraInvProjection"},
        {"bump", 0xC0000007u, "bump"},
        {"_PlanarReflectionTex2", 0xC0000017u, "_PlanarReflectionTex2"},
    };
    const size_t users = FastPropertyName::GetUserNameCount();
    for (const Case& c : cases)
    {
        const int32_t id = Intern(c.name);
        EXPECT_EQ(uint32_t(id), c.id) << c.name;
        EXPECT_STREQ(FastPropertyName::GetName(id), c.primary) << c.name;
    }
    EXPECT_EQ(FastPropertyName::GetUserNameCount(), users) << "built-in names take no user id";

    // Per-draw matrices are matched by the program code only; case matters.
    EXPECT_LT(Intern("glstate_matrix_mvp"), 0x40000000);
    // The vector table spells this name radir_LODFade, at index 60; the lower-case text misses it
    // and becomes a user name.
    EXPECT_LT(Intern("radir_lodfade"), 0x40000000);
}

TEST(FastPropertyName, IdsThatNameNothing)
{
    // The numbers are the first indices past each table: 0x75 is the last vector (117), 0x10 the
    // last matrix (16) and 0x17 the last texture (23). As unsigned values -1 and -2 carry the
    // texture tag with a huge index.
    const int32_t outOfTables[] = {
        -1,
        int32_t(FastPropertyName::GetUserNameCount()),
        int32_t(0x40000000u | 118),
        int32_t(0x80000000u | 17),
        int32_t(0xC0000000u | 24),
        -2,
    };
    for (int32_t id : outOfTables)
        EXPECT_STREQ(FastPropertyName::GetName(id), "<noninit>") << std::hex << id;
}

TEST(FastPropertyName, NameHashIsTheLow28BitsOfTheCrc)
{
    EXPECT_EQ(ComputePropertyNameHash("_MainTex"), 0x0D6A83C9u);
    EXPECT_EQ(ComputePropertyNameHash(""), 0u);
}

TEST(FastPropertyName, FindByNameHashTakesTheMatchThatSortsLast)
{
    // Both texts hash to 0x0FC87D9A; the one registered first sorts last.
    const int32_t sortsLast = Intern("_Prop4420602");
    const int32_t sortsFirst = Intern("_Prop3985819");
    // Guards the premise: without a real collision the lookup below would say nothing about ties.
    ASSERT_EQ(ComputePropertyNameHash("_Prop4420602"), ComputePropertyNameHash("_Prop3985819"));
    EXPECT_NE(sortsLast, sortsFirst);
    EXPECT_EQ(FastPropertyName::FindByNameHash(0x0FC87D9Au), sortsLast);

    // The static request at the top of the file has registered _Time, so this holds even when the
    // test runs alone.
    EXPECT_EQ(FastPropertyName::FindByNameHash(ComputePropertyNameHash("_Time")), int32_t(0x40000046u))
        << "registered built-in names are found with their tagged ids";
    EXPECT_EQ(FastPropertyName::FindByNameHash(ComputePropertyNameHash("_NeverRegistered")), -1);
}

TEST(BuiltinShaderParamNames, LookupsAndRangeCheckedNames)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVector("glstate_light2_position", index));
    EXPECT_EQ(index, 10);
    EXPECT_FALSE(FindBuiltinVector("radir_lodfade", index));
    EXPECT_TRUE(FindBuiltinPerDrawMatrix("_World2Object", index));
    EXPECT_EQ(index, 3);
    // Per-draw matrices have a table of their own, so the ordinary matrix lookup does not find
    // them.
    EXPECT_FALSE(FindBuiltinMatrix("glstate_matrix_mvp", index));
    EXPECT_TRUE(FindBuiltinTexture("blackCube", index));
    EXPECT_EQ(index, 8);

    EXPECT_STREQ(GetBuiltinVectorName(60), "radir_LODFade");
    EXPECT_STREQ(GetBuiltinPerDrawMatrixName(5), "glstate_matrix_invtrans_modelview0");
    // Indices come from tagged ids in shader data: outside the table there is no name.
    EXPECT_EQ(GetBuiltinVectorName(118), nullptr);
    EXPECT_EQ(GetBuiltinMatrixName(-1), nullptr);
    EXPECT_EQ(GetBuiltinTextureName(24), nullptr);
    EXPECT_EQ(GetBuiltinPerDrawMatrixName(6), nullptr);
}

// Case is ignored but the whole text must match. TEXCOORD without a digit means the first set, 3,
// and texcoord2 gives 3 + 2 = 5; TEXCOORD4 must fail, since 3 + 4 = 7 is the tangent channel.
TEST(BuiltinShaderParamNames, ShaderChannelsByName)
{
    const std::pair<const char*, int> cases[] = {
        {"VERTEX", 0},
        {"texcoord2", 5},
        {"Tangent", 7},
        {"TEXCOORD", 3},
        {"TEXCOORD4", -1},
        {"", -1},
        {"COLOR ", -1},
    };
    for (const auto& [name, channel] : cases)
        EXPECT_EQ(GetShaderChannelFromName(name), channel) << name;
}
