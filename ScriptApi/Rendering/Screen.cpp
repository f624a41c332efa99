/*
 * Reports the screen's width, height and density to scripts through static getters. Nothing is
 * cached here, so each read is a fresh query to the engine and can differ from an earlier one.
 */
#include "ScriptApi/Rendering/Screen.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
int32_t Screen::get_width()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.Screen::get_width()")();
}

int32_t Screen::get_height()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.Screen::get_height()")();
}

float Screen::get_dpi()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.Screen::get_dpi()")();
}

RADIR_MANAGED_CLASS(Screen, managed::Object, "RadirEngine", "Screen")
{
    builder.Sealed();
    RADIR_METHOD(get_width);
    RADIR_METHOD(get_height);
    RADIR_METHOD(get_dpi);
}
} // namespace RadirEngine
