/*
 * Drives the shader code against a real GL ES context. One test parses a sprite shader and checks
 * that its GLSL variants become GPU programs, with a recording device as the current one. The
 * other turns a pass's render state into blend, depth, raster and stencil objects on a real GL
 * device. Both skip when no context can be made. Both also change process-wide state such as the
 * current device and the graphics caps, and put it back as their last steps, so set-up and
 * clean-up have to stay in matching order.
 */
#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/PassState.h"
#include "Runtime/ShaderDef/Program.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"
#include "Runtime/ShaderDef/ShaderSupport.h"
#include "Runtime/ShaderDef/SubProgram.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Platform/GLContext/GLContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ShaderDef
{
namespace
{
// The sprite shader as the GL device takes it: one GLSL text per variant holding both stages.
// A program without text cannot run, so the fragment slot carries the same text; the device binds
// the vertex slot's program.
#define MESA_SPRITE_GLSL(SNAP) \
    "\"#version 300 es\n" \
    "#ifdef VERTEX\n" \
    "uniform highp mat4 glstate_matrix_mvp;\n" \
    "uniform lowp vec4 _Color;\n" \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;\n" \
    "out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0;\n" \
    "void main() { vs_COLOR0 = in_COLOR0 * _Color; vs_TEXCOORD0 = in_TEXCOORD0;\n" \
    "  vec4 p = glstate_matrix_mvp * in_POSITION0; gl_Position = " SNAP "; }\n" \
    "#endif\n" \
    "#ifdef FRAGMENT\n" \
    "precision mediump float; uniform sampler2D _MainTex; in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0;\n" \
    "out vec4 color;\n" \
    "void main() { color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; color.rgb *= color.a; }\n" \
    "#endif\n\""

// The order of the two "vp" variants matters: the PIXELSNAP_ON one sits at index 0 and is built
// when the shader is created, while the plain one at index 1 waits for its first use. The snapping
// variant rounds x and y down to steps of 1/256, so 0.303 becomes floor(77.568) / 256 = 77 / 256 =
// 0.30078125.
const char kMesaSpriteShader[] = "Shader \"Sprites/Default\" {\n"
                                 "Properties {\n"
                                 "  [PerRendererData] _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
                                 "  _Color (\"Tint\", Color) = (1,1,1,1)\n"
                                 "}\n"
                                 "SubShader {\n"
                                 "  Tags { \"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" }\n"
                                 "  Cull Off Lighting Off ZWrite Off Blend One OneMinusSrcAlpha\n"
                                 "  Pass {\n"
                                 "    Program \"vp\" {\n"
                                 "      SubProgram \"gles3 \" { Keywords { \"PIXELSNAP_ON\" }\n"
                                 MESA_SPRITE_GLSL("vec4(floor(p.xy * 256.0) / 256.0, p.zw)") " }\n"
                                 "      SubProgram \"gles3 \" {\n" MESA_SPRITE_GLSL("p") " }\n"
                                 "    }\n"
                                 "    Program \"fp\" {\n"
                                 "      SubProgram \"gles3 \" {\n" MESA_SPRITE_GLSL("p") " }\n"
                                 "    }\n"
                                 "  }\n"
                                 "}\n"
                                 "Fallback Off\n"
                                 "}";
#undef MESA_SPRITE_GLSL

// Init hands the id back through its first argument. The parsed data holds ids rather than names,
// so an expected name has to go through the same lookup before it can be compared.
int32_t MesaTestId(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}
} // namespace

