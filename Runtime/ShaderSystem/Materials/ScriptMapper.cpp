/*
 * Looks shaders up by name in the manager's registry and gives access to the manager held in its
 * game manager slot.
 */
#include "Runtime/ShaderSystem/Materials/ScriptMapper.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ShaderSystem/Materials/AlternateShaderNames.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(ScriptMapper)
RADIR_IMPLEMENT_RUN_TRANSFER(ScriptMapper)

ScriptMapper::ScriptMapper(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

ScriptMapper::~ScriptMapper() = default;

// The name as given wins; the alternate name is tried only after that misses, and can miss too,
// giving null.
Shader* ScriptMapper::FindShader(std::string_view name) const
{
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    if (const char* alternate = GetAlternateShaderName(name))
        return m_Shaders.Find(alternate);
    return nullptr;
}

// Dereferences the slot's manager, so call it only once that manager exists.
ScriptMapper& GetScriptMapper()
{
    return *static_cast<ScriptMapper*>(GetGameManager(kScriptMapperSlot));
}

ScriptMapper* GetScriptMapperPtr()
{
    return static_cast<ScriptMapper*>(GetGameManagerPtr(kScriptMapperSlot));
}
