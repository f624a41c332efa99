/*
 * Translates between the fixed names of built-in shader parameters and their table positions, for
 * vectors, matrices, textures and per-draw matrices. The constant name tables and alias lists are
 * the source of all answers. InitBuiltinParamNames merges them into one sorted list per kind; the
 * find functions bisect that list while it exists and scan the tables otherwise, with the same
 * result. Lookups by index read the tables directly. Shader channel names have a small table of
 * their own, searched without regard to case.
 */
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
// In this and the following name tables an entry's position is its index, so inserting or moving a
// name renumbers everything behind it.
constexpr const char* kBuiltinPerDrawMatrixNames[] = {
    "glstate_matrix_mvp",
    "glstate_matrix_modelview0",
    "_Object2World",
    "_World2Object",
    "glstate_matrix_transpose_modelview0",
    "glstate_matrix_invtrans_modelview0",
};

constexpr const char* kBuiltinMatrixNames[] = {
    "radir_MatrixV",
    "glstate_matrix_projection",
    "radir_MatrixVP",
    "_WorldToCamera",
    "_CameraToWorld",
    "_World2Shadow",
    "_World2Shadow1",
    "_World2Shadow2",
    "_World2Shadow3",
    "radir_LightmapMatrix",
    "_Projector",
    "_ProjectorDistance",
    "_ProjectorClip",
    "_GUIClipTextureMatrix",
    "_LightMatrix0",
    "radir_CameraProjection",
    "radir_CameraInvProjection",
};

// The two spellings of gray are separate entries, not aliases: "gray" finds 3 and "grey" finds 4,
// and each index gives its own spelling back. The two ramp names at 5 and 6 work the same way.
constexpr const char* kBuiltinTextureNames[] = {
    "white",
    "black",
    "red",
    "gray",
    "grey",
    "grayscaleRamp",
    "greyscaleRamp",
    "bump",
    "blackCube",
    "lightmap",
    "radir_Lightmap",
    "radir_LightmapInd",
    "radir_DynamicLightmap",
    "radir_DynamicDirectionality",
    "radir_DynamicNormal",
    "_DitherMaskLOD",
    "_DitherMaskLOD2D",
    "radir_RandomRotation16",
    "radir_NHxRoughness",
    "radir_SpecCube0",
    "radir_SpecCube1",
    "_PlanarReflectionTex0",
    "_PlanarReflectionTex1",
    "_PlanarReflectionTex2",
};

