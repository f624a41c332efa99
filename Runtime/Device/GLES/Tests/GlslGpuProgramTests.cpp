/*
 * Follows GLSL text on its way to a usable program: splitting into stages, source patches,
 * attribute locations, linking, reflection into parameters, and the upload of values. Tests that
 * link a program mostly build it with TestGlslProgram and compare the reflected records with GL's
 * own answers for the same names. Value tests run in a fixed order: build, PrepareValues into a
 * byte stream, then ApplyGlslValues reading that stream with the same parameters. Capabilities are
 * changed per test to select a level or limit, and a recording device is installed where calls
 * from a program to the device matter.
 */
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/GLES/Programs/GlslProgramReflectionGLES.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Platform/GLContext/GLContext.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
// Turns a name into the integer id that reflection stores, so tests can compare ids directly. Init
// fills the variable by reference, and the comparisons depend on equal names giving equal ids.
int32_t GlslTestId(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

// The matrix stands outside both stage blocks, so it reaches the fragment stage too, ahead of that
// stage's precision statement. It therefore needs its own highp: GLSL ES 3.00 gives fragment
// floats no default precision. The text covers a built-in matrix, a plain value, a texture and
// three vertex attributes.
const char* const kSpriteLikeProgram = "#version 300 es\n"
                                       "uniform highp mat4 glstate_matrix_mvp;\n"
                                       "#ifdef VERTEX\n"
                                       "in highp vec4 _glesVertex;\n"
                                       "in lowp vec4 _glesColor;\n"
                                       "in highp vec4 _glesMultiTexCoord0;\n"
                                       "out lowp vec4 xlv_COLOR;\n"
                                       "out highp vec2 xlv_TEXCOORD0;\n"
                                       "void main() {\n"
                                       "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                       "  xlv_COLOR = _glesColor;\n"
                                       "  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
                                       "}\n"
                                       "#endif\n"
                                       "#ifdef FRAGMENT\n"
                                       "precision mediump float;\n"
                                       "uniform lowp vec4 _Color;\n"
                                       "uniform sampler2D _MainTex;\n"
                                       "in lowp vec4 xlv_COLOR;\n"
                                       "in highp vec2 xlv_TEXCOORD0;\n"
                                       "out lowp vec4 fragColor;\n"
                                       "void main() { fragColor = texture(_MainTex, xlv_TEXCOORD0) * xlv_COLOR * _Color; }\n"
                                       "#endif\n";

class GlslProgramTest : public GLInterfaceLevel2Test
{
protected:
    // Some tests install a recording device that lives on their own stack, so the global device
    // pointer is cleared before the base class tears down GL.
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        GLInterfaceLevel2Test::TearDown();
    }
};
} // namespace

TEST(GlslStageSplit, SharedTextGoesToEveryRealStage)
{
    struct Case
    {
        const char* text;
        const char* vertex;
        const char* fragment;
        const char* hull;
    };
    // Expected texts show the trimming and the joining: shared "s" and hull body "hhh" become "s",
    // a blank line, then "hhh". Vertex and fragment receive the shared text even when they have no
    // block of their own, while hull and geometry stay empty without one.
    const Case cases[] = {
        // Without a VERTEX block the whole shared text is the vertex stage.
        {"  shared;\n", "shared;", "shared;", ""},
        {"s\n#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n", "s\n\nv", "s\n\nf", ""},
        // A hull body of two characters is not a stage: it gets no shared text.
        {"s\n#ifdef HULL\n\n#endif\n", "s", "s", ""},
        {"s\n#ifdef HULL\nhhh\n#endif\n", "s", "s", "s\n\nhhh"},
    };
    for (const Case& c : cases)
    {
        const GlslStageTextsGLES stages = SplitGlslStages(CoreString(c.text));
        EXPECT_EQ(std::string(stages.vertex.c_str()), c.vertex) << c.text;
        EXPECT_EQ(std::string(stages.fragment.c_str()), c.fragment) << c.text;
        EXPECT_EQ(std::string(stages.hull.c_str()), c.hull) << c.text;
        EXPECT_TRUE(stages.geometry.empty());
    }
}

