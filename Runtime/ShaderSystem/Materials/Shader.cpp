#include "Runtime/ShaderSystem/Materials/Shader.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

RADIR_IMPLEMENT_OBJECT_CLASS(Shader)

Shader::Shader(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode)
{
}

Shader::~Shader() = default;
