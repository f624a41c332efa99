#include "ScriptApi/Core/QualitySettings.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
int32_t QualitySettings::get_antiAliasing()
{
    return RADIR_INTERNAL_CALL(int32_t (*)(), "RadirEngine.QualitySettings::get_antiAliasing()")();
}

int32_t QualitySettings::get_activeColorSpace()
{
    return RADIR_INTERNAL_CALL(int32_t (*)(), "RadirEngine.QualitySettings::get_activeColorSpace()")();
}

RADIR_MANAGED_CLASS(QualitySettings, managed::Object, "RadirEngine", "QualitySettings")
{
    builder.Sealed();
    RADIR_METHOD(get_antiAliasing);
    RADIR_METHOD(get_activeColorSpace);
}
} // namespace RadirEngine
