/*
 * Keeps the one shared pass context in a lazy singleton, created at start-up on the shader memory
 * label.
 */
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include "Runtime/CoreServices/Utilities/LazySingleton.h"

namespace
{
LazySingleton<ShaderPassContext> s_DefaultPassContext(
    kMemShader, 16, "ShaderPassContext", "DefaultPassContext", kLazySingletonCreateAtStartup, 0);
} // namespace

ShaderPassContext& GetDefaultPassContext()
{
    return s_DefaultPassContext.Get();
}
