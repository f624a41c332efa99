/*
 * Makes the sample data's built-in resources in memory and writes them to one resource file.
 * Shader sources are string literals put together by macros, so each shader is a single constant
 * text that CreateSampleShader hands to a new Shader object. CreateSampleDefaultResources makes
 * the objects, links them and lists each with its path ID; the GUI skin is added to that list, and
 * the persistent manager then writes it. The session owns all objects, so it must live until the
 * file is written, and a failure at any step ends the run with false.
 */
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"

#include "Platform/System/FileBytes.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Tools/SampleDataBuilder/SampleBlitVertexGlsl.h"
#include "Tools/SampleDataBuilder/SampleBuiltinMeshes.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleGUISkin.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// One GLSL text holds both stages; the device compiles it once per pass for the vertex slot, so
// the fragment slot carries the same text.
#define SAMPLE_GLSL_PROGRAMS(GLSL) \
    "    Program \"vp\" { SubProgram \"gles3 \" { \"" GLSL "\" } }\n" \
    "    Program \"fp\" { SubProgram \"gles3 \" { \"" GLSL "\" } }\n"

// Solid magenta for every pixel. It reads nothing but the position and the matrix, so it asks for
// no texture, colour or other vertex data from what is drawn with it.
#define SAMPLE_ERROR_GLSL \
    "#version 300 es\n" \
    "#ifdef VERTEX\n" \
    "uniform highp mat4 glstate_matrix_mvp;\n" \
    "in highp vec4 in_POSITION0;\n" \
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n" \
    "#endif\n" \
    "#ifdef FRAGMENT\n" \
    "out lowp vec4 color;\n" \
    "void main() { color = vec4(1.0, 0.0, 1.0, 1.0); }\n" \
    "#endif\n"

