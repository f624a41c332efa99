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
    std::string text
        = std::string("Shader \"") + name + "\" { Properties { " + properties + " } SubShader { " + leadingPasses;
    for (int i = 0; i < passes; ++i)
        text += "Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } ";
    text += "} Fallback Off }";
    auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
    Object::AssignNewInstanceID(shader);
    shader->SetScript(CoreString(text.c_str()));
    return shader;
}

// A shader registry in its global slot while it lives; the shaders added are destroyed with it.
class TestScriptMapper
{
public:
    TestScriptMapper()
        : m_Mapper(static_cast<ScriptMapper*>(
            Object::CreateByClassID(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        SetGameManager(kScriptMapperSlot, m_Mapper);
    }
    ~TestScriptMapper()
    {
        SetGameManager(kScriptMapperSlot, nullptr);
        DestroyObjectNow(m_Mapper);
        for (Shader* shader : m_Shaders)
            DestroyObjectNow(shader);
    }
    TestScriptMapper(const TestScriptMapper&) = delete;
    TestScriptMapper& operator=(const TestScriptMapper&) = delete;

    Shader* Add(const char* name, int passes, const char* properties = "")
    {
        Shader* shader = MakeTestShader(name, passes, properties);
        m_Mapper->GetShaders().Add(PPtr<Shader>(shader), CoreString(name));
        m_Shaders.push_back(shader);
        return shader;
    }

private:
    ScriptMapper* m_Mapper;
    std::vector<Shader*> m_Shaders;
};
