#include "ScriptApi/Math/Vector3.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(Vector3, "RadirEngine", "Vector3")
{
    RADIR_FIELD(x);
    RADIR_FIELD(y);
    RADIR_FIELD(z);
}
} // namespace RadirEngine
