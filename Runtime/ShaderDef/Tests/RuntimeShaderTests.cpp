/*
 * Builds whole shaders from source text and checks the resulting runtime objects: which subshaders
 * and passes survive, which subshader is chosen, and what is logged or reported. BuildFromText
 * parses and creates the shader but does not call PostLoad, so tests of derived values such as the
 * active subshader, queue or path mask call it themselves. The fixture captures console output and
 * resets the global LOD limit after each test.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"
#include "Runtime/ShaderDef/ShaderSupport.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ShaderDef
{
namespace
{
// A pass body with the two programs every normal pass needs to be supported.
const char kRuntimePrograms[] = "Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } ";

// Puts the body ahead of the programs; the trailing blank lets several passes be joined directly.
// With an empty body the pass is supported and has no light mode.
std::string RuntimePass(const std::string& body)
{
    return "Pass { " + body + " " + kRuntimePrograms + "} ";
}

// Members are destroyed in reverse order, so runtime goes before parsed.
struct BuiltShader
{
    std::unique_ptr<ParserShader> parsed;
    std::unique_ptr<RuntimeShader> runtime;
    ShaderErrorList errors;
};

// A refused shader leaves runtime null, while parsed and errors still tell how far the build came.
// The renderer is fixed, so results do not depend on the machine running the test.
BuiltShader BuildFromText(const std::string& text, const ShaderBuildContext& context = {})
{
    BuiltShader built;
    built.runtime = CreateShaderFromText(text.data(), text.size(), built.parsed, built.errors, kRendererMetal, context);
    return built;
}

// Messages come out in the order of the error list, not in the order they were added.
std::vector<std::string> RuntimeMessages(const ShaderErrorList& errors)
{
    std::vector<std::string> messages;
    for (const ShaderErrorRecord& record : errors.GetRecords())
        messages.push_back(record.message);
    return messages;
}

class ShaderDefRuntimeTest : public ConsoleCapture
{
protected:
    // The LOD limit is process-wide; left at a low value it would change the active subshader in
    // later tests.
    void TearDown() override
    {
        SetGlobalMaximumShaderLOD(std::numeric_limits<int32_t>::max());
        ConsoleCapture::TearDown();
    }
};

TEST_F(ShaderDefRuntimeTest, ChoosesTheActiveSubShaderByLOD)
{
    const std::string text = "Shader \"T\" { SubShader { LOD 300 " + RuntimePass("") + "} SubShader { LOD 100 " + RuntimePass("") + "} }";
    struct Case
    {
        int32_t globalLOD;
        int32_t shaderLOD;
        int32_t active;
    };
    // The subshaders have LOD 300 and 100, and the first one within the limit wins. A limit of 200
    // skips the first, and 300 admits it because equality counts. With 50 neither fits and index 0
    // is used. A shader limit of 100 applies even under a global 1000, and -1 means the shader
    // sets none.
    const Case cases[] = {{200, -1, 1}, {300, -1, 0}, {50, -1, 0}, {1000, 100, 1}};
    for (const Case& c : cases)
    {
        BuiltShader built = BuildFromText(text);
        ASSERT_NE(built.runtime, nullptr);
        // Both limits have to be in place before PostLoad, which makes the choice.
        SetGlobalMaximumShaderLOD(c.globalLOD);
        built.runtime->maximumLOD = c.shaderLOD;
        built.runtime->PostLoad();
        EXPECT_EQ(built.runtime->activeSubShader, c.active) << c.globalLOD << " " << c.shaderLOD;
    }
}

TEST_F(ShaderDefRuntimeTest, ReadsQueueAndFlagsFromTheActiveSubShader)
{
    struct Case
    {
        const char* tags;
        int32_t queue;
        int32_t subShaderQueue;
        bool ignoreProjector;
        int32_t disableBatching;
        const char* logged;
    };
    // "Transparent+1" is 3000 plus 1. The name must match as a whole, so "Transparentish" is
    // logged as undefined: the subshader keeps -1 and the shader falls back to 2000.
    // DisableBatching gives 0 when absent, 1 for "true" and 2 for "LodFading".
    const Case cases[] = {
        {"\"Queue\" = \"Transparent+1\"", 3001, 3001, false, 0, nullptr},
        {"\"Queue\" = \"Transparentish\"", 2000, -1, false, 0, "Undefined Queue: 'Transparentish'"},
        {"\"IgnoreProjector\" = \"true\" \"DisableBatching\" = \"LodFading\"", 2000, -1, true, 2, nullptr},
        {"\"DisableBatching\" = \"true\"", 2000, -1, false, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        BuiltShader built = BuildFromText(std::string("Shader \"T\" { SubShader { Tags { ") + c.tags + " } " + RuntimePass("") + "} }");
        ASSERT_NE(built.runtime, nullptr) << c.tags;
        // Drops what building the shader logged, so the text found below comes from PostLoad.
        s_Lines.clear();
        built.runtime->PostLoad();
        EXPECT_EQ(built.runtime->renderQueue, c.queue) << c.tags;
        EXPECT_EQ(built.runtime->GetRenderQueue(0), c.queue) << c.tags;
        EXPECT_EQ(built.runtime->subShaders[0]->renderQueue, c.subShaderQueue) << c.tags;
        EXPECT_EQ(built.runtime->ignoreProjector, c.ignoreProjector) << c.tags;
        EXPECT_EQ(built.runtime->disableBatching, c.disableBatching) << c.tags;
        if (c.logged != nullptr)
        {
            EXPECT_NE(AllText().find(c.logged), std::string::npos) << AllText();
        }
    }
}

TEST_F(ShaderDefRuntimeTest, PicksASubShaderPerRenderPath)
{
    // Makes two subshaders of one pass each, which differ just in their light mode.
    auto shaderWith = [](const char* first, const char* second) {
        return std::string("Shader \"T\" { SubShader { ") + RuntimePass(std::string("Tags { \"LightMode\" = \"") + first + "\" }")
            + "} SubShader { " + RuntimePass(std::string("Tags { \"LightMode\" = \"") + second + "\" }") + "} }";
    };
    BuiltShader forwardFirst = BuildFromText(shaderWith("ForwardBase", "Vertex"));
    ASSERT_NE(forwardFirst.runtime, nullptr);
    forwardFirst.runtime->PostLoad();
    // Each path is looked up on its own, so vertex rendering finds the second subshader although
    // the first is used for forward.
    EXPECT_EQ(forwardFirst.runtime->renderPathSubShader[kRenderPathGroupVertex], 1);
    EXPECT_EQ(forwardFirst.runtime->renderPathSubShader[kRenderPathGroupForward], 0);

    BuiltShader vertexFirst = BuildFromText(shaderWith("Vertex", "ForwardBase"));
    ASSERT_NE(vertexFirst.runtime, nullptr);
    vertexFirst.runtime->PostLoad();
    EXPECT_EQ(vertexFirst.runtime->renderPathSubShader[kRenderPathGroupVertex], 0);
    // The order of subshaders matters: with the vertex one first, the forward path gets -1 even
    // though the second subshader has a ForwardBase pass.
    EXPECT_EQ(vertexFirst.runtime->renderPathSubShader[kRenderPathGroupForward], -1);

    BuiltShader always = BuildFromText("Shader \"T\" { SubShader { " + RuntimePass("") + RuntimePass("") + "} }");
    ASSERT_NE(always.runtime, nullptr);
    always.runtime->PostLoad();
    // Passes without a light mode set no path bit themselves; PostLoad gives such a subshader the
    // mask 5.
    EXPECT_EQ(always.runtime->subShaders[0]->renderPathMask, 5);
}

TEST_F(ShaderDefRuntimeTest, UnsupportedPassesRemoveTheirPathOrTheirSubShader)
{
    // A pass without programs is unsupported.
    BuiltShader vertexLit = BuildFromText("Shader \"T\" { SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } } } "
                                          "SubShader { " + RuntimePass("") + "} }");
    ASSERT_NE(vertexLit.runtime, nullptr);
    // A vertex-lit pass is core, so its failure drops the whole first subshader and the second
    // moves to index 0.
    ASSERT_EQ(vertexLit.runtime->subShaders.size(), 1u);
    EXPECT_EQ(vertexLit.runtime->subShaders[0]->passes[0]->GetLightMode(), kLightModeAlways);
    EXPECT_NE(AllText().find("Unsupported: 'T' - Pass '' has no vertex shader"), std::string::npos) << AllText();

    // The PrePassBase pass lacks a fragment program and is dropped. PrePassFinal is supported but
    // belongs to the same render path group, so it goes as well, and ForwardBase alone remains.
    BuiltShader deferred = BuildFromText("Shader \"T\" { SubShader { "
        + RuntimePass("Tags { \"LightMode\" = \"ForwardBase\" }")
        + "Pass { Tags { \"LightMode\" = \"PrePassBase\" } Program \"vp\" { SubProgram { \"v\" } } } "
        + RuntimePass("Tags { \"LightMode\" = \"PrePassFinal\" }") + "} }");
    ASSERT_NE(deferred.runtime, nullptr);
    ASSERT_EQ(deferred.runtime->subShaders.size(), 1u);
    ASSERT_EQ(deferred.runtime->subShaders[0]->passes.size(), 1u);
    EXPECT_EQ(deferred.runtime->subShaders[0]->passes[0]->GetLightMode(), kLightModeForwardBase);
}

TEST_F(ShaderDefRuntimeTest, BuildsPassesFromTheParsedState)
{
    // Grab passes need render textures.
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are global, so the old values are kept and written back at the end.
    const bool savedRenderTextures = caps.supportsRenderTextures;
    const int32_t savedNpot = caps.npotRenderTextureSupport;
    caps.supportsRenderTextures = true;
    caps.npotRenderTextureSupport = 1;
    BuiltShader built = BuildFromText("Shader \"T\" { SubShader { "
        + RuntimePass("Name \"Lit\" Lighting On")
        + RuntimePass("Lighting On Tags { \"LightMode\" = \"ForwardBase\" }")
        + RuntimePass("Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, 1")
        + RuntimePass("Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, 2")
        + RuntimePass("Offset 1, 1 Stencil { Ref [_Ref] }")
        + "GrabPass { } GrabPass { \"_Grabbed\" } Pass { Tags { \"LightMode\" = \"Deferred\" } } } }");
    ASSERT_NE(built.runtime, nullptr);
    const auto& passes = built.runtime->subShaders.at(0)->passes;
    // Eight passes are written, but the last one has no programs and is removed, which leaves five
    // normal passes and two grab passes.
    ASSERT_EQ(passes.size(), 7u);
    // Pass names are stored in upper case, which is why the UsePass test refers to FORWARD.
    EXPECT_EQ(passes[0]->GetName(), "LIT");
    // Turning lighting on without a LightMode tag makes the pass a vertex-lit one; an explicit
    // tag, as in the next pass, is kept.
    EXPECT_EQ(passes[0]->GetTag(kShaderTagLightMode), kShaderTagVertex);
    EXPECT_EQ(passes[1]->GetTag(kShaderTagLightMode), GetShaderTagID("ForwardBase"));
    // In a shadow caster pass an offset of exactly 1, 1 is replaced by zero. An offset of 1, 2
    // stays and shows that the second number is the depth bias, and pass 4, which is no shadow
    // caster, keeps its 1, 1.
    EXPECT_EQ(passes[2]->GetState().depthBias, FloatValue::Constant(0));
    EXPECT_EQ(passes[2]->GetState().slopeScaledDepthBias, FloatValue::Constant(0));
    EXPECT_EQ(passes[3]->GetState().depthBias, FloatValue::Constant(2));
    EXPECT_EQ(passes[4]->GetState().depthBias, FloatValue::Constant(1));
    int32_t ref = -1;
    FastPropertyName::Init(ref, "_Ref");
    EXPECT_EQ(passes[4]->GetPassPropertyIds(), std::vector<int32_t>{ref});
    EXPECT_EQ(passes[5]->GetType(), Pass::kGrab);
    // A grab pass without a texture name has -1 in place of a property id.
    EXPECT_EQ(passes[5]->GetGrabTextureName(), -1);
    int32_t grabbed = -1;
    FastPropertyName::Init(grabbed, "_Grabbed");
    EXPECT_EQ(passes[6]->GetGrabTextureName(), grabbed);
    caps.supportsRenderTextures = savedRenderTextures;
    caps.npotRenderTextureSupport = savedNpot;
}

TEST_F(ShaderDefRuntimeTest, UsePassTakesNamedPassesFromAnotherShader)
{
    BuiltShader other = BuildFromText("Shader \"Other\" { SubShader { " + RuntimePass("Name \"Forward\"") + RuntimePass("Name \"Base\"")
        + RuntimePass("Name \"Forward\"") + "} }");
    ASSERT_NE(other.runtime, nullptr);
    ShaderBuildContext context;
    // The lookup knows two shaders: "Other" can be used, while "A/B" exists but has no runtime
    // shader. It captures by reference, so other must live as long as the context is in use.
    context.findShader = [&](const std::string& name) {
        RuntimeShader::FoundShader found;
        found.exists = name == "Other" || name == "A/B";
        found.runtime = name == "Other" ? other.runtime.get() : nullptr;
        return found;
    };
    struct Case
    {
        const char* usePass;
        size_t passes; // in the first subshader; 0 when it was dropped
        const char* error;
    };
    // "Other/FORWARD" brings in two passes of that name, 3 with the subshader's own. The last
    // slash separates the parts, so "A/B/C" asks shader "A/B" for pass C. A shader or pass that
    // cannot be found drops the subshader silently; a missing slash or an empty shader name also
    // reports an error.
    const Case cases[] = {
        {"Other/FORWARD", 3, nullptr},
        {"Other/MISSING", 0, nullptr},
        {"Missing/FORWARD", 0, nullptr},
        {"A/B/C", 0, nullptr},
        {"FORWARD", 0, "UsePass: unable to separate shader/passname part in 'FORWARD'"},
        {"/FORWARD", 0, "UsePass: unable to separate shader/passname part in '/FORWARD'"},
    };
    for (const Case& c : cases)
    {
        BuiltShader built = BuildFromText(std::string("Shader \"T\" { SubShader { ") + RuntimePass("") + "UsePass \"" + c.usePass
                + "\" } SubShader { " + RuntimePass("") + "} }",
            context);
        ASSERT_NE(built.runtime, nullptr) << c.usePass;
        // The second subshader has no UsePass and always survives, so the count is 1 when the
        // first was dropped and 2 otherwise.
        EXPECT_EQ(built.runtime->subShaders.size(), c.passes == 0 ? 1u : 2u) << c.usePass;
        if (c.passes != 0)
        {
            EXPECT_EQ(built.runtime->subShaders[0]->passes.size(), c.passes) << c.usePass;
        }
        EXPECT_EQ(RuntimeMessages(built.errors), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{}) << c.usePass;
    }
    // The shared passes carry a reference for each shader.
    EXPECT_EQ(other.runtime->subShaders[0]->passes[0]->GetRefCount(), 1);
}

TEST_F(ShaderDefRuntimeTest, RefusesShadersWithErrorsOrWithNothingSupported)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool persistent;
        bool parsed;
        std::vector<std::string> messages;
    };
    // Left without the closing brace, so that a case can add a fallback before ending the shader.
    const std::string unsupported = "Shader \"T\" { SubShader { Pass { } } ";
    // The message for an unsupported shader depends on whether its object is persistent, and
    // "Fallback Off" suppresses it. After #error the parsed shader is still returned, but the
    // directive's text is the sole message. A syntax error leaves no parsed shader at all.
    const Case cases[] = {
        {"file", unsupported + "}", true, true, {"Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)"}},
        {"run time", unsupported + "}", false, true,
            {"Shader is not supported. Are you creating a fixed function shader using Material(string) constructor?"}},
        {"fallback off", unsupported + "Fallback Off }", true, true, {}},
        {"#error", "#error stop\n" + unsupported + "}", true, true, {"stop"}},
        {"syntax", "Shader \"T\" {", true, false, {"Parse error: syntax error"}},
    };
    for (const Case& c : cases)
    {
        ShaderBuildContext context;
        // Both settings describe the object the shader is built for and are needed to reach the
        // messages in the table.
        context.hasShaderObject = true;
        context.persistent = c.persistent;
        BuiltShader built = BuildFromText(c.text, context);
        EXPECT_EQ(built.runtime, nullptr) << c.name;
        EXPECT_EQ(built.parsed != nullptr, c.parsed) << c.name;
        EXPECT_EQ(RuntimeMessages(built.errors), c.messages) << c.name;
    }
    // Warnings do not stop the build. A fallback to the shader's own name is reported and cleared,
    // so it cannot lead back to itself.
    BuiltShader warned = BuildFromText("#warning careful\nShader \"T\" { SubShader { " + RuntimePass("") + "} Fallback \"T\" }");
    ASSERT_NE(warned.runtime, nullptr);
    EXPECT_TRUE(warned.runtime->fallbackName.empty());
    EXPECT_EQ(RuntimeMessages(warned.errors), (std::vector<std::string>{"can't fallback to the same shader name 'T'", "careful"}));
}

TEST_F(ShaderDefRuntimeTest, StoresPropertyDefaults)
{
    BuiltShader built = BuildFromText("Shader \"T\" { Properties { _DefF (\"f\", Float) = 0.5 _DefR (\"r\", Range(0, 2)) = 1.5 "
                                      "_DefV (\"v\", Vector) = (1, 2, 3, 4) _DefT (\"t\", 2D) = \"white\" {} } SubShader { "
        + RuntimePass("") + "} }");
    ASSERT_NE(built.runtime, nullptr);
    const ShaderPropertySheet& sheet = *built.runtime->defaultProperties;
    auto id = [](const char* name) {
        int32_t value = -1;
        FastPropertyName::Init(value, name);
        return value;
    };
    // The getters take an index into the sheet, which the matching Find call gives for a property
    // id. A Range default is stored as a float, like a plain Float.
    EXPECT_FLOAT_EQ(sheet.GetFloat(sheet.FindFloat(id("_DefF"))), 0.5f);
    EXPECT_FLOAT_EQ(sheet.GetFloat(sheet.FindFloat(id("_DefR"))), 1.5f);
    EXPECT_FLOAT_EQ(sheet.GetVector(sheet.FindVector(id("_DefV"))).w, 4.0f);
    // Checks just that the texture property has an entry; an index below 0 would mean it was not
    // stored.
    EXPECT_GE(sheet.FindTexture(id("_DefT")), 0);
}
} // namespace
} // namespace ShaderDef
