/*
 * Feeds short shader texts to the parser and checks the tree it builds together with the messages
 * it records. A syntax error gives a null shader and a single message, while milder problems leave
 * a message beside a usable shader, so the tests look at both results. Small helpers wrap a pass
 * body into a full shader and reduce error records to plain strings. Sub-program filtering also
 * reads the process-wide graphics caps, which a fixture saves and restores around its tests.
 */
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <gtest/gtest.h>

#include <string>

namespace ShaderDef
{
namespace
{
struct ParseResult
{
    std::unique_ptr<ParserShader> shader;
    ShaderErrorList errors;
};

// The renderer decides which sub-programs are kept, so tests that depend on the filter pass their
// own. The error list belongs to the caller because it is needed even when the returned shader is
// null.
std::unique_ptr<ParserShader> ParseText(const std::string& text, ShaderErrorList& errors, int32_t renderer = kRendererMetal)
{
    return ParseShaderText(text.data(), text.size(), renderer, errors);
}

// The body lands inside the only pass of the only sub-shader, which is where FirstPass looks.
std::string ShaderWithPass(const std::string& passBody)
{
    return "Shader \"T\" { SubShader { Pass { " + passBody + " } } }";
}

// The cast is unchecked, so the first pass must be an ordinary one, not a UsePass or GrabPass. A
// missing sub-shader or pass makes at() throw instead of reading out of range. The reference is
// valid only while the shader lives.
const ParserPass& FirstPass(const ParserShader& shader)
{
    return static_cast<const ParserPass&>(*shader.subShaders.at(0).passes.at(0));
}

// Parsed state refers to a property by id alone, so expected names are turned into ids the same
// way.
int32_t PropertyId(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

// Line numbers are dropped, so comparisons cover the text, number and order of the messages but
// not their position.
std::vector<std::string> Messages(const ShaderErrorList& errors)
{
    std::vector<std::string> messages;
    for (const ShaderErrorRecord& record : errors.GetRecords())
        messages.push_back(record.message);
    return messages;
}

// Each row parses one command in a pass of its own and reads back a single field, so a command
// that sets several fields appears in several rows.
TEST(ShaderDefParser, RenderCommandsSetThePassState)
{
    using Getter = FloatValue (*)(const ParserState&);
    struct Case
    {
        const char* commands;
        // The lambdas capture nothing, which is what lets them convert to this plain function
        // pointer.
        Getter get;
        // A pair of value and property id. An id of -1 marks a constant, as in {5, -1}, while a
        // bracketed name such as [_ZTest] gives value 0 and that property's id.
        FloatValue expected;
    };
    const int32_t zTest = PropertyId("_ZTest");
    // Blend with two factors sets the alpha factors too: SrcAlpha OneMinusSrcAlpha gives 5 and 10
    // for both. After a comma alpha has its own pair, so "One One, Zero SrcColor" leaves 3 as the
    // alpha destination. A later command replaces an earlier one, which is why Blend Off after
    // another Blend ends with source 1. ZFailBack touches only the back face, and the empty row
    // checks a default.
    const Case cases[] = {
        {"Blend SrcAlpha OneMinusSrcAlpha", [](const ParserState& s) { return s.srcBlend; }, {5, -1}},
        {"Blend SrcAlpha OneMinusSrcAlpha", [](const ParserState& s) { return s.destBlend; }, {10, -1}},
        {"Blend SrcAlpha OneMinusSrcAlpha", [](const ParserState& s) { return s.srcBlendAlpha; }, {5, -1}},
        {"Blend SrcAlpha OneMinusSrcAlpha", [](const ParserState& s) { return s.destBlendAlpha; }, {10, -1}},
        {"Blend One One, Zero SrcColor", [](const ParserState& s) { return s.destBlendAlpha; }, {3, -1}},
        {"Blend SrcAlpha One Blend Off", [](const ParserState& s) { return s.srcBlend; }, {1, -1}},
        {"Blend Off", [](const ParserState& s) { return s.destBlendAlpha; }, {0, -1}},
        {"BlendOp Sub", [](const ParserState& s) { return s.blendOpAlpha; }, {1, -1}},
        {"BlendOp Add, Max", [](const ParserState& s) { return s.blendOpAlpha; }, {4, -1}},
        {"ZTest On", [](const ParserState& s) { return s.zTest; }, {4, -1}},
        {"ZTest Off", [](const ParserState& s) { return s.zTest; }, {0, -1}},
        {"ZTest Greater", [](const ParserState& s) { return s.zTest; }, {5, -1}},
        {"ZTest [_ZTest]", [](const ParserState& s) { return s.zTest; }, {0, zTest}},
        {"ZWrite Off", [](const ParserState& s) { return s.zWrite; }, {0, -1}},
        {"Cull Off", [](const ParserState& s) { return s.cull; }, {0, -1}},
        {"Cull Front", [](const ParserState& s) { return s.cull; }, {1, -1}},
        {"ColorMask RGB", [](const ParserState& s) { return s.colorMask; }, {14, -1}},
        {"ColorMask Off", [](const ParserState& s) { return s.colorMask; }, {0, -1}},
        {"AlphaToMask On", [](const ParserState& s) { return s.alphaToMask; }, {1, -1}},
        {"Offset -1, [_ZTest]", [](const ParserState& s) { return s.offsetUnits; }, {0, zTest}},
        {"Offset -1, 2", [](const ParserState& s) { return s.offsetFactor; }, {-1, -1}},
        {"Stencil { Ref 3 Comp Equal Pass Replace }", [](const ParserState& s) { return s.stencilRef; }, {3, -1}},
        {"Stencil { Ref 3 Comp Equal Pass Replace }", [](const ParserState& s) { return s.stencilOp.compare; }, {3, -1}},
        {"Stencil { Ref 3 Comp Equal Pass Replace }", [](const ParserState& s) { return s.stencilOp.pass; }, {2, -1}},
        {"Stencil { ZFailBack IncrWrap }", [](const ParserState& s) { return s.stencilOpBack.zFail; }, {6, -1}},
        {"Stencil { ZFailBack IncrWrap }", [](const ParserState& s) { return s.stencilOp.zFail; }, {0, -1}},
        {"", [](const ParserState& s) { return s.stencilReadMask; }, {255, -1}},
    };
    for (const Case& c : cases)
    {
        ShaderErrorList errors;
        auto shader = ParseText(ShaderWithPass(c.commands), errors);
        ASSERT_NE(shader, nullptr) << c.commands;
        EXPECT_EQ(c.get(FirstPass(*shader).state), c.expected) << c.commands;
    }
}

TEST(ShaderDefParser, OtherCommandsSetTheirValues)
{
    ShaderErrorList errors;
    // A single pass holds all the commands, so this also shows that they can follow each other
    // without separators.
    auto shader = ParseText(ShaderWithPass("Name \"Base\" LOD 150.7 Lighting On GpuProgramID 42 AlphaTest Greater 0.5 "
                                           "ColorMaterial AmbientAndDiffuse Fog { Mode Linear Range 1, 9 } "
                                           "Material { Diffuse (1, 0.5, 0) Shininess [_Shine] } SeparateSpecular On"),
        errors);
    ASSERT_NE(shader, nullptr);
    const ParserState& state = FirstPass(*shader).state;
    // Pass names are stored in upper case.
    EXPECT_EQ(state.name, "BASE");
    // The fraction is cut off, not rounded: 150.7 becomes 150.
    EXPECT_EQ(state.lod, 150);
    EXPECT_EQ(state.lighting, 1);
    EXPECT_EQ(state.gpuProgramID, 42);
    // The same code that "ZTest Greater" gives in the table above.
    EXPECT_EQ(state.alphaTestCompare, 5);
    EXPECT_EQ(state.alphaTestRef, (FloatValue{0.5f, -1}));
    EXPECT_EQ(state.colorMaterial, 2);
    EXPECT_EQ(state.fogMode, 1);
    // The end is the second number of "Range 1, 9".
    EXPECT_EQ(state.fogEnd, (FloatValue{9, -1}));
    // Diffuse was written with three components, and the missing fourth is filled with 1.
    EXPECT_EQ(state.diffuse.components[3], (FloatValue{1, -1}));
    EXPECT_EQ(state.shininess.id, PropertyId("_Shine"));
    EXPECT_EQ(state.separateSpecular, 1);
    EXPECT_FALSE(errors.HasErrors());
}

TEST(ShaderDefParser, RejectsMalformedTextWithASyntaxError)
{
    // Several rows are close to valid text: a sub-shader without a pass, a state command after the
    // last pass or sub-shader, a state command after SetTexture, Blend with one factor, a number
    // where ZTest wants a word, a 2D property without its braces, and a colour with two
    // components. Others leave a string open or put text after the final brace. A change that
    // loosens the grammar shows up here first.
    const char* const cases[] = {
        "",
        "Shader \"T\" { SubShader { } }",
        "Shader \"T\" { SubShader { Pass { } ZWrite Off } }",
        "Shader \"T\" { SubShader { Pass { } } } Pass",
        "Shader \"T\" { SubShader { Pass { } } } }",
        "Shader \"T\" { SubShader { Pass { SetTexture [_A] ZWrite Off } } }",
        "Shader \"T\" { SubShader { Pass { Blend SrcAlpha } } }",
        "Shader \"T\" { SubShader { Pass { ZTest 4 } } }",
        "Shader \"T\" { Properties { _A (\"a\", 2D) = \"white\" _B (\"b\", Range(0, 1)) = 0 } }",
        "Shader \"T\" { Properties { _A (\"a\", Color) = (1, 0) } }",
        "Shader \"T\" { Category { SubShader { Pass { } } ZWrite Off } }",
        "Shader \"T { }",
        "Shader \"T\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { Vector 0 [_A] Bogus } } } } }",
    };
    for (const char* text : cases)
    {
        ShaderErrorList errors;
        EXPECT_EQ(ParseText(text, errors), nullptr) << text;
        // Comparing the whole list also proves that parsing stops at the first syntax error and
        // adds nothing after it.
        EXPECT_EQ(Messages(errors), std::vector<std::string>{"Parse error: syntax error"}) << text;
    }
}

TEST(ShaderDefParser, AcceptsTrailingCommentsAndALeadingByteOrderMark)
{
    // The hex escape ends at the S of Shader because S is not a hex digit. A following letter from
    // A to F would be taken into the escape and change the bytes.
    for (std::string text : {std::string("\xEF\xBB\xBFShader \"T\" { SubShader { Pass { } } }"),
             std::string("Shader \"T\" { SubShader { Pass { } } } // end\n/* more */ ")})
    {
        ShaderErrorList errors;
        auto shader = ParseText(text, errors);
        ASSERT_NE(shader, nullptr) << text;
        // The exact name and the empty error list show that the mark and the comments leave no
        // trace in the result.
        EXPECT_EQ(shader->name, "T");
        EXPECT_TRUE(errors.Empty());
    }
}

// For tags the enclosing block wins over the inner one, while inside a single block the last entry
// for a key wins. State commands are handed down to the passes.
TEST(ShaderDefParser, InnerTagsAndLODStackOnTheEnclosingBlock)
{
    ShaderErrorList errors;
    auto shader = ParseText("Shader \"T\" { Category { Tags { \"Queue\" = \"Transparent\" } ZWrite Off "
                            "SubShader { LOD 200 Tags { \"Queue\" = \"Overlay\" \"A\" = \"1\" \"A\" = \"2\" } "
                            "Pass { Tags { \"LightMode\" = \"Always\" \"A\" = \"3\" } } "
                            "Blend One One Pass { } } } }",
        errors);
    ASSERT_NE(shader, nullptr);
    const ParserSubShader& sub = shader->subShaders.at(0);
    EXPECT_EQ(sub.lod, 200);
    // The category's Transparent stays although the sub-shader asks for Overlay.
    EXPECT_EQ(sub.tags.at(GetShaderTagID("Queue")), GetShaderTagID("Transparent"));
    // Both values of A stand in the same Tags block, so the later "2" replaces "1".
    EXPECT_EQ(sub.tags.at(GetShaderTagID("A")), GetShaderTagID("2"));
    // A pass's own tags do not travel up to its sub-shader.
    EXPECT_FALSE(sub.tags.contains(GetShaderTagID("LightMode")));
    const auto& first = static_cast<const ParserPass&>(*sub.passes.at(0));
    const auto& second = static_cast<const ParserPass&>(*sub.passes.at(1));
    // The sub-shader already has A, so the pass's "3" is ignored. LightMode is new at this level
    // and is therefore added.
    EXPECT_EQ(first.state.tags.at(GetShaderTagID("A")), GetShaderTagID("2"));
    EXPECT_EQ(first.state.tags.at(GetShaderTagID("LightMode")), GetShaderTagID("Always"));
    // ZWrite Off was written in the category, two levels above the pass.
    EXPECT_EQ(first.state.zWrite, (FloatValue{0, -1}));
    EXPECT_EQ(first.state.srcBlend, (FloatValue{1, -1}));
    // The destination factor is the telling one here, since Blend Off also gives a source factor
    // of 1.
    EXPECT_EQ(second.state.destBlend, (FloatValue{1, -1}));
    // Tags of the first pass do not spill over into its neighbour.
    EXPECT_FALSE(second.state.tags.contains(GetShaderTagID("LightMode")));
}

TEST(ShaderDefParser, ReadsPropertiesWithTheirDefaultsAndAttributes)
{
    ShaderErrorList errors;
    // Attribute names are written in mixed case on purpose: [perrendererdata] and [srgb] have to
    // be recognised just as [HDR] is.
    auto shader = ParseText("Shader \"T\" { Properties { "
                            "[HDR] [Custom] _Tint (\"Tint\", Color) = (1, 0, 0) "
                            "_V (\"V\", Vector) = (1, 2, 3, 4) "
                            "_F (\"F\", Float) = -2.5 "
                            "_I (\"I\", Int) = (1, 1, 1, 1) "
                            "_R (\"R\", Range(0, 10)) = 3 "
                            "[NoScaleOffset] [srgb] _MainTex (\"Tex\", 2D) = \"white\" { TexGen SphereMap } "
                            "[perrendererdata] _Cube (\"Cube\", Cube) = \"\" {} "
                            "} SubShader { Pass { } } }",
        errors);
    ASSERT_NE(shader, nullptr);
    // The count is asserted first, since the checks below index the list directly.
    ASSERT_EQ(shader->properties.size(), 7u);
    const auto& p = shader->properties;
    EXPECT_EQ(p[0].type, ParserProperty::kColor);
    // A colour given as three numbers gets an alpha of 1.
    EXPECT_EQ(p[0].defaultValue, (std::array<float, 4>{1, 0, 0, 1}));
    // Known attributes turn into flags and leave the list, and only unknown ones such as Custom
    // are kept as text.
    EXPECT_EQ(p[0].flags, ParserProperty::kHDR);
    EXPECT_EQ(p[0].attributes, std::vector<std::string>{"Custom"});
    EXPECT_EQ(p[1].type, ParserProperty::kVector);
    EXPECT_EQ(p[2].type, ParserProperty::kFloat);
    EXPECT_FLOAT_EQ(p[2].defaultValue[0], -2.5f);
    // Declared as Int, but a default of four numbers makes it a vector.
    EXPECT_EQ(p[3].type, ParserProperty::kVector);
    EXPECT_EQ(p[4].type, ParserProperty::kRange);
    // A range keeps its default first and then its limits: Range(0, 10) = 3 is stored as 3, 0, 10,
    // 0.
    EXPECT_EQ(p[4].defaultValue, (std::array<float, 4>{3, 0, 10, 0}));
    EXPECT_EQ(p[5].type, ParserProperty::kTexture);
    EXPECT_EQ(p[5].flags, ParserProperty::kNoScaleOffset | ParserProperty::kGamma);
    EXPECT_EQ(p[5].defaultTextureName, "white");
    // The dimension codes are 2 for a 2D texture and 4 for a cube.
    EXPECT_EQ(p[5].defaultTextureDimension, 2);
    EXPECT_EQ(p[6].defaultTextureDimension, 4);
    EXPECT_EQ(p[6].flags, ParserProperty::kPerRendererData);
    // TexGen is still accepted. It costs a message but neither the property nor the shader.
    EXPECT_EQ(Messages(errors), std::vector<std::string>{"Fixed function TexGen used; it doesn't do anything now"});
}

TEST(ShaderDefParser, ReadsShaderLevelItems)
{
    ShaderErrorList errors;
    auto shader = ParseText("Shader \"T\" { SubShader { UsePass \"Other/BASE\" GrabPass { Name \"grab\" \"_Grab\" "
                            "Tags { \"A\" = \"B\" } } } Dependency \"Base\" = \"Other\" CustomEditor \"Ed\" "
                            "Fallback \"Diffuse\", 1 }",
        errors);
    ASSERT_NE(shader, nullptr);
    // The number after the fallback name is accepted, and the name is stored without it.
    EXPECT_EQ(shader->fallbackName, "Diffuse");
    EXPECT_FALSE(shader->fallbackOff);
    EXPECT_EQ(shader->customEditorName, "Ed");
    ASSERT_EQ(shader->dependencies.size(), 1u);
    EXPECT_EQ(shader->dependencies[0].second, "Other");
    const auto& passes = shader->subShaders.at(0).passes;
    ASSERT_EQ(passes.size(), 2u);
    // The kind is asserted before each cast, because the list holds base pointers and the cast
    // itself checks nothing.
    ASSERT_EQ(passes[0]->kind, ParserBasePass::kUsePass);
    EXPECT_EQ(static_cast<const ParserUsePass&>(*passes[0]).passName, "Other/BASE");
    ASSERT_EQ(passes[1]->kind, ParserBasePass::kGrabPass);
    const auto& grab = static_cast<const ParserGrabPass&>(*passes[1]);
    // The grab pass's name is raised to upper case like any pass name, while the texture name
    // beside it keeps its case.
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.textureName, "_Grab");
    EXPECT_EQ(grab.tags.size(), 1u);

    ShaderErrorList offErrors;
    auto off = ParseText("Shader \"T\" { SubShader { Pass { } } Fallback Off }", offErrors);
    ASSERT_NE(off, nullptr);
    // Fallback Off sets a flag and leaves the name empty.
    EXPECT_TRUE(off->fallbackOff);
    EXPECT_TRUE(off->fallbackName.empty());
}

TEST(ShaderDefParser, CodesTextureCombiners)
{
    struct Case
    {
        const char* stage;
        uint32_t color;
        uint32_t alpha;
        // Null means that the row must produce no message at all.
        const char* warning;
    };
    // Without a comma, colour and alpha get the same code; with one, each side has its own. The
    // highest byte follows the scale: 1 normally, 2 with double and 4 with quad. Combiners that
    // were removed still parse and take the code of a supported form, so "texture * primary -
    // previous" is coded like the version with a plus, plus a warning. A stage without a combine
    // line, such as the matrix row, gets the same codes as an empty one.
    const Case cases[] = {
        {"", 0x01010000u, 0x01050004u, nullptr},
        {"{ combine texture * primary, previous }", 0x01010103u, 0x01040004u, nullptr},
        {"{ combine texture }", 0x01010000u, 0x01010000u, nullptr},
        {"{ combine one - texture + previous double }", 0x02090200u, 0x02090200u, nullptr},
        {"{ combine texture - primary quad }", 0x04010403u, 0x04010403u, nullptr},
        {"{ combine texture lerp (constant) previous }", 0x01018200u, 0x01018200u, nullptr},
        {"{ combine texture * primary + previous }", 0x0101A300u, 0x0101A300u, nullptr},
        {"{ combine texture * primary - previous }", 0x0101A300u, 0x0101A300u, "Support for SetTexture combiner *- has been removed"},
        {"{ combine texture * primary +- previous }", 0x0101A300u, 0x0101A300u, "Support for SetTexture combiner *+- has been removed"},
        {"{ combine texture +- previous }", 0x01010200u, 0x01010200u, "Support for SetTexture combiner +- has been removed"},
        {"{ combine texture dot3 previous }", 0x01010200u, 0x01010200u, "Support for SetTexture combiner dot3 has been removed"},
        {"{ matrix [_Other] }", 0x01010000u, 0x01050004u, "Fixed function texture matrix '_Other' used; they don't do anything now"},
    };
    for (const Case& c : cases)
    {
        ShaderErrorList errors;
        auto shader = ParseText(ShaderWithPass(std::string("SetTexture [_MainTex] ") + c.stage), errors);
        ASSERT_NE(shader, nullptr) << c.stage;
        const ParserTextureStage& stage = FirstPass(*shader).textureStages.at(0);
        EXPECT_EQ(stage.textureProperty, PropertyId("_MainTex"));
        EXPECT_EQ(stage.colorCombiner, c.color) << c.stage;
        EXPECT_EQ(stage.alphaCombiner, c.alpha) << c.stage;
        EXPECT_EQ(Messages(errors), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{}) << c.stage;
    }
    // radir_LightmapMatrix is the exception to the matrix warning: it sets a flag on the stage and
    // leaves the error list empty, unlike _Other in the table.
    ShaderErrorList errors;
    auto lightmap = ParseText(ShaderWithPass("SetTexture [_A] { matrix [radir_LightmapMatrix] constantColor (1,1,1,1) }"), errors);
    ASSERT_NE(lightmap, nullptr);
    EXPECT_TRUE(FirstPass(*lightmap).textureStages.at(0).usesLightmapMatrix);
    EXPECT_TRUE(FirstPass(*lightmap).textureStages.at(0).hasConstantColor);
    EXPECT_TRUE(errors.Empty());
}

// The OpenGL renderers keep the sub-programs whose names carry one of the device's prefixes.
class ShaderDefSubProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The whole GL part of the caps is saved, because the caps are global and the tests that
        // run later read them too.
        m_Saved = GetGraphicsCaps().gl;
        // The trailing space is part of the prefix. Without it "gles3 " would match as well, since
        // it begins with the same four letters.
        GetGraphicsCaps().gl.shaderApiTags[0] = "gles ";
        GetGraphicsCaps().gl.shaderApiTagCount = 1;
    }
    void TearDown() override { GetGraphicsCaps().gl = m_Saved; }