TEST(GlslSourcePatches, AdrenoDefineOnlyAtOpenGLES30AfterThePreamble)
{
    // This is the global record, and a plain TEST has no fixture to restore it, so the last
    // statement of the test resets it.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.gl.isAdreno = true;
    caps.gl.apiLevel = 3;
    // A recognisable starting value, to prove that a refused patch leaves the output string alone.
    CoreString patched("untouched");
    const CoreString text("#version 300 es\n  #extension X : enable\nprecision highp float;\n");
    EXPECT_FALSE(InsertAdrenoES3Define(text, patched));
    EXPECT_EQ(std::string(patched.c_str()), "untouched");
    // With the same text, level 2 accepts the patch that level 3 refused. The define lands after
    // the indented #extension line, so #version stays first as GLSL requires.
    caps.gl.apiLevel = 2;
    ASSERT_TRUE(InsertAdrenoES3Define(text, patched));
    EXPECT_EQ(std::string(patched.c_str()),
        "#version 300 es\n  #extension X : enable\n#define RADIR_ADRENO_ES3 1\nprecision highp float;\n");
    // The level still qualifies here, so this refusal comes from the GPU flag alone.
    caps.gl.isAdreno = false;
    EXPECT_FALSE(InsertAdrenoES3Define(text, patched));
    caps = GraphicsCaps {};
}

TEST_F(GLInterfaceLevel1Test, Es20FragmentsGetADefaultPrecisionWhenTheyHaveNone)
{
    struct Case
    {
        const char* text;
        bool highPrecision;
        const char* compiled;
    };
    // The first text opens with a precision statement and is compiled unchanged. In the second, a
    // #define comes first, so a highp default is inserted after it; the text's own lowp statement
    // follows and governs main. The third has no statement and no high precision support, so it
    // gets mediump at the very top.
    const Case cases[] = {
        {"precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }",
            true, "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }"},
        {"#define A 1\nprecision lowp float;\nvoid main() { gl_FragColor = vec4(1.0); }", true,
            "#define A 1\nprecision highp float;\nprecision lowp float;\nvoid main() { gl_FragColor = vec4(1.0); }"},
        {"void main() { gl_FragColor = vec4(1.0); }", false,
            "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }"},
    };
    for (const Case& c : cases)
    {
        caps.gl.highPrecisionFragment = c.highPrecision;
        GLuint shader = CompileGlslFragment(*gl, CoreString(c.text));
        char source[512] = {};
        // Asks GL for the source it was given, which shows the inserted line as well as the
        // original text.
        gl->gl.glGetShaderSource(shader, sizeof(source), nullptr, source);
        EXPECT_EQ(std::string(source), c.compiled);
        EXPECT_TRUE(gl->CheckShaderCompiled(shader)) << c.text;
        gl->DeleteShader(shader);
    }
}

TEST_F(GlslProgramTest, AVertexFragmentTextLinksAndIsReflected)
{
    TestGlslProgram built(kSpriteLikeProgram, "Sprites/Test");
    ASSERT_TRUE(built.program->IsSupported());
    EXPECT_EQ(built.program->stageKind, kGpuProgramStageGlsl);
    EXPECT_TRUE(IsValidGLName(built.program->GetProgram()));
    EXPECT_TRUE(built.program->HasStage(kGlslSlotVertex));
    EXPECT_FALSE(built.program->HasStage(kGlslSlotGeometry));

    ASSERT_NE(built.binding, nullptr);
    // Slots, channels and GL locations are three separate numberings. Colour has slot 1, channel 2
    // and location 1; the first texture coordinate has slot 4, channel 3 and location 3.
    EXPECT_EQ(built.binding->channelPerSlot[0], 0) << "position";
    EXPECT_EQ(built.binding->channelPerSlot[1], 2) << "colour";
    EXPECT_EQ(built.binding->channelPerSlot[4], 3) << "first texture coordinate";
    const GLuint program = built.program->GetProgram();
    EXPECT_EQ(gl->gl.glGetAttribLocation(program, "_glesColor"), 1);
    EXPECT_EQ(gl->gl.glGetAttribLocation(program, "_glesMultiTexCoord0"), 3);

    ASSERT_NE(built.parameters, nullptr);
    EXPECT_EQ(built.parameters->GetState(), ProgramParameterSet::kStateReady);
    // For a built-in matrix the parameter index is the GL uniform location, so it can be compared
    // with GL's own lookup.
    EXPECT_EQ(built.parameters->GetBuiltinMatrices()[0].parameterIndex,
        gl->gl.glGetUniformLocation(program, "glstate_matrix_mvp"));
    ASSERT_NE(built.Value("_Color"), nullptr);
    EXPECT_EQ(built.Value("_Color")->columnCount, 4);
    EXPECT_EQ(built.Value("glstate_matrix_mvp"), nullptr) << "built-in matrices stay out of the values";
    ASSERT_EQ(built.parameters->GetTextures().size(), 1u);
    EXPECT_EQ(built.parameters->GetTextures()[0].dimension, 2);
    // The used names cover plain values and textures alike, although the parameter set keeps them
    // in separate lists.
    EXPECT_TRUE(built.usedNames.contains(GlslTestId("_Color")));
    EXPECT_TRUE(built.usedNames.contains(GlslTestId("_MainTex")));
}

