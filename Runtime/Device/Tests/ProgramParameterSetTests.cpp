/*
 * Checks what a ProgramParameterSet writes into its value stream and how it sorts and files its
 * parameters. The stream tests add parameters, put values into property sheets, call PrepareValues
 * or PrepareOverridingValues and read the bytes back. The stream holds the plain values, then the
 * values of a constant buffer if there is one, then a texture count with its bindings, then the
 * buffers; -1 ends a value section, and a lone -1 is an empty buffer section. The device and the
 * default-texture function are installed globally around each test, because the set finds them
 * there and not through arguments.
 */
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Programs/ShaderPropertyLookup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Init writes the id through its reference argument. Asking again for the same name gives the same
// id, which lets the tests compare ids after the parameters were added by name.
int32_t IdOf(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

// Reads a value stream back as 32-bit words.
std::vector<int32_t> Words(const dynamic_array<uint8_t>& stream)
{
    // The division drops up to three trailing bytes, so a size check on the words counts whole
    // words only.
    std::vector<int32_t> words(stream.size() / 4);
    std::memcpy(words.data(), stream.data(), words.size() * 4);
    return words;
}

float FloatAt(const dynamic_array<uint8_t>& stream, size_t offset)
{
    float value = 0;
    // The offset counts bytes and must leave four of them before the end of the stream: word 6 is
    // at offset 24.
    std::memcpy(&value, stream.data() + offset, sizeof(value));
    return value;
}

int32_t DefaultTextureForTests(int dimension)
{
    // The dimension stays readable in the id: dimension 4 gives 904, which cannot be mistaken for
    // the ids 17, 18 and 42 that the tests store.
    return 900 + dimension;
}

// gtest builds a new fixture for each test, so the set, the sheets and the stream start empty.
// Only what SetUp installs globally has to be undone by hand.
class ParameterSetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The device's constructor acts on the Metal id alone, so the GLES3x renderer comes from
        // this call: level 2 falls into the branch for levels up to 4. The buffer list test
        // depends on it.
        m_Device.Init(2);
        SetGfxDevice(&m_Device);
        SetDefaultTextureIDFunction(&DefaultTextureForTests);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the global pointer is
        // cleared while m_Device still exists.
        SetGfxDevice(nullptr);
        SetDefaultTextureIDFunction(nullptr);
    }

    RecordingGfxDevice m_Device {kGfxRendererOpenGLES3x};
    ProgramParameterSet m_Set;
    ShaderPropertySheet m_Local {kMemShader};
    ShaderPropertySheet m_Global {kMemShader};
    dynamic_array<uint8_t> m_Stream = dynamic_array<uint8_t>(kMemTempAlloc);
};
} // namespace

TEST_F(ParameterSetTest, PositionsAreTakenAfterTheSortByNameId)
{
    const int32_t first = IdOf("_PpsSortFirst");
    const int32_t second = IdOf("_PpsSortSecond");
    // The parameters are added in the opposite order of their ids, so a set that kept the order of
    // adding would fail below. That only works if the ids rise in this order.
    ASSERT_LT(first, second);
    m_Set.AddVectorParam(7, kProgramValueFloat, 4, "_PpsSortSecond", -1, nullptr);
    m_Set.AddVectorParam(3, kProgramValueFloat, 1, "_PpsSortFirst", -1, nullptr);
    EXPECT_EQ(m_Set.GetState(), ProgramParameterSet::kStateChanged);
    m_Local.SetFloat(first, false, 2.5f);
    m_Local.SetVector(second, Vector4f(1, 2, 3, 4), false);

    m_Set.PrepareValues(&m_Local, nullptr, m_Stream, 0, nullptr, nullptr);
    EXPECT_EQ(m_Set.GetState(), ProgramParameterSet::kStateReady);
    ASSERT_EQ(m_Set.GetValues()[0].nameId, first);
    const std::vector<int32_t> words = Words(m_Stream);
    // Two records of an index and four value words make 10, then come the -1 that ends them, the
    // texture count and the -1 of the buffer section. _PpsSortFirst has index 0 although it was
    // added last.
    ASSERT_EQ(words.size(), 13u);
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(FloatAt(m_Stream, 4), 2.5f) << "a scalar is its float and three zero words";
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(words[3], 0);
    EXPECT_EQ(words[4], 0);
    EXPECT_EQ(words[5], 1);
    EXPECT_EQ(FloatAt(m_Stream, 24), 1.0f);
    EXPECT_EQ(FloatAt(m_Stream, 36), 4.0f);
    EXPECT_EQ(words[10], -1);
    EXPECT_EQ(words[11], 0) << "no textures: a count of 0";
    EXPECT_EQ(words[12], -1) << "the buffer section follows at once";

    const dynamic_array<uint64_t>& index = m_Set.GetNameIndex();
    ASSERT_EQ(index.size(), 2u);
    // An entry packs the name id into the low 32 bits, the list into the next 16 and the position
    // into the top 16, so the second entry shifted right by 48 gives 1.
    EXPECT_EQ(int32_t(uint32_t(index[0])), first);
    EXPECT_EQ((index[0] >> 32) & 0xFFFF, 0xFFFFu) << "the plain values list";
    EXPECT_EQ(index[1] >> 48, 1u);
}