    GraphicsCapsGL m_Saved;
};

TEST_F(ShaderDefSubProgramTest, FiltersSubProgramsByRenderer)
{
    struct Case
    {
        int32_t renderer;
        const char* name;
        bool skipped;
    };
    // With only "gles " registered, "gles3 " is skipped because its fifth character is a 3 and not
    // a space. The last row shows that kRendererOpenGL keeps "opengl " although that prefix is not
    // in the list.
    const Case cases[] = {
        {kRendererGLES20, "d3d11 ", true}, {kRendererGLES20, "gles ", false}, {kRendererGLES20, "gles3 ", true},
        {kRendererGLES3, "gles ", false}, {kRendererD3D11, "d3d11", false}, {kRendererD3D11, "gles ", true},
        {kRendererMetal, "d3d11", false}, {kRendererOpenGL, "opengl ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSubProgramForOtherPlatform(c.renderer, c.name), c.skipped) << c.renderer << " " << c.name;
    // The prefix text is still in the array. Setting the count to zero is enough to make nothing
    // match.
    GetGraphicsCaps().gl.shaderApiTagCount = 0;
    EXPECT_TRUE(IsSubProgramForOtherPlatform(kRendererGLES3, "gles "));
}

TEST_F(ShaderDefSubProgramTest, ReadsProgramsAndTheirDeclarations)
{
    ShaderErrorList errors;
    // The d3d11 block comes first so that dropping it shifts the indices: the gles block ends up
    // at 0 and the unnamed one at 1.
    auto shader = ParseText(ShaderWithPass("Program \"vp\" { SubProgram \"d3d11 \" { Keywords { \"SKIPPED_ONLY\" } \"hlsl\" } "
                                           "SubProgram \"gles \" { Keywords { \"A\" } Keywords { \"PARSER_KW\" } \"glsl\" "
                                           "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0 "
                                           "Float 3 [_F] Matrix 0 [_M] 3 ConstBuffer \"CB\" 32 Vector 1 [_V] "
                                           "VectorHalf 2 [_H] 2 MatrixHalf 4 [_MH] BindCB \"CB\" 1 SetBuffer 2 [_Buf] "
                                           "SetTexture 3 [_T] 2D 5 SetTexture [_U] Cube GpuProgramIndex 7 } "
                                           "SubProgram { \"plain\" } } "
                                           "Program \"fp\" { } Program \"fp\" { SubProgram { \"second\" } } Program \"xp\" { }"),
        errors, kRendererGLES20);
    ASSERT_NE(shader, nullptr);
    // Both messages are recorded without giving up the shader, so everything read from the pass
    // stays available.
    EXPECT_EQ(Messages(errors), (std::vector<std::string>{"Shader program had errors", "Shader program of type 'fp' already exists"}));
    const ParserPass& pass = FirstPass(*shader);
    ASSERT_NE(pass.programs[1], nullptr);
    ASSERT_EQ(pass.programs[1]->size(), 2u);
    const ParserSubProgram& sub = pass.programs[1]->at(0);
    EXPECT_EQ(sub.code, "glsl");
    EXPECT_EQ(sub.gpuProgramIndex, 7);
    EXPECT_EQ(sub.channels.source[0], 0);
    // "texcoord" is source 3 and TexCoord0 is target 4, so with Vertex on target 0 the mask is 1 +
    // 16 = 17.
    EXPECT_EQ(sub.channels.source[4], 3);
    EXPECT_EQ(sub.channels.targetMask, (1u << 0) | (1u << 4));
    // The second Keywords list replaces the first, so A is off. GetOrCreate adds a name that is
    // missing, which is why the SKIPPED_ONLY check at the end walks the registry by name and does
    // not ask for the keyword.
    EXPECT_TRUE(sub.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("PARSER_KW")));
    EXPECT_FALSE(sub.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("A")));
    // Parameters written before ConstBuffer belong to the sub-program itself, and those after it
    // go into that buffer. So _F and _M are counted here, and _V, _H and _MH in the buffer.
    ASSERT_EQ(sub.valueParams.size(), 1u);
    EXPECT_EQ(sub.valueParams[0].name, "_F");
    ASSERT_EQ(sub.matrixParams.size(), 1u);
    EXPECT_EQ(sub.matrixParams[0].rows, 3);
    ASSERT_EQ(sub.constantBuffers.size(), 1u);
    const ParserConstantBuffer& cb = sub.constantBuffers[0];
    EXPECT_EQ(cb.size, 32);
    ASSERT_EQ(cb.valueParams.size(), 2u);
    // Vector without a trailing count has four columns, while the 2 after [_H] narrows that one to
    // two.
    EXPECT_EQ(cb.valueParams[0].columns, 4);
    EXPECT_EQ(cb.valueParams[1].baseType, kParamHalf);
    EXPECT_EQ(cb.valueParams[1].columns, 2);
    ASSERT_EQ(cb.matrixParams.size(), 1u);
    EXPECT_EQ(cb.matrixParams[0].baseType, kParamHalf);
    EXPECT_EQ(sub.constantBufferBindings.at(0).index, 1);
    EXPECT_EQ(sub.buffers.at(0).name, "_Buf");
    ASSERT_EQ(sub.textures.size(), 2u);
    EXPECT_EQ(sub.textures[0].samplerUnit, 5);
    // Without a written unit a texture takes its position in the list. _U is second and gets 1,
    // even though the texture before it sits on unit 3.
    EXPECT_EQ(sub.textures[1].unit, 1);
    EXPECT_EQ(sub.textures[1].dimension, 4);
    // A sub-program without a name passes the renderer filter, here even for GLES20.
    EXPECT_EQ(pass.programs[1]->at(1).code, "plain");
    ASSERT_NE(pass.programs[2], nullptr);
    // Of the two "fp" blocks the later one is in place, despite the message about the duplicate.
    EXPECT_EQ(pass.programs[2]->at(0).code, "second");
    // The skipped block's keyword list registers nothing.
    for (int i = 0; i < ShaderKeywordRegistry::GetCount(); ++i)
        EXPECT_STRNE(ShaderKeywordRegistry::GetName(i), "SKIPPED_ONLY");
}