// The clear colour arrives as the vertex colour and goes through unchanged. What a pass really
// writes (colour, depth, stencil) is decided by the render state around this program, so all clear
// passes share it.
#define SAMPLE_CLEAR_GLSL                                                                                              \
    "#version 300 es\n"                                                                                                \
    "#ifdef VERTEX\n"                                                                                                  \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; out lowp vec4 vs_COLOR0;\n"                                   \
    "void main() { vs_COLOR0 = in_COLOR0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"                        \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"                                                                                                \
    "in lowp vec4 vs_COLOR0; out lowp vec4 color;\n"                                                                   \
    "void main() { color = vs_COLOR0; }\n"                                                                             \
    "#endif\n"

// The tint is applied per vertex, the texture per pixel. The last step multiplies the colour by
// its own alpha, which the shader's "Blend One OneMinusSrcAlpha" relies on: a white texel at alpha
// 0.5 leaves as (0.5, 0.5, 0.5, 0.5) and over a background d gives 0.5 + 0.5 d. Without that step
// the same texel would add full white.
#define SAMPLE_SPRITE_GLSL \
    "#version 300 es\n" \
    "#ifdef VERTEX\n" \
    "uniform highp mat4 glstate_matrix_mvp;\n" \
    "uniform lowp vec4 _Color;\n" \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;\n" \
    "out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0;\n" \
    "void main() { vs_COLOR0 = in_COLOR0 * _Color; vs_TEXCOORD0 = in_TEXCOORD0;\n" \
    "  gl_Position = glstate_matrix_mvp * in_POSITION0; }\n" \
    "#endif\n" \
    "#ifdef FRAGMENT\n" \
    "precision mediump float; uniform sampler2D _MainTex;\n" \
    "in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0; out vec4 color;\n" \
    "void main() { color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; color.rgb *= color.a; }\n" \
    "#endif\n"

// Vertex colour times the tinted texture (plus the batch's sample offset for alpha-only
// textures); outside the batch's clip rectangle, in canvas space, alpha is 0.
#define SAMPLE_UI_GLSL \
    "#version 300 es\n" \
    "#ifdef VERTEX\n" \
    "uniform highp mat4 glstate_matrix_mvp;\n" \
    "uniform lowp vec4 _Color;\n" \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;\n" \
    "out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0; out highp vec2 vs_CANVAS;\n" \
    "void main() { vs_COLOR0 = in_COLOR0 * _Color; vs_TEXCOORD0 = in_TEXCOORD0; vs_CANVAS = in_POSITION0.xy;\n" \
    "  gl_Position = glstate_matrix_mvp * in_POSITION0; }\n" \
    "#endif\n" \
    "#ifdef FRAGMENT\n" \
    "precision mediump float; uniform sampler2D _MainTex; uniform lowp vec4 _TextureSampleAdd;\n" \
    "uniform float _UseClipRect; uniform highp vec4 _ClipRect;\n" \
    "in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0; in highp vec2 vs_CANVAS; out vec4 color;\n" \
    "void main() { color = (texture(_MainTex, vs_TEXCOORD0) + _TextureSampleAdd) * vs_COLOR0;\n" \
    "  if (_UseClipRect != 0.0) { highp vec2 inside = step(_ClipRect.xy, vs_CANVAS) * step(vs_CANVAS, _ClipRect.zw);\n" \
    "    color.a *= inside.x * inside.y; } }\n" \
    "#endif\n"

// A texture through the blit quad: "_MainTex" at the quad's texture coordinates.
#define SAMPLE_BLIT_GLSL                                                                                               \
    "#version 300 es\n" SAMPLE_BLIT_VERTEX_GLSL                                                                        \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision mediump float; uniform sampler2D _MainTex;\n"                                                           \
    "in highp vec2 vs_TEXCOORD0; out vec4 color;\n"                                                                    \
    "void main() { color = texture(_MainTex, vs_TEXCOORD0); }\n"                                                       \
    "#endif\n"

// Vertex colour times a texture: the GUI textures ("_MainTex"), halos ("_HaloFalloff") and flares
// ("_FlareTexture") differ only in the sampler's name.
#define SAMPLE_TINTED_GLSL(SAMPLER)                                                                                    \
    "#version 300 es\n"                                                                                                \
    "#ifdef VERTEX\n"                                                                                                  \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;\n"                                \
    "out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0;\n"                                                          \
    "void main() { vs_COLOR0 = in_COLOR0; vs_TEXCOORD0 = in_TEXCOORD0;\n"                                              \
    "  gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"                                                           \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision mediump float; uniform sampler2D " SAMPLER ";\n"                                                        \
    "in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0; out vec4 color;\n"                                            \
    "void main() { color = texture(" SAMPLER ", vs_TEXCOORD0) * vs_COLOR0; }\n"                                        \
    "#endif\n"

// The cube passes draw a quad per face whose texture coordinates are the face's directions.
#define SAMPLE_CUBE_VERTEX_GLSL                                                                                        \
    "#version 300 es\n"                                                                                                \
    "#ifdef VERTEX\n"                                                                                                  \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "in highp vec4 in_POSITION0; in highp vec3 in_TEXCOORD0; out highp vec3 vs_TEXCOORD0;\n"                           \
    "void main() { vs_TEXCOORD0 = in_TEXCOORD0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"                  \
    "#endif\n"

// Reads one chosen mip of the cube without filtering choices of its own. A negative "_Level" is
// raised to 0, so it means the base mip.
#define SAMPLE_CUBE_COPY_GLSL                                                                                          \
    SAMPLE_CUBE_VERTEX_GLSL                                                                                            \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision highp float; uniform lowp samplerCube _MainTex; uniform float _Level;\n"                                \
    "in highp vec3 vs_TEXCOORD0; out vec4 color;\n"                                                                    \
    "void main() { color = textureLod(_MainTex, vs_TEXCOORD0, max(_Level, 0.0)); }\n"                                  \
    "#endif\n"

// Mixes two cubes read at the same mip: "_value" 0 gives "_TexA", 1 gives "_TexB", and 0.25 gives
// three quarters of the first and one quarter of the second. The level is used as it is here,
// without the lower limit that the copy program has.
#define SAMPLE_CUBE_BLEND_GLSL                                                                                         \
    SAMPLE_CUBE_VERTEX_GLSL                                                                                            \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision highp float; uniform lowp samplerCube _TexA; uniform lowp samplerCube _TexB;\n"                         \
    "uniform float _Level; uniform float _value;\n"                                                                    \
    "in highp vec3 vs_TEXCOORD0; out vec4 color;\n"                                                                    \
    "void main() { color = mix(textureLod(_TexA, vs_TEXCOORD0, _Level), textureLod(_TexB, vs_TEXCOORD0, _Level), "     \
    "_value); }\n"                                                                                                     \
    "#endif\n"

// A box of (2 * radius + 1)^2 taps around the direction, one texel of the source mip apart.
#define SAMPLE_CUBE_BLUR_GLSL                                                                                          \
    SAMPLE_CUBE_VERTEX_GLSL                                                                                            \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision highp float; uniform lowp samplerCube _MainTex;\n"                                                      \
    "uniform float _Texel; uniform float _Level; uniform float _Scale; uniform float _Radius;\n"                       \
    "in highp vec3 vs_TEXCOORD0; out vec4 color;\n"                                                                    \
    "void main() { vec3 n = normalize(vs_TEXCOORD0);\n"                                                                \
    "  vec3 u = normalize(cross(abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), n)); vec3 v = cross(n, "  \
    "u);\n"                                                                                                            \
    "  vec4 sum = vec4(0.0); float count = 0.0; int r = int(_Radius);\n"                                               \
    "  for (int y = -r; y <= r; ++y) for (int x = -r; x <= r; ++x) {\n"                                                \
    "    sum += textureLod(_MainTex, n + (u * float(x) + v * float(y)) * _Texel * _Scale, _Level); count += 1.0; }\n"  \
    "  color = sum / count; }\n"                                                                                       \
    "#endif\n"

// No properties and no texture, so a material needs no set-up for it to draw. With "Fallback Off"
// a device that cannot run it gets no other shader in its place, and CreateSampleShader reports
// the failure.
const char kSampleErrorShader[] = "Shader \"Hidden/InternalErrorShader\" {\n"
                                  "SubShader {\n"
                                  "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_ERROR_GLSL) "  }\n"
                                  "}\n"
                                  "Fallback Off\n"
                                  "}\n";