TEST_F(ParameterSetTest, BuiltinMatricesGoOnlyToTheirBindings)
{
    sorted_vector<int32_t> used;
    const int buffer = m_Set.AddConstantBuffer("PpsPerDraw", 128, 2);
    m_Set.AddMatrixParam(64, kProgramValueFloat, "glstate_matrix_mvp", 4, 4, buffer, &used);
    m_Set.AddMatrixParam(5, kProgramValueFloat, "_Object2World", 4, 4, -1, &used);
    EXPECT_EQ(m_Set.GetState(), ProgramParameterSet::kStateNew) << "no value parameter was added";
    m_Set.AddMatrixParam(9, kProgramValueFloat, "_PpsUserMatrix", 3, 3, -1, &used);
    m_Set.AddVectorParam(1, kProgramValueFloat, 4, "radir_LightColor0", -1, &used);

    // These are _PpsUserMatrix and radir_LightColor0. Unlike a built-in matrix, a built-in vector
    // is kept as a value parameter, but its name still stays out of the used list.
    EXPECT_EQ(m_Set.GetValues().size(), 2u);
    ASSERT_EQ(used.size(), 1u) << "only names that are not built-ins";
    EXPECT_EQ(used[0], IdOf("_PpsUserMatrix"));
    const BuiltinMatrixBinding* matrices = m_Set.GetBuiltinMatrices();
    EXPECT_EQ(matrices[0].parameterIndex, 64);
    // The key merges the buffer's name id with its size shifted left by 16; for 128 bytes the size
    // part is 0x800000. A matrix outside a constant buffer has key 0.
    EXPECT_EQ(matrices[0].constantBufferKey, int32_t(uint32_t(IdOf("PpsPerDraw")) | (128u << 16)));
    EXPECT_EQ(matrices[2].parameterIndex, 5);
    EXPECT_EQ(matrices[2].constantBufferKey, 0);
    EXPECT_EQ(matrices[1].parameterIndex, -1);
}

TEST_F(ParameterSetTest, BufferListsAreIndexedByBindingOnGLRenderers)
{
    m_Set.AddBufferParam(3, "_PpsBufferA", nullptr, 1, 8);
    m_Set.AddBufferParam(1, "_PpsBufferB", nullptr, -1, -1);
    m_Set.AddBufferParam(-1, "_PpsLooseCounter", nullptr, 0, 4);
    const dynamic_array<BufferParameter>& buffers = m_Set.GetBuffers();
    // The highest binding is 3, so the list has entries 0 to 3, and 0 and 2 are filler that must
    // read as unused.
    ASSERT_EQ(buffers.size(), 4u) << "a counter without a binding has no entry";
    for (size_t padding : {size_t(0), size_t(2)})
    {
        EXPECT_EQ(buffers[padding].nameId, -1);
        EXPECT_EQ(buffers[padding].index, 0);
        EXPECT_EQ(buffers[padding].counterBinding, -1);
        EXPECT_EQ(buffers[padding].counterOffset, -1);
    }
    EXPECT_EQ(buffers[3].nameId, IdOf("_PpsBufferA"));
    EXPECT_EQ(buffers[3].counterOffset, 8);

    // With Metal as the current device, entries are appended in the order of the calls. The
    // position then says nothing about the binding, which has to be read from index.
    RecordingGfxDevice metal(kGfxRendererMetal);
    SetGfxDevice(&metal);
    ProgramParameterSet appended;
    appended.AddBufferParam(3, "_PpsBufferA", nullptr, -1, -1);
    appended.AddBufferParam(1, "_PpsBufferB", nullptr, -1, -1);
    EXPECT_EQ(appended.GetBuffers().size(), 2u);
    EXPECT_EQ(appended.GetBuffers()[0].index, 3);
}