TEST(ShaderDefParser, ChecksChannelBindings)
{
    ShaderErrorList errors;
    // Normal to Color is the pair to be refused. The bindings after it must still be read, which
    // the mask below proves.
    auto shader = ParseText(ShaderWithPass("BindChannels { Bind \"Vertex\", Vertex Bind \"Normal\", Color Bind \"Tangent\", TexCoord1 "
                                           "Bind \"texcoord\", Attr3 }"),
        errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(Messages(errors), std::vector<std::string>{"Invalid channel binding (1 to 1)"});
    const ChannelBindings& channels = FirstPass(*shader).state.channels;
    // Targets 0, 5 and 15 stand for Vertex, TexCoord1 and Attr3: 1 + 32 + 32768 = 32801. Bit 1 is
    // missing because the refused binding is dropped.
    EXPECT_EQ(channels.targetMask, (1u << 0) | (1u << 5) | (1u << 15));
    EXPECT_EQ(channels.source[5], 7);
    // A target nobody feeds has source -1.
    EXPECT_EQ(channels.source[1], -1);
}

TEST(ShaderDefParser, DeepNestingRunsOutOfParseStack)
{
    // Opens and closes the same number of blocks, so the text is well formed at any depth and only
    // the depth itself can make it fail.
    auto nested = [](int depth) {
        std::string text = "Shader \"T\" { ";
        for (int i = 0; i < depth; ++i)
            text += "Category { ";
        text += "SubShader { Pass { } } ";
        for (int i = 0; i < depth; ++i)
            text += "} ";
        return text + "}";
    };
    ShaderErrorList fits;
    // The limit lies somewhere between the two depths. A grammar change that needs more stack for
    // each nested block can push 1900 over it.
    EXPECT_NE(ParseText(nested(1900), fits), nullptr);
    ShaderErrorList exhausted;
    EXPECT_EQ(ParseText(nested(2100), exhausted), nullptr);
    // Running out of stack has a message of its own and is not reported as a syntax error.
    EXPECT_EQ(Messages(exhausted), std::vector<std::string>{"Parse error: memory exhausted"});
}

TEST(ShaderDefParser, EveryPrefixOfAValidShaderFailsCleanly)
{
    // The text mixes properties, tags, stencil, blending, a program and a texture stage, so the
    // cuts fall inside strings, words and blocks of many kinds.
    const std::string text = "Shader \"T\" { Properties { _A (\"a\", 2D) = \"white\" {} } SubShader { Tags { \"Queue\" = \"Geometry\" } "
                             "Pass { Stencil { Ref 1 } Blend SrcAlpha OneMinusSrcAlpha Program \"vp\" { SubProgram { \"x\" } } "
                             "SetTexture [_A] { combine texture * primary } } } Fallback Off }";
    ShaderErrorList full;
    // The complete text has to parse first, otherwise a failure of the shortened ones would prove
    // nothing.
    ASSERT_NE(ParseText(text, full), nullptr);
    for (size_t length = 0; length + 1 < text.size(); ++length)
    {
        ShaderErrorList errors;
        // Only the length shrinks while the rest of the valid text stays in memory behind it. A
        // parser that read beyond its length could find the missing part there and succeed, which
        // this check would catch.
        EXPECT_EQ(ParseShaderText(text.data(), length, kRendererMetal, errors), nullptr) << length;
        // The wording is left open, so only the presence of an error counts for a cut text.
        EXPECT_TRUE(errors.HasErrors()) << length;
    }
}
} // namespace
} // namespace ShaderDef
