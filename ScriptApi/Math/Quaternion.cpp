#include "ScriptApi/Math/Quaternion.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(Quaternion, "RadirEngine", "Quaternion")
{
    RADIR_FIELD(x);
    RADIR_FIELD(y);
    RADIR_FIELD(z);
    RADIR_FIELD(w);
}
} // namespace RadirEngine