TEST_F(GlslProgramTest, ReflectionRenamesSkipsAndSplitsArrays)
{
    // Indexing c and foo with the uniform _Pick keeps all their elements active, where constant
    // indices would let the linker trim them. The vertex uniforms take about 16 + 3 + 150 + 1 =
    // 170 vectors, within the 256 that GL ES 3.0 guarantees.
    const char* const text = "#version 300 es\n"
                             "#ifdef VERTEX\n"
                             "struct LightSource { vec4 diffuse; vec4 position; vec4 spotDirection; vec4 atten; };\n"
                             "uniform LightSource _glesLightSource[4];\n"
                             "uniform float c[3];\n"
                             "uniform vec4 foo[150];\n"
                             "uniform int _Pick;\n"
                             "void main() {\n"
                             "  gl_Position = _glesLightSource[2].atten + vec4(c[_Pick], c[1], c[2], 0.0) + foo[_Pick];\n"
                             "}\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "precision mediump float;\n"
                             "uniform sampler2D _TexA;\n"
                             "uniform samplerCube _Cube;\n"
                             "uniform sampler2D _TexB;\n"
                             "uniform mediump sampler2DShadow hlslcc_zcmp_ShadowMapTexture;\n"
                             "out vec4 color;\n"
                             "void main() { color = texture(_TexA, vec2(0.0)) + texture(_Cube, vec3(1.0))\n"
                             "  + texture(_TexB, vec2(0.5)) + vec4(texture(hlslcc_zcmp_ShadowMapTexture, vec3(0.5)))\n"
                             "  + vec4(gl_DepthRange.near); }\n"
                             "#endif\n";
    ConsoleCapture console;
    TestGlslProgram built(text);
    ASSERT_TRUE(built.program->IsSupported()) << console.Text();
    const GLuint program = built.program->GetProgram();

    // The light array is flattened and renamed: element 2 of _glesLightSource, member atten,
    // becomes radir_LightAtten2, with the element number moved to the end of the name.
    ASSERT_NE(built.Value("radir_LightAtten2"), nullptr);
    EXPECT_EQ(built.Value("radir_LightAtten2")->index, gl->gl.glGetUniformLocation(program, "_glesLightSource[2].atten"));

    // An array yields a head entry under its own name plus one entry per element. For c[3] these
    // are c, c0, c1 and c2, and each element carries the location of its own c[k].
    ASSERT_NE(built.Value("c"), nullptr);
    EXPECT_EQ(built.Value("c")->columnCount, 0) << "the head entry uploads nothing";
    for (int k = 0; k < 3; ++k)
    {
        const std::string element = "c" + std::to_string(k);
        ASSERT_NE(built.Value(element.c_str()), nullptr) << element;
        EXPECT_EQ(built.Value(element.c_str())->index,
            gl->gl.glGetUniformLocation(program, ("c[" + std::to_string(k) + "]").c_str()));
    }
    // The 150 elements of foo exceed the limit, so reflection warns and keeps 99 of them, foo0 to
    // foo98. The program itself remains supported.
    EXPECT_NE(console.Text().find("GLSL: array sizes larger than 99 not supported"), std::string::npos);
    EXPECT_NE(built.Value("foo98"), nullptr);
    EXPECT_EQ(built.Value("foo99"), nullptr);
    // Reading gl_DepthRange in the fragment stage can make GL list a built-in uniform, which must
    // not become a value. Here rfind with position 0 returns 0 exactly when the name starts with
    // "gl_".
    for (const ValueParameter& value : built.parameters->GetValues())
        EXPECT_NE(std::string(FastPropertyName::GetName(value.nameId)).rfind("gl_", 0), 0u)
            << FastPropertyName::GetName(value.nameId);

    const dynamic_array<TextureParameter>& textures = built.parameters->GetTextures();
    ASSERT_EQ(textures.size(), 4u);
    // GL may list uniforms in any order, so no texture is tied to a particular unit. Four textures
    // that together cover units 0 to 3 must each have a unit of their own.
    bool unitSeen[4] = {};
    for (const TextureParameter& texture : textures)
    {
        // Asserted rather than expected, because the index is used to write into the four-element
        // array just below.
        ASSERT_LT(texture.index, 4);
        unitSeen[texture.index] = true;
        EXPECT_EQ(texture.samplerIndex, -1);
        const char* name = FastPropertyName::GetName(texture.nameId);
        // Reflection drops the hlslcc_zcmp_ prefix from the shadow map's name, but GL knows the
        // sampler only by its full name, so the prefix is put back for the lookup.
        const char* glslName = std::strcmp(name, "_ShadowMapTexture") == 0 ? "hlslcc_zcmp_ShadowMapTexture" : name;
        GLint unit = -1;
        gl->gl.glGetUniformiv(program, gl->gl.glGetUniformLocation(program, glslName), &unit);
        EXPECT_EQ(unit, texture.index) << name << ": the sampler points at its unit";
        EXPECT_EQ(texture.dimension, std::strcmp(name, "_Cube") == 0 ? 4 : 2) << name;
    }
    EXPECT_TRUE(unitSeen[0] && unitSeen[1] && unitSeen[2] && unitSeen[3]);
}

