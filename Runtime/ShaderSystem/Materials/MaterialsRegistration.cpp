#include "Runtime/ShaderSystem/Materials/MaterialsRegistration.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ShaderSystem/Materials/ScriptMapper.h"
#include "Runtime/ShaderSystem/Materials/Shader.h"

void RegisterMaterials()
{
    RegisterClassCallbacks(Shader::kClassID, &Shader::RegisterClass);
    RegisterClassCallbacks(ScriptMapper::kClassID, &ScriptMapper::RegisterClass);
}