// The first 32 entries are four runs of eight lights: colours at 0-7, positions at 8-15, spot
// directions at 16-23 and attenuations at 24-31. kBuiltinVectorAliases repeats these offsets as
// plain numbers, so a change to this part must be carried over there by hand.
constexpr const char* kBuiltinVectorNames[] = {
    "radir_LightColor0",
    "radir_LightColor1",
    "radir_LightColor2",
    "radir_LightColor3",
    "radir_LightColor4",
    "radir_LightColor5",
    "radir_LightColor6",
    "radir_LightColor7",
    "radir_LightPosition0",
    "radir_LightPosition1",
    "radir_LightPosition2",
    "radir_LightPosition3",
    "radir_LightPosition4",
    "radir_LightPosition5",
    "radir_LightPosition6",
    "radir_LightPosition7",
    "radir_SpotDirection0",
    "radir_SpotDirection1",
    "radir_SpotDirection2",
    "radir_SpotDirection3",
    "radir_SpotDirection4",
    "radir_SpotDirection5",
    "radir_SpotDirection6",
    "radir_SpotDirection7",
    "radir_LightAtten0",
    "radir_LightAtten1",
    "radir_LightAtten2",
    "radir_LightAtten3",
    "radir_LightAtten4",
    "radir_LightAtten5",
    "radir_LightAtten6",
    "radir_LightAtten7",
    "radir_VertexLightParams",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0",
    "_LightColor0",
    "_WorldSpaceCameraPos",
    "radir_WorldTransformParams",
    "_ProjectionParams",
    "_ScreenParams",
    "_ZBufferParams",
    "radir_OrthoParams",
    "_LightPositionRange",
    "radir_Ambient",
    "radir_LightmapFade",
    "_ShadowOffsets0",
    "_ShadowOffsets1",
    "_ShadowOffsets2",
    "_ShadowOffsets3",
    "_LightShadowData",
    "radir_LightShadowBias",
    "_LightSplitsNear",
    "_LightSplitsFar",
    "radir_ShadowSplitSpheres0",
    "radir_ShadowSplitSpheres1",
    "radir_ShadowSplitSpheres2",
    "radir_ShadowSplitSpheres3",
    "radir_ShadowSplitSqRadii",
    "radir_ShadowCascadeScales",
    "radir_ShadowFadeCenterAndType",
    "radir_LODFade",
    "radir_LightmapST",
    "radir_DynamicLightmapST",
    "radir_SHAr",
    "radir_SHAg",
    "radir_SHAb",
    "radir_SHBr",
    "radir_SHBg",
    "radir_SHBb",
    "radir_SHC",
    "_Time",
    "_SinTime",
    "_CosTime",
    "_PiTime",
    "radir_DeltaTime",
    "radir_4LightPosX0",
    "radir_4LightPosY0",
    "radir_4LightPosZ0",
    "radir_4LightAtten0",
    "radir_FogStart",
    "radir_FogEnd",
    "radir_FogDensity",
    "radir_FogColor",
    "radir_FogParams",
    "radir_ColorSpaceGrey",
    "radir_ColorSpaceDouble",
    "radir_ColorSpaceLuminance",
    "radir_NPOTScale",
    "radir_CameraWorldClipPlanes0",
    "radir_CameraWorldClipPlanes1",
    "radir_CameraWorldClipPlanes2",
    "radir_CameraWorldClipPlanes3",
    "radir_CameraWorldClipPlanes4",
    "radir_CameraWorldClipPlanes5",
    "radir_AmbientSky",
    "radir_AmbientEquator",
    "radir_AmbientGround",
    "radir_ColorSpaceDielectricSpec",
    "_PlanarReflection0",
    "_PlanarReflection1",
    "_PlanarReflection2",
    "_PlanarReflectionTangent0",
    "_PlanarReflectionTangent1",
    "_PlanarReflectionTangent2",
    "_PlanarReflectionBiTangent0",
    "_PlanarReflectionBiTangent1",
    "_PlanarReflectionBiTangent2",
    "radir_SpecCube0_HDR",
    "radir_SpecCube0_BoxMax",
    "radir_SpecCube0_BoxMin",
    "radir_SpecCube0_ProbePosition",
    "radir_SpecCube1_HDR",
    "radir_SpecCube1_BoxMax",
    "radir_SpecCube1_BoxMin",
    "radir_SpecCube1_ProbePosition",
    "radir_BillboardNormal",
    "radir_BillboardTangent",
    "radir_BillboardCameraParams",
};

// The loops and range checks use the header's counts, so a table that is longer or shorter than
// its count must stop the build. The order of entries and the alias targets are not covered by
// these checks.
static_assert(std::size(kBuiltinPerDrawMatrixNames) == kBuiltinPerDrawMatrixCount);
static_assert(std::size(kBuiltinMatrixNames) == kBuiltinMatrixCount);
static_assert(std::size(kBuiltinTextureNames) == kBuiltinTextureCount);
static_assert(std::size(kBuiltinVectorNames) == kBuiltinVectorCount);

// A second spelling for an entry of a main table. The index has to lie inside that table, because
// a lookup hands it out without a range check.
struct BuiltinAlias
{
    const char* name;
    int index;
};

// Each target is the start of a run plus the light number: "glstate_light2_position" gives 8 + 2 =
// 10, the slot of "radir_LightPosition2". Only lights 0-3 have these names.
constexpr BuiltinAlias kBuiltinVectorAliases[] = {
    {"glstate_light0_diffuse", 0},
    {"glstate_light1_diffuse", 1},
    {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},
    {"glstate_light0_position", 8},
    {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},
    {"glstate_light3_position", 11},
    {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25},
    {"glstate_light2_attenuation", 26},
    {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16},
    {"glstate_light1_spotDirection", 17},
    {"glstate_light2_spotDirection", 18},
    {"glstate_light3_spotDirection", 19},
};