TEST_F(GlslProgramTest, AnUnchangedVectorIsSentOnceMatricesAlways)
{
    const char* const text = "#version 300 es\n"
                             "#ifdef VERTEX\n"
                             "in vec4 _glesVertex;\n"
                             "uniform vec4 _Offset;\n"
                             "uniform mat4 _Warp;\n"
                             "uniform mat3 _Turn;\n"
                             "void main() { gl_Position = _Warp * _glesVertex + _Offset + vec4(_Turn[0], 0.0); }\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "out lowp vec4 color;\n"
                             "void main() { color = vec4(1.0); }\n"
                             "#endif\n";
    TestGlslProgram built(text);
    ASSERT_TRUE(built.program->IsSupported());
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetVector(GlslTestId("_Offset"), Vector4f(1, 2, 3, 4), false);
    Matrix4x4f warp;
    warp.SetIdentity();
    warp[12] = 0.5f;
    sheet.SetMatrix(GlslTestId("_Warp"), warp);
    Matrix4x4f turn;
    // Each element holds its own index, so a value read back from GL tells which element of the
    // 4x4 it came from.
    for (int i = 0; i < 16; ++i)
        turn[i] = float(i);
    sheet.SetMatrix(GlslTestId("_Turn"), turn);
    dynamic_array<uint8_t> stream(kMemTempAlloc);
    // Writes the sheet's values into the stream in the layout of this parameter set;
    // ApplyGlslValues must later be given the same set to read it correctly.
    built.parameters->PrepareValues(&sheet, nullptr, stream, 0, nullptr, nullptr);

    GLCallRecorder recorder(*gl);
    // The same stream is applied twice. The second pass finds _Offset unchanged and skips it,
    // giving 1 vector call, while each matrix is sent both times, giving 2. The returned pointer
    // must equal the end of the stream, which shows that all of it was consumed.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(ApplyGlslValues(*gl, *built.program, *built.parameters, stream.data(), nullptr),
            stream.data() + stream.size());
    EXPECT_EQ(recorder.Counts().glUniform4fv, 1);
    EXPECT_EQ(recorder.Counts().glUniformMatrix4fv, 2);
    EXPECT_EQ(recorder.Counts().glUniformMatrix3fv, 2);

    const GLuint program = built.program->GetProgram();
    const auto getUniform = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(GetGLLibraryProcAddress("glGetUniformfv"));
    ASSERT_NE(getUniform, nullptr);
    GLfloat offset[4] = {};
    getUniform(program, gl->gl.glGetUniformLocation(program, "_Offset"), offset);
    EXPECT_EQ(offset[3], 4.0f);
    GLfloat turned[9] = {};
    getUniform(program, gl->gl.glGetUniformLocation(program, "_Turn"), turned);
    // Taking three rows from each of the first three columns picks elements 0, 1, 2, then 4, 5, 6,
    // then 8, 9, 10. Entry 3 of the result is therefore 4 and entry 8 is 10.
    EXPECT_EQ(turned[3], 4.0f) << "the 3x3 is cut from the 4x4's columns";
    EXPECT_EQ(turned[8], 10.0f);
}