TEST_F(ParameterSetTest, PatchRecordsPointAtValuesThatMayChange)
{
    const int32_t local = IdOf("_PpsLocal");
    const int32_t global = IdOf("_PpsGlobal");
    IdOf("_PpsMissing");
    m_Set.AddVectorParam(0, kProgramValueFloat, 4, "_PpsLocal", -1, nullptr);
    m_Set.AddVectorParam(1, kProgramValueFloat, 4, "_PpsGlobal", -1, nullptr);
    m_Set.AddVectorParam(2, kProgramValueFloat, 1, "_PpsMissing", -1, nullptr);
    m_Set.AddVectorParam(3, kProgramValueFloat, 4, "radir_LightColor1", -1, nullptr);
    m_Set.AddTextureParam(0, -1, "_PpsGlobalTex", 2, nullptr);
    m_Set.AddTextureParam(1, -1, "_PpsMissingTex", 4, nullptr);
    m_Local.SetVector(local, Vector4f(1, 1, 1, 1), false);
    m_Global.SetVector(global, Vector4f(5, 6, 7, 8), false);
    m_Global.SetTextureID(IdOf("_PpsGlobalTex"), 42, 2);
    m_Device.GetBuiltinParams().vectors[FastPropertyName::BuiltinIndex(IdOf("radir_LightColor1"))] = Vector4f(9, 0, 0, 0);

    // Another program's part is already in the stream.
    m_Stream.resize_initialized(8, 0);
    ValuePatchLists patches;
    bool missingTexture = false;
    // A patch offset is the base, here 100, plus the position in the whole stream, earlier bytes
    // included. The first record's index word is at byte 8 and its value at byte 12, which gives
    // offset 112.
    m_Set.PrepareValues(&m_Local, &m_Global, m_Stream, 100, &patches, &missingTexture);

    EXPECT_TRUE(missingTexture);
    const dynamic_array<ValuePatch>& vectors = patches.lists[kValuePatchVector];
    ASSERT_EQ(vectors.size(), 2u) << "the local value gets no record";
    // The test finds the two records by name so that it does not depend on which id is lower.
    const ValuePatch& fromGlobal = vectors[0].nameId == global ? vectors[0] : vectors[1];
    EXPECT_EQ(fromGlobal.source, m_Global.FindVector(global));
    EXPECT_EQ(FloatAt(m_Stream, size_t(fromGlobal.offset - 100)), 5.0f) << "the offset is the value's";
    const ValuePatch& fromBuiltin = vectors[0].nameId == global ? vectors[1] : vectors[0];
    EXPECT_EQ(fromBuiltin.source, FastPropertyName::BuiltinIndex(IdOf("radir_LightColor1")));
    EXPECT_EQ(FloatAt(m_Stream, size_t(fromBuiltin.offset - 100)), 9.0f);
    ASSERT_EQ(patches.lists[kValuePatchFloat].size(), 1u);
    // A value found nowhere still gets a record; source -1 tells it from a built-in index.
    EXPECT_EQ(patches.lists[kValuePatchFloat][0].source, -1) << "missing";

    ASSERT_EQ(patches.lists[kValuePatchTexture].size(), 1u) << "a missing texture only raises the flag";
    const ValuePatch& texture = patches.lists[kValuePatchTexture][0];
    int32_t binding[3];
    // A texture's offset points at the start of its three words, the two numbers given to
    // AddTextureParam and the texture id, and not at the id itself. The next binding follows 12
    // bytes later.
    std::memcpy(binding, m_Stream.data() + (texture.offset - 100), sizeof(binding));
    EXPECT_EQ(binding[0], 0);
    EXPECT_EQ(binding[2], 42);
    int32_t missingBinding[3];
    std::memcpy(missingBinding, m_Stream.data() + (texture.offset - 100) + 12, sizeof(missingBinding));
    EXPECT_EQ(missingBinding[2], 904) << "the default texture of the dimension";

    // Starts as true, so the check below proves that the call itself writes the flag.
    bool noted = true;
    dynamic_array<uint8_t> unpatched(kMemTempAlloc);
    m_Set.PrepareValues(&m_Local, &m_Global, unpatched, 0, nullptr, &noted);
    EXPECT_FALSE(noted) << "without patch lists the missing case is not noted";
}

