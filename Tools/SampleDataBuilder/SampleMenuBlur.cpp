/*
 * Holds the menu blur's shader as text and makes a material from it. Macros assemble the passes,
 * which differ only in the body of their fragment main. The passes are picked by their position in
 * the text, so a new one belongs at the end. In the three-by-three pass the weights are 4 at the
 * centre, 2 at the sides and 1 at the corners, 16 in all, hence the division by 16.
 */
#include "Tools/SampleDataBuilder/SampleMenuBlur.h"

#include "Tools/SampleDataBuilder/SampleBlitMaterial.h"
#include "Tools/SampleDataBuilder/SampleBlitVertexGlsl.h"

namespace
{
// The version line has to come first in GLSL ES source. at() reads the image `step` texels away
// from the current point, so at(vec2(0.0)) is the point itself.
#define MENU_BLUR_GLSL(FRAGMENT_MAIN)                                                                                  \
    "#version 300 es\n" SAMPLE_BLIT_VERTEX_GLSL                                                                        \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision highp float; uniform sampler2D _MainTex; uniform sampler2D _MenuBlurredTex;\n"                          \
    "uniform vec4 _MenuBlurTexelSize; uniform float _MenuBlurB; uniform float _MenuBlurC;\n"                           \
    "in highp vec2 vs_TEXCOORD0; out vec4 color;\n"                                                                    \
    "vec4 at(vec2 step) { return texture(_MainTex, vs_TEXCOORD0 + step * _MenuBlurTexelSize.xy); }\n"                 \
    "void main() { " FRAGMENT_MAIN " }\n"                                                                              \
    "#endif\n"
// Both programs carry the same text; the FRAGMENT block is what the fragment stage adds.
#define MENU_BLUR_PASS(FRAGMENT_MAIN)                                                                                  \
    "  Pass {\n"                                                                                                       \
    "    Program \"vp\" { SubProgram \"gles3 \" { \"" MENU_BLUR_GLSL(FRAGMENT_MAIN) "\" } }\n"                         \
    "    Program \"fp\" { SubProgram \"gles3 \" { \"" MENU_BLUR_GLSL(FRAGMENT_MAIN) "\" } }\n"                         \
    "  }\n"
// Averages four samples half a texel off in each diagonal. Four weights of 0.25 keep the
// brightness unchanged.
#define MENU_BLUR_FOUR_TAPS                                                                                            \
    "color = 0.25 * (at(vec2(-0.5, -0.5)) + at(vec2(0.5, -0.5)) + at(vec2(-0.5, 0.5)) + at(vec2(0.5, 0.5)));"

// clang-format off
const char kMenuBlurShader[] = "Shader \"Hidden/MenuBlur\" {\n"
    "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
    "SubShader {\n"
    "  ZTest Always Cull Off ZWrite Off\n"
    MENU_BLUR_PASS("color = at(vec2(0.0));")
    MENU_BLUR_PASS("color = mix(at(vec2(0.0)), texture(_MenuBlurredTex, vs_TEXCOORD0), clamp(_MenuBlurB, 0.0, 1.0));")
    MENU_BLUR_PASS(MENU_BLUR_FOUR_TAPS)
    MENU_BLUR_PASS(MENU_BLUR_FOUR_TAPS)
    MENU_BLUR_PASS("vec4 sum = vec4(0.0);"
        " for (int y = -1; y <= 1; ++y) for (int x = -1; x <= 1; ++x)"
        " sum += at(vec2(float(x), float(y))) * float((2 - abs(x)) * (2 - abs(y)));"
        " color = sum / 16.0;")
    MENU_BLUR_PASS("color = at(vec2(0.0)); color.rgb *= 1.0 - clamp(_MenuBlurB * _MenuBlurC, 0.0, 1.0);")
    "}\n"
    "Fallback Off\n"
    "}\n";
// clang-format on

#undef MENU_BLUR_FOUR_TAPS
#undef MENU_BLUR_PASS
#undef MENU_BLUR_GLSL
} // namespace

// The name passed here repeats the one in the shader's text; change them together.
Radir::Material* CreateSampleMenuBlurMaterial(LevelSceneWriter& writer)
{
    return CreateSampleShaderMaterial(writer, kMenuBlurShader, "Hidden/MenuBlur", "Menu blur");
}
