/*
 * Turns shader text held in the code into a shader and a material, and adds both to the scene
 * being written. The overlay function supplies its own text and names to the general one, which
 * builds the shader, checks it and only then creates the material over it.
 */
#include "Tools/SampleDataBuilder/SampleBlitMaterial.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleBlitVertexGlsl.h"

#include <string>

namespace
{
// One GLSL text serves both programs, with the VERTEX and FRAGMENT blocks separating the stages.
// The version line comes first because GLSL ES requires it ahead of everything else.
#define SCREEN_OVERLAY_GLSL                                                                                            \
    "#version 300 es\n" SAMPLE_BLIT_VERTEX_GLSL                                                                        \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision highp float; uniform sampler2D _MainTex; in highp vec2 vs_TEXCOORD0; out vec4 color;\n"                 \
    "void main() { color = texture(_MainTex, vs_TEXCOORD0); }\n"                                                       \
    "#endif\n"

// clang-format off
const char kScreenOverlayShader[] = "Shader \"Hidden/ScreenOverlay\" {\n"
    "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
    "SubShader {\n"
    "  ZTest Always Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n"
    "  Pass {\n"
    "    Program \"vp\" { SubProgram \"gles3 \" { \"" SCREEN_OVERLAY_GLSL "\" } }\n"
    "    Program \"fp\" { SubProgram \"gles3 \" { \"" SCREEN_OVERLAY_GLSL "\" } }\n"
    "  }\n"
    "}\n"
    "Fallback Off\n"
    "}\n";
// clang-format on

#undef SCREEN_OVERLAY_GLSL
} // namespace

Radir::Material* CreateSampleShaderMaterial(
    LevelSceneWriter& writer, const char* shaderText, const char* shaderName, const char* materialName)
{
    Shader* shader = writer.Create<Shader>();
    if (shader == nullptr)
        return nullptr;
    shader->SetScript(CoreString(shaderText));
    // Asked after SetScript, since the answer depends on the text.
    if (!shader->IsSupported())
    {
        RADIR_LOG_ERROR(("Sample data: the shader '" + std::string(shaderName) + "' does not build.").c_str());
        return nullptr;
    }
    // Added only after the check, so a shader that does not build never enters the scene.
    writer.Add(shader);
    Radir::Material* material = writer.Create<Radir::Material>();
    if (material == nullptr)
        return nullptr;
    material->SetName(materialName);
    material->SetShader(shader);
    writer.Add(material);
    return material;
}

Radir::Material* CreateSampleScreenOverlayMaterial(LevelSceneWriter& writer)
{
    // The name has to repeat the one declared in the shader text, as it is what the error message
    // shows.
    return CreateSampleShaderMaterial(writer, kScreenOverlayShader, "Hidden/ScreenOverlay", "Screen overlay");
}
