/*
 * Builds shaders from ShaderDef text for tests and lets them be found by name through a temporary
 * registry. MakeTestShader generates the text from a name and a pass count and returns a shader
 * its caller must destroy. TestScriptMapper installs a registry in the global slot, and both of
 * its add methods end in Register, which lists the shader there and takes ownership. Shader
 * pointers handed out by it are valid only until its destructor runs.
 */
#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"

#include <string>
#include <vector>

// A shader named `name` of `passes` passes whose programs build on the recording device, with the
// given ShaderDef properties block contents and, before the passes, `leadingPasses` (a grab pass).
inline Shader* MakeTestShader(const char* name, int passes, const char* properties = "", const char* leadingPasses = "")
{
    // The arguments are spliced in unescaped, so a quote in the name would end the string early.
    // The SubShader brace stays open for the passes.
    std::string text
        = std::string("Shader \"") + name + "\" { Properties { " + properties + " } SubShader { " + leadingPasses;
    // Two passes append two identical Pass blocks after the leading ones; zero or a negative count
    // appends none.
    for (int i = 0; i < passes; ++i)
        text += "Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } ";
    text += "} Fallback Off }";
    auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
    Object::AssignNewInstanceID(shader);
    shader->SetScript(CoreString(text.c_str()));
    return shader;
}

// "Hidden/BlitCopy" for a real GL ES device: the source texture drawn unchanged.
inline constexpr const char* kGLESBlitCopyShader
    = "Shader \"Hidden/BlitCopy\" {\n"
      "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
      "SubShader { ZTest Always Cull Off ZWrite Off Pass {\n"
      "  Program \"vp\" { SubProgram \"gles3 \" { \"#version 300 es\n"
      "#ifdef VERTEX\n"
      "uniform highp mat4 glstate_matrix_mvp;\n"
      "in highp vec4 in_POSITION0; in highp vec2 in_TEXCOORD0; out highp vec2 vs_TEXCOORD0;\n"
      "void main() { vs_TEXCOORD0 = in_TEXCOORD0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
      "#endif\n"
      "#ifdef FRAGMENT\n"
      "precision mediump float; uniform sampler2D _MainTex;\n"
      "in highp vec2 vs_TEXCOORD0; out vec4 color;\n"
      "void main() { color = texture(_MainTex, vs_TEXCOORD0); }\n"
      "#endif\n\" } }\n"
      "  Program \"fp\" { SubProgram \"gles3 \" { \"#version 300 es\n"
      "#ifdef VERTEX\n"
      "uniform highp mat4 glstate_matrix_mvp;\n"
      "in highp vec4 in_POSITION0; in highp vec2 in_TEXCOORD0; out highp vec2 vs_TEXCOORD0;\n"
      "void main() { vs_TEXCOORD0 = in_TEXCOORD0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
      "#endif\n"
      "#ifdef FRAGMENT\n"
      "precision mediump float; uniform sampler2D _MainTex;\n"
      "in highp vec2 vs_TEXCOORD0; out vec4 color;\n"
      "void main() { color = texture(_MainTex, vs_TEXCOORD0); }\n"
      "#endif\n\" } }\n"
      "} }\n"
      "Fallback Off\n"
      "}\n";

// A shader registry in its global slot while it lives; the shaders added are destroyed with it.
class TestScriptMapper
{
public:
    TestScriptMapper()
        : m_Mapper(static_cast<ScriptMapper*>(
            Object::CreateByClassID(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        // The slot's previous content is neither saved nor put back, so two instances must not be
        // alive at once: the first to die would empty the slot for the other.
        SetGameManager(kScriptMapperSlot, m_Mapper);
    }
    ~TestScriptMapper()
    {
        // Emptied first, so that the slot never points to a destroyed mapper. The mapper then goes
        // before the shaders its list refers to.
        SetGameManager(kScriptMapperSlot, nullptr);
        DestroyObjectNow(m_Mapper);
        for (Shader* shader : m_Shaders)
            DestroyObjectNow(shader);
    }
    // A copy would destroy the same mapper and shaders a second time.
    TestScriptMapper(const TestScriptMapper&) = delete;
    TestScriptMapper& operator=(const TestScriptMapper&) = delete;

    // Leading passes cannot be given here; a shader that needs a grab pass goes through AddText.
    Shader* Add(const char* name, int passes, const char* properties = "")
    {
        return Register(name, MakeTestShader(name, passes, properties));
    }
    // A shader of the given ShaderDef text under `name`.
    Shader* AddText(const char* name, const char* text)
    {
        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(text));
        return Register(name, shader);
    }

private:
    // Each shader may be registered once only, since every entry in the list is destroyed at the
    // end. The name is the registry's key and is not checked against the one in the shader's text.
    Shader* Register(const char* name, Shader* shader)
    {
        m_Mapper->GetShaders().Add(PPtr<Shader>(shader), CoreString(name));
        m_Shaders.push_back(shader);
        return shader;
    }

    ScriptMapper* m_Mapper;
    std::vector<Shader*> m_Shaders;
};