TEST_F(ParameterSetTest, TexturesAcceptOnlyEntriesOfTheirDimension)
{
    m_Set.AddTextureParam(0, -1, "_PpsCube", 4, nullptr);
    m_Set.AddTextureParam(1, 3, "_PpsAny", 5, nullptr);
    // Id 17 is stored with dimension 2 while its parameter asks for 4, so it is refused. Id 18 has
    // dimension 3 and is accepted by the parameter of dimension 5.
    m_Local.SetTextureID(IdOf("_PpsCube"), 17, 2);
    m_Local.SetTextureID(IdOf("_PpsAny"), 18, 3);
    m_Set.PrepareValues(&m_Local, nullptr, m_Stream, 0, nullptr, nullptr);
    const std::vector<int32_t> words = Words(m_Stream);
    ASSERT_EQ(words.size(), 9u);
    EXPECT_EQ(words[1], 2);
    EXPECT_EQ(words[4], 904) << "a 2D texture under a cube parameter gives the cube default";
    EXPECT_EQ(words[5], 1);
    EXPECT_EQ(words[6], 3);
    EXPECT_EQ(words[7], 18);

    m_Stream.clear();
    m_Set.PrepareOverridingValues(m_Local, m_Stream);
    // Here the refused texture is left out and not replaced by a default, so the count is 1.
    EXPECT_EQ(Words(m_Stream), (std::vector<int32_t> {-1, 1, 1, 3, 18, -1}));

    m_Device.ResetFrameStats();
    const int before = m_Device.Count("SetTextures");
    // Reading starts behind the one-word value section. The count takes 4 bytes and the binding
    // 12, so the returned address is 4 + 16 = 20, where the buffer section begins.
    const uint8_t* after = ApplyTextureBindings(m_Stream.data() + 4, m_Device, 2);
    EXPECT_EQ(after, m_Stream.data() + 20);
    EXPECT_EQ(m_Device.Count("SetTextures"), before + 1);
}

TEST_F(ParameterSetTest, OverridingValuesHoldOnlyWhatTheSheetSets)
{
    const int buffer = m_Set.AddConstantBuffer("PpsOverride", 64, 0);
    m_Set.AddVectorParam(0, kProgramValueFloat, 4, "_PpsInBuffer", buffer, nullptr);
    m_Set.AddMatrixParam(16, kProgramValueFloat, "_PpsMatrix", 4, 4, buffer, nullptr);
    m_Set.AddVectorParam(4, kProgramValueFloat, 2, "_PpsPlain", -1, nullptr);
    m_Set.AddTextureParam(0, -1, "_PpsTex", 2, nullptr);
    m_Set.AddBufferParam(0, "_PpsBuf", nullptr, -1, -1);

    ShaderPropertySheet empty(kMemShader);
    m_Set.PrepareOverridingValues(empty, m_Stream);
    // In turn: end of the plain values, end of the constant buffer's values, no textures, end of
    // the buffers. Empty sections keep their markers, so a reader can still walk from one to the
    // next.
    EXPECT_EQ(Words(m_Stream), (std::vector<int32_t> {-1, -1, 0, -1}));

    m_Stream.clear();
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix[12] = 3;
    m_Local.SetMatrix(IdOf("_PpsMatrix"), matrix);
    m_Set.PrepareOverridingValues(m_Local, m_Stream);
    const std::vector<int32_t> words = Words(m_Stream);
    ASSERT_EQ(words.size(), 1u + 17u + 1u + 1u + 1u);
    // The matrix shares its list with _PpsInBuffer, and its position depends on which id is lower,
    // so the expected index is taken from the list.
    EXPECT_EQ(words[1], int32_t(m_Set.GetValueList(0)[0].nameId == IdOf("_PpsMatrix") ? 0 : 1));
    // Eight bytes skip the end of the plain section and the record's index; element 12 lies 48
    // bytes further, at byte 56.
    EXPECT_EQ(FloatAt(m_Stream, 8 + 12 * 4), 3.0f);
    EXPECT_EQ(SkipValueSection(m_Stream.data() + 4, m_Set.GetValueList(0)), m_Stream.data() + 4 + 68 + 4)
        << "a matrix record is 68 bytes";
}
