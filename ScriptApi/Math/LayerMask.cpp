/*
 * Registers the layer mask for scripts, with implicit conversions both ways between it and its
 * integer bits.
 */
#include "ScriptApi/Math/LayerMask.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(LayerMask, "RadirEngine", "LayerMask")
{
    RADIR_FIELD(m_Mask).Private();
    RADIR_METHOD(GetValue);
    RADIR_METHOD_AS("op_Implicit", &LayerMask::ToInt);
    RADIR_METHOD_AS("op_Implicit", &LayerMask::FromInt);
}
} // namespace RadirEngine
