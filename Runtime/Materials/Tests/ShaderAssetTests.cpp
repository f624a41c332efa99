/*
 * Takes shaders from source text to parsed passes and checks what happens when parsing leaves
 * nothing usable. A shader left without a subshader takes over a shared runtime shader, so tests
 * compare GetRuntimeShader pointers along with IsSupported. The outcome also depends on global
 * state: the graphics caps, the error shader and the game manager table. The tests that replace
 * the error shader or fill the manager slot undo that at their end.
 */
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// With both programs a pass can run; tests leave them out to get a shader that is not supported.
const char kAssetPrograms[] = "Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } ";

std::string AssetShader(const std::string& name, const std::string& subShaderBody)
{
    return "Shader \"" + name + "\" { SubShader { " + subShaderBody + " } Fallback Off }";
}

std::string AssetPass(const std::string& body)
{
    return "Pass { " + body + " " + kAssetPrograms + "} ";
}

// Routes console output into ConsoleCapture for the length of a test. Old lines are cleared after
// the base set-up, so messages from it are not searched, and the handler is removed before the
// base tear-down runs.
class ShaderAssetTest : public MaterialsTest
{
protected:
    void SetUp() override
    {
        MaterialsTest::SetUp();
        ConsoleCapture::s_Lines.clear();
        SetConsoleHandler(&ConsoleCapture::Capture);
    }
    void TearDown() override
    {
        SetConsoleHandler(nullptr);
        MaterialsTest::TearDown();
    }
};
} // namespace

TEST_F(ShaderAssetTest, AShaderNothingCanRunWarnsAndDrawsWithTheErrorShadersPasses)
{
    // A pass without programs cannot run, so its subshader and then the shader go.
    Shader* shader = MakeShader(AssetShader("Test/AllUnsupported", "Pass { }"));
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "Test/AllUnsupported");
    EXPECT_EQ(shader->GetRuntimeShader(), GetMaterialsErrorShader()->GetRuntimeShader());
    const std::string console = ConsoleCapture::AllText();
    EXPECT_NE(console.find("WARNING: Shader Unsupported: 'Test/AllUnsupported' - Setting to default shader.\n"),
        std::string::npos)
        << console;

    Radir::Material* material = MakeMaterial(shader);
    // The one pass counted and set here is the error shader's, and a single SetPass must set
    // shaders on the device exactly once.
    EXPECT_EQ(material->GetPassCount(), 1);
    ShaderPassContext context;
    device().Clear();
    const int before = device().Count("SetShadersThreadable");
    EXPECT_NE(material->SetPass(0, context, 0), nullptr);
    EXPECT_EQ(device().Count("SetShadersThreadable"), before + 1);
}

TEST_F(ShaderAssetTest, SetScriptAnswersWhetherTheShaderGotItsOwnRuntimeShader)
{
    Shader* shader = MakeShader(AssetShader("Test/Broken", "Pass { }"));
    ASSERT_FALSE(shader->IsSupported());
    // The new script replaces the shared runtime shader with one of the shader's own, and the name
    // follows the new text.
    EXPECT_TRUE(shader->SetScript(CoreString(AssetShader("Test/Fixed", AssetPass("")).c_str())));
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "Test/Fixed");
    // A syntax error leaves the default again, and nothing was freed twice.
    EXPECT_FALSE(shader->SetScript(CoreString("Shader \"Test/Syntax\" { SubShader { Pass { ")));
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
}

TEST_F(ShaderAssetTest, ProgramDataIsGoneOnceParsed)
{
    Shader* shader = MakeShader(AssetShader("Test/Data", AssetPass("")));
    // Read as plain data this is a count of 1, a row with offset 12 and length 1, and the byte 42.
    // The compressed length of 0 passed below means that none of it is taken.
    const uint8_t data[] = {1, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 42};
    const uint8_t* program = nullptr;
    uint32_t length = 0;
    shader->SetCompressedSubProgramData(data, 0, sizeof(data)); // no block: no data
    EXPECT_FALSE(shader->GetSubProgramData(0, program, length));
    shader->Parse();
    EXPECT_TRUE(shader->GetSubProgramData().empty());
    EXPECT_FALSE(shader->GetSubProgramData(0, program, length));
    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST_F(ShaderAssetTest, AReloadThatLeavesNoSubShaderResetsInTheSameCall)
{
    // Parsed while the caps still allow min blending. Turning blendMinMax off afterwards makes the
    // reload drop its only subshader, while the shader without BlendOp Min stays supported.
    Shader* shader = MakeShader(AssetShader("Test/MinBlend", AssetPass("BlendOp Min")));
    ASSERT_TRUE(shader->IsSupported());
    Shader* kept = MakeShader(AssetShader("Test/Plain", AssetPass("")));
    GetGraphicsCaps().blendMinMax = false;
    Shader::QueueForReload(shader);
    Shader::QueueForReload(kept);
    Shader::QueueForReload(nullptr); // ids of unloaded objects are skipped
    // One call has to do both steps: the reload that empties the shader and the reset that follows
    // from it.
    Shader::ProcessPendingChanges();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetShaderWideShadowCasterPass(), nullptr);
    EXPECT_TRUE(kept->IsSupported());

    Shader::QueueForReset(kept);
    Shader::ProcessPendingChanges();
    EXPECT_FALSE(kept->IsSupported());
    // Nothing queued: nothing changes.
    Shader::ProcessPendingChanges();
}