// A viewport smaller than its target is cleared by drawing a quad through pass (clear flags & 7):
// bit 0 writes the colour, bit 1 the depth (the quad lies on the far plane), bit 2 the stencil (0).
#define SAMPLE_CLEAR_PASS(STATE) "  Pass { " STATE "\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_CLEAR_GLSL) "  }\n"
// "Comp Always" with "Pass Replace" writes the reference value 0 to every pixel the quad covers,
// whatever the stencil held before. It depends on the depth test passing as well, which the "ZTest
// Always" of the SubShader provides.
#define SAMPLE_CLEAR_STENCIL "Stencil { Ref 0 Comp Always Pass Replace } "
// The order of the passes is their meaning, so none may be moved or left out. Flags 5 are 1 + 4,
// colour and stencil, and pass 5 is accordingly "ZWrite Off" with the stencil block and no colour
// mask; flags 6 are 2 + 4, which gives "ColorMask 0 ZWrite On" with the stencil block. Pass 0
// writes nothing and is there to keep the later indices in step. "ZTest Always" matters because
// the quad on the far plane would otherwise lose against nearer depths already in the target.
const char kSampleClearShader[] = "Shader \"Hidden/InternalClear\" {\n"
                                  "SubShader {\n"
                                  "  ZTest Always Cull Off\n"
    // clang-format off
                                  SAMPLE_CLEAR_PASS("ColorMask 0 ZWrite Off")
                                  SAMPLE_CLEAR_PASS("ZWrite Off")
                                  SAMPLE_CLEAR_PASS("ColorMask 0 ZWrite On")
                                  SAMPLE_CLEAR_PASS("ZWrite On")
                                  SAMPLE_CLEAR_PASS("ColorMask 0 ZWrite Off " SAMPLE_CLEAR_STENCIL)
                                  SAMPLE_CLEAR_PASS("ZWrite Off " SAMPLE_CLEAR_STENCIL)
                                  SAMPLE_CLEAR_PASS("ColorMask 0 ZWrite On " SAMPLE_CLEAR_STENCIL)
                                  SAMPLE_CLEAR_PASS("ZWrite On " SAMPLE_CLEAR_STENCIL)
    // clang-format on
    "}\n"
    "Fallback Off\n"
    "}\n";

// "Blend One OneMinusSrcAlpha" takes the source colour as already multiplied by alpha, which the
// fragment program does; the two must change together. The texture is marked as per-renderer data,
// so it is meant to come from the sprite's renderer and not from the shared material, while the
// tint belongs to the material and is white, meaning no change, by default.
const char kSampleSpriteShader[] = "Shader \"Sprites/Default\" {\n"
                                   "Properties {\n"
                                   "  [PerRendererData] _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
                                   "  _Color (\"Tint\", Color) = (1,1,1,1)\n"
                                   "}\n"
                                   "SubShader {\n"
                                   "  Tags { \"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" \"RenderType\"=\"Transparent\" }\n"
                                   "  Cull Off Lighting Off ZWrite Off Blend One OneMinusSrcAlpha\n"
                                   "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_SPRITE_GLSL) "  }\n"
                                   "}\n"
                                   "Fallback Off\n"
                                   "}\n";

// clang-format off
const char kSampleUIShader[] = "Shader \"UI/Default\" {\n"
                               "Properties {\n"
                               "  [PerRendererData] _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
                               "  _Color (\"Tint\", Color) = (1,1,1,1)\n"
                               "  _StencilCompare (\"Stencil Comparison\", Float) = 8\n"
                               "  _StencilRef (\"Stencil Reference\", Float) = 0\n"
                               "  _StencilOp (\"Stencil Operation\", Float) = 0\n"
                               "  _StencilWriteMask (\"Stencil Write Mask\", Float) = 255\n"
                               "  _StencilReadMask (\"Stencil Read Mask\", Float) = 255\n"
                               "  _ColourMask (\"Colour Mask\", Float) = 15\n"
                               "}\n"
                               "SubShader {\n"
                               "  Tags { \"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" \"RenderType\"=\"Transparent\" }\n"
                               "  Stencil { Ref [_StencilRef] Comp [_StencilCompare] Pass [_StencilOp]\n"
                               "    ReadMask [_StencilReadMask] WriteMask [_StencilWriteMask] }\n"
                               "  Cull Off Lighting Off ZWrite Off ZTest [radir_GUIZTestMode] Blend SrcAlpha OneMinusSrcAlpha\n"
                               "  ColorMask [_ColourMask]\n"
                               "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_UI_GLSL) "  }\n"
                               "}\n"
                               "Fallback Off\n"
                               "}\n";
// clang-format on

