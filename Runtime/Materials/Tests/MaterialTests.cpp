/*
 * Exercises a material through its public calls: shader and render queue, keywords, property
 * values, per-renderer copies, pass set-up, and a round trip through a byte stream. The cases
 * share one small shader text whose blend reads a float, so a plain property change can be told
 * from a change of render state. Values are checked both in the saved form and in the shared
 * runtime record, which can differ until the next build. Objects not made by the fixture's own
 * helpers have to be handed to Track to be destroyed after the test.
 */
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/Program.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubProgram.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <gtest/gtest.h>

namespace
{
// _Color and _MainTex declared, a float the blend reads, a transparent queue.
const char kMaterialTestShader[]
    = "Shader \"Test/Material\" { Properties { _Color (\"Tint\", Color) = (1,0.5,0.25,1) "
      "_MainTex (\"Tex\", 2D) = \"white\" {} _SrcBlend (\"Src\", Float) = 1 } "
      "SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { Blend [_SrcBlend] Zero "
      "Program \"vp\" { SubProgram { \"_Color _MainTex\" } SubProgram { Keywords { \"TEST_VARIANT\" } \"variant\" } } "
      "Program \"fp\" { SubProgram { \"_Color _MainTex\" } } } } Fallback Off }";

class MaterialTest : public MaterialsTest
{
protected:
    int32_t Id(const char* name) { return MaterialsPropertyID(name); }
};
} // namespace

// The two ways of giving a material its shader differ in the queue: CreateMaterial leaves the
// custom queue at -1, so the shader's current queue applies, while SetShader here stores the
// shader's queue in the material.
TEST_F(MaterialTest, DefaultsQueueAndShaderChange)
{
    Radir::Material* material = MakeMaterial(nullptr);
    EXPECT_EQ(material->GetCustomRenderQueue(), -1);
    EXPECT_EQ(material->GetLightmapFlags(), 5u);
    Shader* shader = MakeShader(kMaterialTestShader);
    ASSERT_TRUE(shader->IsSupported());
    // Without a shader of its own the material draws with the error shader.
    EXPECT_EQ(material->GetShader(), GetMaterialsErrorShader());
    // The error shader's text has no Queue tag, which gives 2000, the Geometry queue.
    EXPECT_EQ(material->GetActualRenderQueue(), 2000);

    Radir::Material* created = MakeMaterial(shader);
    EXPECT_EQ(created->GetCustomRenderQueue(), -1);
    EXPECT_EQ(created->GetActualRenderQueue(), 3000);
    EXPECT_STREQ(created->GetName(), "Test/Material");

    material->SetShader(shader);
    EXPECT_EQ(material->GetCustomRenderQueue(), 3000) << "the queue is copied";
    // Moving the shader's queue to 2500 tells the two apart: the material with the copied 3000
    // ignores it, the one at -1 follows it.
    shader->GetRuntimeShader()->renderQueue = 2500;
    EXPECT_EQ(material->GetActualRenderQueue(), 3000);
    EXPECT_EQ(created->GetActualRenderQueue(), 2500);
}

// A material awakened on loading before its shader (from the same file) is in the object table
// has the error shader's sheet; once the shader is there, the material's properties are its.
TEST_F(MaterialTest, AMaterialBuiltBeforeItsShaderIsKnownTakesTheShadersPropertiesOnceItIs)
{
    // Made the way a loading thread makes objects: it has an instance id but cannot yet be found
    // by it, so the material's reference does not resolve.
    auto* shader = static_cast<Shader*>(
        Object::CreateByClassID(48, Object::TakeNextRuntimeInstanceID(), kMemShader, kCreateObjectFromLoadingThread));
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->SetScript(CoreString(kMaterialTestShader)));
    Radir::Material* material = MakeMaterial(nullptr);
    material->SetShader(shader);
    EXPECT_EQ(material->GetShader(), GetMaterialsErrorShader()) << "not in the object table yet";
    // From here the id leads to the shader, and the material must pick it up without a second
    // SetShader.
    Object::InsertIntoInstanceIDMapLocked(shader);
    Track(shader);
    EXPECT_EQ(material->GetShader(), shader);
    EXPECT_TRUE(material->HasProperty(Id("_MainTex")));
    EXPECT_EQ(material->GetColor(Id("_Color")), ColorRGBAf(1, 0.5f, 0.25f, 1));
}

TEST_F(MaterialTest, KeywordsAreStoredSortedAndOnce)
{
    Radir::Material* material = MakeMaterial(MakeShader(kMaterialTestShader));
    // Enabled in reverse order, so a list that merely kept the order of the calls would read B
    // before A.
    material->EnableKeyword("TEST_KEYWORD_B");
    material->EnableKeyword("TEST_KEYWORD_A");
    EXPECT_STREQ(material->GetShaderKeywords().c_str(), "TEST_KEYWORD_A TEST_KEYWORD_B");
    material->EnableKeyword("TEST_KEYWORD_A");
    EXPECT_STREQ(material->GetShaderKeywords().c_str(), "TEST_KEYWORD_A TEST_KEYWORD_B");
    material->DisableKeyword("TEST_KEYWORD_B");
    EXPECT_STREQ(material->GetShaderKeywords().c_str(), "TEST_KEYWORD_A");
    EXPECT_TRUE(material->IsKeywordEnabled("TEST_KEYWORD_A"));
}

