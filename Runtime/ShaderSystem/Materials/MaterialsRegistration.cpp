/*
 * Adds one callback to the program's class registrations; when that callback runs, it passes the
 * class ids and RegisterClass functions of Shader and ScriptMapper to the class registry.
 */
#include "Runtime/ShaderSystem/Materials/MaterialsRegistration.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/ShaderSystem/Materials/ScriptMapper.h"
#include "Runtime/ShaderSystem/Materials/Shader.h"

namespace
{
void RegisterMaterialsClasses()
{
    RegisterClassCallbacks(Shader::kClassID, &Shader::RegisterClass);
    RegisterClassCallbacks(ScriptMapper::kClassID, &ScriptMapper::RegisterClass);
}
} // namespace

void RegisterMaterials()
{
    AddProgramClassRegistration(&RegisterMaterialsClasses);
}