// Vertex colour tinted, with the coverage of the font's alpha-only atlas as alpha.
#define SAMPLE_FONT_GLSL                                                                                               \
    "#version 300 es\n"                                                                                                \
    "#ifdef VERTEX\n"                                                                                                  \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "uniform lowp vec4 _Color;\n"                                                                                      \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;\n"                                \
    "out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0;\n"                                                          \
    "void main() { vs_COLOR0 = in_COLOR0 * _Color; vs_TEXCOORD0 = in_TEXCOORD0;\n"                                     \
    "  gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"                                                           \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision mediump float; uniform sampler2D _MainTex;\n"                                                           \
    "in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0; out vec4 color;\n"                                            \
    "void main() { color = vs_COLOR0; color.a *= texture(_MainTex, vs_TEXCOORD0).a; }\n"                               \
    "#endif\n"

// Blends with "SrcAlpha OneMinusSrcAlpha" because the program leaves the colour unmultiplied,
// unlike the sprite shader. A glyph pixel with coverage 0.25 under an opaque white tint and vertex
// colour thus adds a quarter of the text colour and keeps three quarters of the background.
const char kSampleFontShader[]
    = "Shader \"GUI/Text Shader\" {\n"
      "Properties {\n"
      "  _MainTex (\"Font Texture\", 2D) = \"white\" {}\n"
      "  _Color (\"Text Color\", Color) = (1,1,1,1)\n"
      "}\n"
      "SubShader {\n"
      "  Tags { \"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" \"RenderType\"=\"Transparent\" }\n"
      "  Cull Off Lighting Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n"
      "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_FONT_GLSL) "  }\n"
                                                          "}\n"
                                                          "Fallback Off\n"
                                                          "}\n";

#undef SAMPLE_FONT_GLSL
// The utility shaders the engine finds by name (blits, cube processing, halos, flares) and the GUI
// texture shader it finds by its resource name.
const char kSampleBlitCopyShader[] = "Shader \"Hidden/BlitCopy\" {\n"
                                     "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
                                     "SubShader {\n"
                                     "  ZTest Always Cull Off ZWrite Off\n"
                                     "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_BLIT_GLSL) "  }\n"
                                                                                         "}\n"
                                                                                         "Fallback Off\n"
                                                                                         "}\n";

// "OneMinusDstColor One" adds light that fades as the background gets brighter: 0.5 over 0.5 gives
// 0.5 * (1 - 0.5) + 0.5 = 0.75, and inputs from 0 to 1 cannot go past 1. There is no ZTest line,
// so the usual depth test stays on and nearer geometry hides a halo.
const char kSampleHaloShader[] = "Shader \"Hidden/Internal-Halo\" {\n"
                                 "SubShader {\n"
                                 "  Tags { \"RenderType\"=\"Overlay\" }\n"
                                 "  ZWrite Off Cull Off Blend OneMinusDstColor One\n"
                                 "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_TINTED_GLSL("_HaloFalloff")) "  }\n"
                                                                                                       "}\n"
                                                                                                       "Fallback Off\n"
                                                                                                       "}\n";

// Plain addition, so overlapping flares sum up: 0.3 and 0.4 over black give 0.7, and alpha has no
// part in the colour. "ZTest Always" draws them over the scene whatever its depth, where the halo
// shader keeps the depth test.
const char kSampleFlareShader[]
    = "Shader \"Hidden/Internal-Flare\" {\n"
      "SubShader {\n"
      "  Tags { \"RenderType\"=\"Overlay\" }\n"
      "  ZWrite Off ZTest Always Cull Off Blend One One\n"
      "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_TINTED_GLSL("_FlareTexture")) "  }\n"
                                                                             "}\n"
                                                                             "Fallback Off\n"
                                                                             "}\n";

// The GUI texture shader that does not clip: it has neither the clip matrix nor the clip texture
// of the shaders made by SAMPLE_GUI_SHADER. The blending and the depth state are the same as
// theirs.
const char kSampleGUITextureShader[]
    = "Shader \"Hidden/Internal-GUITexture\" {\n"
      "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
      "SubShader {\n"
      "  Lighting Off Cull Off ZWrite Off ZTest Always Blend SrcAlpha OneMinusSrcAlpha\n"
      "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_TINTED_GLSL("_MainTex")) "  }\n"
                                                                        "}\n"
                                                                        "Fallback Off\n"
                                                                        "}\n";