TEST_F(MaterialTest, InstancesBelongToOneRenderer)
{
    Radir::Material* shared = MakeMaterial(MakeShader(kMaterialTestShader));
    shared->SetName("Shared");
    shared->SetFloat(Id("_SrcBlend"), 5);
    Radir::Material* rendererA = MakeMaterial(nullptr);
    Radir::Material* rendererB = MakeMaterial(nullptr);

    Radir::Material* instance = Radir::Material::GetInstantiatedMaterial(shared, *rendererA);
    Track(instance);
    EXPECT_STREQ(instance->GetName(), "Shared (Instance)");
    EXPECT_EQ(instance->GetOwnerRenderer(), rendererA->GetInstanceID());
    EXPECT_EQ(instance->GetFloat(Id("_SrcBlend")), 5);
    // Asking again for the owner that already holds the instance gives the same object, so there
    // is nothing new to track.
    EXPECT_EQ(Radir::Material::GetInstantiatedMaterial(instance, *rendererA), instance);
    // A different owner gets a copy of the instance, and the suffix is added to a name that
    // already has one.
    Radir::Material* again = Radir::Material::GetInstantiatedMaterial(instance, *rendererB);
    Track(again);
    EXPECT_STREQ(again->GetName(), "Shared (Instance) (Instance)");
    // The instance's values are its own.
    instance->SetFloat(Id("_SrcBlend"), 7);
    EXPECT_EQ(shared->GetFloat(Id("_SrcBlend")), 5);
}

TEST_F(MaterialTest, SettersReachTheSavedFormOnlyForEntriesItHas)
{
    Radir::Material* material = MakeMaterial(MakeShader(kMaterialTestShader));
    // Building added every declared property to the saved form.
    ASSERT_EQ(material->GetSavedProperties().m_Colors.count(Id("_Color")), 1u);
    EXPECT_EQ(material->GetColor(Id("_Color")), ColorRGBAf(1, 0.5f, 0.25f, 1));
    material->SetColor(Id("_Color"), ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(material->GetSavedProperties().m_Colors[Id("_Color")], ColorRGBAf(0, 1, 0, 1));

    // A name the shader does not declare goes into the runtime sheet alone. The next build starts
    // from declared and saved values, so the 3 is lost while the saved green _Color comes back.
    material->SetFloat(Id("_Undeclared"), 3);
    EXPECT_EQ(material->GetFloat(Id("_Undeclared")), 3);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(Id("_Undeclared")), 0u);
    material->BuildProperties();
    EXPECT_FALSE(material->HasProperty(Id("_Undeclared"))) << "the next build drops it";
    EXPECT_EQ(material->GetColor(Id("_Color")), ColorRGBAf(0, 1, 0, 1)) << "a saved value survives the build";

    material->SetTextureScaleAndOffset(Id("_MainTex"), Vector2f(2, 3), Vector2f(0.5f, 0));
    EXPECT_EQ(material->GetTextureScaleAndOffset(Id("_MainTex")), Vector4f(2, 3, 0.5f, 0));
    // Reading an absent property is allowed: a colour reads as zeros, and a texture transform as
    // scale 1 with offset 0, which leaves coordinates unchanged.
    EXPECT_EQ(material->GetColor(Id("_Missing")), ColorRGBAf(0, 0, 0, 0));
    EXPECT_EQ(material->GetTextureScaleAndOffset(Id("_Missing")), Vector4f(1, 1, 0, 0));
}

TEST_F(MaterialTest, StateRelevantChangesStaleTheHashesAndAcquiredDataStaysAsItWas)
{
    Radir::Material* material = MakeMaterial(MakeShader(kMaterialTestShader));
    // The extra reference makes the record shared, so the next setter has to write to a copy and
    // this one keeps its values until it is released.
    SharedMaterialData* held = material->AcquireSharedMaterialData();
    const int32_t heldHash = held->stateHash;
    // The pass's blend does not read _Color, so the state hash stays valid; _SrcBlend, set below,
    // is read by it and marks the hashes stale.
    material->SetColor(Id("_Color"), ColorRGBAf(0, 0, 1, 1));
    EXPECT_FALSE(material->GetSharedMaterialData().HasFlag(SharedMaterialData::kHashesStale));
    EXPECT_NE(&material->GetSharedMaterialData(), held) << "a held record is copied, not written";
    material->SetFloat(Id("_SrcBlend"), 5);
    EXPECT_TRUE(material->GetSharedMaterialData().HasFlag(SharedMaterialData::kHashesStale));
    EXPECT_EQ(held->stateHash, heldHash);
    EXPECT_EQ(held->properties.GetVector(held->properties.FindVector(Id("_Color"))), Vector4f(1, 0.5f, 0.25f, 1));
    held->Release();

    ShaderPassContext context;
    // The setter only raised the flag; setting up the pass computes the hash and clears it.
    material->SetPass(0, context, 0);
    EXPECT_FALSE(material->GetSharedMaterialData().HasFlag(SharedMaterialData::kHashesStale));
    EXPECT_NE(material->GetSharedMaterialData().stateHash, heldHash);
}

