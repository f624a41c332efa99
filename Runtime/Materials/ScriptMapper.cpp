/*
 * Turns shader names into shader objects, for callers that ask the registry and for ShaderDef
 * builds that meet a name while parsing. A registry lookup tries the given name and then its
 * alternate. The build lookup walks the dependency list of a baked shader, or else asks the
 * registry and adds the result to that list. A shader it returns has been through the parse check,
 * and the parser's current name is put back so that the outer build goes on under its own name.
 */
#include "Runtime/Materials/ScriptMapper.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Materials/AlternateShaderNames.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderDef/ShaderParser.h"

#include <algorithm>
#include <cstring>
#include <string>

RADIR_IMPLEMENT_OBJECT_CLASS(ScriptMapper)
RADIR_IMPLEMENT_RUN_TRANSFER(ScriptMapper)

ScriptMapper::ScriptMapper(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

ScriptMapper::~ScriptMapper() = default;

Shader* ScriptMapper::FindShader(std::string_view name) const
{
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    if (const char* alternate = GetAlternateShaderName(name))
        return m_Shaders.Find(alternate);
    return nullptr;
}

ScriptMapper& GetScriptMapper()
{
    return *static_cast<ScriptMapper*>(GetGameManager(kScriptMapperSlot));
}

ScriptMapper* GetScriptMapperPtr()
{
    return static_cast<ScriptMapper*>(GetGameManagerPtr(kScriptMapperSlot));
}

Shader* FindShaderForShaderDef(const char* name, dynamic_array<PPtr<Shader>>& dependencies, bool searchListOnly)
{
    // Looking up a shader can load it, and Shader::OnAfterLoad parses without keeping the parser's
    // name, so the name is saved around both branches.
    const std::string saved = ShaderDef::GetCurrentShaderName();
    Shader* result = nullptr;
    if (searchListOnly)
    {
        const char* alternate = GetAlternateShaderName(name);
        for (const PPtr<Shader>& dependency : dependencies)
        {
            Shader* shader = dependency;
            if (shader == nullptr)
                continue;
            // The declared name is filled in by the parse, so the comparison below needs a parsed
            // candidate.
            shader->EnsureParsedKeepingParserName();
            const char* shaderName = shader->GetShaderName().c_str();
            if (std::strcmp(shaderName, name) == 0 || (alternate != nullptr && std::strcmp(shaderName, alternate) == 0))
            {
                result = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapperPtr())
        result = mapper->FindShader(name);
    ShaderDef::SetCurrentShaderName(saved);
    if (result == nullptr)
        return nullptr;
    result->EnsureParsedKeepingParserName();
    // A text may name the same shader twice, as fallback and in a use-pass; the search keeps it
    // listed once.
    if (!searchListOnly
        && std::find(dependencies.begin(), dependencies.end(), PPtr<Shader>(result)) == dependencies.end())
        dependencies.push_back(PPtr<Shader>(result));
    return result;
}