// Slots 5-8 hold "_World2Shadow" to "_World2Shadow3". The first of them has no number, and its
// aliases with and without a trailing 0 share slot 5.
constexpr BuiltinAlias kBuiltinMatrixAliases[] = {
    {"radir_World2Shadow", 5},
    {"radir_World2Shadow0", 5},
    {"radir_World2Shadow1", 6},
    {"radir_World2Shadow2", 7},
    {"radir_World2Shadow3", 8},
};

constexpr const char* kShaderChannelNames[] = {
    "VERTEX",
    "NORMAL",
    "COLOR",
    "TEXCOORD",
    "TEXCOORD1",
    "TEXCOORD2",
    "TEXCOORD3",
    "TANGENT",
};
static_assert(std::size(kShaderChannelNames) == kShaderChannelCount);

// A view of one kind's constant arrays; it owns nothing. A kind without aliases has a null list
// and count 0, so the alias loops end before the pointer is read.
struct BuiltinTable
{
    const char* const* names;
    int count;
    const BuiltinAlias* aliases;
    int aliasCount;
};

constexpr BuiltinTable kBuiltinVectorTable {
    kBuiltinVectorNames, kBuiltinVectorCount, kBuiltinVectorAliases, int(std::size(kBuiltinVectorAliases))};
constexpr BuiltinTable kBuiltinMatrixTable {
    kBuiltinMatrixNames, kBuiltinMatrixCount, kBuiltinMatrixAliases, int(std::size(kBuiltinMatrixAliases))};
constexpr BuiltinTable kBuiltinTextureTable {kBuiltinTextureNames, kBuiltinTextureCount, nullptr, 0};
constexpr BuiltinTable kBuiltinPerDrawTable {kBuiltinPerDrawMatrixNames, kBuiltinPerDrawMatrixCount, nullptr, 0};

// The view points at the literal in the constant tables, so no text is copied or freed. For an
// alias, the index is the target slot, not the alias's own position.
struct SortedBuiltinName
{
    std::string_view name;
    int index;
};

// One sorted list per kind, names and aliases together; lookups bisect it.
struct BuiltinNameIndex
{
    dynamic_array<SortedBuiltinName> kinds[4] {dynamic_array<SortedBuiltinName>(kMemShader),
        dynamic_array<SortedBuiltinName>(kMemShader), dynamic_array<SortedBuiltinName>(kMemShader),
        dynamic_array<SortedBuiltinName>(kMemShader)};
};

// These values index both kBuiltinTables and BuiltinNameIndex::kinds, so their order must match
// the pointers in kBuiltinTables. A swapped pair would still compile, and vector lookups would
// then search another kind.
enum BuiltinKindSlot
{
    kBuiltinSlotVector,
    kBuiltinSlotMatrix,
    kBuiltinSlotTexture,
    kBuiltinSlotPerDraw,
};

constexpr const BuiltinTable* kBuiltinTables[4]
    = {&kBuiltinVectorTable, &kBuiltinMatrixTable, &kBuiltinTextureTable, &kBuiltinPerDrawTable};

// Null selects the plain scan. It is read without a lock, so creating or destroying the index must
// not overlap a lookup.
BuiltinNameIndex* s_BuiltinNameIndex = nullptr;

// Writes the index only on success; a null or unknown name returns false and leaves the caller's
// value as it was.
bool FindInBuiltinTable(int slot, const char* name, int& index)
{
    if (name == nullptr)
        return false;
    const std::string_view text(name);
    if (s_BuiltinNameIndex != nullptr)
    {
        const dynamic_array<SortedBuiltinName>& sorted = s_BuiltinNameIndex->kinds[slot];
        // The bisection stops at the first entry not less than the text, which may be the end or
        // merely the next greater name, hence the equality test below. The comparison must order
        // names exactly as the sort in InitBuiltinParamNames does.
        auto found = std::lower_bound(sorted.begin(), sorted.end(), text,
            [](const SortedBuiltinName& entry, std::string_view key) { return entry.name < key; });
        if (found == sorted.end() || found->name != text)
            return false;
        index = found->index;
        return true;
    }
    const BuiltinTable& table = *kBuiltinTables[slot];
    for (int i = 0; i < table.count; ++i)
    {
        if (text == table.names[i])
        {
            index = i;
            return true;
        }
    }
    for (int i = 0; i < table.aliasCount; ++i)
    {
        if (text == table.aliases[i].name)
        {
            index = table.aliases[i].index;
            return true;
        }
    }
    return false;
}