TEST_F(MaterialTest, ContextKeywordsHoldTheUnionOnlyWhileThePassIsApplied)
{
    Shader* shader = MakeShader(kMaterialTestShader);
    Radir::Material* material = MakeMaterial(shader);
    material->EnableKeyword("TEST_VARIANT");
    ShaderPassContext context;
    context.keywords.Enable(ShaderKeywordRegistry::GetOrCreate("TEST_CONTEXT_ONLY"));
    // A copy taken with one keyword in the context and another in the material, so a union left
    // behind by SetPass would compare unequal.
    const ShaderKeywordSet before = context.keywords;
    ASSERT_NE(material->SetPass(0, context, 0), nullptr);
    EXPECT_EQ(context.keywords, before);
    // The material's keyword chose the variant that has it: only that one was made now.
    const ShaderDef::Program& program = *shader->GetRuntimeShader()->subShaders[0]->passes[0]->GetState().GetProgram(1);
    ASSERT_EQ(program.GetSubPrograms().size(), 2u);
    // Index 0 is the variant without keywords, index 1 the one that asks for TEST_VARIANT.
    EXPECT_NE(program.GetSubPrograms()[1]->GetGpuProgram(), nullptr);

    // A pass that falls back to the error shader puts the keywords back too.
    Shader* failing = MakeShader("Shader \"Test/Failing\" { SubShader { Pass { "
                                 "Program \"vp\" { SubProgram { \"ok\" } SubProgram { Keywords { \"TEST_VARIANT\" } \"FAIL\" } } "
                                 "Program \"fp\" { SubProgram { \"ok\" } } } } Fallback Off }");
    // TEST_VARIANT is still enabled, so the variant whose text fails is chosen and the error
    // shader stands in; SetPass therefore still returns something to draw with.
    material->SetShader(failing);
    EXPECT_NE(material->SetPass(0, context, 0), nullptr);
    EXPECT_EQ(context.keywords, before);
    EXPECT_EQ(material->SetPass(3, context, 0), nullptr) << "a pass the shader lacks draws nothing";
}

TEST_F(MaterialTest, StoredMaterialsReadBackWithTagsAndOrderedProperties)
{
    Shader* shader = MakeShader(kMaterialTestShader);
    Radir::Material* material = MakeMaterial(shader);
    material->EnableKeyword("TEST_KEYWORD_A");
    material->SetCustomRenderQueue(2450);
    material->GetTagMap()[ShaderDef::GetShaderTagID("RenderType")] = ShaderDef::GetShaderTagID("Opaque");
    material->GetSavedProperties().m_Floats[Id("_Zebra")] = 1;
    material->GetSavedProperties().m_Floats[Id("_Aardvark")] = 2;
    const std::vector<uint8_t> bytes = StreamBytesOf(*material);

    Radir::Material* read = MakeMaterial(nullptr);
    // The read must end exactly at the last byte; a field written but not read, or read with
    // another size, would show here.
    EXPECT_EQ(StreamIntoObject<StreamReadTransfer>(*read, bytes), bytes.size());
    read->OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_EQ(read->GetShader(), shader);
    EXPECT_EQ(read->GetCustomRenderQueue(), 2450);
    EXPECT_STREQ(read->GetShaderKeywords().c_str(), "TEST_KEYWORD_A");
    EXPECT_TRUE(read->IsKeywordEnabled("TEST_KEYWORD_A"));
    // Tag ids ignore case: the differently spelled name gives the id stored for RenderType.
    EXPECT_EQ(read->FindTagValue(ShaderDef::GetShaderTagID("renderTYPE")), ShaderDef::GetShaderTagID("Opaque"));
    EXPECT_EQ(read->GetSavedProperties().m_Floats, material->GetSavedProperties().m_Floats);
    EXPECT_EQ(read->GetSavedProperties().m_Colors, material->GetSavedProperties().m_Colors);
    EXPECT_EQ(read->GetColor(Id("_Color")), ColorRGBAf(1, 0.5f, 0.25f, 1));
    const auto names = RadirPropertySheet::GetSortedEntries(read->GetSavedProperties().m_Floats);
    // Two floats were added above and _SrcBlend came from the shader. By name they sort as
    // _Aardvark, _SrcBlend, _Zebra, although _Zebra was inserted first.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front().first, "_Aardvark");
}