TEST_F(GlslProgramTest, TexturesAfterAUniformBlockStillReachTheDevice)
{
    const char* const text = "#version 300 es\n"
                             "#ifdef VERTEX\n"
                             "in vec4 _glesVertex;\n"
                             "uniform PerMaterial { vec4 _Tint; mat4 _Skew; };\n"
                             "void main() { gl_Position = _Skew * _glesVertex + _Tint; }\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "precision mediump float;\n"
                             "uniform sampler2D _MainTex;\n"
                             "out vec4 color;\n"
                             "void main() { color = texture(_MainTex, vec2(0.5)); }\n"
                             "#endif\n";
    // Declared before the program so that it is destroyed after it, and installed before the build
    // because building registers the constant block with the current device.
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    device.Init(2);
    SetGfxDevice(&device);
    TestGlslProgram built(text);
    ASSERT_TRUE(built.program->IsSupported());
    ASSERT_EQ(built.parameters->GetConstantBuffers().size(), 1u);
    const ConstantBufferParameter& block = built.parameters->GetConstantBuffers()[0];
    EXPECT_EQ(block.nameId, GlslTestId("PerMaterial"));
    // The vec4 takes 16 bytes and the mat4 takes 64, which makes 80.
    EXPECT_EQ(block.size, 80);
    EXPECT_EQ(block.values.size(), 2u);
    ASSERT_EQ(device.m_ConstantBuffers.size(), 1u) << "the program registers its block with the device";
    EXPECT_EQ(device.m_ConstantBuffers[0], std::make_pair(block.nameId, 80));

    ShaderPropertySheet sheet(kMemShader);
    sheet.SetVector(GlslTestId("_Tint"), Vector4f(1, 0, 0, 1), false);
    dynamic_array<uint8_t> stream(kMemTempAlloc);
    built.parameters->PrepareValues(&sheet, nullptr, stream, 0, nullptr, nullptr);
    // Counting from here leaves out SetTextures calls made while the program was built.
    const int before = device.Count("SetTextures");
    // The stream holds the block's section before the texture section. If the block were stepped
    // over by the wrong size, the texture section would be misread and the returned pointer would
    // miss the end.
    EXPECT_EQ(ApplyGlslValues(*gl, *built.program, *built.parameters, stream.data(), &device),
        stream.data() + stream.size());
    EXPECT_EQ(device.Count("SetTextures"), before + 1) << "the texture section is found past the block's section";
}