// The device only records, while the GLSL factory works on the live context, so program creation
// is real and the destroy calls can still be counted afterwards.
TEST(ShaderDefOnMesa, TheSpriteShaderBuildsGpuProgramsOnTheGLBackEnd)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    // The caps are shared by the whole process. Starting from default values keeps whatever an
    // earlier test left there out of this one.
    GetGraphicsCaps() = GraphicsCaps {};
    auto gl = std::make_unique<GLInterfaceGLES>();
    ASSERT_TRUE(gl->Init(2));
    gl->ResetState(GLContextRecordGLES {});
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    device.Init(2);
    SetGfxDevice(&device);
    InstallGlslGpuProgramFactoryGLES();

    {
        // The inner scope ends the shader's life while the device is still current, so that its
        // destroy calls are already recorded when they are counted below.
        std::unique_ptr<ParserShader> parsed;
        ShaderErrorList errors;
        // The size is passed without the literal's terminating zero, hence the minus one.
        auto shader = CreateShaderFromText(
            kMesaSpriteShader, sizeof(kMesaSpriteShader) - 1, parsed, errors, kRendererGLES3, ShaderBuildContext());
        // Records are reported before the null check, because that check ends the test and would
        // hide the reason for a failed parse.
        for (const ShaderErrorRecord& record : errors.GetRecords())
            ADD_FAILURE() << record.line << ": " << record.message;
        ASSERT_NE(shader, nullptr);
        ASSERT_EQ(shader->subShaders.size(), 1u);
        Pass& pass = *shader->subShaders[0]->passes[0];
        // Slot 1 holds the "vp" program, the one with two variants.
        const std::shared_ptr<Program>& program = pass.GetState().GetProgram(1);
        ASSERT_NE(program, nullptr);
        ASSERT_EQ(program->GetSubPrograms().size(), 2u) << "both gles3 variants are kept";
        EXPECT_NE(program->GetSubPrograms()[0]->GetGpuProgram(), nullptr) << "the first variant is made at once";
        EXPECT_EQ(program->GetSubPrograms()[1]->GetGpuProgram(), nullptr) << "the others on first use";

        // The request names no keyword, which is exactly the set of the plain variant.
        ShaderKeywordSet request;
        request.Clear();
        ShaderKeywordSet matched;
        int32_t status = -1;
        SubProgram* chosen = program->GetMatchingSubProgram(request, matched, status);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(status, kSubProgramOk);
        ASSERT_TRUE(chosen->HasUsableGpuProgram());
        EXPECT_EQ(chosen->GetGpuProgram()->stageKind, kGpuProgramStageGlsl);
        const ProgramParameterSet& parameters = chosen->GetParameters();
        // glstate_matrix_mvp is the shader's only matrix uniform. An index of zero or more means
        // that it was found in the program and filed as a built-in, which is why it does not add
        // to the values counted below.
        EXPECT_GE(parameters.GetBuiltinMatrices()[0].parameterIndex, 0);
        ASSERT_EQ(parameters.GetTextures().size(), 1u);
        EXPECT_EQ(parameters.GetTextures()[0].nameId, MesaTestId("_MainTex"));
        ASSERT_EQ(parameters.GetValues().size(), 1u);
        EXPECT_EQ(parameters.GetValues()[0].nameId, MesaTestId("_Color"));
        EXPECT_EQ(chosen->GetChannelBindings().channelPerSlot[1], 2) << "in_COLOR0 feeds the colour input";
        // binary_search needs ascending input, so these two checks also depend on the pass keeping
        // its property ids sorted.
        const std::vector<int32_t>& ids = pass.GetPassPropertyIds();
        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), MesaTestId("_Color")));
        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), MesaTestId("_MainTex")));
    }
    // The shader is gone by now. The count is a lower bound, which leaves room for the fragment
    // slot's program.
    EXPECT_GE(device.Count("DestroySubProgram"), 2);
    // The device is a local object, so the global pointer to it is cleared before it goes out of
    // scope. The GL interface is released only after the shader that used it.
    SetGfxDevice(nullptr);
    SetGlslGpuProgramFactory(nullptr);
    gl.reset();
    GetGraphicsCaps() = GraphicsCaps {};
}
} // namespace ShaderDef

namespace ShaderDef
{
// Follows one blend factor from a material property to the GL state object, and checks that equal
// descriptors end in the same object.
TEST(ShaderDefOnMesa, PassStatesBecomeTheGLDevicesStateObjects)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    RegisterGfxDeviceGLES();
    SetHostRenderingApi(kHostRenderingApiOpenGLES3);
    GfxDevice* device = CreateRealGfxDevice(kGfxRendererOpenGLES3x, false);
    ASSERT_NE(device, nullptr);
    SetGfxDevice(device);
    {
        PassState state;
        const int32_t source = MesaTestId("_MesaStateSrc");
        // The second member is a property id, so the source factor comes from the property sheet.
        // The other three values are constants and ignore the sheets.
        state.srcBlend = FloatValue {0, source};
        state.destBlend = FloatValue::Constant(10);
        state.cull = FloatValue::Constant(0);
        state.depthWrite = FloatValue::Constant(0);
        ShaderPropertySheet alpha(kMemShader), one(kMemShader);
        alpha.SetFloat(source, false, 5);
        one.SetFloat(source, false, 1);
        // Copies: the cache grows as entries are added.
        const PassState::StateEntry first = state.GetOrCreateStateObjects(1, &alpha, nullptr);
        // The first sheet gives the factors 5 and 10, the second 1 and 10, so the blend objects
        // differ. Culling is the same constant in both calls, so the raster object is shared.
        const PassState::StateEntry second = state.GetOrCreateStateObjects(2, &one, nullptr);
        ASSERT_NE(first.blend, nullptr);
        ASSERT_NE(first.depth, nullptr);
        ASSERT_NE(first.raster, nullptr);
        ASSERT_NE(first.stencil, nullptr);
        EXPECT_NE(first.blend, second.blend) << "another source factor is another blend state";
        EXPECT_EQ(first.raster, second.raster) << "equal descriptors share one state object";
        // The comparison is by pointer and works because the device returns the existing object
        // for an equal descriptor. Fields not set here keep their defaults, so the untouched
        // PassState fields have to resolve to those same defaults.
        BlendStateDesc expected;
        expected.sourceColor = 5;
        expected.destinationColor = 10;
        EXPECT_EQ(first.blend, device->CreateBlendState(expected));
        RasterStateDesc noCulling;
        noCulling.cullMode = kCullOff;
        EXPECT_EQ(first.raster, device->CreateRasterState(noCulling));
        DepthStateDesc lessEqualNoWrite;
        // The state never sets a depth test, so 4 is what its default has to resolve to.
        lessEqualNoWrite.depthFunction = 4;
        EXPECT_EQ(first.depth, device->CreateDepthState(lessEqualNoWrite));
    }
    // The device stops being current before it is destroyed, and the state and sheets above have
    // already left their scope.
    SetGfxDevice(nullptr);
    DestroyGfxDevice(device);
    SetHostRenderingApi(kHostRenderingApiNone);
    GetGraphicsCaps() = GraphicsCaps {};
}
} // namespace ShaderDef
