#include "Tools/SampleDataBuilder/SampleDefaultResources.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// One GLSL text holds both stages; the device compiles it once per pass for the vertex slot, so
// the fragment slot carries the same text.
#define SAMPLE_GLSL_PROGRAMS(GLSL) \
    "    Program \"vp\" { SubProgram \"gles3 \" { \"" GLSL "\" } }\n" \
    "    Program \"fp\" { SubProgram \"gles3 \" { \"" GLSL "\" } }\n"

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

const char kSampleErrorShader[] = "Shader \"Hidden/InternalErrorShader\" {\n"
                                  "SubShader {\n"
                                  "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_ERROR_GLSL) "  }\n"
                                  "}\n"
                                  "Fallback Off\n"
                                  "}\n";

// A viewport smaller than its target is cleared by drawing a quad through pass (clear flags & 7):
// bit 0 writes the colour, bit 1 the depth (the quad lies on the far plane), bit 2 the stencil (0).
#define SAMPLE_CLEAR_PASS(STATE) "  Pass { " STATE "\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_CLEAR_GLSL) "  }\n"
#define SAMPLE_CLEAR_STENCIL "Stencil { Ref 0 Comp Always Pass Replace } "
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

const char kSampleUIShader[] = "Shader \"UI/Default\" {\n"
                               "Properties {\n"
                               "  [PerRendererData] _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
                               "  _Color (\"Tint\", Color) = (1,1,1,1)\n"
                               "}\n"
                               "SubShader {\n"
                               "  Tags { \"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" \"RenderType\"=\"Transparent\" }\n"
                               "  Cull Off Lighting Off ZWrite Off ZTest [radir_GUIZTestMode] Blend SrcAlpha OneMinusSrcAlpha\n"
                               "  Pass {\n" SAMPLE_GLSL_PROGRAMS(SAMPLE_UI_GLSL) "  }\n"
                               "}\n"
                               "Fallback Off\n"
                               "}\n";

#undef SAMPLE_GLSL_PROGRAMS
#undef SAMPLE_UI_GLSL
#undef SAMPLE_ERROR_GLSL
#undef SAMPLE_CLEAR_GLSL
#undef SAMPLE_CLEAR_PASS
#undef SAMPLE_CLEAR_STENCIL
#undef SAMPLE_SPRITE_GLSL

Shader* CreateSampleShader(SampleDataSession& session, const char* text)
{
    Shader* shader = session.Create<Shader>();
    if (shader == nullptr)
        return nullptr;
    shader->SetScript(CoreString(text));
    if (!shader->IsSupported())
    {
        RADIR_LOG_ERROR(("Sample data: the shader '" + std::string(shader->GetName()) + "' does not build.").c_str());
        return nullptr;
    }
    return shader;
}
} // namespace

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

namespace
{
Texture2D* CreateSoftCookie(SampleDataSession& session)
{
    Texture2D* texture = session.Create<Texture2D>();
    if (texture == nullptr
        || !texture->InitTexture(kSampleSoftCookieSize, kSampleSoftCookieSize, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    texture->SetName("Soft");
    uint8_t* pixel = texture->GetTextureData()->GetPixels();
    const float centre = 0.5f * float(kSampleSoftCookieSize - 1);
    for (int y = 0; y < kSampleSoftCookieSize; ++y)
        for (int x = 0; x < kSampleSoftCookieSize; ++x, pixel += 4)
        {
            const float dx = (float(x) - centre) / centre;
            const float dy = (float(y) - centre) / centre;
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = uint8_t(std::lround(255.0f * falloff * falloff));
        }
    return texture;
}
} // namespace

bool WriteSampleDefaultResources(SampleDataSession& session, SampleDefaultShaders& shaders)
{
    shaders.error = CreateSampleShader(session, kSampleErrorShader);
    shaders.clear = CreateSampleShader(session, kSampleClearShader);
    shaders.sprite = CreateSampleShader(session, kSampleSpriteShader);
    shaders.ui = CreateSampleShader(session, kSampleUIShader);
    Radir::Material* material = session.Create<Radir::Material>();
    Texture2D* softCookie = CreateSoftCookie(session);
    if (shaders.error == nullptr || shaders.clear == nullptr || shaders.sprite == nullptr || shaders.ui == nullptr
        || material == nullptr
        || softCookie == nullptr)
        return false;
    material->SetName("Sprites-Default");
    material->SetShader(shaders.sprite);
    // The shader's queue, not a copy of it.
    material->SetCustomRenderQueue(-1);
    std::vector<WriteObjectEntry> entries {
        {shaders.error, kSampleErrorShaderPathID},
        {shaders.clear, kSampleClearShaderPathID},
        {shaders.sprite, kSampleSpriteShaderPathID},
        {material, kSampleSpriteMaterialPathID},
        {shaders.ui, kSampleUIShaderPathID},
        {softCookie, kSampleSoftCookiePathID},
    };
    PersistentManager& manager = *GetPersistentManager();
    // The file system's current directory is the data folder; the remap needs the whole path.
    FileSystem* fileSystem = GetFileSystem();
    const CoreString realPath = fileSystem != nullptr ? fileSystem->ToAbsolutePath(kSampleDefaultResourcesFile)
                                                      : CoreString(kSampleDefaultResourcesFile);
    manager.SetPathRemap(kSampleDefaultResourcesPath, realPath.c_str());
    return manager.WriteFile(kSampleDefaultResourcesPath, entries.data(), int(entries.size()));
}