// The GUI shaders multiply by the clip texture at "_GUIClipTextureMatrix" x the local position:
// inside the clip rectangle it reads 1, on its zero border (outside) 0. SAMPLE_GUI_COLOR is the
// fragment's colour before the cut.
#define SAMPLE_GUI_CLIP_GLSL(SAMPLE_GUI_COLOR)                                                                         \
    "#version 300 es\n"                                                                                                \
    "#ifdef VERTEX\n"                                                                                                  \
    "uniform highp mat4 glstate_matrix_mvp; uniform highp mat4 _GUIClipTextureMatrix;\n"                               \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;\n"                                \
    "out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0; out highp vec2 vs_TEXCOORD1;\n"                             \
    "void main() { vs_COLOR0 = in_COLOR0; vs_TEXCOORD0 = in_TEXCOORD0;\n"                                              \
    "  vs_TEXCOORD1 = (_GUIClipTextureMatrix * vec4(in_POSITION0.xy, 0.0, 1.0)).xy;\n"                                 \
    "  gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"                                                           \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision mediump float; uniform sampler2D _MainTex; uniform sampler2D _GUIClipTexture;\n"                        \
    "in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0; in highp vec2 vs_TEXCOORD1; out vec4 color;\n"                \
    "void main() { color = " SAMPLE_GUI_COLOR ";\n"                                                                    \
    "  color.a *= texture(_GUIClipTexture, vs_TEXCOORD1).a; }\n"                                                       \
    "#endif\n"

// Makes a whole GUI shader out of a name and a colour expression. Both must be string literals,
// since they are joined to the text around them at compile time. NAME goes without its "Hidden/"
// prefix, and COLOR is a GLSL vec4 expression that may use "_MainTex", "vs_TEXCOORD0" and
// "vs_COLOR0". The clip texture scales the alpha afterwards, and with this blend mode an alpha of
// 0 leaves the target as it was.
#define SAMPLE_GUI_SHADER(NAME, COLOR)                                                                                 \
    "Shader \"Hidden/" NAME "\" {\n"                                                                                   \
    "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"                                                       \
    "SubShader {\n"                                                                                                    \
    "  Lighting Off Cull Off ZWrite Off ZTest Always Blend SrcAlpha OneMinusSrcAlpha\n"                                \
    "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_GUI_CLIP_GLSL(COLOR)) "  }\n"                                             \
                                                                   "}\n"                                               \
                                                                   "Fallback Off\n"                                    \
                                                                   "}\n"

// Texture times vertex colour in all four channels, for images that carry a colour of their own.
const char kSampleGUIClipShader[]
    = SAMPLE_GUI_SHADER("Internal-GUITextureClip", "texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0");
// Text atlases keep their glyphs in alpha.
const char kSampleGUIClipTextShader[] = SAMPLE_GUI_SHADER(
    "Internal-GUITextureClipText", "vec4(vs_COLOR0.rgb, vs_COLOR0.a * texture(_MainTex, vs_TEXCOORD0).a)");
// The colour expression is the one of the clip shader above; only the shader's name differs, so
// that each name has a shader of its own. A change to one does not reach the other.
const char kSampleGUIBlitShader[]
    = SAMPLE_GUI_SHADER("Internal-GUITextureBlit", "texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0");

// No Blend line, so the result replaces what the target holds: the mixing of the two cubes happens
// inside the program. Both cubes, the level and the mix value are not declared as properties and
// have to be set from outside before the draw.
const char kSampleCubeBlendShader[] = "Shader \"Hidden/CubeBlend\" {\n"
                                      "SubShader {\n"
                                      "  ZTest Always Cull Off ZWrite Off\n"
                                      "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_CUBE_BLEND_GLSL) "  }\n"
                                                                                                "}\n"
                                                                                                "Fallback Off\n"
                                                                                                "}\n";

// The number of taps grows with the square of the radius: "_Radius" 0 takes 1 tap, 1 takes 9 and 2
// takes 25. The sum is divided by the taps counted, so the brightness does not change with the
// radius. The program picks another helper axis when the direction is nearly vertical, because the
// cross product with a parallel axis would be zero and could not be normalised.
const char kSampleCubeBlurShader[] = "Shader \"Hidden/CubeBlur\" {\n"
                                     "SubShader {\n"
                                     "  ZTest Always Cull Off ZWrite Off\n"
                                     "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_CUBE_BLUR_GLSL) "  }\n"
                                                                                              "}\n"
                                                                                              "Fallback Off\n"
                                                                                              "}\n";

// Replaces the target's pixels with one mip of the source cube. Depth testing, depth writes and
// culling are off, so neither the depth buffer nor the winding of a face's quad can drop pixels.
const char kSampleCubeCopyShader[] = "Shader \"Hidden/CubeCopy\" {\n"
                                     "SubShader {\n"
                                     "  ZTest Always Cull Off ZWrite Off\n"
                                     "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_CUBE_COPY_GLSL) "  }\n"
                                                                                              "}\n"
                                                                                              "Fallback Off\n"
                                                                                              "}\n";

