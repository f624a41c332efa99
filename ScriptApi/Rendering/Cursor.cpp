/*
 * Lets scripts show or hide the system pointer through one static internal call, which takes no
 * object, and binds that setter to the sealed script class.
 */
#include "ScriptApi/Rendering/Cursor.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void Cursor::set_visible(bool visible)
{
    RADIR_INTERNAL_CALL(void (*)(bool), "RadirEngine.Cursor::set_visible(System.Boolean)")(visible);
}

RADIR_MANAGED_CLASS(Cursor, managed::Object, "RadirEngine", "Cursor")
{
    builder.Sealed();
    RADIR_METHOD(set_visible);
}
} // namespace RadirEngine