TEST_F(ShaderAssetTest, ShadowCasterPassesAndTagLookups)
{
    Shader* shader = MakeShader(AssetShader("Test/Caster",
        "Tags { \"RenderType\" = \"Opaque\" } " + AssetPass("")
            + AssetPass("Tags { \"LightMode\" = \"shadowcaster\" }")));
    ASSERT_TRUE(shader->IsSupported());
    int index = -1;
    // Pass 0 has no LightMode tag, so index 1 is expected, and starting from -1 shows that the
    // call wrote it. The tag value is in lower case in the source and is still recognised.
    ShaderDef::Pass* caster = shader->GetShadowCasterPass(0, index);
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(caster, shader->GetShaderWideShadowCasterPass());
    const int32_t renderType = ShaderDef::GetShaderTagID("RenderType");
    EXPECT_EQ(shader->FindSubShaderIndexWithTag(renderType, ShaderDef::GetShaderTagID("Opaque")), 0);
    // The subshader has the tag but with the value Opaque, so asking for another value gives -1.
    EXPECT_EQ(shader->FindSubShaderIndexWithTag(renderType, ShaderDef::GetShaderTagID("Transparent")), -1);
}

TEST_F(ShaderAssetTest, DestroyingTheErrorShaderForgetsIt)
{
    Shader* error = MakeShader(AssetShader("Hidden/SecondError", AssetPass("")));
    // The error shader is shared by the whole program, so the original is kept here and set again
    // at the end for the tests that follow.
    Shader* original = GetMaterialsErrorShader();
    Shader::SetErrorShader(error);
    EXPECT_EQ(Shader::GetErrorShader(), error);
    // Being unsupported, it borrows the runtime shader of the error shader destroyed below;
    // afterwards its pointer must lead to one that still has subshaders.
    Shader* user = MakeShader(AssetShader("Test/Unsupported", "Pass { }"));
    EXPECT_EQ(user->GetRuntimeShader(), error->GetRuntimeShader());
    DestroyObjectNow(error);
    EXPECT_EQ(Shader::GetErrorShader(), nullptr) << "no built-in resource file in this program";
    // The shader still on the destroyed error shader's runtime shader keeps a live one.
    EXPECT_FALSE(user->IsSupported());
    EXPECT_FALSE(user->GetRuntimeShader()->subShaders.empty());
    Shader::SetErrorShader(original);
}

TEST_F(ShaderAssetTest, ShaderDefLookupsRecordWhatTheyFindOnce)
{
    Shader* fallback = MakeShader(AssetShader("Test/Fallback", AssetPass("")));
    ScriptMapper* mapper
        = static_cast<ScriptMapper*>(ProduceObjectOfClass<ScriptMapper>(kMemBaseObject, kCreateObjectDefault));
    Object::AssignNewInstanceID(mapper);
    Track(mapper);
    mapper->GetShaders().Add(PPtr<Shader>(fallback), CoreString("Test/Fallback"));
    ASSERT_EQ(GetGameManagerPtr(kScriptMapperSlot), nullptr);
    SetGameManager(kScriptMapperSlot, mapper);

    dynamic_array<PPtr<Shader>> dependencies(kMemTempAlloc);
    EXPECT_EQ(FindShaderForShaderDef("Test/Fallback", dependencies, false), fallback);
    // The second lookup finds the shader again but must not add a second dependency entry.
    EXPECT_EQ(FindShaderForShaderDef("Test/Fallback", dependencies, false), fallback);
    ASSERT_EQ(dependencies.size(), 1u);
    // A baked shader looks only among its dependencies.
    dynamic_array<PPtr<Shader>> none(kMemTempAlloc);
    EXPECT_EQ(FindShaderForShaderDef("Test/Fallback", none, true), nullptr);
    EXPECT_EQ(FindShaderForShaderDef("Test/Fallback", dependencies, true), fallback);

    // A shader falling back by name takes the fallback's subshaders.
    Shader* user = MakeShader("Shader \"Test/User\" { SubShader { Pass { } } Fallback \"Test/Fallback\" }");
    // Its own pass has no programs, so the support can come only from the fallback, which is
    // recorded as the one dependency.
    EXPECT_TRUE(user->IsSupported());
    EXPECT_EQ(user->GetDependencies().size(), 1u);

    // Parsed again without the fallback, the shader that is not baked depends on nothing.
    user->SetScript(CoreString("Shader \"Test/User\" { SubShader { Pass { } } Fallback Off }"));
    EXPECT_TRUE(user->GetDependencies().empty());
    // The table is global and would otherwise keep pointing to a mapper that belongs to this test.
    SetGameManager(kScriptMapperSlot, nullptr);
}
