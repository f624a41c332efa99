/*
 * Makes the material of a level's mirror from a shader kept here as source text. The vertex stage
 * passes its clip position on, the fragment stage turns that into a screen position, reads the
 * reflection there and blends the glass colour over it. Both program blocks carry the same GLSL
 * text, and the VERTEX and FRAGMENT guards pick the stage.
 */
#include "Tools/SampleDataBuilder/SampleMirrorLook.h"

#include "Runtime/Materials/Material.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Tools/SampleDataBuilder/SampleBlitMaterial.h"

namespace
{
// The vertex's clip position is handed on whole: the fragment divides it for its screen point.
#define MIRROR_GLSL                                                                                                    \
    "#version 300 es\n"                                                                                                \
    "#ifdef VERTEX\n"                                                                                                  \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "in highp vec4 in_POSITION0; out highp vec4 vs_SCREEN;\n"                                                          \
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_SCREEN = gl_Position; }\n"                      \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision mediump float; uniform sampler2D _ReflectionTex; uniform lowp vec4 _Color;\n"                           \
    "in highp vec4 vs_SCREEN; out vec4 color;\n"                                                                       \
    "void main() { highp vec2 screen = vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5;\n"                                      \
    "  color = vec4(mix(texture(_ReflectionTex, screen).rgb, _Color.rgb, _Color.a), 1.0); }\n"                         \
    "#endif\n"

// clang-format off
const char kMirrorShader[] = "Shader \"Level/Mirror\" {\n"
    "Properties {\n"
    "  _ReflectionTex (\"Reflection\", 2D) = \"black\" {}\n"
    "  _Color (\"Glass\", Color) = (1,1,1,0)\n"
    "}\n"
    "SubShader {\n"
    "  Tags { \"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" \"RenderType\"=\"Transparent\" }\n"
    "  Cull Off Lighting Off ZWrite Off Blend One OneMinusSrcAlpha\n"
    "  Pass {\n"
    "    Program \"vp\" { SubProgram \"gles3 \" { \"" MIRROR_GLSL "\" } }\n"
    "    Program \"fp\" { SubProgram \"gles3 \" { \"" MIRROR_GLSL "\" } }\n"
    "  }\n"
    "}\n"
    "Fallback Off\n"
    "}\n";
// clang-format on

#undef MIRROR_GLSL
} // namespace

// The tint's alpha is the share of glass in the result: 0 shows the pure reflection, 0.25 gives
// three quarters reflection and one quarter tint, 1 hides the reflection. The fragment's own alpha
// is fixed at 1, so under the shader's blend mode the mirror still covers what lies behind it,
// whatever the tint.
Radir::Material* CreateSampleMirrorMaterial(LevelSceneWriter& writer, const ColorRGBAf& tint)
{
    Radir::Material* material = CreateSampleShaderMaterial(writer, kMirrorShader, "Level/Mirror", "Mirror");
    if (material == nullptr)
        return nullptr;
    material->SetCustomRenderQueue(-1);
    int32_t colourID = -1;
    // The colour is set by property id, so the name is resolved first. It has to stay the same as
    // the "_Color" in the shader's properties and in its fragment uniform, or the tint would not
    // reach the glass.
    FastPropertyName::Init(colourID, "_Color");
    material->SetColor(colourID, tint);
    return material;
}