TEST_F(GlslProgramTest, FailedBuildsLeaveAnUnsupportedProgram)
{
    struct Case
    {
        const char* name;
        const char* text;
        int maxAttributes;
        const char* message;
    };
    // The second text declares just two attributes against a limit of 10, so the failure comes
    // from where in_TEXCOORD7 is placed, not from how many attributes there are.
    const Case cases[] = {
        {"compile error", "#version 300 es\n#ifdef VERTEX\nvoid main() { gl_Position = nope; }\n#endif\n"
                          "#ifdef FRAGMENT\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n",
            16, "Note: Creation of internal variant of shader 'Broken' failed.\n"},
        {"too many attributes",
            "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nin vec4 in_TEXCOORD7;\n"
            "void main() { gl_Position = in_POSITION0 + in_TEXCOORD7; }\n#endif\n"
            "#ifdef FRAGMENT\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n",
            10, "Shader uses too many vertex attributes for this platform"},
        {"empty text", "", 16, ""},
    };
    for (const Case& c : cases)
    {
        // Set before the build, which is when the limit is checked against the attributes.
        caps.gl.maxVertexAttributes = c.maxAttributes;
        ConsoleCapture console;
        TestGlslProgram built(c.text, "Broken");
        EXPECT_FALSE(built.program->IsSupported()) << c.name;
        EXPECT_EQ(built.parameters, nullptr) << c.name;
        EXPECT_NE(console.Text().find(c.message), std::string::npos) << c.name << ": " << console.Text();
        // The note naming the shader is expected in addition to the specific message, so it is
        // looked for only in cases that give one.
        if (*c.message != '\0')
        {
            EXPECT_NE(console.Text().find("Note: Creation of internal variant of shader 'Broken' failed.\n"),
                std::string::npos)
                << c.name;
        }
    }
}

TEST_F(GlslProgramTest, TangentTakesTheFirstFreeTexCoordSlotOnlyWhenUsed)
{
    struct Case
    {
        const char* text;
        int tangentSlot;
    };
    // In the first text the word TANGENT appears only in a comment, so no slot is taken. In the
    // second, _glesMultiTexCoord2 is in use and the tangent is expected in slot 7, although
    // coordinates 0 and 1 are not declared.
    const Case cases[] = {
        {"in vec4 _glesVertex; // TANGENT\nvoid main() { gl_Position = _glesVertex; }", -1},
        {"in vec4 _glesVertex; in vec4 _glesTANGENT; in vec4 _glesMultiTexCoord2;\n"
         "void main() { gl_Position = _glesVertex + _glesTANGENT + _glesMultiTexCoord2; }",
            7},
    };
    for (const Case& c : cases)
    {
        VertexChannelBinding binding;
        // Locations are bound on a bare program object that is never linked, so the case texts
        // need neither a #version line nor a fragment stage.
        GLuint program = gl->CreateProgramObject();
        ASSERT_TRUE(BindGlslAttributeLocations(*gl, CoreString(c.text), binding, program));
        int found = -1;
        // Searches for the slot fed by channel 7, the tangent. The expected slot in the second
        // case is also 7, but one number is a channel and the other a slot.
        for (int slot = 0; slot < VertexChannelBinding::kSlotCount; ++slot)
            if (binding.channelPerSlot[slot] == 7)
                found = slot;
        EXPECT_EQ(found, c.tangentSlot) << c.text;
        gl->DeleteProgram(program);
    }
}

TEST_F(GlslProgramTest, CreationBuildsTheTypesOfTheDeviceLevel)
{
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    device.Init(2);
    SetGfxDevice(&device);
    InstallGlslGpuProgramFactoryGLES();
    CreateGpuProgramOutput output;
    output.Init();
    // At level 2 the ES 2.0 program type is accepted too, even with text written for version 300
    // es.
    GpuProgram* program = CreateGpuProgram(kGpuProgramGlslEs20, kSpriteLikeProgram, std::strlen(kSpriteLikeProgram), output);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_NE(output.parameters, nullptr);
    // The caller owns the program, while the parameters belong to the output and are released by
    // its Destroy.
    delete program;
    output.Destroy();

    // Lowers the level in the capabilities while the recording device stays as it was initialised.
    // The ES 3.0 type is then refused with null, not returned as an unsupported program.
    caps.gl.apiLevel = 1;
    output.Init();
    EXPECT_EQ(CreateGpuProgram(kGpuProgramGlslEs30, kSpriteLikeProgram, std::strlen(kSpriteLikeProgram), output), nullptr);
    // The factory is global and the fixture's TearDown does not remove it, so the test uninstalls
    // it here.
    SetGlslGpuProgramFactory(nullptr);
}