// One row of the table below: a shader's source together with the ID it is written under, kept
// side by side so that the two cannot drift apart.
struct SampleUtilityShader
{
    // Points at one of the constant texts above, which live as long as the program, so nothing has
    // to free it.
    const char* text;
    // The object's ID within the resource file. It must differ from the IDs of all other objects
    // listed for that file.
    int64_t pathID;
};
// A row's position is its index everywhere: SampleDefaultShaders::utility,
// GetSampleUtilityShaderText and the loops in CreateSampleDefaultResources all count through this
// table. Row 0 is the blit copy, so utility[0] is that shader as well. Moving a row therefore
// changes which shader callers get for an index, although its path ID goes along with it.
constexpr SampleUtilityShader kSampleUtilityShaders[] = {
    {kSampleBlitCopyShader, kSampleBlitCopyShaderPathID},
    {kSampleFlareShader, kSampleFlareShaderPathID},
    {kSampleHaloShader, kSampleHaloShaderPathID},
    {kSampleGUITextureShader, kSampleGUITextureShaderPathID},
    {kSampleCubeBlendShader, kSampleCubeBlendShaderPathID},
    {kSampleCubeBlurShader, kSampleCubeBlurShaderPathID},
    {kSampleCubeCopyShader, kSampleCubeCopyShaderPathID},
    {kSampleGUIClipShader, kSampleGUIClipShaderPathID},
    {kSampleGUIClipTextShader, kSampleGUIClipTextShaderPathID},
    {kSampleGUIBlitShader, kSampleGUIBlitShaderPathID},
};
// The loops and the bounds check below use the constant from the header, not the size of the
// table. A row added or removed without changing that constant stops the build here, where it
// would otherwise be skipped or read past the end.
static_assert(std::size(kSampleUtilityShaders) == kSampleUtilityShaderCount);

#undef SAMPLE_BLIT_GLSL
#undef SAMPLE_TINTED_GLSL
#undef SAMPLE_CUBE_VERTEX_GLSL
#undef SAMPLE_GUI_CLIP_GLSL
#undef SAMPLE_GUI_SHADER
#undef SAMPLE_CUBE_COPY_GLSL
#undef SAMPLE_CUBE_BLEND_GLSL
#undef SAMPLE_CUBE_BLUR_GLSL
#undef SAMPLE_GLSL_PROGRAMS
#undef SAMPLE_UI_GLSL
#undef SAMPLE_ERROR_GLSL
#undef SAMPLE_CLEAR_GLSL
#undef SAMPLE_CLEAR_PASS
#undef SAMPLE_CLEAR_STENCIL
#undef SAMPLE_SPRITE_GLSL

// Makes a Shader object from source text and hands it back only if this device supports it. Null
// means that either the object could not be made or the text does not build; both cases are
// logged, the first by SampleDataSession::Create. The shader belongs to the session, so callers
// must not destroy it.
Shader* CreateSampleShader(SampleDataSession& session, const char* text)
{
    Shader* shader = session.Create<Shader>();
    if (shader == nullptr)
        return nullptr;
    shader->SetScript(CoreString(text));
    // Asked after SetScript, since the answer depends on the text. Checking here makes a broken
    // shader fail the build of the data and not show up later, when the data is used. The rejected
    // object needs no clean-up: the session has its ID and destroys it with the others.
    if (!shader->IsSupported())
    {
        RADIR_LOG_ERROR(("Sample data: the shader '" + std::string(shader->GetName()) + "' does not build.").c_str());
        return nullptr;
    }
    return shader;
}
} // namespace

// This and the following getters return the very texts the resource file is built from. They need
// no session, and the pointers stay valid for the whole run.
const char* GetSampleErrorShaderText()
{
    return kSampleErrorShader;
}

const char* GetSampleClearShaderText()
{
    return kSampleClearShader;
}

const char* GetSampleSpriteShaderText()
{
    return kSampleSpriteShader;
}

const char* GetSampleUIShaderText()
{
    return kSampleUIShader;
}

// Valid indices run from 0 to kSampleUtilityShaderCount - 1, in the order of the table. Anything
// else, such as -1 or the count itself, gives null, so a caller can walk the texts until null.
const char* GetSampleUtilityShaderText(int index)
{
    return index >= 0 && index < kSampleUtilityShaderCount ? kSampleUtilityShaders[index].text : nullptr;
}