// The count covers primary names only, so an alias text is never returned. The index is signed,
// which is why both ends are tested.
const char* BuiltinNameAt(const BuiltinTable& table, int index)
{
    return index >= 0 && index < table.count ? table.names[index] : nullptr;
}
} // namespace

void InitBuiltinParamNames()
{
    if (s_BuiltinNameIndex != nullptr)
        return;
    void* memory = AllocateForNew(sizeof(BuiltinNameIndex), kMemShader, alignof(BuiltinNameIndex), __FILE__, __LINE__);
    // Storage and construction are separate steps, so DestroyBuiltinParamNames has to run the
    // destructor by hand and free the block under the same label.
    s_BuiltinNameIndex = new (memory) BuiltinNameIndex();
    for (int slot = 0; slot < 4; ++slot)
    {
        const BuiltinTable& table = *kBuiltinTables[slot];
        dynamic_array<SortedBuiltinName>& sorted = s_BuiltinNameIndex->kinds[slot];
        // Names and aliases share one list, 118 + 16 = 134 entries for vectors, so the pushes
        // below stay within the reserved space.
        sorted.reserve(size_t(table.count + table.aliasCount));
        for (int i = 0; i < table.count; ++i)
            sorted.push_back(SortedBuiltinName {table.names[i], i});
        for (int i = 0; i < table.aliasCount; ++i)
            sorted.push_back(SortedBuiltinName {table.aliases[i].name, table.aliases[i].index});
        // Sorting has to wait until the aliases are appended behind the names. A text may occur
        // only once per kind: with two equal entries the sort leaves their order open, while the
        // scan would take the primary name.
        std::sort(sorted.begin(), sorted.end(),
            [](const SortedBuiltinName& a, const SortedBuiltinName& b) { return a.name < b.name; });
    }
}

void DestroyBuiltinParamNames()
{
    if (s_BuiltinNameIndex == nullptr)
        return;
    // The destructor releases the four arrays before the block that holds them goes. Clearing the
    // pointer then sends later lookups to the scan and lets InitBuiltinParamNames build the lists
    // again.
    s_BuiltinNameIndex->~BuiltinNameIndex();
    FreeLabeled(s_BuiltinNameIndex, kMemShader);
    s_BuiltinNameIndex = nullptr;
}

bool FindBuiltinVector(const char* name, int& index)
{
    return FindInBuiltinTable(kBuiltinSlotVector, name, index);
}

bool FindBuiltinMatrix(const char* name, int& index)
{
    return FindInBuiltinTable(kBuiltinSlotMatrix, name, index);
}

bool FindBuiltinTexture(const char* name, int& index)
{
    return FindInBuiltinTable(kBuiltinSlotTexture, name, index);
}

bool FindBuiltinPerDrawMatrix(const char* name, int& index)
{
    return FindInBuiltinTable(kBuiltinSlotPerDraw, name, index);
}

const char* GetBuiltinVectorName(int index)
{
    return BuiltinNameAt(kBuiltinVectorTable, index);
}

const char* GetBuiltinMatrixName(int index)
{
    return BuiltinNameAt(kBuiltinMatrixTable, index);
}

const char* GetBuiltinTextureName(int index)
{
    return BuiltinNameAt(kBuiltinTextureTable, index);
}

const char* GetBuiltinPerDrawMatrixName(int index)
{
    return BuiltinNameAt(kBuiltinPerDrawTable, index);
}

// Whole names are compared, so "texcoord" gives 3 and "TexCoord1" gives 4, but "TEXCOORD0" is not
// in the table and gives -1.
int GetShaderChannelFromName(const char* name)
{
    if (name == nullptr)
        return -1;
    // The table is upper case, so folding both sides equals upper-casing the name.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (EqualsIgnoreCase(name, kShaderChannelNames[channel]))
            return channel;
    }
    return -1;
}
