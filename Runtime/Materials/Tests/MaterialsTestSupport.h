#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/Tests/RenderTargetTestSupport.h"

#include <string>
#include <vector>

// A program the scripted factory builds: "FAIL" in its text makes it unsupported; it reports a
// vector parameter for every "_Color" and a texture for every "_MainTex" in the text.
class ScriptedMaterialsProgram : public GpuProgram
{
public:
    void ApplyGpuProgram(const ProgramParameterSet&, const uint8_t*) override { }
    std::string code;
};

inline GpuProgram* BuildScriptedMaterialsProgram(int, const char* source, size_t size, CreateGpuProgramOutput& output)
{
    auto* program = new ScriptedMaterialsProgram();
    program->code.assign(source, size);
    program->stageKind = kGpuProgramStageGlsl;
    program->notSupported = program->code.find("FAIL") != std::string::npos;
    ProgramParameterSet& parameters = output.CreateParameters();
    if (program->code.find("_Color") != std::string::npos)
        parameters.AddVectorParam(0, 0, 4, "_Color", -1, output.usedNames);
    if (program->code.find("_MainTex") != std::string::npos)
        parameters.AddTextureParam(0, 0, "_MainTex", 2, output.usedNames);
    return program;
}

// Capabilities under which test shaders build: GL ES 3 text programs, every blend mode.
inline void ConfigureMaterialsCaps()
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.gl.apiLevel = 2;
    caps.blendMinMax = true;
    caps.blendSubtract = true;
    caps.blendSeparateAlpha = true;
    caps.blendUsesColorFactors = true;
}

// A runtime shader from text, registered as a live object; the caller destroys it.
inline Shader* MakeMaterialsShader(const char* text)
{
    auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
    Object::AssignNewInstanceID(shader);
    shader->SetScript(CoreString(text));
    return shader;
}

inline int32_t MaterialsPropertyID(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

inline constexpr const char kMaterialsErrorShaderText[]
    = "Shader \"Hidden/TestError\" { SubShader { Pass { Program \"vp\" { SubProgram { \"error\" } } "
      "Program \"fp\" { SubProgram { \"error\" } } } } Fallback Off }";

Shader* GetMaterialsErrorShader();

// Render targets, the GL ES 3 capabilities, and every shader and material made by the test
// destroyed at its end.
class MaterialsTest : public RenderTargetTest
{
protected:
    void SetUp() override
    {
        RenderTargetTest::SetUp();
        ConfigureMaterialsCaps();
    }
    void TearDown() override
    {
        for (InstanceID id : m_Objects)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectNow(object);
        Shader::ProcessPendingChanges();
        RenderTargetTest::TearDown();
    }
    Shader* MakeShader(const char* text)
    {
        Shader* shader = MakeMaterialsShader(text);
        m_Objects.push_back(shader->GetInstanceID());
        return shader;
    }
    Shader* MakeShader(const std::string& text) { return MakeShader(text.c_str()); }
    Radir::Material* MakeMaterial(Shader* shader)
    {
        Radir::Material* material = shader != nullptr ? Radir::Material::CreateMaterial(*shader, 0)
                                                      : Radir::Material::Produce(kAwakeNewObject, kMemBaseObject);
        Track(material);
        return material;
    }
    void Track(Object* object) { m_Objects.push_back(object->GetInstanceID()); }

    std::vector<InstanceID> m_Objects;
};