namespace
{
// The built-in default font "Arial.ttf": a dynamic font holding DejaVu Sans, with its material
// over the font shader and its atlas texture (the font sizes the atlas when it loads).
struct SampleDefaultFont
{
    // All four pointers are null until CreateDefaultFont sets them. The session owns the objects
    // and this struct merely carries them to the list of entries, so it may go away before they
    // do.
    Shader* shader = nullptr;
    // Draws with the shader above and samples the texture below.
    Radir::Material* material = nullptr;
    // The same object is set both in the material and in the font, so that glyphs put into the
    // atlas are the ones the material draws.
    Texture2D* texture = nullptr;
    // Holds the bytes of the face and refers to the material and the texture. All of them are
    // listed for the same file, so these references have something to point to when it is read
    // back.
    TextRenderingPrivate::Font* font = nullptr;
};

// Fills `out` with the four linked objects. The face is read before anything is made, so an
// unreadable file costs no objects. After a later failure `out` may be partly filled; its contents
// are then not to be used, and the session cleans up whatever was made.
bool CreateDefaultFont(SampleDataSession& session, SampleDefaultFont& out)
{
    std::string bytes;
    // An empty file is refused like an unreadable one, because a dynamic font without face data
    // has nothing to make glyphs from.
    if (!ReadFileBytes(kSampleDefaultFontFile, bytes) || bytes.empty())
    {
        RADIR_LOG_ERROR((std::string("Sample data: the default font's face '") + kSampleDefaultFontFile
            + "' cannot be read (fonts-dejavu-core).")
                            .c_str());
        return false;
    }
    // All four are made before any is checked, so that one test covers them; nothing may be called
    // on them until that test is past.
    out.shader = CreateSampleShader(session, kSampleFontShader);
    out.material = session.Create<Radir::Material>();
    out.texture = session.Create<Texture2D>();
    out.font = session.Create<TextRenderingPrivate::Font>();
    // The order of the conditions matters: InitTexture stands last, so it is reached only when the
    // texture is not null. The 4 x 4 size is a mere start, and the format has alpha alone, which
    // is the one channel the font shader reads.
    if (out.shader == nullptr || out.material == nullptr || out.texture == nullptr || out.font == nullptr
        || !out.texture->InitTexture(4, 4, kTexFormatAlpha8, 0, 1, -1, nullptr))
        return false;
    out.texture->SetName("Font Texture");
    out.material->SetName("Font Material");
    out.material->SetShader(out.shader);
    // Shader properties are addressed by a numeric ID, not by name. It starts out invalid, and
    // Init looks up the ID for "_MainTex", so it has to run before SetTexture.
    int32_t mainTex = FastPropertyName::kInvalid;
    FastPropertyName::Init(mainTex, "_MainTex");
    // The name must match the sampler in the font shader, which takes its coverage from here.
    out.material->SetTexture(mainTex, out.texture);
    TextRenderingPrivate::Font& font = *out.font;
    font.SetName("Arial");
    // Being dynamic is stored as one of the values of the case conversion setting, which is why a
    // field of that name is set here. It makes the font draw its glyphs from the face data below
    // and not from a fixed character table.
    font.m_ConvertCase = TextRenderingPrivate::Font::kDynamicFont;
    font.m_FontSize = 16;
    // The whole face is copied into the object, so the written resource carries it and the player
    // needs no font file. This also ties the data to the file's contents, and SampleDataCache::Key
    // therefore includes that file.
    font.m_FontData.assign(bytes.begin(), bytes.end());
    font.m_FontNames.emplace_back("Arial");
    // Both are plain pointers to the session's objects, set here so that the font is written with
    // references to its own material and atlas.
    font.m_DefaultMaterial = out.material;
    font.m_Texture = out.texture;
    return true;
}

// Makes a white square texture whose alpha is a round spot, full in the middle and 0 from the
// inscribed circle outwards. Returns null when the texture cannot be made or given its pixels.
Texture2D* CreateSoftCookie(SampleDataSession& session)
{
    Texture2D* texture = session.Create<Texture2D>();
    if (texture == nullptr
        || !texture->InitTexture(kSampleSoftCookieSize, kSampleSoftCookieSize, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    texture->SetName("Soft");
    // The loops move this pointer straight through the image, 4 bytes a texel and row after row,
    // so they rely on the RGBA32 format chosen above and on rows without padding.
    uint8_t* pixel = texture->GetTextureData()->GetPixels();
    // Half of the last index, not half of the size, so that the spot is symmetric. With a size of
    // 64 it would be 31.5: index 0 maps to -31.5 / 31.5 = -1 and index 63 to +1. The size must be
    // greater than 1, because the offsets are divided by this value.
    const float centre = 0.5f * float(kSampleSoftCookieSize - 1);
    for (int y = 0; y < kSampleSoftCookieSize; ++y)
        for (int x = 0; x < kSampleSoftCookieSize; ++x, pixel += 4)
        {
            const float dx = (float(x) - centre) / centre;
            const float dy = (float(y) - centre) / centre;
            // 1 at the centre, 0 at a distance of 1 and beyond. The lower limit is needed because
            // the falloff is squared next: a corner lies at 1.414, which gives -0.414, and its
            // square of about 0.17 would light the corner up with an alpha of 44.
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // The colour is white everywhere, the outside included, so filtering between texels
            // cannot bring in a dark rim; the shape is in the alpha alone.
            pixel[0] = pixel[1] = pixel[2] = 255;
            // Squaring makes the edge softer than a straight ramp: halfway out the falloff is 0.5,
            // and 255 * 0.25 = 63.75 is rounded to 64. Since the falloff stays between 0 and 1,
            // the result always fits in a byte.
            pixel[3] = uint8_t(std::lround(255.0f * falloff * falloff));
        }
    return texture;
}
} // namespace

// Makes all default objects except the GUI skin and lists them for writing. `shaders` receives
// pointers owned by the session and may be partly filled when the result is false. `entries` is
// left alone by a failure before the list is set, but it is replaced, not extended, after that; a
// caller with entries of its own has to add them afterwards, as WriteSampleDefaultResources does
// with the skin.
bool CreateSampleDefaultResources(
    SampleDataSession& session, SampleDefaultShaders& shaders, std::vector<WriteObjectEntry>& entries)
{
    // Results are not checked one by one. Each shader that fails logs its own error, so a single
    // run reports all broken ones among these four.
    shaders.error = CreateSampleShader(session, kSampleErrorShader);
    shaders.clear = CreateSampleShader(session, kSampleClearShader);
    shaders.sprite = CreateSampleShader(session, kSampleSpriteShader);
    shaders.ui = CreateSampleShader(session, kSampleUIShader);
    Radir::Material* material = session.Create<Radir::Material>();
    Texture2D* softCookie = CreateSoftCookie(session);
    SampleDefaultFont font;
    if (!CreateDefaultFont(session, font))
        return false;
    // From here on the four shaders, the sprite material and the cookie are known to exist, which
    // the calls on the material and the list below depend on.
    if (shaders.error == nullptr || shaders.clear == nullptr || shaders.sprite == nullptr || shaders.ui == nullptr
        || material == nullptr
        || softCookie == nullptr)
        return false;
    // Unlike the shaders above, these stop at the first failure, so later broken ones are not
    // reported in the same run. The entries from the failing index on are not set to a new shader.
    for (int i = 0; i < kSampleUtilityShaderCount; ++i)
    {
        shaders.utility[i] = CreateSampleShader(session, kSampleUtilityShaders[i].text);
        if (shaders.utility[i] == nullptr)
            return false;
    }
    material->SetName("Sprites-Default");
    // The sprite shader was checked above, so the material never gets a null shader here.
    material->SetShader(shaders.sprite);
    // The shader's queue, not a copy of it.
    material->SetCustomRenderQueue(-1);
    // The path ID, not the position in this list, is what identifies an object in the file, and
    // references from elsewhere find it by that ID. The constants must therefore stay distinct,
    // and giving an object another one breaks data that refers to the old one. The material, the
    // font and the objects they point to are listed together so that their references stay inside
    // this file.
    entries = {
        {shaders.error, kSampleErrorShaderPathID},
        {shaders.clear, kSampleClearShaderPathID},
        {shaders.sprite, kSampleSpriteShaderPathID},
        {material, kSampleSpriteMaterialPathID},
        {shaders.ui, kSampleUIShaderPathID},
        {softCookie, kSampleSoftCookiePathID},
        {font.material, kSampleFontMaterialPathID},
        {font.shader, kSampleFontShaderPathID},
        {font.font, kSampleDefaultFontPathID},
        {font.texture, kSampleFontTexturePathID},
    };
    // Both arrays are read at the same index, since utility[i] was made from row i of the table.
    // That pairs each shader with its own ID.
    for (int i = 0; i < kSampleUtilityShaderCount; ++i)
        entries.push_back({shaders.utility[i], kSampleUtilityShaders[i].pathID});
    // The built-in meshes go onto the end of the same list, and their success decides the result
    // of the function.
    return AddSampleBuiltinMeshes(session, entries);
}

// Writes the listed objects to the resource file of the data folder, and returns what the
// manager's write reports. The objects have to be alive during the call, because the entries hold
// pointers to them.
bool WriteSampleDefaultResourcesFile(const std::vector<WriteObjectEntry>& entries)
{
    // Dereferenced without a test, so a persistent manager must exist. SampleDataSession makes
    // sure of that, which is why this is to be called while a session lives.
    PersistentManager& manager = *GetPersistentManager();
    // The file system's current directory is the data folder; the remap needs the whole path.
    FileSystem* fileSystem = GetFileSystem();
    // Without a file system there is no directory to resolve against, and the bare file name is
    // used.
    const CoreString realPath = fileSystem != nullptr ? fileSystem->ToAbsolutePath(kSampleDefaultResourcesFile)
                                                      : CoreString(kSampleDefaultResourcesFile);
    // Set before the write: the manager knows the file by its resource path, which is the name
    // references use, and the remap tells it which file on disk stands behind that name. Written
    // under the real path instead, the objects would be known by a different name.
    manager.SetPathRemap(kSampleDefaultResourcesPath, realPath.c_str());
    return manager.WriteFile(kSampleDefaultResourcesPath, entries.data(), int(entries.size()));
}

// The whole sequence for a caller with a live session. On success `shaders` can be used for
// further sample objects until the session destroys what it created; on failure its pointers may
// be missing or incomplete.
bool WriteSampleDefaultResources(SampleDataSession& session, SampleDefaultShaders& shaders)
{
    std::vector<WriteObjectEntry> entries;
    // The order is fixed. CreateSampleDefaultResources assigns the list, so a skin added earlier
    // would be lost, and the file is written last, once the list is full. Each step runs only if
    // the one before it succeeded, so a failed build does not get as far as writing a file.
    return CreateSampleDefaultResources(session, shaders, entries) && AddSampleGUISkin(session, entries)
        && WriteSampleDefaultResourcesFile(entries);
}
